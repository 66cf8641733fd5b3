#include "runtime/art.h"

#include <QImage>
#include <QPainter>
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
// program would draw from the SVG itself: same size, same pixels (but for
// the rounding of PNG's straight alpha on edges that are partly clear).
TEST(DrawnArt, TheBuildsPicturesMatchTheDrawings) {
  const DrawnCase cases[] = {{"entrada", QSize(427, 478)}, {"icone", QSize(32, 32)}};
  for (const DrawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage shown = runtime::art(QString::fromLatin1(c.name), c.size)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn(QStringLiteral(":/drawn/%1-%2x%3.png")
                           .arg(QLatin1String(c.name))
                           .arg(c.size.width())
                           .arg(c.size.height()));
    ASSERT_FALSE(drawn.isNull()) << "the build drew no picture";
    QSvgRenderer svg(QStringLiteral(":/art/%1.svg").arg(QLatin1String(c.name)));
    ASSERT_TRUE(svg.isValid());
    QImage reference(c.size, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
      QPainter painter(&reference);
      svg.render(&painter);
    }
    ASSERT_EQ(shown.size(), c.size);
    int worst = 0;
    for (int y = 0; y < c.size.height(); ++y) {
      const auto* a = reinterpret_cast<const uchar*>(shown.constScanLine(y));
      const auto* b = reinterpret_cast<const uchar*>(reference.constScanLine(y));
      for (int x = 0; x < c.size.width() * 4; ++x) worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
    }
    EXPECT_LE(worst, 2);
  }
}

}  // namespace
