// The control options: how often the report prints a computation increment,
// the length of one increment, and the external text editor in which the
// program opens reports and data files (a program setting, kept by the main
// window, not part of the project).
#pragma once

#include <functional>

#include "input_form.h"

class QLineEdit;
class QPushButton;

namespace korba {

class TDlgOptions : public TInputForm {
  Q_OBJECT

 public:
  explicit TDlgOptions(TInputHost& host);

  TDataEdit* DataEdit2;  // print every n-th increment, 1 to 500, rounded
  TDataEdit* DataEdit3;  // increment length
  QLineEdit* EdtWord;    // editor path
  QPushButton* BtnBrowse;

  // Asks for a program file, starting with the current one; an empty answer
  // keeps the current path. Replaceable so that a test can answer it.
  std::function<QString(QWidget* parent, const QString& current)> Browser;

  void BtnBrowseClick();

 protected:
  void LoadControls() override;
  bool CheckEntries() override;
  void StoreControls() override;
};

}  // namespace korba
