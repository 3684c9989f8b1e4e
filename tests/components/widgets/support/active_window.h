// Shows a top-level widget and makes it the active window, so that focus
// moves and focus-out validation happen as they do for a user.
#pragma once

class QWidget;

namespace korba::test {

bool ShowActive(QWidget& window);

}  // namespace korba::test
