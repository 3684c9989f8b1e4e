// How long one full redraw of a busy plot window takes: 10 curves of 500
// points with a marker at every point, the soil column with five layers,
// ticks, grid, captions and title, drawn by the window's own routine into a
// picture of a maximised window (1200 by 900 pixels at 96 pixels per inch).
// A redraw should fit in one frame of a 60 Hz screen (16 ms).
//
//   korba_plot_benchmark [redraws]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graph_plot.h"
#include "plot_painter.h"

namespace {

using Clock = std::chrono::steady_clock;

void FillBusyPlot(korba::TGraphPlot& plot) {
  plot.XCaption = "Total Capacity";
  plot.XUnits = "F1";
  plot.YCaption = "Depth";
  plot.YUnits = "L2";
  plot.Title = "Ten methods";
  plot.Markers = 1;
  plot.SetLineCount(10);
  plot.SetPointCount(500);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 500; ++j) {
      const long double depth = j * 0.2L;
      plot.GetPoint(i, j) = {depth * depth * (0.1L + 0.02L * i) + depth * (3 + i) + 5 * std::sin(depth), depth};
    }
  plot.ShowLayers = true;
  plot.SetLayerCount(5);
  plot.SetLayerPointCount(1);
  const int codes[] = {1, 7, 0, 7, 1};
  for (int k = 0; k < 5; ++k) {
    plot.GetLayerPoint(k, 0) = {static_cast<long double>(codes[k]), 20.0L * (k + 1)};
    plot.GetLayer(k).Name = codes[k] == 1 ? "Clay" : codes[k] == 7 ? "Sand" : "Silt";
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const int redraws = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  korba::TGraphPlot plot;
  FillBusyPlot(plot);
  korba::TPlotPicture picture;
  korba::TLayoutSettings s;
  s.H = korba::ScaledFontHeight(korba::PlotFontPixels(96), plot.SizeFont);
  s.HasTitle = true;
  s.ShowLayers = true;
  picture.Layout = korba::ComputeLayout(korba::TPlotTarget::Window, {0, 0, 1200, 900}, s);
  if (!korba::ComputeRange(plot, picture.View)) return 1;

  QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);  // as a window's backing store
  std::vector<double> ms;
  for (int i = 0; i < redraws + 5; ++i) {
    const auto start = Clock::now();
    {
      QPainter painter(&image);
      korba::DrawPlot(painter, plot, picture);
    }
    const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (i >= 5) ms.push_back(t);  // the first redraws load the fonts
  }
  std::sort(ms.begin(), ms.end());
  std::printf("plot redraw (10 curves x 500 points, markers, soil column), %d redraws:\n", redraws);
  std::printf("  median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms (target: under 16 ms)\n",
              ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
  return ms[ms.size() / 2] < 16.0 ? 0 : 2;
}
