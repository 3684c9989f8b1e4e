/*
 * Builds small plots in memory, writes them with WritePlotWorkbook and checks the resulting .xlsx
 * from the outside. TBook unzips the parts it needs with the unzip program and matches their XML
 * with regular expressions, so the checks do not pass through the writer's own code. TTwoPlots
 * supplies a depth plot and a t-z plot, both filled by Fill, whose simple point formula lets an
 * expected cell value be worked out by hand. One further test passes the workbook through soffice,
 * and the last covers refusals and a plot without points.
 */
#include "plot_workbook.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <map>
#include <regex>

#include "app_test_support.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::ErrorOf;
using apptest::read_text;
using apptest::TempFolder;

// One member of the workbook's zip container.
std::string Member(const fs::path& book, const std::string& name) {
  QProcess unzip;
  unzip.start("unzip", {"-p", QString::fromStdString(book.string()), QString::fromStdString(name)});
  // A failed expectation does not stop the test here: the function still returns whatever was
  // printed, which is empty if unzip could not start.
  EXPECT_TRUE(unzip.waitForFinished(30000)) << name;
  return unzip.readAllStandardOutput().toStdString();
}

// The workbook read back from its XML: sheets in order with their parts,
// and cell texts through the shared strings.
class TBook {
 public:
  // Resolves each sheet in two steps: workbook.xml gives the names in tab order with a
  // relationship id, and the rels part maps that id to a file. The map is therefore filled first.
  // Targets are taken as relative to xl/, hence the prefix.
  explicit TBook(const fs::path& file) : File(file) {
    const std::string rels = Member(File, "xl/_rels/workbook.xml.rels");
    std::map<std::string, std::string> targets;
    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string,
    // so the delimiter x is needed. Id, Type and Target must stand in this order to match.
    const std::regex rel(R"x(<Relationship Id="(rId\d+)" Type="[^"]*" Target="([^"]*)")x");
    for (std::sregex_iterator it(rels.begin(), rels.end(), rel), end; it != end; ++it)
      targets[(*it)[1]] = "xl/" + (*it)[2].str();
    const std::string book = Member(File, "xl/workbook.xml");
    const std::regex sheet(R"x(<sheet name="([^"]*)" sheetId="\d+" r:id="(rId\d+)")x");
    for (std::sregex_iterator it(book.begin(), book.end(), sheet), end; it != end; ++it)
      Sheets.push_back({(*it)[1], targets[(*it)[2]]});
    const std::string shared = Member(File, "xl/sharedStrings.xml");
    // Matches plain strings of a single run. Cells refer to strings by position, so an entry
    // skipped here would shift the index of those after it.
    const std::regex si(R"x(<si><t(?: xml:space="preserve")?>([^<]*)</t></si>)x");
    for (std::sregex_iterator it(shared.begin(), shared.end(), si), end; it != end; ++it) Strings.push_back((*it)[1]);
  }
  std::string Xml(const std::string& sheetName) const {
    for (const auto& [name, part] : Sheets)
      if (name == sheetName) return Member(File, part);
    return "";
  }
  // A cell's text (a shared string) or value; "<none>" for no cell.
  std::string Cell(const std::string& sheetName, const std::string& ref) const {
    const std::string xml = Xml(sheetName);
    std::smatch m;
    const std::regex cell("<c r=\"" + ref + "\"((?: [a-z]+=\"[^\"]*\")*)><v>([^<]*)</v></c>");
    if (!std::regex_search(xml, m, cell)) return "<none>";
    // With t="s" the value is an index into Strings, and at() throws if it lies beyond the strings
    // read. Other cells return the number as the XML spells it.
    return m[1].str().find(" t=\"s\"") != std::string::npos ? Strings.at(std::stoul(m[2])) : m[2].str();
  }
  fs::path File;
  std::vector<std::pair<std::string, std::string>> Sheets;
  std::vector<std::string> Strings;
};

// A plot of `curves` curves; curve i has points (i + j, j / 2) and the
// given point count.
void Fill(TGraphPlot& plot, const std::vector<int>& points) {
  plot.SetLineCount(static_cast<int>(points.size()));
  for (int i = 0; i < plot.LineCount(); ++i) {
    // Held by reference, so that the point count and the points are set in the plot itself.
    TLine& line = plot.GetLine(i);
    line.SetPointCount(points[static_cast<std::size_t>(i)]);
    for (int j = 0; j < line.PointCount(); ++j) line.GetPoint(j) = {static_cast<long double>(i + j), j / 2.0L};
  }
}

TEST(PlotWorkbook, ColumnLettersAndAxisTitles) {
  // The letters count in base 26 without a zero digit: 26 is still Z, 27 carries to AA, and 703 =
  // 676 + 26 + 1 is AAA. XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column of a worksheet; 0
  // has no letters.
  for (auto [n, letters] : std::vector<std::pair<int, std::string>>{
           {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}})
    EXPECT_EQ(GetExcelCol(n), letters) << n;

  // The caption keeps its trailing blank, which is why two blanks precede the unit. Unit system 3
  // leaves the unit codes as they stand, and empty units add no parentheses.
  EXPECT_EQ(AxisTitle("Tip Resistance ", "F1", 2), "Tip Resistance  (kN)");
  EXPECT_EQ(AxisTitle("Unit Skin Friction", "F1/L2^2", 1), "Unit Skin Friction (kips/ft^2)");
  EXPECT_EQ(AxisTitle("Unit Load Transfer, t", "F/L^2", 3), "Unit Load Transfer, t (F/L^2)");
  EXPECT_EQ(AxisTitle("Settlement, m", "", 2), "Settlement, m");
}

struct TTwoPlots {
  TTwoPlots() {
    // A depth plot in SI: three curves, the second shorter than the first.
    depth.Caption = "Tip Resistance vs Depth";
    depth.XCaption = "Tip Resistance ";
    depth.XUnits = "F1";
    depth.YCaption = "Depth ";
    depth.YUnits = "L2";
    depth.SetUnits(2);
    Fill(depth, {40, 10, 40});
    // The third curve stays unnamed, so its legend cell has to fall back to "Curve #3".
    depth.GetLine(0).Name = "API";
    depth.GetLine(1).Name = "FHWA";
    // A t-z plot (x axis at the bottom) of thirty curves.
    tz.Caption = "Internally-Generated t-z Curves";
    tz.XCaption = "Displacement, z";
    tz.XUnits = "L";
    tz.YCaption = "Unit Load Transfer, t";
    tz.YUnits = "F/L^2";
    // The depth plot keeps the default here; the chart checks expect a reversed value axis there
    // and none on this plot.
    tz.XOnTop = false;
    // At two columns a curve, thirty curves fill 60 columns and so run past column Z.
    Fill(tz, std::vector<int>(30, 10));
    tz.GetLine(29).Name = "55.5 ft";
  }
  TGraphPlot depth, tz;
};

TEST(PlotWorkbook, TwoPlotsGiveLegendDataAndChartSheetsInOrder) {
  TempFolder dir;
  TTwoPlots plots;
  const fs::path file = dir.file("plots.xlsx");
  WritePlotWorkbook(file.string(), {&plots.depth, &plots.tz});
  const TBook book(file);

  std::vector<std::string> names;
  for (const auto& [name, part] : book.Sheets) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2"}));
  EXPECT_NE(book.Sheets[2].second.find("chartsheets/"), std::string::npos);

  // The Legend: headers in row 2, one row per plot with its link.
  EXPECT_EQ(book.Cell("Legend", "B2"), kLegendHeaders[0]);
  EXPECT_EQ(book.Cell("Legend", "F2"), kLegendHeaders[4]);
  // Plot k stands in row k + 2, and the same k numbers its Page_ and Plot_ sheets.
  for (auto [row, k, caption] : {std::tuple{"3", "1", "Tip Resistance vs Depth"},
                                 std::tuple{"4", "2", "Internally-Generated t-z Curves"}}) {
    EXPECT_EQ(book.Cell("Legend", std::string("B") + row), k);
    EXPECT_EQ(book.Cell("Legend", std::string("C") + row), caption);
    EXPECT_EQ(book.Cell("Legend", std::string("D") + row), std::string("Page_") + k);
    EXPECT_EQ(book.Cell("Legend", std::string("E") + row), std::string("Plot_") + k);
    EXPECT_EQ(book.Cell("Legend", std::string("F") + row), "Complete");
  }
  EXPECT_NE(book.Xml("Legend").find(R"x(<hyperlink ref="D4" location="Page_2!A1")x"), std::string::npos);

  // The data sheet: titles, the link back, legends and points as numbers;
  // the short curve writes only its own points.
  EXPECT_EQ(book.Cell("Page_1", "A1"), "Tip Resistance vs Depth");
  EXPECT_EQ(book.Cell("Page_1", "B2"), "Tip Resistance  (kN)");
  EXPECT_EQ(book.Cell("Page_1", "B3"), "Depth  (m)");
  EXPECT_NE(book.Xml("Page_1").find(R"x(<hyperlink ref="G1" location="Legend!A1")x"), std::string::npos);
  EXPECT_EQ(book.Cell("Page_1", "C4"), "FHWA");
  EXPECT_EQ(book.Cell("Page_1", "E4"), "Curve #3");
  EXPECT_EQ(book.Cell("Page_1", "D5"), "Y");
  // Points start in row 6, so row 45 holds j = 39. For the third curve, i = 2, Fill gives X = 2 +
  // 39 = 41 and Y = 39 / 2 = 19.5.
  EXPECT_EQ(book.Cell("Page_1", "E45"), "41");
  EXPECT_EQ(book.Cell("Page_1", "F45"), "19.5");
  EXPECT_EQ(book.Cell("Page_1", "C15"), "10");
  EXPECT_EQ(book.Cell("Page_1", "C16"), "<none>");

  // The charts: scatter with lines and markers, one series per curve named
  // by its legend cell, axis titles, gridlines, reversed value axis on the
  // depth plot only.
  const std::string depthChart = Member(file, "xl/charts/chart1.xml");
  const std::string tzChart = Member(file, "xl/charts/chart2.xml");
  for (const std::string* chart : {&depthChart, &tzChart}) {
    EXPECT_NE(chart->find("<c:scatterStyle val=\"lineMarker\"/>"), std::string::npos);
    EXPECT_NE(chart->find("<c:majorGridlines/>"), std::string::npos);
    EXPECT_NE(chart->find("<c:autoTitleDeleted val=\"1\"/>"), std::string::npos);
  }
  // Each series range follows its own curve's count: 10 points from row 6 end in row 15, 40 points
  // in row 45.
  EXPECT_NE(depthChart.find("<c:f>Page_1!$C$6:$C$15</c:f>"), std::string::npos);
  EXPECT_NE(depthChart.find("<c:f>Page_1!$F$6:$F$45</c:f>"), std::string::npos);
  EXPECT_NE(depthChart.find("<c:f>Page_1!$C$4</c:f>"), std::string::npos);
  EXPECT_NE(depthChart.find("<a:t>Tip Resistance  (kN)</a:t>"), std::string::npos);
  EXPECT_NE(depthChart.find("<a:t>Depth  (m)</a:t>"), std::string::npos);
  EXPECT_NE(depthChart.find("<c:orientation val=\"maxMin\"/>"), std::string::npos);
  EXPECT_EQ(tzChart.find("maxMin"), std::string::npos);
  EXPECT_NE(tzChart.find("<a:t>Unit Load Transfer, t (lbs/in^2)</a:t>"), std::string::npos);
  // Curve 30 lies beyond column Z: columns BG and BH.
  EXPECT_NE(tzChart.find("<c:f>Page_2!$BG$6:$BG$15</c:f>"), std::string::npos);
  EXPECT_NE(tzChart.find("<c:f>Page_2!$BH$6:$BH$15</c:f>"), std::string::npos);
  EXPECT_EQ(book.Cell("Page_2", "BG4"), "55.5 ft");
}

TEST(PlotWorkbook, OpensInTheSpreadsheetProgram) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "no soffice on this machine";
  TempFolder dir;
  TTwoPlots plots;
  WritePlotWorkbook(dir.file("plots.xlsx").string(), {&plots.depth, &plots.tz});
  QProcess convert;
  // A profile inside the temporary folder keeps the run apart from the user's own settings and
  // from an office session already open.
  convert.start(soffice, {"-env:UserInstallation=file://" + QString::fromStdString(dir.file("profile").string()),
                          "--headless", "--convert-to", "csv", "--outdir", QString::fromStdString(dir.path().string()),
                          QString::fromStdString(dir.file("plots.xlsx").string())});
  // The exit code and the CSV mean something only once the process has ended, so a timeout stops
  // the test.
  ASSERT_TRUE(convert.waitForFinished(180000));
  EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
  // The first sheet, the Legend, as the spreadsheet program read it.
  const std::string csv = read_text(dir.file("plots.csv"));
  // The leading comma is the empty column A, since the Legend starts in column B.
  EXPECT_NE(csv.find(",1,Tip Resistance vs Depth,Page_1,Plot_1,Complete"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",2,Internally-Generated t-z Curves,Page_2,Plot_2,Complete"), std::string::npos) << csv;
}

TEST(PlotWorkbook, RefusesWhatItCannotWriteAndLeavesNoFile) {
  TempFolder dir;
  TTwoPlots plots;
  // The subfolder "missing" is not created, so the file cannot be opened for writing.
  EXPECT_NE(ErrorOf([&] { WritePlotWorkbook(dir.file("missing/plots.xlsx").string(), {&plots.depth}); })
                .find("Cannot write the file"),
            std::string::npos);

  TGraphPlot wide;
  wide.Caption = "Wide";
  // One curve too many: 8193 curves need 16386 columns, while a worksheet has 16384.
  Fill(wide, std::vector<int>(8193, 1));
  // The valid plot comes first, so the refusal must also hold when the offending plot is not the
  // first one.
  EXPECT_EQ(ErrorOf([&] { WritePlotWorkbook(dir.file("wide.xlsx").string(), {&plots.depth, &wide}); }),
            "The plot \"Wide\" has 8193 curves; a worksheet holds at most 8192.");
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // A plot without points keeps its data sheet but gets no chart.
  TGraphPlot empty;
  empty.Caption = "Empty";
  Fill(empty, {0});
  WritePlotWorkbook(dir.file("empty.xlsx").string(), {&empty, &plots.tz});
  const TBook book(dir.file("empty.xlsx"));
  // Legend, Page_1, Page_2 and Plot_2: the second plot keeps its number although Plot_1 is absent.
  // The assertion guards the index used next.
  ASSERT_EQ(book.Sheets.size(), 4u);
  EXPECT_EQ(book.Sheets[2].first, "Page_2");
  EXPECT_EQ(book.Cell("Legend", "F3"), "No points to plot");
  EXPECT_EQ(book.Cell("Legend", "F4"), "Complete");
}

}  // namespace
}  // namespace korba
