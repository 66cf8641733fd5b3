/*
 * Generates repeatable RTF documents, bitmaps and page labels for the benchmarks. The three RTF
 * functions share one header and one paragraph writer, and the picture document also embeds
 * bitmaps from pageBitmap as hex. Text comes from a single stream of random draws, so adding,
 * removing or reordering a draw changes everything after it.
 */
#include "page_content.h"

#include <QtEndian>

#include <array>
#include <cstdint>

namespace bench {

namespace {

// Small, fast and the same everywhere (std::mt19937's distributions are not).
class Random {
 public:
  // A xorshift state of zero would stay zero for good. The added constant prevents that for seed
  // 0, which starts at 0x1234567.
  explicit Random(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  quint32 next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return quint32(m_state >> 11);
  }
  // Gives 0 to n - 1; n must be above 0.
  int below(int n) { return int(next() % quint32(n)); }

 private:
  quint64 m_state;
};

// Words as the RTF holds them: Latin-1 letters already written as \'hh.
constexpr std::array kWords = {
    "cap\\'edtulo",
    "p\\'e1gina",
    "cora\\'e7\\'e3o",
    "m\\'e3e",
    "le\\'f5es",
    "saudade",
    "navega\\'e7\\'e3o",
    "al\\'e9m",
    "tamb\\'e9m",
    "hist\\'f3ria",
    "caminho",
    "noite",
    "rio",
    "pedra",
    "Bodrana",
    "escritora",
    "olhar",
    "luz",
    "vento",
    "mar",
    "terra",
    "sombra",
    "sil\\'eancio",
    "janela",
    "\\'e9",
    "\\'e0",
    "n\\'e3o",
    "s\\'e3o",
    "est\\'e1",
    "de",
    "do",
    "da",
    "que",
    "o",
    "a",
    "e",
    "um",
    "uma",
    "para",
    "com",
    "sobre",
    "entre",
    "cidade",
    "livro",
    "tempo",
    "mem\\'f3ria",
    "ver\\'e3o",
    "inverno",
    "esta\\'e7\\'e3o",
    "ma\\'e7\\'e3",
    "p\\'e3o",
    "vinho",
    "cora\\'e7\\'f5es",
    "ali",
    "aqui",
    "depois",
};

// The text of a word as the RTF holds it: \'hh is the Latin-1 character hh.
QString plainWord(const QByteArray& word) {
  QString text;
  for (qsizetype i = 0; i < word.size(); ++i) {
    // In p\'e1gina the escape starts at i = 1: the digits e1 become U+00E1, and skipping 3 plus
    // the loop's own step lands on the g. The bound makes sure both digits are there.
    if (word[i] == '\\' && i + 3 < word.size() && word[i + 1] == '\'') {
      text += QChar(char16_t(word.mid(i + 2, 2).toInt(nullptr, 16)));
      i += 3;
    } else {
      text += QChar(word[i]);
    }
  }
  return text;
}

// Appends a paragraph to out and, when text is given, its words to text,
// one blank between words and a line break at the paragraph's end.
void appendParagraph(QByteArray& out, Random& rnd, QString* text = nullptr) {
  out += "\\pard\\qj\\fi360\\sb60\\sa60 ";
  const int words = 70 + rnd.below(60);
  bool capital = true;
  for (int w = 0; w < words; ++w) {
    // Values 0 to 2 of 40 style the word; the braces keep the style from reaching the next one.
    const int style = rnd.below(40);
    if (style == 0)
      out += "{\\b ";
    else if (style == 1)
      out += "{\\i ";
    else if (style == 2)
      out += "{\\cf2 ";
    QByteArray word = kWords[size_t(rnd.below(int(kWords.size())))];
    // A word that begins with an escape starts with a backslash, so it stays in lower case.
    if (capital && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
    capital = false;
    out += word;
    if (style <= 2) out += "}";
    // No draw depends on text, so the RTF is the same whether or not the plain words are
    // collected.
    QString plain = text ? plainWord(word) : QString();
    const int punct = rnd.below(14);
    if (punct == 0) {
      out += ".";
      plain += '.';
      capital = true;
    } else if (punct == 1) {
      out += ",";
      plain += ',';
    } else if (punct == 2 && w + 1 < words) {
      out += " \\u8212?";  // an em dash
      plain += QStringLiteral(" \u2014");
    }
    if (w + 1 < words) out += ' ';
    if (text) *text += plain + (w + 1 < words ? QStringLiteral(" ") : QString());
    // Lines of the file stay short, as word processors write them.
    if (w % 12 == 11) out += "\r\n";
  }
  out += ".\\par\r\n";
  if (text) *text += QStringLiteral(".\n");
}

QByteArray header() {
  // The colour table's leading semicolon is entry 0, the automatic colour, so \cf2 in the
  // paragraphs means red 192, green 64, blue 0.
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2070"
         "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 "
         "Arial;}}\r\n"
         "{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green64\\blue0;\\red32\\green96\\blue160;}\r\n"
         "{\\*\\generator Bodrana 1.0;}\\viewkind4\\uc1\r\n";
}

}  // namespace

QByteArray pageRtf(int seed, int targetBytes) {
  Random rnd(quint64(seed) + 1);
  QByteArray out = header();
  out.reserve(targetBytes + 2048);
  out += "\\pard\\qc\\f1\\fs28\\b P\\'e1gina " + QByteArray::number(seed) + "\\b0\\par\r\n\\f0\\fs24 ";
  while (out.size() < targetBytes) appendParagraph(out, rnd);
  out += "}\r\n";
  return out;
}

QByteArray longRtf(qint64 targetBytes, QString* text) {
  // With a fixed seed, a longer document begins with the same paragraphs as a shorter one.
  Random rnd(7);
  QByteArray out = header();
  out.reserve(targetBytes + 4096);
  out += "\\f0\\fs24 ";
  int paragraphs = 0;
  while (out.size() < targetBytes) {
    appendParagraph(out, rnd, text);
    if (++paragraphs % 40 == 0) out += "\\page\r\n";
  }
  out += "}\r\n";
  return out;
}

QByteArray picturesRtf(qint64 targetBytes, QString* text) {
  Random rnd(11);
  QByteArray out = header();
  out.reserve(targetBytes + 4096);
  out += "\\f0\\fs24 ";
  for (int picture = 1; out.size() < targetBytes; ++picture) {
    appendParagraph(out, rnd, text);
    // A device-independent bitmap is the file without its 14-byte header;
    // hex lines of 128 digits, as word processors write them.
    const QByteArray dib = pageBitmap(picture).mid(14).toHex();
    // The sizes must match pageBitmap's defaults. The goals are in twips at 15 per pixel: 320
    // gives 4800 and 312 gives 4680.
    out += "{\\pict\\dibitmap0\\picw320\\pich312\\picwgoal4800\\pichgoal4680\r\n";
    // The last line may be shorter, as mid() stops at the end: 599120 digits make 4680 full lines
    // and one of 80.
    for (qsizetype at = 0; at < dib.size(); at += 128) out += dib.mid(at, 128) + "\r\n";
    out += "}\\par\r\n";
    if (text) *text += QStringLiteral("\n");
  }
  out += "}\r\n";
  return out;
}

QByteArray pageBitmap(int seed, int width, int height) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16, while 320
  // needs exactly 960.
  const int stride = (width * 3 + 3) & ~3;
  const int pixelBytes = stride * height;
  // The 54 bytes are a 14-byte file header and a 40-byte info header. Zero filling also sets the
  // row padding and the fields not written below, among them compression, where 0 means none.
  QByteArray out(54 + pixelBytes, '\0');
  uchar* p = reinterpret_cast<uchar*>(out.data());
  auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, p + at); };
  auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, p + at); };
  p[0] = 'B';
  p[1] = 'M';
  put32(2, quint32(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, quint32(width));
  put32(22, quint32(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, quint32(pixelBytes));
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  // Runs from 0 to 96 for seeds from 0 up, which keeps the colour sums below within a byte. Seeds
  // 97 apart give the same picture.
  const int shift = seed % 97;
  for (int y = 0; y < height; ++y) {
    uchar* row = p + 54 + qsizetype(y) * stride;
    for (int x = 0; x < width; ++x) {
      // Diagonal bands 16 pixels wide; the bytes of a pixel are stored blue, green, red.
      const bool stripe = ((x + y + shift) / 16) % 2 == 0;
      row[x * 3 + 0] = uchar((x * 255) / width);
      row[x * 3 + 1] = uchar(((y + shift) * 255) / (height + 97));
      row[x * 3 + 2] = stripe ? uchar(200 - shift) : uchar(40 + shift);
    }
  }
  return out;
}

QString chapterOf(int page) {
  // Pages count from 1, so 1 to 40 are chapter 1 and page 41 opens chapter 2.
  const int chapter = (page - 1) / kChapterRun + 1;
  return QStringLiteral("Capítulo %1 - A navegação do coração").arg(chapter);
}

QString subChapterOf(int page) {
  const int chapter = (page - 1) / kChapterRun + 1;
  // Numbering restarts in each chapter: page 50 is the tenth of chapter 2, which gives section
  // 2.2.
  const int sub = ((page - 1) % kChapterRun) / kSubChapterRun + 1;
  return QStringLiteral("Secção %1.%2").arg(chapter).arg(sub);
}

QString markOf(int page) {
  // Pages 7, 17 and 27 get "S"; 2, 12 and 22 get "N".
  if (page % 10 == 7) return QStringLiteral("S");
  if (page % 10 == 2) return QStringLiteral("N");
  return QString();
}

}  // namespace bench
