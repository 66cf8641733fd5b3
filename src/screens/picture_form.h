#pragma once

#include <QPixmap>

#include "runtime/form.h"

namespace screens {

// A form whose picture is drawn at its own size from the top left corner of
// its client area, over the form's background colour and under every
// control. The picture belongs to the form's surface, so pointing at it is
// pointing at the bare form (its MouseMove, not a control's).
class PictureForm : public runtime::Form {
  Q_OBJECT
 public:
  PictureForm(const runtime::Services& services, const QString& name);

  // Requires: called before the form is shown (a later call repaints).
  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return m_picture; }
  // The form's background colour, as a &H00BBGGRR& value.
  void setBackColor(quint32 bgr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_picture;
};

}  // namespace screens
