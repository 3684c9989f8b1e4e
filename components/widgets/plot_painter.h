// Draws a whole plot picture with QPainter on any paint device: the plot
// window, a printer page or an image. One routine for all three, so the
// printout and the bitmap show what the window shows.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

#include "graph_plot.h"
#include "plot_axes.h"
#include "plot_layout.h"
#include "plot_legend.h"
#include "plot_style.h"

class QPainter;
class QPaintDevice;

namespace korba {

// Everything a picture needs besides the plot's own data and settings.
struct TPlotPicture {
  TPlotLayout Layout;  // rectangles, pixels per inch and H of the target
  TPlotRange View;     // the world range the frame shows
  int FontPixels = kPlotFontPixelsAt96;  // the unscaled font height on the target

  // Printing and saving draw the legend into the picture, where the legend
  // stands over the window's plot frame. A legend the user has not moved
  // takes the corner of the picture's frame that hides the fewest points:
  // in a small bitmap it covers a larger share of the plot than in the
  // window, and a corner clear in the window may not be clear there.
  bool LegendInCanvas = false;
  bool LegendInCorner = false;
  std::vector<TLegendRow> Legend;
  TPixelRect LegendInWindow;
  TPixelRect WindowPlotRect;
};

// The face of every text of a plot; the system's serif face stands in
// where it is missing.
QFont PlotFont(int pixelHeight, bool bold);
QColor ToQColor(TRgb rgb);

// The legend box of a printed or saved picture as laid out on the device
// drawn on: the rows it shows (positions among the legend rows, those whose
// curves are visible), its font and the height of a row's text, and the
// pixels the box covers, border included. Its font is the plot's scaled
// font, made smaller where the box would not fit the plot frame.
struct TLegendBoxLayout {
  std::vector<int> Shown;
  int FontPixels = 0;
  int TextHeight = 0;
  QRect Box;
};
TLegendBoxLayout LayOutLegendBox(QPaintDevice* device, const TGraphPlot& plot, const TPlotPicture& picture);

// The fonts, in pixels, of the axis titles and the graph title as drawn on
// a device: the plot's scaled bold font, made smaller, down to the
// smallest readable font, where a title would not fit the picture. The y
// title runs up the picture's left edge and fits its height; the x title
// and the graph title are centred across the picture and fit its width
// less the y title's band on either side, so that they keep clear of it.
// A 6 by 4 inch bitmap at three times the font is lower than the t-z
// plot's y title is long.
struct TTitleFonts {
  int X = 0;
  int Y = 0;
  int Title = 0;
};
TTitleFonts LayOutTitleFonts(QPaintDevice* device, const TGraphPlot& plot, const TPlotLayout& layout);

// How a soil layer's label is written in its bar, whose inside is `across`
// pixels wide and shows `along` pixels of its height: in the plot's font
// across the column where it fits; else in the larger font of the two
// ways, across the column or up along it, never smaller than `smallest`
// (the smallest readable font). A bitmap's column is only 0.3 inch wide: a
// label across it may need too small a font to be read, and a thin layer
// is too short for it to run along. Such a label is written up along the
// column, reaching beyond its layer, in the largest font up to the plot's
// whose line the column holds, or, where the column is too narrow even for
// the smallest readable font, not at all (FontPixels 0).
struct TSoilLabelLayout {
  int FontPixels = 0;
  bool Upwards = false;
};
TSoilLabelLayout LayOutSoilLabel(QPaintDevice* device, const QString& label, int across, int along, int fontPixels,
                                 int smallest);

// The soil labels of a picture as written on a device: each layer's label
// (the index of its layer, its text, font and direction) and the cell it
// takes, on white, in the soil column. A label is centred on the part of
// its layer's bar that shows; where it would cover the label above (that
// of a thin layer reaching beyond its bar), it stands just below that
// label, as the elevation view stacks the labels of thin layers. The
// column's labels do not tell their depths: one that this moves so far
// that it no longer covers the middle of its layer is left out, as is one
// that would run out of the column.
struct TSoilLabelPlace {
  int Layer = 0;
  QString Text;
  int FontPixels = 0;
  bool Upwards = false;
  QRect Cell;
};
std::vector<TSoilLabelPlace> LayOutSoilLabels(QPaintDevice* device, const TGraphPlot& plot,
                                              const TPlotPicture& picture);

// White background; then, when the area is at least an inch each way, the
// captions and title, ticks with labels and grid, the active visible curves
// in their colours with markers, the legend box (when drawn into the
// picture), the soil column, and the frame of the axes.
void DrawPlot(QPainter& painter, const TGraphPlot& plot, const TPlotPicture& picture);

}  // namespace korba
