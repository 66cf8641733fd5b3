#pragma once

#include "rtf/codepage.h"
#include "rtf/state.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <utility>
#include <vector>

class QImage;
class QSizeF;
class QTextDocument;

namespace rtf::detail {

struct FontEntry {
  QString name;
  int charset = -1;
  int codePage = 0;  // \cpg, 0 when not given
};

// Builds the document from the text the reader finds: gathers runs of
// characters of one format, inserts them with their character formats,
// starts blocks at paragraph ends with their block formats, and keeps the
// font and colour tables the formats are made from.
class DocumentBuilder {
 public:
  // Opens one edit block on doc, which finish() closes.
  explicit DocumentBuilder(QTextDocument* doc);

  // The document's character set and default font.
  void setAnsiCodePage(int codePage);
  int ansiCodePage() const { return m_ansiCodePage; }
  void setDefaultFont(int font);
  void addFont(int number, const FontEntry& entry);
  void clearColors();
  void addColor(const QColor& color);

  // Text in the state's character properties; none while they are hidden.
  void appendBytes(const State& s, const char* p, qsizetype n);
  void appendChar(const State& s, char16_t c);
  void appendUnicode(const State& s, int value);
  void appendImage(const State& s, const QImage& image, const QSizeF& size);
  // A \par: the paragraph ends with the state's paragraph properties.
  void endOfParagraph(const State& s);
  // Hands the gathered run to the document (before a destination that
  // may insert something else).
  void flushRun();
  // The end of the file: the last run and block format; closes the edit
  // block.
  void finish();

 private:
  void beginAppend(const State& s);
  void syncCodePage(const State& s);
  const QTextCharFormat& formatFor(const CharProps& props);
  void applyBlockFormat(const ParaProps& para);

  QTextDocument* m_doc;
  QTextCursor m_cursor;

  int m_ansiCodePage = 1252;
  int m_defaultFont = 0;
  QHash<int, FontEntry> m_fonts;
  std::vector<QColor> m_colors;
  int m_pictCount = 0;

  // The run being gathered and the properties it was gathered under.
  QString m_run;
  CharProps m_runProps;
  ByteDecoder m_decoder;
  int m_decoderFont = INT32_MIN;
  int m_fontGeneration = 0, m_decoderGeneration = -1;
  char16_t m_highSurrogate = 0;

  bool m_pendingPar = false;  // a \par whose new block is not inserted yet
  bool m_blockHasText = false;
  bool m_blockIsDefault = true;
  ParaProps m_textPara;  // the paragraph properties of the last text

  std::vector<std::pair<CharProps, QTextCharFormat>> m_formats;
  ParaProps m_blockProps;
  QTextBlockFormat m_blockFormat;
};

}  // namespace rtf::detail
