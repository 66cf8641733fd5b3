#include "runtime/art.h"

#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct DrawnCase {
  const char* name;
  QSize size;
};

// The pictures that the build drew for the entry screen are those the
// program would draw from the SVG itself: same size, the very same pixels
// (kept raw, premultiplied as drawn). They are kept uncompressed, so that
// showing them at start-up only copies them.
TEST(DrawnArt, TheBuildsPicturesMatchTheDrawings) {
  const DrawnCase cases[] = {{"entrada", QSize(427, 478)}, {"icone", QSize(32, 32)}};
  for (const DrawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage shown = runtime::art(QString::fromLatin1(c.name), c.size)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QResource drawn(QStringLiteral(":/drawn/%1-%2x%3.argb")
                              .arg(QLatin1String(c.name))
                              .arg(c.size.width())
                              .arg(c.size.height()));
    ASSERT_TRUE(drawn.isValid()) << "the build drew no picture";
    EXPECT_EQ(drawn.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_EQ(drawn.uncompressedSize(), qint64(c.size.width()) * c.size.height() * 4);
    QSvgRenderer svg(QStringLiteral(":/art/%1.svg").arg(QLatin1String(c.name)));
    ASSERT_TRUE(svg.isValid());
    QImage reference(c.size, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
      QPainter painter(&reference);
      svg.render(&painter);
    }
    // The build's own pixels, byte for byte.
    ASSERT_EQ(reference.bytesPerLine(), c.size.width() * 4);
    const QByteArray raw = drawn.uncompressedData();
    ASSERT_EQ(raw.size(), reference.sizeInBytes());
    EXPECT_EQ(raw, QByteArray::fromRawData(reinterpret_cast<const char*>(reference.constBits()), raw.size()));
    ASSERT_EQ(shown.size(), c.size);
    int worst = 0;
    for (int y = 0; y < c.size.height(); ++y) {
      const auto* a = reinterpret_cast<const uchar*>(shown.constScanLine(y));
      const auto* b = reinterpret_cast<const uchar*>(reference.constScanLine(y));
      for (int x = 0; x < c.size.width() * 4; ++x) worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
    }
    EXPECT_EQ(worst, 0);
  }
}

}  // namespace
