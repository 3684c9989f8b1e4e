/*
 * Shows and activates the window, then reports whether it became active before Qt's default
 * timeout.
 */
#include "active_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace korba::test {

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace korba::test
