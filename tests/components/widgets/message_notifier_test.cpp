#include <gtest/gtest.h>

#include "message_notifier.h"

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
