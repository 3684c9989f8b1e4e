#include "bitmap_colors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <new>

namespace korba {
namespace {

// The sixteen standard colours of a 16-colour display.
const QList<QRgb>& StandardColors() {
  static const QList<QRgb> table = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
  };
  return table;
}

// The standard colours, a cube of six levels of red, green and blue (the
// corners of which are standard colours already) and greys between the
// levels of the cube: 16 + 208 + 32 = 256 colours.
const QList<QRgb>& Table256() {
  static const QList<QRgb> table = [] {
    QList<QRgb> t = StandardColors();
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          if (const QRgb c = qRgb(51 * r, 51 * g, 51 * b); !t.contains(c)) t << c;
    for (int level = 2; level < 256 && t.size() < 256; level += 8)
      if (const QRgb c = qRgb(level, level, level); !t.contains(c)) t << c;
    return t;
  }();
  return table;
}

// Ink in black and white: every colour a curve is drawn in (yellow, aqua
// and silver too) and the darker part of the grey fringe that smooths the
// characters; the lighter fringe is paper, so that letters keep their shape.
bool IsInk(QRgb c) {
  return std::min({qRed(c), qGreen(c), qBlue(c)}) <= 160 || (c & 0xffffff) == 0xc0c0c0;
}

QImage BlackAndWhite(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  QImage mono(picture.size(), QImage::Format_Mono);
  if (rgb.isNull() || mono.isNull()) return {};
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.setDotsPerMeterX(picture.dotsPerMeterX());
  mono.setDotsPerMeterY(picture.dotsPerMeterY());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = mono.scanLine(y);
    std::memset(out, 0, static_cast<std::size_t>(mono.bytesPerLine()));
    // Eight pixels to a byte, the leftmost in the highest bit; 1 is white.
    for (int x = 0; x < rgb.width(); ++x)
      if (!IsInk(in[x])) out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
  }
  return mono;
}

// A BMP file of 16 bits per pixel, which the image writer does not make:
// the file header, the 40-byte information header, then the rows from the
// bottom up, each pixel five bits of red, green and blue above one another
// (the top bit unused) in little-endian order, each row padded to whole
// 4-byte words.
QByteArray Bmp16(const QImage& image) {
  const qint64 width = image.width();
  const qint64 height = image.height();
  const qint64 rowBytes = (width * 2 + 3) / 4 * 4;
  const qint64 headers = 14 + 40;
  QByteArray bytes(headers + rowBytes * height, '\0');
  auto* out = reinterpret_cast<uchar*>(bytes.data());
  const auto put16 = [&out](quint16 value) {
    qToLittleEndian(value, out);
    out += 2;
  };
  const auto put32 = [&out](quint32 value) {
    qToLittleEndian(value, out);
    out += 4;
  };
  put16(0x4D42);  // "BM"
  put32(static_cast<quint32>(bytes.size()));
  put32(0);
  put32(static_cast<quint32>(headers));
  put32(40);
  put32(static_cast<quint32>(width));
  put32(static_cast<quint32>(height));  // positive: bottom-up rows
  put16(1);                             // planes
  put16(16);                            // bits per pixel
  put32(0);                             // no compression
  put32(static_cast<quint32>(rowBytes * height));
  put32(static_cast<quint32>(image.dotsPerMeterX()));
  put32(static_cast<quint32>(image.dotsPerMeterY()));
  put32(0);  // no colour table
  put32(0);
  for (qint64 y = height - 1; y >= 0; --y) {
    const auto* in = reinterpret_cast<const quint16*>(image.constScanLine(static_cast<int>(y)));
    uchar* row = out;
    for (qint64 x = 0; x < width; ++x) put16(in[x]);
    out = row + rowBytes;
  }
  return bytes;
}

}  // namespace

QImage ReduceColors(const QImage& picture, TBitmapColors colors) {
  switch (colors) {
    case TBitmapColors::BlackAndWhite:
      return BlackAndWhite(picture);
    case TBitmapColors::Colors16:
      return picture.convertToFormat(QImage::Format_Indexed8, StandardColors(), Qt::ThresholdDither);
    case TBitmapColors::Colors256:
      return picture.convertToFormat(QImage::Format_Indexed8, Table256(), Qt::ThresholdDither);
    case TBitmapColors::HighColor:
      return picture.convertToFormat(QImage::Format_RGB555, Qt::ThresholdDither);
    case TBitmapColors::TrueColor:
      break;
  }
  return picture.convertToFormat(QImage::Format_RGB32);
}

bool EncodeBitmap(const QImage& picture, const QByteArray& format, TBitmapColors colors, QByteArray& bytes,
                  QString& reason) {
  bytes.clear();
  const QString noMemory = QCoreApplication::translate("korba", "there is not enough memory to encode it");
  try {
    const QImage reduced = ReduceColors(picture, colors);
    if (reduced.isNull()) {
      reason = noMemory;
      return false;
    }
    if (format == "bmp" && reduced.format() == QImage::Format_RGB555) {
      bytes = Bmp16(reduced);
      return true;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writer.write(reduced)) return true;
    reason = writer.errorString();
  } catch (const std::bad_alloc&) {
    bytes.clear();
    reason = noMemory;
  }
  return false;
}

}  // namespace korba
