/*
 * Turns documents into plain strings so that the RTF tests can compare them with simple equality.
 * describe walks the blocks and their fragments and builds on describeBlock and describeFormat;
 * formatAt gives the same character description for a single position. The picture helpers supply
 * a small known image, whose pixels describeFormat prints.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

// Helpers shared by the RTF tests: documents described as readable text so
// that a failure shows what differs.
namespace rtf_test {

inline QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A small picture with distinct pixels, so a decoded copy can be compared.
inline QImage testImage() {
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colors[] = {qRgb(255, 0, 0),  qRgb(0, 255, 0),     qRgb(0, 0, 255),
                         qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)};
  // Fills row by row: index 3 lands at x = 0, y = 1.
  for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, colors[i]);
  return image;
}

// The text with blocks joined by '\n', images as U+FFFC.
inline QString text(const QTextDocument& doc) {
  QString out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // The separator precedes each block but the first, so a final empty paragraph appears as a
    // trailing '\n'.
    if (b != doc.begin()) out += '\n';
    out += b.text();
  }
  return out;
}

// The first listed family counts; without one the document's default font supplies the name.
inline QString family(const QTextDocument& doc, const QTextCharFormat& f) {
  const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
  return families.isEmpty() ? doc.defaultFont().family() : families.first();
}

// The displayed character formatting, resolved against the document's font.
inline QString describeFormat(const QTextDocument& doc, const QTextCharFormat& f) {
  if (f.isImageFormat()) {
    const QTextImageFormat image = f.toImageFormat();
    // If the name leads to no QImage, the picture is null and the result reads "image 0x0" with an
    // empty pixel list.
    const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    QString pixels;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // The mask drops the alpha byte, so copies that differ just in pixel format still compare
        // equal.
        pixels += QString::number(picture.pixel(x, y) & 0xFFFFFF, 16) + ' ';
      }
    }
    return QStringLiteral("image %1x%2 shown %3x%4 [%5]")
        .arg(picture.width())
        .arg(picture.height())
        .arg(image.width())
        .arg(image.height())
        .arg(pixels.trimmed());
  }
  QString s;
  // Weights above Medium count as bold, so DemiBold and Bold read alike.
  if (f.fontWeight() > QFont::Medium) s += "b ";
  if (f.fontItalic()) s += "i ";
  if (f.fontUnderline()) s += "u ";
  if (f.fontStrikeOut()) s += "s ";
  const double size =
      f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
  s += QStringLiteral("%1pt %2").arg(size).arg(family(doc, f));
  // An unset colour prints nothing, which keeps it distinct from an explicit black.
  if (f.foreground().style() != Qt::NoBrush) s += " fg" + f.foreground().color().name();
  if (f.background().style() != Qt::NoBrush) s += " bg" + f.background().color().name();
  return s;
}

inline QString describeBlock(const QTextBlockFormat& f) {
  // Vertical flags are masked off; an alignment without a recognised horizontal flag reads as
  // "left".
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  const char* align = a & Qt::AlignHCenter   ? "centre"
                      : a & Qt::AlignJustify ? "justify"
                      : a & Qt::AlignRight   ? "right"
                                             : "left";
  return QStringLiteral("%1 l%2 r%3 f%4 t%5 b%6")
      .arg(QLatin1String(align))
      .arg(f.leftMargin())
      .arg(f.rightMargin())
      .arg(f.textIndent())
      .arg(f.topMargin())
      .arg(f.bottomMargin());
}

// One line per block and one per run of equally formatted characters.
inline QString describe(const QTextDocument& doc) {
  QString out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    out += "[" + describeBlock(b.blockFormat()) + "]\n";
    QString run, runFormat;
    auto flush = [&] {
      if (!run.isEmpty()) out += "  \"" + run + "\" " + runFormat + "\n";
      run.clear();
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QString format = describeFormat(doc, fragment.charFormat());
      // Flush before runFormat changes, because flush labels the finished run with it.
      // Neighbouring fragments of equal description merge, so a different split into fragments
      // does not count as a difference.
      if (format != runFormat) flush();
      runFormat = format;
      run += fragment.text();
    }
    // The last run of the block has no following change of format to flush it.
    flush();
  }
  return out;
}

// The formatting of the character at a document position.
inline QString formatAt(const QTextDocument& doc, int position) {
  const QTextBlock block = doc.findBlock(position);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.contains(position)) return describeFormat(doc, f.charFormat());
  }
  // Reached for positions outside any fragment, such as the end of a block.
  return QStringLiteral("(no character)");
}

}  // namespace rtf_test
