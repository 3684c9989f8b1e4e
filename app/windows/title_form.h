// The project-title window: the project's title line, the designer's name
// and the job number.
#pragma once

#include "input_form.h"

class QLineEdit;

namespace korba {

class TdlgTitle : public TInputForm {
  Q_OBJECT

 public:
  explicit TdlgTitle(TInputHost& host);

  QLineEdit* TitleMemo;  // one line of up to 80 characters
  QLineEdit* DataEdit1;  // designer
  QLineEdit* DataEdit2;  // job number

 protected:
  void LoadControls() override;
  void StoreControls() override;
};

}  // namespace korba
