#include "message_notifier.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace korba {
namespace {

TNotifier::Handler& CurrentHandler() {
  static TNotifier::Handler handler;
  return handler;
}

int showing = 0;

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::Warning: return QMessageBox::Warning;
    case TMsgDlgType::Error: return QMessageBox::Critical;
    case TMsgDlgType::Information: return QMessageBox::Information;
    case TMsgDlgType::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

struct ShowingScope {
  ShowingScope() { ++showing; }
  ~ShowingScope() { --showing; }
};

}  // namespace

QMessageBox::StandardButton TNotifier::MessageDlg(const QString& text, TMsgDlgType type,
                                                  QMessageBox::StandardButtons buttons, QWidget* parent) {
  ShowingScope scope;
  const Message message{type, text, buttons};
  if (CurrentHandler()) return CurrentHandler()(message);
  if (!parent) parent = QApplication::activeWindow();
  // Messages break their lines with a carriage return (the evaluator's do).
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(IconOf(type), QApplication::applicationName(), shown, buttons, parent);
  const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
  // The window under the box takes the activation back, so that the focus
  // the program gave while the box showed is where the user's next keys
  // and clicks go (not every display has a window manager to do it).
  if (parent && parent->isVisible()) parent->window()->activateWindow();
  return answer;
}

void TNotifier::ShowMessage(const QString& text, QWidget* parent) {
  MessageDlg(text, TMsgDlgType::Information, QMessageBox::Ok, parent);
}

bool TNotifier::IsShowing() { return showing > 0; }

void TNotifier::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

namespace {

unsigned long long attempt = 0;

// Counts the presses that reach the program outside a message box. (A press
// passes here once for each widget it is offered to: any change of the
// number is what tells a new attempt.)
class TAttemptCounter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        if (!TNotifier::IsShowing()) ++attempt;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void TUserAttempts::Watch() {
  static QPointer<QObject> counter;
  QCoreApplication* app = QCoreApplication::instance();
  if (counter || !app) return;
  counter = new TAttemptCounter(app);
  app->installEventFilter(counter);
}

unsigned long long TUserAttempts::Current() {
  Watch();
  return attempt;
}

TNotifierCapture::TNotifierCapture() {
  TNotifier::SetHandler([this](const TNotifier::Message& message) { return Take(message); });
}

TNotifierCapture::~TNotifierCapture() { TNotifier::SetHandler({}); }

QMessageBox::StandardButton TNotifierCapture::Take(const TNotifier::Message& message) {
  Messages_.push_back(message);
  if (!Answers_.empty()) {
    const QMessageBox::StandardButton answer = Answers_.front();
    Answers_.pop_front();
    return answer;
  }
  if (message.Buttons.testFlag(QMessageBox::Ok)) return QMessageBox::Ok;
  if (message.Buttons.testFlag(QMessageBox::Yes)) return QMessageBox::Yes;
  for (unsigned bit = 1; bit != 0; bit <<= 1)
    if (message.Buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
      return static_cast<QMessageBox::StandardButton>(bit);
  return QMessageBox::NoButton;
}

}  // namespace korba
