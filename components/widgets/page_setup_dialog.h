// The page setup dialog: paper, orientation and margins for printing. The
// paper and orientation chosen are applied to the printer; the margins are
// kept here and used by whoever prints.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

#include "page_setup.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QRadioButton;

namespace korba {

class TPageSetupDialog : public TPageSetupSettings {
 public:
  // Shows the dialog for the printer. On OK the printer takes the paper and
  // orientation chosen, PaperWidth and PaperLength the paper's size and the
  // margins their new values (never below their minimums); true. False when
  // cancelled, or with a message when there is no printer to set up.
  bool Execute(QPrinter* printer, QWidget* parent = nullptr);

  // The margins in thousandths of an inch, whatever the dialog's unit.
  int MarginInThousandths(int margin) const;
};

// The dialog window of TPageSetupDialog::Execute.
class TPageSetupForm : public QDialog {
  Q_OBJECT
 public:
  // Margins and minimums in the settings' unit; the printer gives the paper
  // and orientation shown at first.
  TPageSetupForm(const TPageSetupSettings& settings, const QPageSize& paper, QPageLayout::Orientation orientation,
                 QWidget* parent = nullptr);

  QPageSize Paper() const;
  QPageLayout::Orientation Orientation() const;
  // Left, top, right, bottom in the settings' unit.
  int Margin(int side) const;

  QComboBox* PaperBox() const { return paper_; }
  QRadioButton* PortraitButton() const { return portrait_; }
  QRadioButton* LandscapeButton() const { return landscape_; }
  QDoubleSpinBox* MarginBox(int side) const { return margins_[side]; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  double unit_;  // the settings' unit in inches
  double perShown_;  // settings' units per unit shown (inch or millimetre)
  QComboBox* paper_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QDoubleSpinBox* margins_[4];
};

}  // namespace korba
