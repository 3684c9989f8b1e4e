// The drop-down twin of the numeric edit field: its items are texts that
// stand for values (Sand for 1, Clay for 2), and a number may also be typed.
// Leaving the field puts the chosen item's value in its place and checks it
// against the limits.
#pragma once

#include <QComboBox>
#include <QStringList>

#include "entry_control.h"

namespace korba {

class TDataCombo : public QComboBox, public TEntryControl {
  Q_OBJECT

 public:
  // Starts with the text "0", units 1 and both limits 0: a window that
  // holds a combo sets its limits.
  explicit TDataCombo(QWidget* parent = nullptr);

  // Values[i] is the text that stands for item i.
  QStringList Values;

  // The value of the text; a text equal to an item's text is first replaced
  // by that item's value. EAssignError when it is no number.
  long double Number() override;
  using TEntryControl::SetNumber;

  QString GetUnitsText() const override;

 signals:
  // Fired first by every exit validation.
  void Exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  QWidget* Control() override { return this; }
  void ShowNumber(long double x) override;
  QString BoundText(long double bound) const override;
  void Accept(long double) override {}
  void FireExit() override { emit Exited(); }
};

// Runs the exit validation of a TDataCombo and answers whether it passed;
// any other control (or none) passes.
bool ValidateDataCombo(QWidget* control);

}  // namespace korba
