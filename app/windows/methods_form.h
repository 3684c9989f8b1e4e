// The computation methods: the load-settlement method (one of nine, which is
// always also a capacity method), the capacity methods (any of nine), the
// loading direction with the tension reduction factor, the clay condition of
// the ICP/MTD method, the factors of the t-z and Q-w curves and the critical
// depth of the USACE method. Leaving the window also shows or hides the
// user-specified load-transfer columns of the soil tables and turns silt
// layers into sand layers when the methods cannot analyse silt.
#pragma once

#include <array>

#include "input_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korba {

class TfrmWaterDepth : public TInputForm {
  Q_OBJECT

 public:
  explicit TfrmWaterDepth(TInputHost& host);

  QTabWidget* Pages;
  // Load-settlement method k at index k - 1 (OptFHWA ... OptUWA).
  std::array<QRadioButton*, 9> SettlementRadios{};
  QRadioButton* OptHigh;  // unfactored unit side friction and tip resistance
  QRadioButton* OptLow;   // reduced
  // Capacity method k at index k - 1 (CheckBox1 ... CheckBox9), each with
  // its "LS" mark (Label21 ... Label29).
  std::array<QCheckBox*, 9> MethodBoxes{};
  std::array<QLabel*, 9> SettlementMarks{};
  QGroupBox* GroupBox2;
  QPushButton* Button1;  // "Select All"
  QPushButton* Button3;  // "Clear Selections"
  // Critical depth of sand: by diameters (0), stress cap (1), user depth (2).
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QLabel* Label13;
  TDataEdit* DataEdit1;  // user critical depth
  QRadioButton* OptDrain;
  QRadioButton* OptUndrain;
  QRadioButton* OptCompression;
  QRadioButton* OptTension;
  TDataEdit* deREDUCT;
  QLabel* Label5;

  void SelectAllClick();
  void ClearSelectionsClick();

 protected:
  void LoadControls() override;
  void EnableControls() override;
  void StoreControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int CheckedSettlementMethod() const;
  void GroupBox2Click();
};

}  // namespace korba
