// Answers a modal dialog from inside its own event loop: once the dialog of
// the class asked for is the active modal widget, `act` runs on it (and
// should accept, reject or close it). A dialog that does not come up in
// time, or comes up as another class, is rejected and the test fails, so no
// test ever hangs on a modal window.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace korba::test {

template <class D>
void AnswerModal(std::function<void(D*)> act, int triesLeft = 200) {
  QTimer::singleShot(10, [act, triesLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<D*>(modal)) {
      act(dialog);
      return;
    }
    if (modal || triesLeft <= 0) {
      ADD_FAILURE() << "the expected dialog did not come up";
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      return;
    }
    AnswerModal<D>(act, triesLeft - 1);
  });
}

}  // namespace korba::test
