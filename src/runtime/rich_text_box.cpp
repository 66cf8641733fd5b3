#include "runtime/rich_text_box.h"

#include <QFile>
#include <QScrollBar>
#include <QStringDecoder>

#include "book/error.h"
#include "rtf/rtf.h"

namespace runtime {

QString decodePlainText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  // Windows-1252: Latin-1 with the printable characters of 0x80..0x9F.
  static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  text.resize(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    text[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
  }
  return text;
}

RichTextBox::RichTextBox(QWidget* parent, const QString& name) : QTextEdit(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setAcceptRichText(true);
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!m_filling) m_changed = true;
  });
}

void RichTextBox::setLocked(bool locked) {
  m_locked = locked;
  applyReadOnly();
}

void RichTextBox::applyReadOnly() {
  setReadOnly(m_locked || m_noRow);
  setTextInteractionFlags(isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
}

void RichTextBox::setNoRow(bool noRow) {
  m_noRow = noRow;
  applyReadOnly();
}

void RichTextBox::fill(const QByteArray& bytes) {
  // Replacing the content passes through an empty document, which would
  // hide a shown scroll bar and show it again for the new text: the page
  // would be laid out twice, at two widths. The bar keeps its state while
  // the text is replaced and follows the new content afterwards.
  const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
  const bool holdBar = policy == Qt::ScrollBarAsNeeded && verticalScrollBar()->isVisibleTo(this);
  if (holdBar) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (::rtf::looksLikeRtf(bytes)) {
    ::rtf::read(bytes, document());
  } else {
    document()->clear();
    setPlainText(decodePlainText(bytes));
  }
  if (holdBar) setVerticalScrollBarPolicy(policy);
  moveCursor(QTextCursor::Start);
}

void RichTextBox::showValue(const QVariant& value) {
  m_filling = true;
  if (value.isNull()) {
    document()->clear();
  } else {
    if (value.metaType().id() == QMetaType::QByteArray) {
      fill(value.toByteArray());
    } else {
      // RTF is 7-bit text; a body kept with raw 8-bit characters holds them
      // as Latin-1 code points.
      const QString text = value.toString();
      bool narrow = true;
      for (QChar c : text)
        if (c.unicode() > 0xFF) narrow = false;
      fill(narrow ? text.toLatin1() : text.toUtf8());
    }
  }
  m_filling = false;
  m_changed = false;
}

QVariant RichTextBox::boundValue() const {
  if (document()->isEmpty()) return QVariant(QMetaType(QMetaType::QString));
  return QString::fromLatin1(TextRTF());
}

QByteArray RichTextBox::TextRTF() const { return ::rtf::write(*document()); }

void RichTextBox::LoadFile(const QString& path) {
  QFile file(path);
  if (!file.exists())
    throw book::Error(book::err::kFileNotFound, QStringLiteral("Ficheiro não encontrado: %1").arg(path));
  if (!file.open(QIODevice::ReadOnly))
    throw book::Error(75, QStringLiteral("Não foi possível ler o ficheiro %1.").arg(path));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw book::Error(75, QStringLiteral("Não foi possível ler o ficheiro %1.").arg(path));
  fill(bytes);
  m_changed = true;
}

}  // namespace runtime
