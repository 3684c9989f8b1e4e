// WINKORBA2015: the desktop program. Opens the project named on the command
// line, or a new one.
#include <QApplication>

#include "main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korba 2015");
  korba::TMainForm form;
  form.show();
  form.Startup(QApplication::arguments().mid(1));
  return QApplication::exec();
}
