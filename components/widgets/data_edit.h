// The edit field through which input windows take a number. The user may
// type an expression (2*(3.5+1), 12^2/4, pi); leaving the field, or Enter,
// replaces it by its value, or refuses it with a message and keeps the
// focus. A value shows with the significant digits the project file keeps
// of it; the entry keeps the value behind that text. A linked label shows
// the caption with the units of the current unit system.
#pragma once

#include <QLineEdit>

#include "entry_control.h"

namespace korba {

class TDataEdit : public QLineEdit, public TEntryControl {
  Q_OBJECT

 public:
  // Starts with the text "0", the whole extended range as limits, units 1.
  explicit TDataEdit(QWidget* parent = nullptr);

  // Show the value as "$" and hexadecimal digits ($00FF).
  bool Hex() const { return Hex_; }
  void SetHex(bool hex);
  // Significant digits shown, at most: those the project file keeps of what
  // the entry edits, 10 for a value of the project (the default), 8 for a
  // table cell.
  int ShownDigits() const { return ShownDigits_; }
  void SetShownDigits(int digits);

  // The value of the text; EAssignError when it is no number. While the
  // text is the one the entry wrote for a value (a value loaded, or an
  // expression replaced by its value), that value itself: the text shows
  // fewer digits, and an entry the user leaves as it is must not round what
  // it holds.
  long double Number() override;
  using TEntryControl::SetNumber;

  QString GetUnitsText() const override;

 signals:
  // Fired first by every exit validation.
  void Exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;

  QWidget* Control() override { return this; }
  void ShowNumber(long double x) override;
  QString BoundText(long double bound) const override;
  void Accept(long double x) override;
  void FireExit() override { emit Exited(); }

 private:
  bool Hex_ = false;
  int ShownDigits_ = kShownDigits;
  // The last value the entry wrote as its text, and that text.
  QString ShownText_;
  long double ShownValue_ = 0;
};

// Runs the exit validation of a TDataEdit and answers whether it passed; any
// other control (or none) passes. Input windows call it for their active
// control before they store anything or close.
bool ValidateDataControl(QWidget* control);

// True when a key typed over the fully selected text of an entry field
// extends the value into an expression instead of replacing it.
bool IsExpressionOperator(const QString& keyText);

}  // namespace korba
