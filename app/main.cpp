// WINKORBA2015: the desktop program. Opens the project named on the command
// line, or a new one.
#include <QApplication>

#include "main_form.h"
#include "safe_file_writer.h"

int main(int argc, char** argv) {
  // A save past a file-size limit then fails with its message instead of
  // ending the program with every unsaved edit.
  korba::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korba 2015");
  korba::TMainForm form;
  form.show();
  form.Startup(QApplication::arguments().mid(1));
  return QApplication::exec();
}
