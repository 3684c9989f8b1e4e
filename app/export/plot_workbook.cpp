#include "plot_workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

#include "project_file.h"
#include "word_reader.h"

namespace korba {

namespace {

// Rows and columns of a worksheet (0-based in the library's calls).
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
constexpr int kLegendRow = 3;  // row 4: the curve's legend text
constexpr int kFirstPointRow = 5;  // row 6: the first point

// Closing frees the workbook (and writes it: a workbook left by an error is
// written into the private folder that goes with it).
struct TWorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook) workbook_close(workbook);
  }
};
using TWorkbook = std::unique_ptr<lxw_workbook, TWorkbookCloser>;

// Texts go into the workbook's XML as valid UTF-8.
std::string Utf8(const std::string& text) { return QString::fromStdString(text).toStdString(); }

std::string PageName(int k) { return "Page_" + std::to_string(k); }
std::string ChartName(int k) { return "Plot_" + std::to_string(k); }

// "=Page_1!$C$6:$C$45": one column of a curve's points.
std::string ColumnRange(const std::string& sheet, int column, int points) {
  const std::string letters = GetExcelCol(column);
  return "=" + sheet + "!$" + letters + "$" + std::to_string(kFirstPointRow + 1) + ":$" + letters + "$" +
         std::to_string(kFirstPointRow + points);
}

// A text the library would take for a formula (a leading "=") is given to
// it as the contents of the cell that holds it instead.
void SetAxisTitle(lxw_chart_axis* axis, const std::string& title, const std::string& sheet, int row, int column) {
  if (title.empty()) return;
  if (title[0] == '=')
    chart_axis_set_name_range(axis, sheet.c_str(), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
  else
    chart_axis_set_name(axis, title.c_str());
}

void CheckFits(const TGraphPlot& plot) {
  CheckFmt<EInOutError>(2LL * plot.LineCount() <= kMaxColumns,
                        "The plot \"%s\" has %d curves; a worksheet holds at most %d.", plot.Caption,
                        plot.LineCount(), kMaxColumns / 2);
  for (int i = 0; i < plot.LineCount(); ++i)
    CheckFmt<EInOutError>(kFirstPointRow + static_cast<long long>(plot.GetLine(i).PointCount()) <= kMaxRows,
                          "The plot \"%s\" has %d points in a curve; a worksheet holds at most %d.", plot.Caption,
                          plot.GetLine(i).PointCount(), kMaxRows - kFirstPointRow);
}

class TWorkbookWriter {
 public:
  explicit TWorkbookWriter(lxw_workbook* workbook) : Book(workbook) {
    Bold = workbook_add_format(Book);
    format_set_bold(Bold);
    format_set_align(Bold, LXW_ALIGN_VERTICAL_CENTER);
    Legend = workbook_add_worksheet(Book, "Legend");
    for (int c = 0; c < 5; ++c) {
      const std::string header = kLegendHeaders[c];
      worksheet_write_string(Legend, 1, static_cast<lxw_col_t>(c + 1), header.c_str(), Bold);
      worksheet_set_column(Legend, static_cast<lxw_col_t>(c + 1), static_cast<lxw_col_t>(c + 1),
                           static_cast<double>(header.size()) + 1, nullptr);
    }
  }

  // The plot's Legend row k + 2, its data sheet and its chart sheet.
  void AddPlot(int k, const TGraphPlot& plot) {
    const std::string page = PageName(k), chart = ChartName(k);
    const auto row = static_cast<lxw_row_t>(k + 1);
    worksheet_write_number(Legend, row, 1, k, nullptr);
    worksheet_write_string(Legend, row, 2, Utf8(plot.Caption).c_str(), nullptr);
    worksheet_write_url_opt(Legend, row, 3, ("internal:" + page + "!A1").c_str(), nullptr, page.c_str(), nullptr);

    const std::string xTitle = Utf8(AxisTitle(plot.XCaption, plot.XUnits, plot.Units()));
    const std::string yTitle = Utf8(AxisTitle(plot.YCaption, plot.YUnits, plot.Units()));
    lxw_worksheet* data = workbook_add_worksheet(Book, page.c_str());
    worksheet_write_string(data, 0, 0, Utf8(plot.Caption).c_str(), nullptr);
    worksheet_write_string(data, 1, 0, "X", nullptr);
    worksheet_write_string(data, 1, 1, xTitle.c_str(), nullptr);
    worksheet_write_string(data, 2, 0, "Y", nullptr);
    worksheet_write_string(data, 2, 1, yTitle.c_str(), nullptr);
    worksheet_write_url_opt(data, 0, 6, "internal:Legend!A1", nullptr, "Go to Legend Page", nullptr);

    lxw_chart* scatter = workbook_add_chart(Book, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    bool hasSeries = false;
    for (int i = 0; i < plot.LineCount(); ++i) {
      // Curve i takes columns 2i + 1 (x) and 2i + 2 (y), 1-based, and
      // writes only the points it has.
      const TLine& line = plot.GetLine(i);
      const auto x = static_cast<lxw_col_t>(2 * i), y = static_cast<lxw_col_t>(2 * i + 1);
      worksheet_write_string(data, kLegendRow, x, Utf8(line.GetLegendText()).c_str(), nullptr);
      worksheet_write_string(data, kLegendRow + 1, x, "X", nullptr);
      worksheet_write_string(data, kLegendRow + 1, y, "Y", nullptr);
      for (int j = 0; j < line.PointCount(); ++j) {
        const auto r = static_cast<lxw_row_t>(kFirstPointRow + j);
        WriteNumber(data, r, x, line.GetPoint(j).X);
        WriteNumber(data, r, y, line.GetPoint(j).Y);
      }
      if (line.PointCount() == 0) continue;
      lxw_chart_series* series = chart_add_series(scatter, ColumnRange(page, 2 * i + 1, line.PointCount()).c_str(),
                                                  ColumnRange(page, 2 * i + 2, line.PointCount()).c_str());
      chart_series_set_name_range(series, page.c_str(), kLegendRow, x);
      hasSeries = true;
    }

    // A chart needs at least one series; a plot without points keeps its
    // data sheet only.
    if (!hasSeries) {
      worksheet_write_string(Legend, row, 5, "No points to plot", nullptr);
      return;
    }
    chart_title_off(scatter);
    SetAxisTitle(scatter->x_axis, xTitle, page, 1, 1);
    SetAxisTitle(scatter->y_axis, yTitle, page, 2, 1);
    chart_axis_major_gridlines_set_visible(scatter->x_axis, LXW_TRUE);
    chart_axis_major_gridlines_set_visible(scatter->y_axis, LXW_TRUE);
    // Depth plots grow downwards.
    if (plot.XOnTop) chart_axis_set_reverse(scatter->y_axis);
    lxw_chartsheet* sheet = workbook_add_chartsheet(Book, chart.c_str());
    chartsheet_set_chart(sheet, scatter);
    worksheet_write_string(Legend, row, 4, chart.c_str(), nullptr);
    worksheet_write_string(Legend, row, 5, "Complete", nullptr);
  }

 private:
  // A cell cannot hold a value that is not finite; it stays empty and the
  // chart leaves a gap.
  static void WriteNumber(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, long double value) {
    if (std::isfinite(value)) worksheet_write_number(sheet, row, column, static_cast<double>(value), nullptr);
  }

  lxw_workbook* Book;
  lxw_format* Bold = nullptr;
  lxw_worksheet* Legend = nullptr;
};

}  // namespace

std::string GetExcelCol(int column) {
  std::string letters;
  // Bijective base 26: the letters have no zero digit.
  for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

void WritePlotWorkbook(const std::string& fileName, const std::vector<const TGraphPlot*>& plots) {
  for (const TGraphPlot* plot : plots) CheckFits(*plot);
  const auto fail = [&](const std::string& reason) {
    throw EInOutError(FormatText("Cannot write the file %s\r%s", {fileName, reason}));
  };

  // The library writes a whole file at once when the workbook is closed; it
  // goes to a private folder first and is then put into place like every
  // other file of the program.
  QTemporaryDir work;
  if (!work.isValid()) fail(work.errorString().toStdString());
  const QString bookFile = work.filePath(QStringLiteral("plots.xlsx"));
  const QByteArray bookPath = QFile::encodeName(bookFile);
  QByteArray tmpdir = QFile::encodeName(work.path());
  lxw_workbook_options options{};
  options.tmpdir = tmpdir.data();
  options.use_zip64 = LXW_TRUE;
  TWorkbook workbook(workbook_new_opt(bookPath.constData(), &options));
  if (!workbook) fail("The workbook could not be created.");
  TWorkbookWriter writer(workbook.get());
  int k = 0;
  for (const TGraphPlot* plot : plots) writer.AddPlot(++k, *plot);
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR) fail(lxw_strerror(closed));

  QFile written(bookFile);
  if (!written.open(QIODevice::ReadOnly)) fail(written.errorString().toStdString());
  const QByteArray bytes = written.readAll();
  WriteFilesInPlace({{fileName, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))}});
}

}  // namespace korba
