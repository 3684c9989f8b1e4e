// The geometry of the pile: the circular section window (open- or
// closed-ended pipes, timber, tapered and circular concrete piles) and its
// twin for non-circular sections (H-piles and square concrete piles). The
// main window offers the one that fits the project's section.
#pragma once

#include "input_form.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace korba {

class TfrmShaftpeneta : public TInputForm {
  Q_OBJECT

 public:
  explicit TfrmShaftpeneta(TInputHost& host);

  TDataEdit* DataEdit1;   // stick-up length
  TDataEdit* DataEdit8;   // outer diameter
  TDataEdit* DataEdit9;   // inner diameter
  TDataEdit* DataEdit10;  // total length
  TDataEdit* DataEdit11;  // lower end section length
  TDataEdit* DataEdit12;  // inner diameter of the lower end section
  TDataEdit* DataEdit13;  // zero-friction length
  QLabel* Label1;
  QGroupBox* GroupBox4;  // plug condition of open-ended pipes
  QRadioButton* OptIntPlug;
  QRadioButton* OptPlug;
  QRadioButton* OptUnplug;

 protected:
  void LoadControls() override;
  bool CheckEntries() override;
  void StoreControls() override;
};

class TfrmNCsection : public TInputForm {
  Q_OBJECT

 public:
  explicit TfrmNCsection(TInputHost& host);

  TDataEdit* DataEdit1;  // stick-up length
  TDataEdit* DataEdit3;  // perimeter
  TDataEdit* DataEdit4;  // tip area
  TDataEdit* DataEdit5;  // total length
  TDataEdit* DataEdit6;  // zero-friction length

 protected:
  void LoadControls() override;
  void StoreControls() override;
};

}  // namespace korba
