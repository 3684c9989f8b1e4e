// The t-z curve print option: whether the report prints internally
// generated t-z curves at depths the user chooses, and the table of those
// depths.
#pragma once

#include "input_form.h"

class QCheckBox;
class QPushButton;

namespace korba {

class TDlgTZPrint : public TInputForm {
  Q_OBJECT

 public:
  explicit TDlgTZPrint(TInputHost& host);

  QCheckBox* ChkPrint;
  QPushButton* EditDepths;

  // Shows the depth table in its window.
  void EditDepthsClick();

 protected:
  void LoadControls() override;
  void EnableControls() override;
  void StoreControls() override;
};

}  // namespace korba
