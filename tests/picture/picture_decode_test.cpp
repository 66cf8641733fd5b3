/*
 * Passes byte strings to picture::decodePicture and checks that each gives an image of the
 * expected size or a null image. The inputs are bitmaps assembled by hand, pictures encoded by Qt,
 * both kinds inside an OLE wrapper, and damaged or misleading data. Building the bitmap headers by
 * hand lets a case claim dimensions that its pixel data does not back up. A last test compares
 * pixels, which the table of sizes cannot do.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <functional>

#include "picture/picture.h"
#include "support/jet_writer.h"
#include "support/printers.h"

using testing_support::bitmapBytes;
using testing_support::oleWrapBitmap;

namespace {

// Low byte first, as BMP fields are stored, with bits above the sixteenth dropped: 0x0118 becomes
// 18 01. le32 sends the low half first in the same way, so 0x7FFFFFFF becomes FF FF FF 7F.
QByteArray le16(quint32 v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray le32(quint32 v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A BMP file with a 40-byte header; pixels are the stored rows as given.
QByteArray bmpFile(int width, int height, int bits, quint32 compression, const QByteArray& pixels,
                   int colours = 0) {
  // Four bytes an entry, in the BMP order blue, green, red, unused. Entry 1 is 40, 225, 70, 0; for
  // higher entries the values wrap around to a single byte.
  QByteArray palette;
  for (int i = 0; i < colours; ++i)
    palette += QByteArray(1, char(i * 40)) + char(255 - i * 30) + char(i * 70) + '\0';
  // Pixels start after the 14-byte file header, the 40-byte info header and the palette: 54 with
  // no palette, 118 with 16 colours, 1078 with 256.
  const quint32 offset = 14 + 40 + quint32(palette.size());
  QByteArray b = QByteArray("BM") + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset);
  // The cast keeps the bit pattern of a negative width, so -5 is written as 0xFFFFFFFB and read
  // back as -5 by a decoder that treats the field as signed. No row padding is added here, so the
  // caller supplies rows already filled up to four bytes.
  b += le32(40) + le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(quint32(bits)) +
       le32(compression) + le32(quint32(pixels.size())) + le32(2835) + le32(2835) + le32(quint32(colours)) +
       le32(0);
  return b + palette + pixels;
}

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer must be open for writing before the save, and the format has to be named because a
  // buffer has no file extension to take it from.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Each colour follows from the pixel's position. The masks keep the parts within a byte in wide
// images: x = 300 gives red 44.
QImage pattern(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
  return image;
}

// A 1x1 GIF: header, global palette of two colours, one image block.
const QByteArray kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "D\x01\x00;",
    43);

struct PictureCase {
  const char* name;
  // A function rather than the bytes themselves, so an input is built when its own test runs and
  // not while the program starts.
  std::function<QByteArray()> bytes;
  QSize size;  // expected size; invalid = null image
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Literals with zero bytes carry an explicit length, as they would otherwise end at the first
// zero. Uncompressed rows are padded to four bytes: eight pixels at 1 bit are one byte plus three
// zeros. Sides above 4096 are scaled down in proportion, so 5000 by 10 becomes 4096 by 8 (8.19 cut
// to whole pixels) and 6000 by 1500 becomes 4096 by 1024.
const PictureCase kCases[] = {
    {"bmp_24_bit", [] { return bitmapBytes(185, 120); }, QSize(185, 120)},
    {"bmp_1_bit", [] { return bmpFile(8, 2, 1, 0, QByteArray("\xAA\0\0\0\x55\0\0\0", 8), 2); }, QSize(8, 2)},
    {"bmp_4_bit_palette", [] { return bmpFile(4, 2, 4, 0, QByteArray("\x01\x23\0\0\x45\x67\0\0", 8), 16); },
     QSize(4, 2)},
    {"bmp_8_bit_palette",
     [] { return bmpFile(4, 2, 8, 0, QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8), 256); }, QSize(4, 2)},
    {"bmp_8_bit_rle",
     // Two runs of four pixels, end of line, end of bitmap.
     [] { return bmpFile(4, 2, 8, 1, QByteArray("\x04\x01\x00\x00\x04\x02\x00\x01", 8), 4); }, QSize(4, 2)},
    {"bmp_4_bit_rle",
     [] { return bmpFile(4, 2, 4, 2, QByteArray("\x04\x12\x00\x00\x04\x34\x00\x01", 8), 16); }, QSize(4, 2)},
    {"bmp_32_bit", [] { return bmpFile(2, 2, 32, 0, QByteArray(16, '\x7F')); }, QSize(2, 2)},
    {"png", [] { return encoded(pattern(30, 20), "PNG"); }, QSize(30, 20)},
    {"jpeg", [] { return encoded(pattern(40, 30), "JPEG"); }, QSize(40, 30)},
    {"gif", [] { return kGif; }, QSize(1, 1)},
    {"ole_wrapped_bmp", [] { return oleWrapBitmap(bitmapBytes(16, 9)); }, QSize(16, 9)},
    {"ole_wrapped_bmp_other_names",
     [] { return oleWrapBitmap(bitmapBytes(7, 5), "Paintbrush Picture", "PBrush"); }, QSize(7, 5)},
    {"ole_wrapped_bmp_wrong_native_size",
     [] {
       QByteArray b = oleWrapBitmap(bitmapBytes(12, 4));
       // The four bytes just before the bitmap's "BM" hold the size that the wrapper states for
       // it. They are overwritten with a huge value, and the picture must still decode at 12 by 4.
       const int at = b.indexOf("BM") - 4;
       b.replace(at, 4, le32(0x7FFFFFFF));
       return b;
     },
     QSize(12, 4)},
    {"ole_wrapped_png", [] { return oleWrapBitmap(encoded(pattern(9, 9), "PNG")); }, QSize(9, 9)},
    {"ole_wrapper_without_picture", [] { return oleWrapBitmap(QByteArray(300, 'z')); }, QSize()},
    {"ole_wrapper_cut_short", [] { return oleWrapBitmap(bitmapBytes(16, 16)).left(60); }, QSize()},
    {"truncated_bmp", [] { return bitmapBytes(64, 64).left(2000); }, QSize()},
    {"bmp_header_only", [] { return bitmapBytes(64, 64).left(54); }, QSize()},
    {"random_bytes",
     [] {
       // The fixed seed gives the same 5000 bytes in every run, so a failure can be repeated.
       QRandomGenerator random(42);
       QByteArray b(5000, 0);
       for (char& c : b) c = char(random.generate());
       return b;
     },
     QSize()},
    {"empty", [] { return QByteArray(); }, QSize()},
    {"text", [] { return QByteArray("{\\rtf1 not a picture}"); }, QSize()},
    {"bmp_claims_50000_by_50000", [] { return bmpFile(50000, 50000, 24, 0, QByteArray(4096, '\x10')); },
     QSize()},
    {"ole_wrapped_bmp_claims_50000_by_50000",
     [] { return oleWrapBitmap(bmpFile(50000, 50000, 24, 0, QByteArray(4096, '\x10'))); }, QSize()},
    {"rle_bmp_claims_50000_by_50000",
     [] { return bmpFile(50000, 50000, 8, 1, QByteArray("\x04\x01\x00\x01", 4), 4); }, QSize()},
    {"wide_bmp_scaled_down", [] { return bitmapBytes(5000, 10); }, QSize(4096, 8)},
    {"bmp_claims_negative_width", [] { return bmpFile(-5, 5, 24, 0, QByteArray(100, '\x10')); }, QSize()},
    {"wide_png_scaled_down", [] { return encoded(pattern(5000, 10), "PNG"); }, QSize(4096, 8)},
    {"large_jpeg_scaled_down", [] { return encoded(pattern(6000, 1500), "JPEG"); }, QSize(4096, 1024)},
};

class PictureDecode : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureDecode, GivesTheExpectedImage) {
  // The bitmaps that claim 50000 by 50000 would need 7.5 GB at 24 bits a pixel but bring a few
  // kilobytes at most; a null image is the expected answer.
  const QImage image = picture::decodePicture(GetParam().bytes());
  // A default QSize is -1 by -1 and so not valid, which is how a case asks for a null image.
  if (!GetParam().size.isValid()) {
    EXPECT_TRUE(image.isNull()) << image.width() << "x" << image.height();
  } else {
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), GetParam().size);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, PictureDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDecode, UnwrapsToTheSamePixels) {
  const QByteArray bmp = bitmapBytes(20, 10);
  const QImage bare = picture::decodePicture(bmp);
  const QImage unwrapped = picture::decodePicture(oleWrapBitmap(bmp));
  // Two null images compare equal, so without this check the comparison would also pass if neither
  // input decoded.
  ASSERT_FALSE(bare.isNull());
  // QImage equality also looks at the pixel format, so both sides are brought to the same one and
  // only the colours decide.
  EXPECT_EQ(unwrapped.convertToFormat(QImage::Format_RGB32), bare.convertToFormat(QImage::Format_RGB32));
  // The three parts differ, so an exchange of red and blue would show as 1, 10, 21.
  EXPECT_EQ(bare.pixel(3, 2), qRgb(21, 10, 1));
}

}  // namespace
