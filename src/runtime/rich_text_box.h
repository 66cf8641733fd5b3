#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QTextEdit>

#include <memory>

#include "runtime/bound_control.h"

namespace runtime {

// The page body: a rich-text box bound to a memo field holding Rich Text
// Format. Shows the field's RTF (plain text when the field holds none) and
// stores its content back as RTF.
//
// A long body is read in the background: showValue returns at once with the
// box empty and read-only, the window goes on painting and taking input,
// and the body is shown when it has been read. A value shown meanwhile
// replaces it (the earlier body is never shown). Loading is no change of the
// bound control; asking for the content (TextRTF, boundValue) while loading
// waits for the body.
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

  // True while a body given to showValue is being read in the background.
  bool isLoading() const { return m_loading; }
  // Waits for a body being read in the background and shows it.
  void finishLoading();

  // Bodies of at least this many bytes are read in the background.
  static constexpr qsizetype kBackgroundBytes = 256 * 1024;

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override;
  bool isChanged() const override { return m_changed; }
  void clearChanged() override { m_changed = false; }
  void setNoRow(bool noRow) override;

 private:
  struct Loaded;
  void fill(const QByteArray& bytes);
  void startLoading(const QByteArray& bytes);
  // A body still loading will not be shown: what comes next replaces it.
  void abandonLoading();
  void adoptLoaded();
  void watchChanges();
  void applyReadOnly();
  QFutureWatcher<std::shared_ptr<Loaded>> m_load;
  quint64 m_generation = 0;  // counts the values shown
  bool m_loading = false;
  bool m_locked = false;
  bool m_noRow = false;
  bool m_filling = false;
  bool m_changed = false;
};

// Decodes a plain-text file: UTF-8 when valid, Windows-1252 otherwise.
QString decodePlainText(const QByteArray& bytes);

}  // namespace runtime
