// The colour depth of saved plot bitmaps: each choice gives a BMP and a PNG
// file of its depth, read back by the files' own headers and by the image
// reader, with the plot's colours kept as far as the depth allows.
#include "bitmap_colors.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace korba {
namespace {

// Little-endian numbers of a BMP header, big-endian ones of a PNG header.
int Le(const QByteArray& b, int at, int size) {
  int v = 0;
  for (int i = size - 1; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(b[at + i]);
  return v;
}

// The colours a plot draws with, one per column, on white; odd width so
// that BMP rows need padding; one colour of no table (an orange) and, at
// the right, the dark and the light grey of the fringe of a character.
const QList<QRgb> kInks = {qRgb(0, 0, 0),       qRgb(0, 0, 255),     qRgb(255, 0, 0),    qRgb(0, 128, 0),
                           qRgb(128, 0, 128),   qRgb(128, 0, 0),     qRgb(0, 0, 128),    qRgb(255, 0, 255),
                           qRgb(128, 128, 0),   qRgb(0, 128, 128),   qRgb(128, 128, 128), qRgb(0, 255, 0),
                           qRgb(192, 192, 192), qRgb(255, 255, 0),   qRgb(0, 255, 255),  qRgb(250, 130, 10)};
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kDarkFringe = 0xff909090;
constexpr QRgb kLightFringe = 0xffc8c8c8;
constexpr QRgb kOrange = 0xfffa820a;

QImage Picture() {
  QImage image(2 * static_cast<int>(kInks.size()) + 3, 9, QImage::Format_RGB32);
  image.fill(kWhite);
  for (int i = 0; i < kInks.size(); ++i)
    for (int y = 1; y < 8; ++y) image.setPixel(2 * i + 1, y, kInks[i]);
  image.setPixel(image.width() - 1, 3, kDarkFringe);
  image.setPixel(image.width() - 1, 5, kLightFringe);
  image.setDotsPerMeterX(2835);  // 72 pixels per inch
  image.setDotsPerMeterY(2835);
  return image;
}

QSet<QRgb> ColoursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xff000000);
  return colours;
}

struct TDepthCase {
  TBitmapColors Colors;
  const char* Name;
  int BmpBits;     // bits per pixel in the BMP header
  int PngBits;     // bits per channel or palette index in the PNG header
  int PngType;     // 0 grey, 2 RGB, 3 palette
  int TableSize;   // colours of the table read back; 0 for none
};

const TDepthCase kDepths[] = {
    {TBitmapColors::BlackAndWhite, "black and white", 1, 1, 3, 2},
    {TBitmapColors::Colors16, "16 colours", 4, 8, 3, 16},
    {TBitmapColors::Colors256, "256 colours", 8, 8, 3, 256},
    {TBitmapColors::HighColor, "high colour", 16, 8, 2, 0},
    {TBitmapColors::TrueColor, "true colour", 24, 8, 2, 0},
};

TEST(BitmapColors, EachChoiceWritesFilesOfItsDepth) {
  const QImage picture = Picture();
  for (const TDepthCase& c : kDepths) {
    SCOPED_TRACE(c.Name);
    QByteArray bmp, png;
    QString reason;
    ASSERT_TRUE(EncodeBitmap(picture, "bmp", c.Colors, bmp, reason)) << reason.toStdString();
    ASSERT_TRUE(EncodeBitmap(picture, "png", c.Colors, png, reason)) << reason.toStdString();

    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(Le(bmp, 2, 4), bmp.size());
    EXPECT_EQ(Le(bmp, 28, 2), c.BmpBits);
    const int rowBytes = (picture.width() * c.BmpBits + 31) / 32 * 4;
    EXPECT_EQ(bmp.size() - Le(bmp, 10, 4), rowBytes * picture.height());
    ASSERT_GE(png.size(), 26);
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(png[24]), c.PngBits);
    EXPECT_EQ(static_cast<int>(png[25]), c.PngType);

    for (const QByteArray* file : {&bmp, &png}) {
      const QImage back = QImage::fromData(*file);
      ASSERT_FALSE(back.isNull());
      EXPECT_EQ(back.size(), picture.size());
      EXPECT_EQ(back.colorCount(), c.TableSize);
      EXPECT_EQ(back.dotsPerMeterX(), 2835);
    }
  }
}

TEST(BitmapColors, TheColoursReadBackAsTheDepthAllows) {
  const QImage picture = Picture();
  const QSet<QRgb> inks(kInks.begin(), kInks.end());
  QSet<QRgb> standard = inks;
  standard.remove(kOrange);
  standard.insert(kWhite);
  for (const TDepthCase& c : kDepths) {
    SCOPED_TRACE(c.Name);
    for (const char* format : {"bmp", "png"}) {
      SCOPED_TRACE(format);
      QByteArray bytes;
      QString reason;
      ASSERT_TRUE(EncodeBitmap(picture, format, c.Colors, bytes, reason));
      const QImage back = QImage::fromData(bytes);
      const QSet<QRgb> colours = ColoursOf(back);
      switch (c.Colors) {
        case TBitmapColors::BlackAndWhite:
          // Every ink is black, yellow and silver too, and the dark fringe;
          // the light fringe is paper.
          EXPECT_EQ(colours, (QSet<QRgb>{0xff000000, kWhite}));
          for (int i = 0; i < kInks.size(); ++i) EXPECT_EQ(back.pixel(2 * i + 1, 4), 0xff000000) << i;
          EXPECT_EQ(back.pixel(back.width() - 1, 3), 0xff000000);
          EXPECT_EQ(back.pixel(back.width() - 1, 5), kWhite);
          EXPECT_EQ(back.pixel(back.width() - 1, 4), kWhite);
          break;
        case TBitmapColors::Colors16:
          // The curve colours stay; the orange takes a standard colour.
          EXPECT_TRUE(standard.contains(colours)) << colours.size();
          for (QRgb ink : standard) EXPECT_TRUE(colours.contains(ink)) << std::hex << ink;
          break;
        case TBitmapColors::Colors256:
          for (QRgb ink : standard) EXPECT_TRUE(colours.contains(ink)) << std::hex << ink;
          EXPECT_FALSE(colours.contains(kOrange));
          break;
        case TBitmapColors::HighColor:
          // Every pixel keeps the five high bits of each channel and no
          // more (the readers fill the low bits with zeros or with copies
          // of the high ones).
          for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) {
              const QRgb was = picture.pixel(x, y);
              const QRgb is = back.pixel(x, y);
              const int pairs[3][2] = {{qRed(was), qRed(is)}, {qGreen(was), qGreen(is)}, {qBlue(was), qBlue(is)}};
              for (const auto& [before, after] : pairs) {
                EXPECT_EQ(after >> 3, before >> 3) << x << "," << y;
                EXPECT_TRUE((after & 7) == 0 || (after & 7) == (after >> 5)) << x << "," << y;
              }
            }
          break;
        case TBitmapColors::TrueColor:
          EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
          break;
      }
    }
  }
}

}  // namespace
}  // namespace korba
