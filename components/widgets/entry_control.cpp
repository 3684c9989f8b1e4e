/*
 * Keeps the limits, the label and the exit check of a numeric entry, and leaves reading and
 * writing the text to the control's virtual methods. DoExit reads the text through Number, checks
 * it against Rules_, then has the control accept it or refuses it with a message. The limit
 * setters correct the text too, but silently. A depth count shared by all controls keeps focus
 * changes during a check from starting another.
 */
#include "entry_control.h"

#include <QLabel>
#include <QWidget>

#include "expression_evaluator.h"
#include "message_notifier.h"

namespace korba {

int& TExitGuard::Depth() {
  static int depth = 0;
  return depth;
}

bool TExitGuard::Active() { return Depth() > 0 || TNotifier::IsShowing(); }

void TEntryControl::SetCaption(const QString& caption) {
  Caption_ = caption;
  UpdateLabel();
}

void TEntryControl::SetIntegerOnly(bool integerOnly) {
  Rules_.IntegerOnly = integerOnly;
  if (!integerOnly || Loading_) return;
  // Written again, so that both limits come within the 32-bit range.
  SetMaxVal(Rules_.MaxVal);
  // The maximum was cut first, so a minimum of 5e9 is compared with a maximum already in the
  // 32-bit range and lowered to it.
  SetMinVal(Rules_.MinVal);
}

void TEntryControl::SetEditLabel(QLabel* label) {
  EditLabel_ = label;
  if (label) label->setBuddy(Control());
  UpdateLabel();
}

bool TEntryControl::CurrentNumber(long double& x) {
  try {
    x = Number();
    return true;
  } catch (const EAssignError&) {
    return false;  // no number yet: nothing to bring within the limit
  }
}

void TEntryControl::SetMinVal(long double value) {
  if (Loading_) {
    Rules_.MinVal = value;
    return;
  }
  // With a maximum of 10, a minimum of 20 becomes 10, and a text of 3 is then rewritten as 10.
  if (value > Rules_.MaxVal) value = Rules_.MaxVal;
  if (Rules_.IntegerOnly) value = ClampToInteger(value);
  Rules_.MinVal = value;
  long double x = 0;
  if (CurrentNumber(x) && x < value) SetNumber(value);
}

void TEntryControl::SetMaxVal(long double value) {
  if (Loading_) {
    Rules_.MaxVal = value;
    return;
  }
  if (value < Rules_.MinVal) value = Rules_.MinVal;
  if (Rules_.IntegerOnly) value = ClampToInteger(value);
  Rules_.MaxVal = value;
  long double x = 0;
  if (CurrentNumber(x) && x > value) SetNumber(value);
}

void TEntryControl::SetUnitsString(const QString& unitsString) {
  UnitsString_ = unitsString;
  UpdateLabel();
}

void TEntryControl::SetUnits(int units) {
  Units_ = EntryUnits(units);
  UpdateLabel();
}

void TEntryControl::SetNumber(long double x) {
  if (!Loading_) x = ClampEntry(x, Rules_.MinVal, Rules_.MaxVal);
  ShowNumber(x);
}

void TEntryControl::UpdateLabel() {
  if (!EditLabel_) return;
  EditLabel_->setEnabled(Control()->isEnabled());
  EditLabel_->setText(UnitsString_.isEmpty() ? Caption_
                                              : Caption_ + " (" + GetUnitsText() + ")");
}

void TEntryControl::Refuse(const QString& message) {
  TNotifier::ShowMessage(message, Control());
  QWidget* control = Control();
  // DoExit's guard is still alive here, so the focus changes made by the box and by this call
  // start no second check.
  if (control->isVisible()) control->setFocus(Qt::OtherFocusReason);
}

bool TEntryControl::DoExit() {
  TExitGuard guard;
  Valid_ = false;
  // Comes before Number, so that text changed by a directly connected handler is the text checked.
  FireExit();
  try {
    const long double x = Number();
    CheckEntry(x, Rules_);
    // Valid_ is set after this call, because rewriting the text can throw ERangeError, which must
    // leave the entry refused.
    Accept(x);
    Valid_ = true;
  } catch (const EAssignError& e) {
    Refuse(Rules_.IntegerOnly ? QStringLiteral("Entry must be a valid integer.")
                              : QString::fromStdString(e.what()));
  } catch (const ERangeError&) {
    // A value too large to show in hexadecimal.
    Refuse(QStringLiteral("Entry must be a valid integer."));
  } catch (const EIntError&) {
    Refuse(QStringLiteral("Entry must be an integer."));
  } catch (const EMinError&) {
    const QString message = "Entry must be greater than or equal to " + BoundText(Rules_.MinVal);
    SetNumber(Rules_.MinVal);
    Refuse(message);
  } catch (const EMaxError&) {
    const QString message = "Entry must be less than or equal to " + BoundText(Rules_.MaxVal);
    // The text holds the limit before the box shows, yet this exit still fails: with a maximum of
    // 10, 12 becomes 10 and can pass at the next exit.
    SetNumber(Rules_.MaxVal);
    Refuse(message);
  }
  return Valid_;
}

}  // namespace korba
