#include "runtime/rich_text_box.h"

#include <QFile>
#include <QPromise>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <utility>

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

// A document read in the background for the value shown as generation.
// It lives in the GUI thread once read; one nobody adopted is deleted there.
struct RichTextBox::Loaded {
  quint64 generation = 0;
  QTextDocument* doc = nullptr;
  ~Loaded() {
    if (doc) doc->deleteLater();
  }
};

RichTextBox::RichTextBox(QWidget* parent, const QString& name) : QTextEdit(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setAcceptRichText(true);
  watchChanges();
  connect(&m_load, &QFutureWatcherBase::finished, this, &RichTextBox::adoptLoaded);
}

void RichTextBox::watchChanges() {
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!m_filling) m_changed = true;
  });
}

void RichTextBox::setLocked(bool locked) {
  m_locked = locked;
  applyReadOnly();
}

void RichTextBox::applyReadOnly() {
  // Nothing typed while a body loads could be kept: the body replaces it.
  setReadOnly(m_locked || m_noRow || m_loading);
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
  abandonLoading();  // a body still loading is for an earlier value
  m_filling = true;
  if (value.isNull()) {
    document()->clear();
  } else {
    QByteArray bytes;
    if (value.metaType().id() == QMetaType::QByteArray) {
      bytes = value.toByteArray();
    } else {
      // RTF is 7-bit text; a body kept with raw 8-bit characters holds them
      // as Latin-1 code points.
      const QString text = value.toString();
      bool narrow = true;
      for (QChar c : text)
        if (c.unicode() > 0xFF) narrow = false;
      bytes = narrow ? text.toLatin1() : text.toUtf8();
    }
    if (bytes.size() >= kBackgroundBytes && ::rtf::looksLikeRtf(bytes))
      startLoading(bytes);
    else
      fill(bytes);
  }
  m_filling = false;
  m_changed = false;
}

void RichTextBox::startLoading(const QByteArray& bytes) {
  document()->clear();
  m_loading = true;
  applyReadOnly();
  auto promise = std::make_shared<QPromise<std::shared_ptr<Loaded>>>();
  m_load.setFuture(promise->future());
  QThreadPool::globalInstance()->start([promise, bytes, generation = m_generation, gui = thread()] {
    promise->start();
    auto loaded = std::make_shared<Loaded>();
    loaded->generation = generation;
    auto doc = std::make_unique<QTextDocument>();
    ::rtf::read(bytes, doc.get());
    doc->moveToThread(gui);
    loaded->doc = doc.release();
    promise->addResult(std::move(loaded));
    promise->finish();
  });
}

void RichTextBox::abandonLoading() {
  ++m_generation;
  if (!m_loading) return;
  m_loading = false;
  applyReadOnly();
}

void RichTextBox::finishLoading() {
  if (!m_loading) return;
  m_load.waitForFinished();
  adoptLoaded();
}

void RichTextBox::adoptLoaded() {
  const QFuture<std::shared_ptr<Loaded>> future = m_load.future();
  if (!m_loading || future.resultCount() == 0) return;
  const std::shared_ptr<Loaded> loaded = future.result();
  if (loaded->generation != m_generation || !loaded->doc) return;
  QTextDocument* doc = std::exchange(loaded->doc, nullptr);
  QTextDocument* old = document();
  doc->setParent(this);
  doc->setDefaultFont(old->defaultFont());
  doc->setDefaultTextOption(old->defaultTextOption());
  doc->setDocumentMargin(old->documentMargin());
  doc->setUndoRedoEnabled(old->isUndoRedoEnabled());
  // The box's own first document belongs to its text control, which
  // deletes it; the later ones are the box's.
  const bool ours = old->parent() == this;
  m_filling = true;
  const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
  const bool holdBar = policy == Qt::ScrollBarAsNeeded && verticalScrollBar()->isVisibleTo(this);
  if (holdBar) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setDocument(doc);
  if (holdBar) setVerticalScrollBarPolicy(policy);
  if (ours) old->deleteLater();
  watchChanges();
  moveCursor(QTextCursor::Start);
  m_filling = false;
  m_changed = false;
  m_loading = false;
  applyReadOnly();
}

QVariant RichTextBox::boundValue() const {
  const_cast<RichTextBox*>(this)->finishLoading();
  if (document()->isEmpty()) return QVariant(QMetaType(QMetaType::QString));
  return QString::fromLatin1(TextRTF());
}

QByteArray RichTextBox::TextRTF() const {
  const_cast<RichTextBox*>(this)->finishLoading();
  return ::rtf::write(*document());
}

void RichTextBox::LoadFile(const QString& path) {
  QFile file(path);
  if (!file.exists())
    throw book::Error(book::err::kFileNotFound, QStringLiteral("Ficheiro não encontrado: %1").arg(path));
  if (!file.open(QIODevice::ReadOnly))
    throw book::Error(75, QStringLiteral("Não foi possível ler o ficheiro %1.").arg(path));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw book::Error(75, QStringLiteral("Não foi possível ler o ficheiro %1.").arg(path));
  // The file replaces the body, also one still loading.
  abandonLoading();
  fill(bytes);
  m_changed = true;
}

}  // namespace runtime
