#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "active_window.h"
#include "message_notifier.h"
#include "modal_answer.h"

using namespace korba;

TEST(Notifier, CaptureRecordsMessagesAndAnswersFromItsQueueThenWithTheDefault) {
  TNotifierCapture capture;
  capture.Answer(QMessageBox::Cancel);
  EXPECT_EQ(TNotifier::MessageDlg("Save?", TMsgDlgType::Confirmation,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
            QMessageBox::Cancel);
  EXPECT_EQ(TNotifier::MessageDlg("Again?", TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No),
            QMessageBox::Yes);
  EXPECT_EQ(TNotifier::MessageDlg("Stop", TMsgDlgType::Warning, QMessageBox::Abort | QMessageBox::Retry),
            QMessageBox::Abort);
  TNotifier::ShowMessage("Done");
  ASSERT_EQ(capture.Count(), 4);
  EXPECT_EQ(capture.Messages()[0].Text, "Save?");
  EXPECT_EQ(capture.Last(), "Done");
  EXPECT_FALSE(TNotifier::IsShowing());
}

TEST(Notifier, TheWindowUnderABoxIsTheActiveOneAgainOnceTheBoxCloses) {
  // What the program focuses while the box shows (a refused entry) must be
  // where the next keys go, with or without a window manager to hand the
  // activation back.
  QWidget window;
  ASSERT_TRUE(test::ShowActive(window));
  test::AnswerModal<QMessageBox>([](QMessageBox* box) {
    box->done(QMessageBox::Ok);
    QApplication::setActiveWindow(nullptr);
  });
  TNotifier::ShowMessage("Entry could not be evaluated", &window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
}
