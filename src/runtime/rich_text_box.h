#pragma once

#include <QString>
#include <QTextEdit>

#include "runtime/bound_control.h"

namespace runtime {

// The page body: a rich-text box bound to a memo field holding Rich Text
// Format. Shows the field's RTF (plain text when the field holds none) and
// stores its content back as RTF.
class RichTextBox : public QTextEdit, public BoundControl {
  Q_OBJECT
 public:
  RichTextBox(QWidget* parent, const QString& name);

  void setLocked(bool locked);
  bool isLocked() const { return m_locked; }

  // Replaces the whole content with a file: rich text when the file is RTF,
  // plain text otherwise (UTF-8, or Windows-1252 when it isn't UTF-8). A
  // change of the bound control. Throws book::Error when the file can't be
  // read; the content is then left as it was.
  void LoadFile(const QString& path);

  // The content as RTF.
  QByteArray TextRTF() const;

  bool isLoading() const { return false; }

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override;
  bool isChanged() const override { return m_changed; }
  void clearChanged() override { m_changed = false; }
  void setNoRow(bool noRow) override;

 private:
  void fill(const QByteArray& bytes);
  void applyReadOnly();
  bool m_locked = false;
  bool m_noRow = false;
  bool m_filling = false;
  bool m_changed = false;
};

// Decodes a plain-text file: UTF-8 when valid, Windows-1252 otherwise.
QString decodePlainText(const QByteArray& bytes);

}  // namespace runtime
