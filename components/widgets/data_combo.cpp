/*
 * Turns the combo's text into a number and back, and filters the keys typed into it. Losing the
 * focus leads to DoExit, which calls Number; Number itself puts an item's value in place of its
 * text, so Accept has nothing left to write. Limits, checks and messages come from the shared base
 * class.
 */
#include "data_combo.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

#include "expression_evaluator.h"

namespace korba {

TDataCombo::TDataCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // While loading, the limits are stored without evaluating the text, which is still empty here.
  SetLoading(true);
  SetMinVal(0);
  SetMaxVal(0);
  SetLoading(false);
  setEditText(QStringLiteral("0"));
}

long double TDataCombo::Number() {
  // With "Sand" as item 0 and Values[0] "1", the text becomes "1" and the result is 1. An item
  // without an entry in Values keeps its text, which is evaluated as it stands.
  const int item = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item >= 0 && item < Values.size()) setEditText(Values[item]);
  return EvaluateEntry(currentText().toStdString());
}

QString TDataCombo::GetUnitsText() const {
  return QString::fromStdString(ComboUnitsText(UnitsString().toStdString(), Units()));
}

void TDataCombo::ShowNumber(long double x) {
  // Cuts the fraction, so 2.7 shows as 2. The range test comes first because casting a number
  // beyond 64 bits is undefined.
  if (IntegerOnly() && FitsInt64(x))
    setEditText(QString::number(static_cast<qlonglong>(std::trunc(x))));
  else
    setEditText(QString::fromStdString(FormatGeneral(x, kCellDigits)));
}

QString TDataCombo::BoundText(long double bound) const {
  return QString::fromStdString(FormatGeneral(bound, kCellDigits));
}

// Typed characters are taken upper case, and only those of a plain number
// (digits, "-", "." and the exponent's "E"); keys that edit or move, and
// shortcuts, keep their usual meaning.
void TDataCombo::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    event->ignore();  // the window's own keys
    return;
  }
  const QString typed = event->text().toUpper();
  const bool character = typed.size() == 1 && typed.front().isPrint();
  if (!character || event->modifiers().testFlag(Qt::ControlModifier)) {
    QComboBox::keyPressEvent(event);
    return;
  }
  if (!QStringLiteral("0123456789-.E").contains(typed.front())) {
    event->accept();
    return;
  }
  // The event's text cannot be changed in place, so the base class gets an upper-case copy: e
  // enters E.
  QKeyEvent upper(event->type(), key, event->modifiers(), typed, event->isAutoRepeat(),
                  static_cast<quint16>(event->count()));
  QComboBox::keyPressEvent(&upper);
  event->setAccepted(upper.isAccepted());
}

void TDataCombo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  // Opening the drop-down list or switching windows does not count as leaving the field.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (TExitGuard::Active()) return;
  DoExit();
}

void TDataCombo::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateLabel();
}

bool ValidateDataCombo(QWidget* control) {
  auto* combo = qobject_cast<TDataCombo*>(control);
  return !combo || combo->DoExit();
}

}  // namespace korba
