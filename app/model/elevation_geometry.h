// The elevation of a project as geometry, with no window: the soil layers as
// horizontal bands with their depth ranges and names, the pile as an outline
// from its head (the stick-up above the ground) to its tip, tapered when the
// pile has a taper angle, the world box the drawing must show, its fit to a
// window of any shape with equal horizontal and vertical scales, and the
// lines, labels and shapes of the screen picture and of the printed page.
//
// World units are feet (US customary project) or metres (SI); x is the
// offset from the pile axis, y the depth below the ground surface, positive
// downward. Pixels count from the top-left corner.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "columns.h"
#include "graph_plot.h"
#include "plot_axes.h"

namespace korba {

class TProgramData;

struct TWorldBox {
  long double XMin = 0;
  long double XMax = 0;
  long double YMin = 0;
  long double YMax = 0;
};

// The world box of a view that never had layers.
inline constexpr TWorldBox kInitialWorld{-10, 10, 0, 10};

// A pile outline: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right;
// drawn in the order 0, 1, 3, 2.
using TPileOutline = std::array<TFloatPoint, 4>;

struct TElevationLayer {
  int SoilType = 0;  // 1 sand, 2 clay, 3 silt
  long double Top = 0;
  long double Bottom = 0;
};

struct TElevation {
  std::vector<TElevationLayer> Layers;  // top to bottom
  std::vector<TPileOutline> Polygons;   // the pile; none without layers
  long double PileWidth = 0;
  long double PileLength = 0;
  long double PileStickup = 0;
  TWorldBox World = kInitialWorld;
};

// The elevation of the project and its soil-layer table. Without layers the
// view has no pile and keeps the world box it showed before.
TElevation BuildElevation(const TProgramData& project, const TWorldBox& previousWorld = kInitialWorld);

// The part of the world a client area of cw by ch pixels shows: the world
// box widened about x = 0 when the area is wider than the box's proportions,
// else its depth range scaled away from depth 0. Nothing while the area or
// the box's depth range has no extent; a box without width (a pile not sized
// yet) is shown as it is.
std::optional<TWorldBox> FitView(const TWorldBox& world, int cw, int ch);

// World to pixels and back in a client area of cw by ch pixels showing the
// view; nothing for an area or a view without extent.
std::optional<TPixel> WorldToScreen(const TWorldBox& view, int cw, int ch, long double x, long double y);
std::optional<TFloatPoint> ScreenToWorld(const TWorldBox& view, int cw, int ch, int px, int py);

// The caption of the depth under the pointer: "  Depth: 12.5".
std::string DepthReadout(long double depth);

// A layer's label: "depth= 0 - 80; Sand" ("; Clay", "; Silt"); empty for a
// soil type the view does not know.
std::string LayerLabel(const TElevationLayer& layer);

// A picture: lines, labels with their top-left corner, pile outlines to
// fill and filled bars.
struct TSceneLine {
  TPixel From;
  TPixel To;
};
struct TSceneLabel {
  TPixel TopLeft;
  std::string Text;
  int Width = 0;  // as measured for the picture
};
struct TElevationScene {
  std::vector<TSceneLine> Lines;
  std::vector<TSceneLabel> Labels;
  std::vector<std::array<TPixel, 4>> Polygons;  // in drawing order
  std::vector<TPixelRect> Bars;
  TPixelRect Frame;  // the area filled with the window colour first
};

// The window's picture in a client area of cw by ch pixels showing the
// view, with labels textHeight pixels high and as wide as textWidth
// measures them: the ground surface with its hatching, each layer's bottom
// line and label, the pile. Labels never overlap: those of layers thinner
// than a label stand one below the other. A layer whose top equals its
// bottom is not drawn; an area or a view without depth range shows
// nothing, a view without width no pile. The labels start at the left
// edge; where one would run into the pile, the pile stands further right,
// clear of the labels as far as the area lets it (its depths and scale
// stay).
TElevationScene ScreenScene(const TElevation& elevation, const TWorldBox& view, int cw, int ch, int textHeight,
                            const TTextWidth& textWidth);

// The printed page of pw by ph pixels: a frame over the middle 80 % of the
// page, the depth range from the pile head to the deepest layer bottom over
// the middle 80 % of its height, ground, layers and labels as on screen,
// and the pile as a bar without its taper, about the page's middle or
// right of the labels. A depth range without extent shows the frame alone.
TElevationScene PaperScene(const TElevation& elevation, int pw, int ph, int textHeight, const TTextWidth& textWidth);

}  // namespace korba
