#include "input_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "data_combo.h"
#include "data_edit.h"
#include "expression_evaluator.h"
#include "numeric_entry.h"
#include "window_caption.h"

namespace korba {

namespace {

// Input windows that are storing; one count for all of them.
int storing = 0;

struct TStoreScope {
  TStoreScope() { ++storing; }
  ~TStoreScope() { --storing; }
  TStoreScope(const TStoreScope&) = delete;
  TStoreScope& operator=(const TStoreScope&) = delete;
};

// A fixed border with the system menu, minimise and close only.
constexpr Qt::WindowFlags kInputFrame = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// Room for a number of 18 digits with its sign and point.
constexpr int kEntryChars = 20;

}  // namespace

TInputForm::TInputForm(TInputHost& host, const QString& caption, int topEdge) : Host_(&host), TopEdge_(topEdge) {
  setWindowTitle(caption);
}

TInputForm::~TInputForm() = default;

bool TInputForm::Storing() { return storing > 0; }

void TInputForm::FormActivate() {
  const int units = Project().Units;
  for (TDataEdit* edit : findChildren<TDataEdit*>()) edit->SetUnits(units);
  Loaded_.clear();
  LoadControls();
  EnableControls();
  // Unit labels of the other system may be longer: the window grows to show
  // them whole (it never shrinks while open).
  if (Placed_) FitSubWindow(SubWindow() ? SubWindow()->size() : QSize());
}

bool TInputForm::ValidateActiveEntry() {
  QWidget* active = focusWidget();
  return ValidateDataControl(active) && ValidateDataCombo(active);
}

bool TInputForm::ValidateEditedEntries() {
  // The focus can leave an entry without its check passing: a click that
  // the refusal of the entry swallowed, the close box of the frame, a menu.
  // Every entry in use that the user changed since its last check is
  // checked again, so that no typed text is dropped unseen.
  for (TDataEdit* edit : findChildren<TDataEdit*>()) {
    if (!edit->isEnabled() || !edit->isModified()) continue;
    // An entry on a page behind another is brought forward to be corrected.
    for (QTabWidget* pages : findChildren<QTabWidget*>())
      for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(edit)) pages->setCurrentIndex(i);
    if (!edit->DoExit()) return false;
  }
  return true;
}

bool TInputForm::FormDeactivate() {
  // A message box of a store moves the activation; that must not store again.
  if (Storing()) return false;
  TStoreScope scope;
  if (!ValidateActiveEntry() || !ValidateEditedEntries() || !CheckEntries()) return false;
  StoreControls();
  return true;
}

void TInputForm::closeEvent(QCloseEvent* event) {
  if (FormDeactivate())
    event->accept();
  else
    event->ignore();
}

QMdiSubWindow* TInputForm::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void TInputForm::CloseWindow() {
  if (QMdiSubWindow* frame = SubWindow())
    frame->close();
  else
    close();
}

QList<QWidget*> TInputForm::OpenForms() const {
  QList<QWidget*> forms;
  QMdiSubWindow* frame = SubWindow();
  QMdiArea* area = frame ? frame->mdiArea() : nullptr;
  if (!area) return forms;
  for (QMdiSubWindow* window : area->subWindowList())
    if (window != frame && window->widget()) forms.append(window->widget());
  return forms;
}

bool TInputForm::event(QEvent* event) {
  // Put into an MDI child frame: the frame gets the border of an input window.
  if (event->type() == QEvent::ParentChange)
    if (QMdiSubWindow* frame = SubWindow()) frame->setWindowFlags(kInputFrame);
  return QWidget::event(event);
}

void TInputForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!Placed_) PlaceSubWindow();
}

void TInputForm::PlaceSubWindow() {
  QMdiSubWindow* frame = SubWindow();
  if (!frame) return;
  Placed_ = true;
  FitSubWindow(QSize());
  if (TopEdge_ >= 0) frame->move(frame->x(), TopEdge_);
}

void TInputForm::FitSubWindow(const QSize& least) {
  QMdiSubWindow* frame = SubWindow();
  if (!frame) return;
  // The window keeps the size its controls need, wide enough for its caption.
  // Labels changed just now have their layouts' requests still pending.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const int captionWidth = CaptionWidth(*frame, windowTitle());
  adjustSize();
  frame->adjustSize();
  const QSize size = frame->sizeHint().expandedTo(frame->minimumSizeHint()).expandedTo(least);
  frame->setFixedSize(std::max(size.width(), captionWidth), size.height());
  // A frame that keeps its size lays nothing out again: the controls,
  // shrunk to their own size above, fill it again.
  if (QLayout* frameLayout = frame->layout()) {
    frameLayout->invalidate();
    frameLayout->activate();
  }
}

// ---------------------------------------------------------------- controls

TDataEdit* TInputForm::NewEntry(const char* name, const QString& caption, const QString& unitsString) {
  auto* edit = new TDataEdit(this);
  edit->setObjectName(name);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(kEntryChars, '0')) + 12);
  auto* label = new QLabel(this);
  label->setObjectName(QString(name) + "Label");
  edit->SetCaption(caption);
  edit->SetUnitsString(unitsString);
  edit->SetEditLabel(label);
  connect(edit, &QLineEdit::textEdited, this, &TInputForm::MarkModified);
  return edit;
}

QLineEdit* TInputForm::NewTextEntry(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  connect(edit, &QLineEdit::textEdited, this, &TInputForm::MarkModified);
  return edit;
}

QLabel* TInputForm::NewLabel(const QString& text, const char* name) {
  auto* label = new QLabel(text, this);
  if (name) label->setObjectName(name);
  return label;
}

QPushButton* TInputForm::NewButton(const char* name, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  return button;
}

QPushButton* TInputForm::NewCloseButton(const char* name) {
  QPushButton* button = NewButton(name, QStringLiteral("Close"));
  connect(button, &QPushButton::clicked, this, &TInputForm::CloseWindow);
  return button;
}

// ---------------------------------------------------------------- values

void TInputForm::LoadNumber(TDataEdit& edit, long double value) { LoadNumber(edit, value, value); }

void TInputForm::LoadNumber(TDataEdit& edit, long double value, long double shown) {
  shown = ClampEntry(shown, edit.MinVal(), edit.MaxVal());
  edit.SetNumber(shown);
  edit.setCursorPosition(0);  // a long number shows its leading digits
  Remember(edit, shown == value, value);
}

void TInputForm::LoadText(QLineEdit& edit, const std::string& value) {
  // A text longer than the entry takes shows cut; unless the user edits
  // it, the project keeps all of it.
  edit.setText(QString::fromStdString(value));
  Remember(edit, true);
}

void TInputForm::Remember(const QLineEdit& edit, bool exact, long double value) {
  Loaded_.insert(&edit, {edit.text(), exact, value});
}

bool TInputForm::Unchanged(const QLineEdit& edit) const {
  const auto loaded = Loaded_.constFind(&edit);
  return loaded != Loaded_.constEnd() && loaded->Exact && loaded->Text == edit.text();
}

void TInputForm::StoreNumber(TDataEdit& edit, long double& field) {
  if (Unchanged(edit) && field == Loaded_.value(&edit).Value) return;
  long double value = 0;
  try {
    value = edit.Number();
  } catch (const EAssignError&) {
    // Every entry in use was checked before the store; one that is not in
    // use (disabled) may still hold what the user left in it, and the
    // field keeps its value.
    return;
  }
  Store(field, value);
}

void TInputForm::StoreInteger(TDataEdit& edit, int& field) {
  long double value = field;
  StoreNumber(edit, value);
  // Rounded to the nearest integer, halves to the even one (the default
  // rounding mode), within the integer range.
  Store(field, static_cast<int>(std::nearbyint(ClampToInteger(value))));
}

void TInputForm::StoreText(QLineEdit& edit, std::string& field) {
  if (!Unchanged(edit)) Store(field, edit.text().toStdString());
}

void TInputForm::MarkModified() { Host_->SetModified(true); }

}  // namespace korba
