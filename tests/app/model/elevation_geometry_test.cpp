#include "elevation_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "columns.h"
#include "main_tables.h"
#include "program_data.h"

namespace korba {
namespace {

// A project with layers of (soil type, bottom depth), top to bottom.
struct Session {
  explicit Session(const std::vector<std::pair<int, long double>>& layers) {
    TGridTable& d = *Tables->D;
    d.SetRowCount(static_cast<int>(layers.size()));
    for (int i = 0; i < d.RowCount(); ++i) {
      d.GetColumn(layer_column::kSoilType).SetInteger(i, layers[static_cast<std::size_t>(i)].first);
      d.GetColumn(layer_column::kBottomDepth).SetFloat(i, layers[static_cast<std::size_t>(i)].second);
    }
  }
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);
};

// The pile of 24 in outside diameter, 60 ft long with 5 ft above the
// ground, in one sand layer down to 80 ft.
Session PipeInSand() {
  Session s({{kSoilSand, 80}});
  s.Project->OuterDiameter = 24;
  s.Project->TotalLength = 60;
  s.Project->StickupLength = 5;
  return s;
}

// Texts as wide as a small screen font sets them.
int SixPixelsAChar(const std::string& text) { return 6 * static_cast<int>(text.size()); }

void ExpectBox(const TWorldBox& box, double xMin, double xMax, double yMin, double yMax) {
  EXPECT_NEAR(static_cast<double>(box.XMin), xMin, 1e-12);
  EXPECT_NEAR(static_cast<double>(box.XMax), xMax, 1e-12);
  EXPECT_NEAR(static_cast<double>(box.YMin), yMin, 1e-12);
  EXPECT_NEAR(static_cast<double>(box.YMax), yMax, 1e-12);
}

TEST(ElevationGeometry, PileAndLayersSetTheWorldBox) {
  Session s = PipeInSand();
  const TElevation e = BuildElevation(*s.Project);
  EXPECT_EQ(e.PileWidth, 2);
  ExpectBox(e.World, -1.05, 1.05, -5.25, 84);
  ASSERT_EQ(e.Polygons.size(), 1u);
  const TPileOutline& pile = e.Polygons[0];
  EXPECT_EQ(pile[0].X, -1);
  EXPECT_EQ(pile[0].Y, -5);
  EXPECT_EQ(pile[3].X, 1);
  EXPECT_EQ(pile[3].Y, 55);
  ASSERT_EQ(e.Layers.size(), 1u);
  EXPECT_EQ(LayerLabel(e.Layers[0]), "depth= 0 - 80; Sand");

  // A non-circular pile of 48 in perimeter is drawn 1 ft wide; an SI pile
  // is drawn in metres.
  s.Project->OuterDiameter = 0;
  s.Project->Perimeter = 48;
  EXPECT_EQ(BuildElevation(*s.Project).PileWidth, 1);
  s.Project->Units = kUnitsSI;
  s.Project->OuterDiameter = 600;
  s.Project->TotalLength = 50;
  s.Project->TaperAngle = 1;
  const TElevation tapered = BuildElevation(*s.Project);
  EXPECT_NEAR(static_cast<double>(tapered.PileWidth), 0.6, 1e-15);
  // 50 x tan(3.1416 / 180) off each side at the tip: the corners cross.
  EXPECT_NEAR(static_cast<double>(tapered.Polygons[0][2].X), -0.3 + 0.87276, 1e-5);
  EXPECT_NEAR(static_cast<double>(tapered.Polygons[0][3].X), 0.3 - 0.87276, 1e-5);

  // Without layers there is no pile, and the view keeps its last world.
  Session empty({});
  const TElevation none = BuildElevation(*empty.Project, {-1, 1, -2, 30});
  EXPECT_TRUE(none.Polygons.empty());
  ExpectBox(none.World, -1, 1, -2, 30);
  ExpectBox(BuildElevation(*empty.Project).World, -10, 10, 0, 10);
}

TEST(ElevationGeometry, TheViewKeepsEqualScalesInAnyWindow) {
  const TWorldBox world{-1.05L, 1.05L, -5.25L, 84};
  // A wide window widens the horizontal range only.
  const auto wide = FitView(world, 800, 400);
  ASSERT_TRUE(wide);
  EXPECT_NEAR(static_cast<double>((wide->XMax - wide->XMin) / (wide->YMax - wide->YMin)), 2.0, 1e-12);
  EXPECT_EQ(wide->YMin, world.YMin);
  EXPECT_EQ(wide->YMax, world.YMax);
  EXPECT_NEAR(static_cast<double>(wide->XMin), -static_cast<double>(wide->XMax), 1e-12);
  // A narrow tall one pushes both ends of the depth range away from depth 0.
  const auto tall = FitView({-10, 10, -5, 10}, 100, 400);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->XMin, -10);
  EXPECT_NEAR(static_cast<double>(tall->YMin), -80.0 / 3, 1e-12);
  EXPECT_NEAR(static_cast<double>(tall->YMax), 160.0 / 3, 1e-12);

  // World and screen map onto each other.
  const TWorldBox view{-2, 2, -5, 75};
  const auto px = WorldToScreen(view, 100, 400, 0, 35);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->X, 50);
  EXPECT_EQ(px->Y, 200);
  EXPECT_EQ(ScreenToWorld(view, 100, 400, 50, 200)->Y, 35);
  EXPECT_EQ(DepthReadout(35), "  Depth: 35.0");
  EXPECT_EQ(DepthReadout(-4.96L), "  Depth: -5.0");

  // An empty client area or a world without extent has no view at all.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{300, 0}, std::pair{0, 300}, std::pair{-5, 300}}) {
    EXPECT_FALSE(FitView(world, w, h)) << w << " x " << h;
    EXPECT_FALSE(WorldToScreen(world, w, h, 0, 0));
  }
  EXPECT_FALSE(FitView({0, 0, 0, 0}, 300, 300));
  EXPECT_FALSE(WorldToScreen({-1, 1, 3, 3}, 300, 300, 0, 0));
}

TEST(ElevationGeometry, ScreenPictureOfThePile) {
  Session s = PipeInSand();
  const TElevation e = BuildElevation(*s.Project);
  // A window of the world's own proportions, 20 pixels to the foot.
  const TWorldBox view = *FitView(e.World, 42, 1785);
  const TElevationScene scene = ScreenScene(e, view, 42, 1785, 12, SixPixelsAChar);
  // Ground line, 20 hatch strokes, the layer's bottom line.
  ASSERT_EQ(scene.Lines.size(), 22u);
  EXPECT_EQ(scene.Lines[0].From.Y, 105);
  EXPECT_EQ(scene.Lines[0].To.X, 42);
  EXPECT_EQ(scene.Lines[1].From.X, 120);
  EXPECT_EQ(scene.Lines[1].To.Y, 110);
  EXPECT_EQ(scene.Lines[21].From.Y, 1705);  // 80 ft
  ASSERT_EQ(scene.Labels.size(), 1u);
  EXPECT_EQ(scene.Labels[0].Text, "depth= 0 - 80; Sand");
  EXPECT_EQ(scene.Labels[0].TopLeft.Y, 105 + 12);
  // The pile from its head at -5 ft to its tip at 55 ft, 2 ft wide.
  ASSERT_EQ(scene.Polygons.size(), 1u);
  const auto& p = scene.Polygons[0];
  EXPECT_EQ(p[0].X, 1);
  EXPECT_EQ(p[1].X, 41);
  EXPECT_EQ(p[0].Y, 5);
  EXPECT_EQ(p[2].Y, 1205);
}

TEST(ElevationGeometry, LayerLabelsStayClearOfThePileInEitherUnitSystem) {
  // Four layers around a 24 in pipe 60 ft long; in SI the depths read
  // 1.524 to 24.384 m, longer labels that reached into the pile of a
  // narrow window.
  Session s({{kSoilClay, 5}, {kSoilSand, 40}, {kSoilClay, 60}, {kSoilSand, 80}});
  s.Project->OuterDiameter = 24;
  s.Project->TotalLength = 60;
  s.Project->StickupLength = 5;
  constexpr int kTextHeight = 13;
  for (int units : {kUnitsUS, kUnitsSI}) {
    s.Project->SetUnits(units);
    const TElevation e = BuildElevation(*s.Project);
    for (auto [cw, ch] : {std::pair{412, 520}, std::pair{260, 520}, std::pair{600, 300}}) {
      SCOPED_TRACE(testing::Message() << "units " << units << ", " << cw << " x " << ch);
      const TElevationScene scene = ScreenScene(e, *FitView(e.World, cw, ch), cw, ch, kTextHeight, SixPixelsAChar);
      ASSERT_EQ(scene.Polygons.size(), 1u);
      const auto& pile = scene.Polygons[0];
      const int left = std::min(pile[0].X, pile[3].X);
      const int right = std::max(pile[1].X, pile[2].X);
      EXPECT_LT(right, cw);  // the pile is still shown whole
      ASSERT_EQ(scene.Labels.size(), 4u);
      for (const TSceneLabel& label : scene.Labels) {
        EXPECT_EQ(label.Width, SixPixelsAChar(label.Text));
        const bool besidePile = label.TopLeft.Y <= pile[2].Y && label.TopLeft.Y + kTextHeight >= pile[0].Y;
        if (besidePile) {
          EXPECT_LT(label.TopLeft.X + label.Width, left) << label.Text;
        }
      }
    }
  }
  EXPECT_EQ(LayerLabel(BuildElevation(*s.Project).Layers[2]), "depth= 12.192 - 18.288; Clay");
}

TEST(ElevationGeometry, LabelsOfThinLayersStandOneBelowTheOtherOnScreenAndOnPaper) {
  // Ten layers of 1.5 ft over thick ones: at a usual window size a thin
  // layer is a few pixels deep, far less than its label. Every layer keeps
  // its label, in the order of the layers, none over another, none above
  // its own layer's place; a label with room stays where it always stood.
  std::vector<std::pair<int, long double>> layers;
  for (int k = 1; k <= 10; ++k) layers.push_back({k % 2 ? kSoilClay : kSoilSand, 1.5L * k});
  for (long double bottom : {20.0L, 35.0L, 50.0L, 70.0L}) layers.push_back({kSoilSand, bottom});
  Session s(layers);
  s.Project->OuterDiameter = 24;
  s.Project->TotalLength = 62;
  s.Project->StickupLength = 2;
  constexpr int kTextHeight = 14;
  for (int units : {kUnitsUS, kUnitsSI}) {
    s.Project->SetUnits(units);
    const TElevation e = BuildElevation(*s.Project);
    const long double scale = units == kUnitsSI ? 0.3048L : 1;
    const TWorldBox view = *FitView(e.World, 357, 455);
    const auto row = [&](long double depth) { return *WorldToScreen(view, 357, 455, 0, depth * scale); };
    const TElevationScene screen = ScreenScene(e, view, 357, 455, kTextHeight, SixPixelsAChar);
    const TElevationScene paper = PaperScene(e, 1100, 850, kTextHeight, SixPixelsAChar);
    for (const TElevationScene* scene : {&screen, &paper}) {
      SCOPED_TRACE(testing::Message() << "units " << units << (scene == &screen ? ", screen" : ", paper"));
      ASSERT_EQ(scene->Labels.size(), layers.size());
      EXPECT_EQ(scene->Labels[1].Text, units == kUnitsSI ? "depth= 0.4572 - 0.9144; Sand" : "depth= 1.5 - 3; Sand");
      for (std::size_t k = 1; k < scene->Labels.size(); ++k)
        EXPECT_GE(scene->Labels[k].TopLeft.Y, scene->Labels[k - 1].TopLeft.Y + kTextHeight) << k;
    }
    // On screen: the first label and the one of the deepest layer (with
    // room of its own) stand one text line below their layer's top.
    EXPECT_EQ(screen.Labels.front().TopLeft.Y, row(0).Y + kTextHeight);
    EXPECT_EQ(screen.Labels.back().TopLeft.Y, row(50).Y + kTextHeight);
    for (std::size_t k = 0; k < screen.Labels.size(); ++k) {
      const long double top = k == 0 ? 0 : layers[k - 1].second;
      EXPECT_GE(screen.Labels[k].TopLeft.Y, row(top).Y + kTextHeight) << k;
    }
  }
}

TEST(ElevationGeometry, ZeroHeightsAndZeroThicknessDrawNothingForThem) {
  // A layer whose top equals its bottom gets no line and no label; the
  // layers around it are drawn.
  Session s({{kSoilSand, 10}, {kSoilClay, 10}, {kSoilSilt, 30}});
  s.Project->OuterDiameter = 12;
  s.Project->TotalLength = 20;
  const TElevation e = BuildElevation(*s.Project);
  const TWorldBox view = *FitView(e.World, 300, 300);
  const TElevationScene screen = ScreenScene(e, view, 300, 300, 10, SixPixelsAChar);
  EXPECT_EQ(screen.Lines.size(), 21u + 2);
  ASSERT_EQ(screen.Labels.size(), 2u);
  EXPECT_EQ(screen.Labels[0].Text, "depth= 0 - 10; Sand");
  EXPECT_EQ(screen.Labels[1].Text, "depth= 10 - 30; Silt");
  const TElevationScene paper = PaperScene(e, 1100, 850, 20, SixPixelsAChar);
  EXPECT_EQ(paper.Lines.size(), 11u + 2);
  EXPECT_EQ(paper.Labels.size(), 2u);

  // A window of no height, and a view without depth range, show nothing.
  for (const TElevationScene& blank :
       {ScreenScene(e, view, 300, 0, 10, SixPixelsAChar), ScreenScene(e, {-1, 1, 4, 4}, 300, 300, 10, SixPixelsAChar)}) {
    EXPECT_TRUE(blank.Lines.empty());
    EXPECT_TRUE(blank.Labels.empty());
    EXPECT_TRUE(blank.Polygons.empty());
  }

  // On paper the depth range runs from the pile head to the deepest layer
  // bottom; when they meet there is no scale and only the frame is drawn.
  Session flat({{kSoilSand, 0}});
  flat.Project->TotalLength = 10;
  const TElevationScene page = PaperScene(BuildElevation(*flat.Project), 1100, 850, 20, SixPixelsAChar);
  EXPECT_TRUE(page.Lines.empty());
  EXPECT_TRUE(page.Bars.empty());
  EXPECT_EQ(page.Frame.Left, 110);
  EXPECT_EQ(page.Frame.Bottom, 765);
}

TEST(ElevationGeometry, LayersEnteredBeforeThePileIsSizedAreShown) {
  // No diameter, perimeter or length yet: the world has depth but no width.
  Session s({{kSoilSand, 10}, {kSoilClay, 30}});
  const TElevation e = BuildElevation(*s.Project);
  const auto view = FitView(e.World, 300, 300);
  ASSERT_TRUE(view);
  const TElevationScene screen = ScreenScene(e, *view, 300, 300, 10, SixPixelsAChar);
  EXPECT_EQ(screen.Lines.size(), 21u + 2);
  EXPECT_EQ(screen.Lines.back().From.Y, 286);  // 30 of 31.5 ft
  ASSERT_EQ(screen.Labels.size(), 2u);
  EXPECT_EQ(screen.Labels[1].Text, "depth= 10 - 30; Clay");
  EXPECT_TRUE(screen.Polygons.empty());
  EXPECT_NEAR(static_cast<double>(ScreenToWorld(*view, 300, 300, 10, 150)->Y), 15.75, 1e-12);
}

TEST(ElevationGeometry, PrintedPageOfThePile) {
  Session s = PipeInSand();
  const TElevationScene page = PaperScene(BuildElevation(*s.Project), 3000, 2000, 50, SixPixelsAChar);
  EXPECT_EQ(page.Frame.Left, 300);
  EXPECT_EQ(page.Frame.Top, 200);
  EXPECT_EQ(page.Frame.Right, 2700);
  EXPECT_EQ(page.Frame.Bottom, 1800);
  // Depth -5 ft at 10 % of the page height, 80 ft at 90 %.
  ASSERT_EQ(page.Lines.size(), 12u);
  EXPECT_EQ(page.Lines[0].From.Y, 294);  // ground: 5 / 85 of 1600 below 200
  EXPECT_EQ(page.Lines[0].From.X, 300);
  EXPECT_EQ(page.Lines[0].To.X, 2700);
  EXPECT_EQ(page.Lines[1].From.X, 740);
  EXPECT_EQ(page.Lines[1].To.Y, 294 + 30);
  EXPECT_EQ(page.Lines[11].From.Y, 1800);
  ASSERT_EQ(page.Labels.size(), 1u);
  EXPECT_EQ(page.Labels[0].TopLeft.X, 300);
  EXPECT_EQ(page.Labels[0].TopLeft.Y, 294 + 50);
  // The bar: 2 ft wide about the page's middle, from the head to 55 ft.
  ASSERT_EQ(page.Bars.size(), 1u);
  EXPECT_EQ(page.Bars[0].Left, 1500 - 19);
  EXPECT_EQ(page.Bars[0].Right, 1500 + 19);
  EXPECT_EQ(page.Bars[0].Top, 200);
  EXPECT_EQ(page.Bars[0].Bottom, 1329);
}

}  // namespace
}  // namespace korba
