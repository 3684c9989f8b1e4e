// The one place the program shows a message box. Every warning, error and
// question goes through TNotifier, so that a test can capture the message
// and answer it instead of a person (no test ever blocks on a modal box).
#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace korba {

// The kinds of message box of the program.
enum class TMsgDlgType { Warning, Error, Information, Confirmation };

class TNotifier {
 public:
  struct Message {
    TMsgDlgType Type;
    QString Text;
    QMessageBox::StandardButtons Buttons;
  };
  using Handler = std::function<QMessageBox::StandardButton(const Message&)>;

  // Shows the message with the buttons given and returns the one pressed.
  static QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type,
                                                QMessageBox::StandardButtons buttons,
                                                QWidget* parent = nullptr);
  // An information box with an OK button.
  static void ShowMessage(const QString& text, QWidget* parent = nullptr);

  // True while a message is on screen (or with the test handler): a focus
  // change caused by the box itself must not start a second validation.
  static bool IsShowing();

  // Replaces the message boxes by `handler`; an empty handler restores them.
  static void SetHandler(Handler handler);
};

// The user's attempts. Each press of a mouse button or of a key that reaches
// the program while no message box is up starts a new one. The program may
// react to one press more than once (a click on another window asks for the
// switch of windows again when the refusal's box gives the activation back);
// a refusal it has shown for an attempt is not shown again for the same one,
// and is shown again for the next.
class TUserAttempts {
 public:
  // Starts counting (once; the program does so as it starts).
  static void Watch();
  // The number of the attempt under way.
  static unsigned long long Current();
};

// Captures every message while it lives and answers each from a queue of
// answers; with the queue empty the answer is OK (or Yes) when offered,
// else the first button offered.
class TNotifierCapture {
 public:
  TNotifierCapture();
  ~TNotifierCapture();
  TNotifierCapture(const TNotifierCapture&) = delete;
  TNotifierCapture& operator=(const TNotifierCapture&) = delete;

  void Answer(QMessageBox::StandardButton button) { Answers_.push_back(button); }
  const std::vector<TNotifier::Message>& Messages() const { return Messages_; }
  int Count() const { return static_cast<int>(Messages_.size()); }
  QString Last() const { return Messages_.empty() ? QString() : Messages_.back().Text; }
  void Clear() { Messages_.clear(); }

 private:
  QMessageBox::StandardButton Take(const TNotifier::Message& message);
  std::deque<QMessageBox::StandardButton> Answers_;
  std::vector<TNotifier::Message> Messages_;
};

}  // namespace korba
