// "Export to Excel": the check list of the result plots that hold results,
// and the workbook written from the chosen ones.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

#include "graph_plot.h"

class QListWidget;
class QPushButton;

namespace korba {

// One plot of the list and whether it holds results (the state of its item
// in the Graphics menu).
struct TExportPlot {
  const TGraphPlot* Plot = nullptr;
  std::function<bool()> HasResults;
};

class TDlgExport : public QDialog {
  Q_OBJECT
 public:
  // The plots in list order: unit skin friction, accumulated skin friction,
  // tip resistance, total capacity, load distribution, combined plot, axial
  // load against settlement, t-z curves, extra t-z curves, q-w curve.
  explicit TDlgExport(std::vector<TExportPlot> plots, QWidget* parent = nullptr);

  // The file the save dialog proposes (the project's name with ".xlsx").
  void SetFileName(const QString& fileName) { FileName_ = fileName; }
  QString FileName() const { return FileName_; }

  // Asks where the workbook goes: the save dialog, unless a test puts its
  // own answer here. An empty answer cancels the export.
  std::function<QString(QWidget* parent, const QString& proposed)> AskFileName;

  // Rebuilds the list from the plots: every item enabled and checked
  // exactly when its plot holds results. Runs each time the dialog is shown.
  void FormActivate();
  // The plot of list item index (1 to the plot count); none outside.
  const TGraphPlot* GetPlotPt(int index) const;
  // Checked items.
  int GetNPlots() const;
  // "Generate Excel File" is enabled while an item is checked.
  void CheckGenerateBtn();

  // Select All, Unselect All, Generate Excel File, Close Window.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  QListWidget* CheckListBoxPlots;
  QPushButton* SelectAllButton;
  QPushButton* UnselectAllButton;
  QPushButton* GenerateButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CheckEnabled(bool checked);
  std::vector<TExportPlot> Plots_;
  QString FileName_;
};

}  // namespace korba
