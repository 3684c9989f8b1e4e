#include "data_edit.h"

#include <QKeyEvent>

#include <cmath>

#include "expression_evaluator.h"

namespace korba {

TDataEdit::TDataEdit(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {}

void TDataEdit::SetHex(bool hex) {
  Hex_ = hex;
  ShownText_.clear();
}

void TDataEdit::SetShownDigits(int digits) {
  ShownDigits_ = digits;
  if (!ShownText_.isEmpty()) ShowNumber(ShownValue_);
}

long double TDataEdit::Number() {
  if (!ShownText_.isEmpty() && text() == ShownText_) return ShownValue_;
  return EvaluateEntry(text().toStdString());
}

QString TDataEdit::GetUnitsText() const {
  return QString::fromStdString(EditUnitsText(UnitsString().toStdString(), Units()));
}

void TDataEdit::ShowNumber(long double x) {
  const QString shown = QString::fromStdString(FormatEditNumber(Hex_, x, ShownDigits_));
  setText(shown);
  // Hexadecimal digits show the rounded value, which is then the value.
  const bool exact = !Hex_ && std::isfinite(x);
  ShownText_ = exact ? shown : QString();
  ShownValue_ = x;
}

QString TDataEdit::BoundText(long double bound) const {
  try {
    return QString::fromStdString(FormatEditNumber(Hex_, bound, ShownDigits_));
  } catch (const ERangeError&) {
    return QString::fromStdString(FormatShownNumber(bound));
  }
}

// An expression is replaced by its value.
void TDataEdit::Accept(long double x) { ShowNumber(x); }

bool IsExpressionOperator(const QString& keyText) {
  return keyText.size() == 1 && QStringLiteral("+-/*^=%!").contains(keyText.front());
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    DoExit();
    selectAll();
    event->accept();
    return;
  }
  // 12 selected, then *: 12* rather than *.
  if (IsExpressionOperator(event->text()) && !text().isEmpty() && selectedText() == text())
    end(false);
  QLineEdit::keyPressEvent(event);
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving for another window or a menu is not leaving the field.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (TExitGuard::Active()) return;
  DoExit();
}

// Tab checks the entry before the focus moves, and a refused entry keeps
// it. Left to the focus-out check, a grid that holds the field as a cell
// would refuse the entry halfway through its own Tab move and then finish
// the move, so that the next cell took what the user types to correct it.
bool TDataEdit::focusNextPrevChild(bool next) {
  if (!TExitGuard::Active() && !DoExit()) return true;
  TExitGuard checked;  // the focus leaving after the check is no second exit
  return QLineEdit::focusNextPrevChild(next);
}

void TDataEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateLabel();
}

bool ValidateDataControl(QWidget* control) {
  auto* edit = qobject_cast<TDataEdit*>(control);
  return !edit || edit->DoExit();
}

}  // namespace korba
