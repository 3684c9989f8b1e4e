#include "elevation_geometry.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <optional>

#include "expression_evaluator.h"
#include "label_stack.h"
#include "main_tables.h"
#include "program_data.h"

namespace korba {

namespace {

// Pi as the view has always taken it for the taper.
constexpr long double kPi = 3.1416L;
// The margin around the pile and the layers.
constexpr long double kWorldMargin = 1.05L;

// Rounds to the nearest pixel, halves away from zero; values beyond any
// screen or page are held at a far pixel instead of overflowing.
int Pixel(long double v) {
  constexpr long double kFar = 1e8L;
  if (!(v > -kFar)) return static_cast<int>(-kFar);
  if (!(v < kFar)) return static_cast<int>(kFar);
  return static_cast<int>(std::lround(v));
}

bool HasExtent(long double low, long double high) { return std::isfinite(high - low) && high != low; }

}  // namespace

TElevation BuildElevation(const TProgramData& project, const TWorldBox& previousWorld) {
  TElevation elevation;
  const TGridTable& layers = *project.Tables().D;
  const int rows = layers.RowCount();
  for (int i = 0; i < rows; ++i) {
    TElevationLayer layer;
    layer.SoilType = layers.GetInteger(layer_column::kSoilType, i);
    layer.Top = i == 0 ? 0 : elevation.Layers.back().Bottom;
    layer.Bottom = layers.GetData(layer_column::kBottomDepth, i).GetFloat();
    elevation.Layers.push_back(layer);
  }
  if (rows == 0) {
    elevation.World = previousWorld;
    return elevation;
  }

  // The width in inches or millimetres; a non-circular pile is drawn as a
  // square of its perimeter.
  long double width = project.OuterDiameter;
  if (width < 0.0001L) width = project.Perimeter / 4;
  elevation.PileWidth = width / (project.Units == kUnitsSI ? 1000 : 12);
  elevation.PileLength = project.TotalLength;
  elevation.PileStickup = project.StickupLength;

  const long double halfWidth = elevation.PileWidth / 2;
  const long double narrowing = elevation.PileLength * std::tan(kPi * project.TaperAngle / 180);
  const long double head = -elevation.PileStickup;
  const long double tip = elevation.PileLength - elevation.PileStickup;
  elevation.Polygons.push_back(
      {TFloatPoint{-halfWidth, head}, {halfWidth, head}, {-halfWidth + narrowing, tip}, {halfWidth - narrowing, tip}});

  TWorldBox world;
  for (const TPileOutline& p : elevation.Polygons) {
    world.XMin = std::min({world.XMin, p[0].X, p[2].X});
    world.XMax = std::max({world.XMax, p[1].X, p[3].X});
    world.YMin = std::min(world.YMin, p[0].Y);
    world.YMax = std::max({world.YMax, p[2].Y, elevation.Layers.back().Bottom});
  }
  world.XMin *= kWorldMargin;
  world.XMax *= kWorldMargin;
  world.YMin *= kWorldMargin;
  world.YMax *= kWorldMargin;
  elevation.World = world;
  return elevation;
}

std::optional<TWorldBox> FitView(const TWorldBox& world, int cw, int ch) {
  if (cw <= 0 || ch <= 0) return std::nullopt;
  TWorldBox view = world;
  long double r = 1;
  if (HasExtent(world.XMin, world.XMax) && HasExtent(world.YMin, world.YMax))
    r = (static_cast<long double>(cw) / ch) / ((world.XMax - world.XMin) / (world.YMax - world.YMin));
  if (!std::isfinite(r) || r <= 0) return std::nullopt;
  if (r >= 1) {
    view.XMin *= r;
    view.XMax *= r;
  } else {
    view.YMin /= r;
    view.YMax /= r;
  }
  // A pile not sized yet leaves the box without width; its layers are still
  // shown, the pile is not.
  if (!HasExtent(view.YMin, view.YMax)) return std::nullopt;
  return view;
}

std::optional<TPixel> WorldToScreen(const TWorldBox& view, int cw, int ch, long double x, long double y) {
  if (cw <= 0 || ch <= 0 || !HasExtent(view.XMin, view.XMax) || !HasExtent(view.YMin, view.YMax))
    return std::nullopt;
  return TPixel{Pixel(cw * (x - view.XMin) / (view.XMax - view.XMin)),
                Pixel(ch * (y - view.YMin) / (view.YMax - view.YMin))};
}

std::optional<TFloatPoint> ScreenToWorld(const TWorldBox& view, int cw, int ch, int px, int py) {
  if (cw <= 0 || ch <= 0) return std::nullopt;
  return TFloatPoint{static_cast<long double>(px) / cw * (view.XMax - view.XMin) + view.XMin,
                     static_cast<long double>(py) / ch * (view.YMax - view.YMin) + view.YMin};
}

std::string DepthReadout(long double depth) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(depth), std::chars_format::fixed, 1);
  return "  Depth: " + std::string(text, result.ptr);
}

std::string LayerLabel(const TElevationLayer& layer) {
  const char* name = nullptr;
  switch (layer.SoilType) {
    case kSoilSand: name = "Sand"; break;
    case kSoilClay: name = "Clay"; break;
    case kSoilSilt: name = "Silt"; break;
    default: return {};
  }
  return "depth= " + FormatShownNumber(layer.Top) + " - " + FormatShownNumber(layer.Bottom) + "; " + name;
}

namespace {

// Pixels at least between a label and the pile.
constexpr int kLabelGap = 6;

// The ground, the layer lines and labels of either picture: y(depth) gives
// the pixel row of a depth, [left, right] the width of the lines. A label
// stands one text line below its layer's top; where layers are thinner than
// their labels, each label goes just below the one above it instead, so
// that every layer keeps a readable label (its text tells its depths).
template <class DepthToRow>
void AddLayers(TElevationScene& scene, const TElevation& elevation, DepthToRow y, int left, int right, int labelX,
               int textHeight, const TTextWidth& textWidth) {
  TLabelStack labels;
  for (const TElevationLayer& layer : elevation.Layers) {
    if (layer.Top == layer.Bottom) continue;  // a layer without thickness
    scene.Lines.push_back({{left, y(layer.Bottom)}, {right, y(layer.Bottom)}});
    const std::string label = LayerLabel(layer);
    if (label.empty()) continue;
    const int top = labels.Place(y(layer.Top) + textHeight, textHeight);
    scene.Labels.push_back({{labelX, top}, label, textWidth ? textWidth(label) : 0});
  }
}

// Where the pile stands in a picture: the box around its outlines and bars.
std::optional<TPixelRect> PileBox(const TElevationScene& scene) {
  std::optional<TPixelRect> box;
  const auto take = [&box](int left, int top, int right, int bottom) {
    if (!box) box = TPixelRect{left, top, right, bottom};
    box->Left = std::min(box->Left, left);
    box->Top = std::min(box->Top, top);
    box->Right = std::max(box->Right, right);
    box->Bottom = std::max(box->Bottom, bottom);
  };
  for (const auto& polygon : scene.Polygons)
    for (const TPixel& p : polygon) take(p.X, p.Y, p.X, p.Y);
  for (const TPixelRect& bar : scene.Bars) take(bar.Left, bar.Top, bar.Right, bar.Bottom);
  return box;
}

// The labels are written left of the pile: where one would run into it, the
// pile moves right, as far as the picture's right edge lets it. Depths stay
// where they are; only the pile's place across the picture changes.
int PileShift(const TElevationScene& scene, int right, int textHeight) {
  const std::optional<TPixelRect> pile = PileBox(scene);
  if (!pile) return 0;
  int needed = 0;
  for (const TSceneLabel& label : scene.Labels) {
    const int top = label.TopLeft.Y;
    if (top + textHeight < pile->Top || top > pile->Bottom) continue;  // above the head or below the tip
    needed = std::max(needed, label.TopLeft.X + label.Width + kLabelGap - pile->Left);
  }
  return std::clamp(needed, 0, std::max(right - pile->Right, 0));
}

void ShiftPile(TElevationScene& scene, int dx) {
  for (auto& polygon : scene.Polygons)
    for (TPixel& p : polygon) p.X += dx;
  for (TPixelRect& bar : scene.Bars) {
    bar.Left += dx;
    bar.Right += dx;
  }
}

}  // namespace

TElevationScene ScreenScene(const TElevation& elevation, const TWorldBox& view, int cw, int ch, int textHeight,
                            const TTextWidth& textWidth) {
  TElevationScene scene;
  scene.Frame = {0, 0, std::max(cw, 0), std::max(ch, 0)};
  if (cw <= 0 || ch <= 0 || !HasExtent(view.YMin, view.YMax)) return scene;
  const auto y = [&](long double depth) { return Pixel(ch * (depth - view.YMin) / (view.YMax - view.YMin)); };

  if (!elevation.Layers.empty()) {
    // The ground surface, hatched.
    const int ground = y(0);
    scene.Lines.push_back({{0, ground}, {cw, ground}});
    for (int j = 1; j <= 20; ++j) scene.Lines.push_back({{20 * j + 100, ground}, {20 * j + 115, ground + 5}});
  }
  AddLayers(scene, elevation, y, 0, cw, 0, textHeight, textWidth);

  // A pile without width is not drawn.
  if (!HasExtent(view.XMin, view.XMax)) return scene;
  for (const TPileOutline& outline : elevation.Polygons) {
    std::array<TPixel, 4> corners;
    const int order[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
      const TFloatPoint& p = outline[static_cast<std::size_t>(order[k])];
      corners[static_cast<std::size_t>(k)] = *WorldToScreen(view, cw, ch, p.X, p.Y);
    }
    scene.Polygons.push_back(corners);
  }
  ShiftPile(scene, PileShift(scene, cw - 1, textHeight));
  return scene;
}

TElevationScene PaperScene(const TElevation& elevation, int pw, int ph, int textHeight, const TTextWidth& textWidth) {
  TElevationScene scene;
  const long double PW = pw;
  const long double PH = ph;
  const int left = Pixel(0.1L * PW);
  const int right = Pixel(0.9L * PW);
  scene.Frame = {left, Pixel(0.1L * PH), right, Pixel(0.9L * PH)};
  if (elevation.Layers.empty() || pw <= 0 || ph <= 0) return scene;

  // The pile head at the top, the deepest layer bottom at the bottom of the
  // middle 80 % of the page.
  const long double dtop = -elevation.PileStickup;
  const long double dbot = elevation.Layers.back().Bottom;
  const long double range = dbot - dtop;
  if (!(range > 0) || !std::isfinite(range)) return scene;
  const auto y = [&](long double depth) { return Pixel((depth - dtop) / range * PH * 0.8L + PH * 0.1L); };

  const int ground = y(0);
  scene.Lines.push_back({{left, ground}, {right, ground}});
  const int step = Pixel(0.02L * PH);
  for (int j = 1; j <= 10; ++j)
    scene.Lines.push_back(
        {{Pixel(0.35L * PH) + j * step, ground}, {Pixel(0.37L * PH) + j * step, ground + Pixel(0.015L * PH)}});
  AddLayers(scene, elevation, y, left, right, Pixel(0.15L * PH), textHeight, textWidth);

  // The pile as a bar from its head to its tip; the taper is not shown.
  const int cx = Pixel(0.5L * PW);
  const int halfWidth = Pixel(elevation.PileWidth / range / 2 * PH * 0.8L);
  const int tip = Pixel(elevation.PileLength / range * PH * 0.8L + PH * 0.1L);
  const int height = Pixel(-elevation.PileLength / range * PH * 0.8L);
  if (halfWidth >= 1) scene.Bars.push_back({cx - halfWidth, std::min(tip, tip + height), cx + halfWidth, std::max(tip, tip + height)});
  ShiftPile(scene, PileShift(scene, right, textHeight));
  return scene;
}

}  // namespace korba
