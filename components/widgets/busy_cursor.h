// The busy cursor for as long as the object lives: the engine call, the
// workbook export and other work that holds the window.
#pragma once

#include <QApplication>

namespace korba {

class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace korba
