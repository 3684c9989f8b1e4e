// What the two numeric entry controls (the edit field and the drop-down
// field) share: the caption and units of their linked label, the integer
// rule, the minimum and maximum with their clamping, and the validation that
// runs when the user leaves the field.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

#include "numeric_entry.h"

class QWidget;

namespace korba {

// Marks a validation in progress. A control that loses the focus while
// another one validates (the message box, or the refused control taking the
// focus back) does not validate again, so one refusal shows one box.
class TExitGuard {
 public:
  TExitGuard() { ++Depth(); }
  ~TExitGuard() { --Depth(); }
  TExitGuard(const TExitGuard&) = delete;
  TExitGuard& operator=(const TExitGuard&) = delete;
  // True while a validation runs or a message box is on screen.
  static bool Active();

 private:
  static int& Depth();
};

class TEntryControl {
 public:
  virtual ~TEntryControl() = default;

  const QString& Caption() const { return Caption_; }
  void SetCaption(const QString& caption);
  // Only whole numbers; the limits are kept within the 32-bit range.
  bool IntegerOnly() const { return Rules_.IntegerOnly; }
  void SetIntegerOnly(bool integerOnly);
  // The linked label: shows the caption and units, follows the enabled
  // state, and its accelerator focuses this control.
  QLabel* EditLabel() const { return EditLabel_; }
  void SetEditLabel(QLabel* label);
  // A minimum above the maximum becomes the maximum and the reverse; a
  // current number beyond a new limit takes the limit.
  long double MinVal() const { return Rules_.MinVal; }
  void SetMinVal(long double value);
  long double MaxVal() const { return Rules_.MaxVal; }
  void SetMaxVal(long double value);
  // Units template with force and length codes ("F/L2^2").
  const QString& UnitsString() const { return UnitsString_; }
  void SetUnitsString(const QString& unitsString);
  // 1 US customary, 2 SI, 3 codes shown as written (0 or less is 1, above
  // 3 is 3).
  int Units() const { return Units_; }
  void SetUnits(int units);
  // The last exit validation passed.
  bool Valid() const { return Valid_; }
  // While loading stored settings the writes of the limits and of Number
  // skip their clamping (settings arrive in any order).
  bool Loading() const { return Loading_; }
  void SetLoading(bool loading) { Loading_ = loading; }

  // The value of the current text; EAssignError when it is no number.
  virtual long double Number() = 0;
  // Shows x, clamped into the limits unless loading.
  void SetNumber(long double x);

  virtual QString GetUnitsText() const = 0;
  // The label's caption: Caption, and " (units)" when there is a units
  // template.
  void UpdateLabel();

  // The exit validation: evaluates and checks the entry; a refusal shows
  // its message, puts a limit in place of a value beyond it and takes the
  // focus back. Answers Valid.
  bool DoExit();

 protected:
  virtual QWidget* Control() = 0;
  // Shows a value as the control's text.
  virtual void ShowNumber(long double x) = 0;
  // A limit as the refusal messages show it.
  virtual QString BoundText(long double bound) const = 0;
  // The entry passed: the control may rewrite its text.
  virtual void Accept(long double x) = 0;
  // The control's exit event.
  virtual void FireExit() = 0;

 private:
  void Refuse(const QString& message);
  bool CurrentNumber(long double& x);

  QString Caption_;
  QString UnitsString_;
  QPointer<QLabel> EditLabel_;
  TEntryRules Rules_;
  int Units_ = 1;
  bool Valid_ = false;
  bool Loading_ = false;
};

}  // namespace korba
