#include "export_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <array>
#include <filesystem>
#include <memory>

#include "app_test_support.h"
#include "desktop_shell.h"
#include "message_notifier.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::TempFolder;

const char* const kCaptions[] = {"Unit Skin Friction vs Depth",
                                 "Accumulated Skin Friction vs Depth",
                                 "Tip Resistance vs Depth",
                                 "Total Capacity vs Depth",
                                 "Load Distribution",
                                 "Combine Plot",
                                 "Axial Load vs Settlement",
                                 "Internally-Generated t-z Curves",
                                 "Extra t-z curves at User Specified Depths",
                                 "Internally-Generated Q-w Curve"};

// The ten result plots of a run, each with one curve, and which of them
// hold results.
struct TResults {
  TResults() {
    for (std::size_t i = 0; i < Plots.size(); ++i) {
      Plots[i].Caption = kCaptions[i];
      Plots[i].SetLineCount(1);
      Plots[i].GetLine(0).SetPointCount(5);
    }
  }
  std::vector<TExportPlot> Entries() {
    std::vector<TExportPlot> entries;
    for (std::size_t i = 0; i < Plots.size(); ++i) entries.push_back({&Plots[i], [this, i] { return Held[i]; }});
    return entries;
  }
  std::array<TGraphPlot, 10> Plots;
  std::array<bool, 10> Held{};
};

bool Checked(const TDlgExport& dlg, int row) { return dlg.CheckListBoxPlots->item(row)->checkState() == Qt::Checked; }
bool Enabled(const TDlgExport& dlg, int row) { return dlg.CheckListBoxPlots->item(row)->flags() & Qt::ItemIsEnabled; }

// Checks or unchecks a list item as the user does: select it, press space.
void ToggleByHand(TDlgExport& dlg, int row) {
  dlg.CheckListBoxPlots->setCurrentRow(row);
  QTest::keyClick(dlg.CheckListBoxPlots, Qt::Key_Space);
}

TEST(ExportDialog, ListFollowsTheResultsAndGenerateFollowsTheChecks) {
  TResults results;
  TDlgExport dlg(results.Entries());
  EXPECT_EQ(dlg.windowTitle(), "Export to Excel");

  // No results: every item disabled and unchecked, nothing to generate.
  dlg.show();
  ASSERT_EQ(dlg.CheckListBoxPlots->count(), 10);
  EXPECT_EQ(dlg.CheckListBoxPlots->item(9)->text(), "Internally-Generated Q-w Curve");
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(Enabled(dlg, i) || Checked(dlg, i)) << i;
  EXPECT_FALSE(dlg.GenerateButton->isEnabled());
  dlg.hide();

  // Results in plots 3 and 8 only; each showing rebuilds the list.
  results.Held[2] = results.Held[7] = true;
  dlg.show();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Enabled(dlg, i), i == 2 || i == 7) << i;
    EXPECT_EQ(Checked(dlg, i), i == 2 || i == 7) << i;
  }
  EXPECT_EQ(dlg.GetNPlots(), 2);
  EXPECT_TRUE(dlg.GenerateButton->isEnabled());
  EXPECT_EQ(dlg.GetPlotPt(3), &results.Plots[2]);
  EXPECT_EQ(dlg.GetPlotPt(11), nullptr);

  // Unselect All, then one plot checked by hand enables Generate at once;
  // a disabled plot cannot be checked, not even by Select All.
  QTest::mouseClick(dlg.UnselectAllButton, Qt::LeftButton);
  EXPECT_EQ(dlg.GetNPlots(), 0);
  EXPECT_FALSE(dlg.GenerateButton->isEnabled());
  ToggleByHand(dlg, 7);
  EXPECT_TRUE(Checked(dlg, 7));
  EXPECT_TRUE(dlg.GenerateButton->isEnabled());
  ToggleByHand(dlg, 7);
  EXPECT_FALSE(dlg.GenerateButton->isEnabled());
  ToggleByHand(dlg, 0);
  EXPECT_FALSE(Checked(dlg, 0));
  QTest::mouseClick(dlg.SelectAllButton, Qt::LeftButton);
  EXPECT_EQ(dlg.GetNPlots(), 2);
  EXPECT_FALSE(Checked(dlg, 0));

  QTest::mouseClick(dlg.CloseButton, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(ExportDialog, GenerateWritesTheCheckedPlotsAndOpensTheWorkbook) {
  TempFolder dir;
  TResults results;
  results.Held[2] = results.Held[3] = results.Held[7] = true;
  TDlgExport dlg(results.Entries());
  dlg.SetFileName(QString::fromStdString(dir.file("pile.xlsx").string()));
  QString answer = QString::fromStdString(dir.file("chosen.xlsx").string());
  QString proposed;
  dlg.AskFileName = [&](QWidget*, const QString& name) {
    proposed = name;
    return answer;
  };
  dlg.show();
  ToggleByHand(dlg, 3);  // Total capacity left out.

  TNotifierCapture messages;
  {
    TDesktopCapture desktop;
    QTest::mouseClick(dlg.GenerateButton, Qt::LeftButton);
    EXPECT_EQ(proposed.toStdString(), dir.file("pile.xlsx").string());
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0].toLocalFile(), answer);
    EXPECT_EQ(messages.Count(), 0);
  }
  // The Legend lists plots 3 and 8 as the first and second export.
  QProcess unzip;
  unzip.start("unzip", {"-p", answer, "xl/sharedStrings.xml"});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
  const auto tip = strings.indexOf("Tip Resistance vs Depth"), tz = strings.indexOf("Internally-Generated t-z Curves");
  EXPECT_TRUE(tip > 0 && tz > tip) << strings.toStdString();
  EXPECT_FALSE(strings.contains("Total Capacity vs Depth"));
  EXPECT_EQ(dlg.FileName(), answer);

  // Cancelled: nothing written. No spreadsheet program: said so, the file
  // stays. A folder that does not exist: the reason, nothing opened.
  answer.clear();
  QTest::mouseClick(dlg.GenerateButton, Qt::LeftButton);
  EXPECT_EQ(messages.Count(), 0);
  {
    TDesktopCapture desktop(false);
    answer = QString::fromStdString(dir.file("second.xlsx").string());
    QTest::mouseClick(dlg.GenerateButton, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(dir.file("second.xlsx")));
    EXPECT_EQ(messages.Last().toStdString(),
              "No spreadsheet program could be started to open\n" + answer.toStdString());
  }
  {
    TDesktopCapture desktop;
    answer = QString::fromStdString(dir.file("missing/third.xlsx").string());
    QTest::mouseClick(dlg.GenerateButton, Qt::LeftButton);
    EXPECT_TRUE(desktop.Opened().empty());
    EXPECT_TRUE(messages.Last().startsWith("Cannot write the file"));
    EXPECT_EQ(messages.Messages().back().Type, TMsgDlgType::Error);
  }
  EXPECT_EQ(messages.Count(), 2);
}

}  // namespace
}  // namespace korba
