#include "wave_equation_file.h"

#include <QList>
#include <QString>

#include <algorithm>

#include "columns.h"
#include "expression_evaluator.h"
#include "main_tables.h"
#include "project_file.h"
#include "text_file_rules.h"
#include "word_reader.h"

namespace korba {

namespace {

constexpr int kTitleWidth = 40;
// Long curves are thinned to about this many soil lines.
constexpr int kWaveSampleBase = 100;
constexpr long double kPi = 3.1416L;  // the circumference factor the file has always used

// Quake Q and damping J of the soil: sand is stiffer and less viscous than
// clay and silt. Quake in in (US) or mm (SI), damping in s/ft or s/m.
struct TSoilDynamics {
  long double Quake;
  long double Damping;
};

TSoilDynamics SoilDynamics(int soilType, int units) {
  const bool si = units == kUnitsSI;
  if (soilType == kSoilSand) return {si ? 0.16L : 0.05L, 1.2L};
  return {si ? 0.65L : 0.2L, 2.0L};
}

// Unit weight of the pile material (lb/ft^3 or kN/m^3): concrete for pile
// type 3, timber for type 2, steel otherwise.
long double PileUnitWeight(int pileType, int units) {
  const bool si = units == kUnitsSI;
  if (pileType == 3) return si ? 23.56L : 150;
  if (pileType == 2) return si ? 7.9L : 50;
  return si ? 77.28L : 492;
}

// The title field: exactly 40 columns of the file, cut or padded with
// blanks, so that the version and the unit flags after it stay in their
// columns. A character written in more than one byte takes as many columns;
// the cut keeps whole characters. A line break inside the title would split
// the record.
std::string TitleField(const std::string& title) {
  QString text = QString::fromStdString(title);
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const auto width = static_cast<std::size_t>(kTitleWidth);
  std::string field;
  for (const uint unit : text.toUcs4()) {
    const char32_t code = unit;
    const std::string character = QString::fromUcs4(&code, 1).toStdString();
    if (field.size() + character.size() > width) break;
    field += character;
  }
  field.resize(width, ' ');
  return field;
}

// The bottom depth of a layer as the table shows it, which is also the
// value the engine was given in the project file.
long double LayerBottom(const TGridTable& layers, int row) {
  return EvaluateExpression(layers.GetColumn(layer_column::kBottomDepth).GetText(row));
}

// Walks the soil layers downwards alongside increasing depths: a depth
// belongs to the first layer whose bottom is not above it; a depth below
// the last layer stays with the last layer.
class TLayerWalk {
 public:
  explicit TLayerWalk(const TGridTable& layers) : Layers_(layers) {}
  int SoilTypeAt(long double depth) {
    const int count = Layers_.RowCount();
    if (count == 0) return kSoilClay;
    while (Current_ < count - 1 && LayerBottom(Layers_, Current_) < depth) ++Current_;
    return Layers_.GetInteger(layer_column::kSoilType, Current_);
  }

 private:
  const TGridTable& Layers_;
  int Current_ = 0;
};

int ResultPoints(const TProgramData& project) { return std::clamp(project.ResultPointCount, 0, kResultPoints); }

}  // namespace

std::vector<int> WaveEquationSamplePoints(int pointCount) {
  std::vector<int> points;
  if (pointCount <= 0) return points;
  const int c = pointCount / kWaveSampleBase;
  const int step = c + 1;
  const int lines = pointCount / step;
  for (int n = 0; n < lines; ++n) points.push_back(n * step);
  if (points.back() < pointCount - 1) points.push_back(pointCount - 1);
  return points;
}

long double WaveEquationPerimeter(const TProgramData& project) {
  return project.Circular ? kPi * project.OuterDiameter : project.Perimeter;
}

std::string WaveEquationInputText(const TProgramData& project) {
  const int points = ResultPoints(project);
  // The profile is the load-transfer method's: without its capacity curve
  // (its method not selected, or not computed) there is nothing to write.
  FailIf<EInOutError>(points == 0,
                      "The wave-equation input file was not written: the results hold no capacity curve of the "
                      "load-transfer method.");
  const bool si = project.Units == kUnitsSI;
  const long double lastDepth = project.ResultDepth[static_cast<std::size_t>(points - 1)];
  const std::string eol = kFileLineEnd;
  std::string out;

  out += TitleField(project.Title) + "  VER. 2000" + (si ? " 0 0" : " 1 0") + eol;
  out += "-100   0   1   0   1   0   0   0   0   3   0   0   0   0   0   0   0   0     0.000" + eol;
  out += std::string(si ? "    9.8100    9.8100" : "   32.1700   32.1700") + eol;
  out += "      0.00      0.00      0.00    0.0000    0.0000    0.0100      0.00" + eol;
  out += "   3600.00    207.00    0.0000    0.5000    3.0000         0" + eol;

  // The pile: length, steel area (in^2 or cm^2), modulus (ksi or MPa),
  // unit weight and perimeter (ft or m).
  const long double od = project.OuterDiameter, id = project.InnerDiameter;
  const long double area = (od * od - id * id) * 0.7854L / (si ? 100 : 1);
  const long double perimeter = WaveEquationPerimeter(project) / (si ? 1000 : 12);
  out += "  " + FloatToTextE2(lastDepth) + "  " + FloatToTextE2(area) + "  " +
         FloatToTextE2(project.ElasticModulus / 1000) + "  " +
         FloatToTextE2(PileUnitWeight(project.PileType, project.Units)) + "  " + FloatToTextE2(perimeter) +
         "     4.000     1.000     0.010" + eol;
  for (int i = 0; i < 2; ++i)
    out += "     0.000     0.000       0.0    0.0000    0.0000     0.000     0.000     0.000" + eol;
  for (int i = 0; i < 2; ++i) out += "    0.0000    0.0000    0.0000    0.0000" + eol;

  // The soil: resistance at each sampled depth with the quake and damping
  // of the layer the depth lies in.
  TLayerWalk walk(*project.Tables().D);
  for (int i : WaveEquationSamplePoints(points)) {
    const auto j = static_cast<std::size_t>(i);
    const TSoilDynamics soil = SoilDynamics(walk.SoilTypeAt(project.ResultDepth[j]), project.Units);
    out += " " + FloatToTextE1(project.ResultDepth[j]) + " " + FloatToTextE1(project.ResultUnitSkin[j]) + " " +
           FloatToTextE1(project.ResultUnitTip[j]) + (si ? "   2.540   2.500   " : "   0.100   0.100   ") +
           FloatToTextE1(soil.Quake) + "   0.150   " + FloatToTextE1(soil.Damping) +
           (si ? "    1.50    1.00" : "    6.56    1.00") + eol;
  }

  out += "  1.0000  0.9000  0.8000  0.7000  0.6000  0.5000  0.0000  0.0000  0.0000  0.0000" + eol;
  out += "  1.0000  1.0000  1.0000  1.0000  1.0000  0.0000  0.0000  0.0000  0.0000  0.0000" + eol;
  for (long double f : {0.25L, 0.5L, 0.75L, 1.0L})
    out += "  " + FloatToTextE2(lastDepth * f) +
           "      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000" + eol;
  out += "      0.00      0.00      0.00     0.000      0.00    0.0000    0.0000    0.0000" + eol;
  return out;
}

void WriteWaveEquationInput(TProgramData& project) {
  const std::string fileName = ChangeFileExt(project.FileName, ".gwi");
  const std::string text = WaveEquationInputText(project);
  WriteFilesInPlace({{fileName, text}});
  project.GwiFileName = fileName;
  if (project.Circular) project.Perimeter = WaveEquationPerimeter(project);
}

}  // namespace korba
