/*
 * Shows a modal-style box whose layout is built once and whose changing texts are filled in later.
 * The constructor creates the labels for version, dates and address empty; showEvent calls
 * FormActivate, which sets them before the base class handles the event. The address comes from
 * LocalHostAddress, which asks the system resolver and gives an empty string on failure, so that
 * its row then stays blank.
 */
#include "about_box.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop_shell.h"

namespace korba {

QString LocalHostAddress() {
  char host[200] = {};
  // One byte less than the buffer is offered, so the last byte stays zero and the name is
  // terminated even if the system cuts it.
  if (gethostname(host, sizeof host - 1) != 0) return {};
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return {};
  QString address;
  char text[INET_ADDRSTRLEN] = {};
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) address = QString::fromLatin1(text);
  // The resolver's list is released only after the address has been turned into text; QString
  // holds its own copy.
  freeaddrinfo(found);
  return address;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About KORBA"));

  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  const QIcon icon = QApplication::windowIcon();
  // Without an application icon the label is hidden, so it takes no room beside the text.
  if (icon.isNull())
    ProgramIcon->hide();
  else
    ProgramIcon->setPixmap(icon.pixmap(48, 48));

  ProductName = new QLabel(QStringLiteral("KORBA"), this);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  QFont big = ProductName->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  ProductName->setFont(big);

  Version = new QLabel(this);
  Version->setObjectName(QStringLiteral("Version"));
  Comments = new QLabel(
      QStringLiteral("A program for analyzing the axial capacity and short-term settlement of driven piles under "
                     "axial loading."),
      this);
  Comments->setObjectName(QStringLiteral("Comments"));
  Comments->setWordWrap(true);

  lbltoday = new QLabel(this);
  lbltoday->setObjectName(QStringLiteral("lbltoday"));
  lblrelease = new QLabel(this);
  lblrelease->setObjectName(QStringLiteral("lblrelease"));
  lblIPAddress = new QLabel(this);
  lblIPAddress->setObjectName(QStringLiteral("lblIPAddress"));
  lblIPAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* dates = new QFormLayout;
  dates->setLabelAlignment(Qt::AlignLeft);
  dates->addRow(QStringLiteral("Today's Date:"), lbltoday);
  dates->addRow(QStringLiteral("Current Release Date:"), lblrelease);
  dates->addRow(QStringLiteral("IP Address :"), lblIPAddress);

  auto* text = new QVBoxLayout;
  text->addWidget(ProductName);
  text->addWidget(Version);
  text->addSpacing(6);
  text->addWidget(Comments);
  text->addSpacing(10);
  text->addLayout(dates);

  auto* top = new QHBoxLayout;
  top->addWidget(ProgramIcon);
  top->addLayout(text, 1);

  auto* buttons = new QDialogButtonBox(this);
  OKButton = buttons->addButton(QDialogButtonBox::Ok);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The text wraps, so its label has no natural width of its own; about 48 average characters keep
  // it from becoming a narrow, tall column.
  Comments->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
}

void TAboutBox::FormActivate() {
  Version->setText(QStringLiteral("Version ") + GetVersionText());
  lbltoday->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  lblrelease->setText(GetReleaseDate());
  lblIPAddress->setText(LocalHostAddress());
}

void TAboutBox::showEvent(QShowEvent* event) {
  // Filled on each show rather than in the constructor, so a box that is kept and shown again the
  // next day has the right date.
  FormActivate();
  QDialog::showEvent(event);
}

}  // namespace korba
