// The colour depth of a saved plot bitmap: the picture reduced to the
// colours the user chose and encoded as a BMP or PNG file of that depth.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace korba {

// The choices of the "Colors" group of "Save Attributes", in its order.
enum class TBitmapColors { BlackAndWhite, Colors16, Colors256, HighColor, TrueColor };

// The picture in the colours of the choice:
// - black and white: every curve colour (yellow and silver too) becomes
//   black, white and the light fringe of the characters white;
// - 16 colours: each pixel takes the nearest of the sixteen standard
//   colours, among which every curve colour of the plots is;
// - 256 colours: the nearest of a fixed table of 256, the sixteen standard
//   colours first, so the file always holds the full table;
// - high colour: five bits for each of red, green and blue;
// - true colour: the picture as it is drawn.
QImage ReduceColors(const QImage& picture, TBitmapColors colors);

// The picture as the bytes of a file of `format` ("bmp" or "png") at the
// colour depth of the choice. A BMP file has 1, 4, 8, 16 or 24 bits per
// pixel; a PNG file, which has no 16-bit pixels, holds high colour as 24-bit
// pixels of the reduced colours. False, with the reason, when the picture
// cannot be encoded.
bool EncodeBitmap(const QImage& picture, const QByteArray& format, TBitmapColors colors, QByteArray& bytes,
                  QString& reason);

}  // namespace korba
