// The About box: the program's name, what it does, its version, today's
// date, the release date and the network address of this computer.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace korba {

// The first IPv4 address the host name of this computer resolves to, as
// four decimal numbers separated by points; empty when the name cannot be
// resolved to one.
QString LocalHostAddress();

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Fills the version, the dates and the address; runs each time the box
  // is shown.
  void FormActivate();

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QLabel* lbltoday;
  QLabel* lblrelease;
  QLabel* lblIPAddress;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace korba
