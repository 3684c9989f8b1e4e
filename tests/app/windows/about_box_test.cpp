#include "about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QImage>
#include <QSysInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "desktop_shell.h"
#include "main_form_fixture.h"

namespace korba {
namespace {

// The first IPv4 address of this host as the system's own resolver tool
// lists it; empty when the name does not resolve.
QString ResolverAddress() {
  QProcess getent;
  getent.start("getent", {"ahostsv4", QSysInfo::machineHostName()});
  if (!getent.waitForFinished(10000) || getent.exitCode() != 0) return {};
  return QString::fromLatin1(getent.readAllStandardOutput()).section(QRegularExpression("\\s+"), 0, 0);
}

TEST(AboutBox, ShowsVersionDatesAndAddressAndClosesWithOk) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), "About KORBA");
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(box.ProductName->text(), "KORBA");
  EXPECT_EQ(box.Version->text(), "Version 2015.7.3");
  EXPECT_EQ(box.lbltoday->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  EXPECT_EQ(box.lblrelease->text(), QLocale().toString(QDate(2016, 3, 30), QLocale::ShortFormat));

  const QString address = box.lblIPAddress->text();
  EXPECT_EQ(address, ResolverAddress());
  if (!address.isEmpty()) {
    EXPECT_TRUE(QRegularExpression("^(0|[1-9]\\d{0,2})(\\.(0|[1-9]\\d{0,2})){3}$").match(address).hasMatch())
        << address.toStdString();
  }

  QTest::mouseClick(box.OKButton, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

// The main window gives the program its icon as the program starts: every
// window of the program, and the about box, shows it.
using ProgramIconTest = apptest::MainFormTest;

TEST_F(ProgramIconTest, TheMainWindowSetsItAndTheAboutBoxShowsIt) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(Form->windowIcon().isNull());
  // Drawn at every size offered, not a blank square.
  ASSERT_FALSE(icon.availableSizes().isEmpty());
  for (const QSize& size : icon.availableSizes()) {
    const QImage image = icon.pixmap(size).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, image.width() * image.height() / 2) << size.width();
  }

  TAboutBox box(Form.get());
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_TRUE(box.ProgramIcon->isVisible());
  EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
  box.OKButton->click();
}

}  // namespace
}  // namespace korba
