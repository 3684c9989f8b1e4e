// What the main window asks of its child windows. An input window is an MDI
// child that loads the project's values into its controls when it becomes
// the active child and stores them back when it stops being it; a store can
// be refused (an entry that does not pass its check), and then the window
// stays the active child and the command that asked for the store stops.
#pragma once

#include <QString>

namespace korba {

class TChildForm {
 public:
  virtual ~TChildForm() = default;
  // Loads the bound values of the project into the controls.
  virtual void FormActivate() {}
  // Stores the controls' values into the project; False when an entry is
  // refused, in which case nothing is stored.
  virtual bool FormDeactivate() { return true; }
  // The name under which the "Window" menu lists the window, for a window
  // whose caption shows something else at times (a read-out); empty: the
  // caption.
  virtual QString ListName() const { return {}; }
};

}  // namespace korba
