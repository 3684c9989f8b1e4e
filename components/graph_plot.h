// The data half of a plot: curves of (x, y) points, soil-layer bars, axis
// captions with unit templates, legend names, per-curve visibility and
// styling numbers. The main window keeps one plot per result; the plot
// window reads everything it shows from here and writes its settings back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "utilities.h"

namespace korba {

class TGraphPlot;

// One data point; a new point is (0, 0). Also holds a pair of tick steps.
struct TFloatPoint {
  long double X = 0;
  long double Y = 0;
};

// One curve, or one soil-layer bar.
class TLine {
 public:
  // An empty curve of the owner: as many zero points as the owner's first
  // curve, visible, active, numbered after the owner's current curves.
  explicit TLine(TGraphPlot& owner);
  virtual ~TLine() = default;

  int PointCount() const { return static_cast<int>(Points.size()); }
  // Point j (0-based), writable; EListError outside the points.
  TFloatPoint& GetPoint(int j);
  const TFloatPoint& GetPoint(int j) const;
  // Truncates or pads with (0, 0) points; n below 0 counts as 0.
  void SetPointCount(int n);

  // Name when given; else the owner's caption for this curve's index; else
  // the owner's CurveName and the curve number ("Curve #3"). A line that is
  // not one of the owner's curves (a layer bar) gives its Name.
  std::string GetLegendText() const;

  std::vector<TFloatPoint> Points;
  long double Number = 0;  // 1-based curve number for the default legend
  std::string Name;        // explicit legend text; empty: the default
  bool Visible = true;     // drawn
  bool Active = true;      // has a legend row and a plot-menu item
  TGraphPlot* Owner;
};

// The plot window's legend hook: (curve index, legend text to replace).
using TGetCaptionEvent = std::function<void(int, std::string&)>;

// What a plot knows of its window while one is open: the window layer
// implements it. A plot that goes away tells its window first, so that the
// window never draws a plot that is gone.
class TPlotWindow {
 public:
  virtual ~TPlotWindow() = default;
  virtual void PlotGone() = 0;
};

class TGraphPlot {
 public:
  TGraphPlot() = default;
  TGraphPlot(const TGraphPlot&) = delete;
  TGraphPlot& operator=(const TGraphPlot&) = delete;
  virtual ~TGraphPlot();

  // Published settings, with their defaults.
  std::string CurveName = "Curve #";
  std::string Caption;
  bool ShowLegend = true;
  bool ShowLayers = false;
  bool ShowWall = false;   // dormant wall-geometry drawing
  bool ShowThree = false;  // dormant three-panel mode
  bool ShowFontWidth = true;
  int WallLineCount = 0;   // dormant
  int Markers = 1;         // a marker at every n-th point; 0 none
  int SizeFont = 10;       // font scale in tenths
  int LegendFont = 11;
  int WidthLine = 1;
  std::string XCaption, XUnits;
  bool XOnTop = true;      // x axis on top, y grows downwards (depth plots)
  std::string YCaption, YUnits;
  std::string XCaption2, XUnits2, YCaption2, YUnits2;
  std::string XCaption3, XUnits3, YCaption3, YUnits3;
  TGetCaptionEvent onGetCaption;

  // Further state.
  std::vector<std::string> Captions;  // legend texts by curve index
  std::string Title;
  bool TitleOnTop = false;
  long double LayerTop = 0;  // depth at which the soil column starts
  bool LimitActive = true;   // a new window activates only the first 20 curves
  bool FormCreated = false;  // the plot window exists
  TPlotWindow* PlotForm = nullptr;  // the open window, set by the window itself

  // Unit system of the templates: 1 US customary, 2 SI, 3 as written.
  int Units() const { return units_; }
  void SetUnits(int units);  // clamps to 1..3

  int LineCount() const { return Lines.Count(); }
  int LayerCount() const { return Layers.Count(); }
  int LineCount2() const { return Lines2.Count(); }
  int LineCount3() const { return Lines3.Count(); }

  TLine& GetLine(int i) const { return *Lines.GetItem(i); }
  TLine& GetLayer(int i) const { return *Layers.GetItem(i); }
  TLine& GetLine2(int i) const { return *Lines2.GetItem(i); }
  TLine& GetLine3(int i) const { return *Lines3.GetItem(i); }

  // Point count of the first line of the list, 0 for an empty list.
  int PointCount() const { return FirstPointCount(Lines); }
  int LayerPointCount() const { return FirstPointCount(Layers); }
  int PointCount2() const { return FirstPointCount(Lines2); }
  int PointCount3() const { return FirstPointCount(Lines3); }

  TFloatPoint& GetPoint(int i, int j) const { return GetLine(i).GetPoint(j); }
  TFloatPoint& GetLayerPoint(int i, int j) const { return GetLayer(i).GetPoint(j); }
  TFloatPoint& GetPoint2(int i, int j) const { return GetLine2(i).GetPoint(j); }
  TFloatPoint& GetPoint3(int i, int j) const { return GetLine3(i).GetPoint(j); }

  // Removes lines from the end or appends new ones (n below 0 counts as 0).
  void SetLineCount(int n) { SetCount(Lines, n); }
  void SetLayerCount(int n) { SetCount(Layers, n); }

  // Gives every line of the list n points; nothing when it has no lines.
  void SetPointCount(int n) { SetPoints(Lines, n); }
  void SetLayerPointCount(int n) { SetPoints(Layers, n); }

  // Owned line lists: the curves, the soil-layer bars (one point each:
  // X the soil pattern code, Y the layer's bottom depth, Name its label) and
  // the curves of the dormant second and third panels.
  TObjectList<TLine> Lines;
  TObjectList<TLine> Layers;
  TObjectList<TLine> Lines2;
  TObjectList<TLine> Lines3;

 private:
  static int FirstPointCount(const TObjectList<TLine>& list);
  void SetCount(TObjectList<TLine>& list, int n);
  static void SetPoints(TObjectList<TLine>& list, int n);

  int units_ = 1;
};

// The unit template with its tokens replaced for the unit system: force
// tokens F2 (tons / kN), else F1 (kips / kN), else F (lbs / kN); length
// tokens L2 (ft / m), else L1 (in / mm), else L (in / m). Unit system 3
// leaves the template as written.
std::string ExpandUnitTokens(std::string_view unitTemplate, int unitSystem);

// An axis title, as the plot window and the spreadsheet export show it: the
// caption alone when the unit template is empty, else the caption and the
// template expanded for the unit system in brackets, "Tip Resistance  (kN)".
std::string AxisTitle(const std::string& caption, const std::string& unitTemplate, int unitSystem);

}  // namespace korba
