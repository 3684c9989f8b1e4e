/*
 * Lays combo boxes and buttons over the cells of a grid for columns that offer choices or open
 * tables. Place matches controls to columns and rows and ends in Refresh, which copies the
 * columns' state into the controls. User actions come back through Selected, Clicked and the event
 * filter, which look up the control's column and index with SlotOf and call the column inside Run.
 * Editors is keyed by column address, so after a column is destroyed, Place or Clear must run
 * before its controls are used or refreshed again.
 */
#include "column_editors.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QWidget>

#include <exception>

#include "columns.h"

namespace korba {

TColumnEditors::TColumnEditors(QWidget* host) : QObject(host), Host(host) {}

TColumnEditors::~TColumnEditors() { Clear(); }

QComboBox* TColumnEditors::NewCombo() {
  auto* combo = new QComboBox(Host);
  combo->setMaxVisibleItems(11);
  // Strong focus takes clicks and the Tab key but not the wheel, so rolling over a list does not
  // enter it; eventFilter relies on that.
  combo->setFocusPolicy(Qt::StrongFocus);
  combo->installEventFilter(this);
  // Qt emits activated for a user's choice, not for setCurrentIndex, so Refresh does not come back
  // into Selected.
  connect(combo, &QComboBox::activated, this, [this, combo](int item) { Selected(combo, item); });
  return combo;
}

QPushButton* TColumnEditors::NewButton() {
  auto* button = new QPushButton(Host);
  // In a dialog, an auto-default button could be pressed by the Enter key.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, button] { Clicked(button); });
  return button;
}

// Existing controls are reused, matched by column address and editor index, so a repeated call
// moves them instead of making new ones. Entries taken over leave Editors, and what remains there
// at the end belongs to columns without placed editors.
void TColumnEditors::Place(TGridTable& table, const TCellRect& cellRect) {
  Table = &table;
  std::map<TColumn*, std::vector<QWidget*>> kept;
  for (int c = 0; c < table.ColumnCount(); ++c) {
    TColumn& column = table.GetColumn(c);
    if (!column.Visible || !column.HasEditors() || !column.EditorsPlaced()) continue;
    std::vector<QWidget*> controls;
    if (auto found = Editors.find(&column); found != Editors.end()) {
      controls = std::move(found->second);
      Editors.erase(found);
    }
    const int count = column.EditorCount();
    // Surplus controls at the end go; a control may be mid-signal, so it is
    // hidden now and freed later.
    while (static_cast<int>(controls.size()) > count) {
      controls.back()->hide();
      controls.back()->deleteLater();
      controls.pop_back();
    }
    // A column with editors must be a TEnumColumn or a TTableColumn, because the casts below treat
    // whatever is not the first as the second.
    const bool isChoice = dynamic_cast<TEnumColumn*>(&column) != nullptr;
    while (static_cast<int>(controls.size()) < count) {
      controls.push_back(isChoice ? static_cast<QWidget*>(NewCombo()) : NewButton());
    }
    // cellRect expects the position among visible columns, whereas c counts hidden ones too.
    const int position = table.VisibleColumnIndex(&column);
    for (int i = 0; i < count; ++i) {
      QWidget* control = controls[static_cast<std::size_t>(i)];
      const int row = isChoice ? static_cast<TEnumColumn&>(column).EditorRow(i)
                               : static_cast<TTableColumn&>(column).EditorRow(i);
      const QRect rect = row >= 0 ? cellRect(position, row) : QRect();
      if (rect.isEmpty()) {
        // Hidden but kept in the list, so that position i still means editor i for SlotOf and
        // Refresh.
        control->hide();
        continue;
      }
      control->setGeometry(rect);
      control->show();
      control->raise();
    }
    kept.emplace(&column, std::move(controls));
  }
  // Columns that no longer have editors.
  for (auto& [column, controls] : Editors)
    for (QWidget* control : controls) {
      control->hide();
      control->deleteLater();
    }
  // Has to come before Refresh, which walks Editors.
  Editors = std::move(kept);
  Refresh();
}

void TColumnEditors::Refresh() {
  for (auto& [column, controls] : Editors) {
    if (auto* choice = dynamic_cast<TEnumColumn*>(column)) {
      QStringList items;
      for (const std::string& text : choice->Choices()) items << QString::fromStdString(text);
      for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* combo = static_cast<QComboBox*>(controls[i]);
        // Refilling changes the current index, and the blocker keeps the combo's own signals from
        // announcing that as a change.
        const QSignalBlocker quiet(combo);
        // The list is rebuilt just when its texts differ, since Refresh also runs from Selected,
        // inside the signal of one of these combos.
        bool same = combo->count() == items.size();
        for (int k = 0; same && k < items.size(); ++k) same = combo->itemText(k) == items[k];
        if (!same) {
          combo->clear();
          combo->addItems(items);
        }
        // A value without a choice shows an empty list.
        combo->setCurrentIndex(choice->EditorItemIndex(static_cast<int>(i)) < items.size()
                                   ? choice->EditorItemIndex(static_cast<int>(i))
                                   : -1);
      }
    } else if (auto* tables = dynamic_cast<TTableColumn*>(column)) {
      for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* button = static_cast<QPushButton*>(controls[i]);
        QString caption;
        // Caught for each button, so one failing caption does not stop the others from being
        // updated.
        try {
          caption = QString::fromStdString(tables->EditorCaption(static_cast<int>(i)));
        } catch (const std::exception&) {
          caption.clear();  // a row without a table
        }
        // "&" in a caption is text, not an accelerator.
        button->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
      }
    }
  }
}

void TColumnEditors::Clear() {
  for (auto& [column, controls] : Editors)
    for (QWidget* control : controls) {
      // Deletion waits for the event loop because the call may come from within a signal of this
      // very control.
      control->hide();
      control->deleteLater();
    }
  Editors.clear();
  Table = nullptr;
}

// The index counts hidden columns too. An index out of range, or no placed table, gives an empty
// list.
std::vector<QWidget*> TColumnEditors::Controls(int column) const {
  if (!Table || column < 0 || column >= Table->ColumnCount()) return {};
  const auto found = Editors.find(&Table->GetColumn(column));
  return found == Editors.end() ? std::vector<QWidget*>() : found->second;
}

// Searched at the time of the event, since Place may have changed the assignment after the signal
// was connected. A control already dropped gives a default slot.
TColumnEditors::TSlot TColumnEditors::SlotOf(QWidget* control) const {
  for (const auto& [column, controls] : Editors)
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (controls[i] == control) return {column, static_cast<int>(i)};
  return {};
}

// Keeps standard exceptions from escaping into Qt's event handling; the text goes to OnFailure if
// one is set.
void TColumnEditors::Run(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    if (OnFailure) OnFailure(QString::fromStdString(e.what()));
  }
}

void TColumnEditors::Selected(QWidget* combo, int item) {
  const TSlot slot = SlotOf(combo);
  auto* choice = dynamic_cast<TEnumColumn*>(slot.Column);
  if (!choice || item < 0) return;
  // Held locally because the column's reaction could lead to Clear or Place, which change Table.
  TGridTable* table = Table;
  Run([&] {
    // Read before the choice is applied: picking the item already set still reaches the column but
    // does not mark the table changed.
    const int before = choice->EditorItemIndex(slot.Index);
    choice->EditorSelected(slot.Index, item);
    if (before != item && table) table->SetChanged(true);
  });
  // Runs after a failure too, putting the combo back to the choice the column really holds.
  Refresh();
}

void TColumnEditors::Clicked(QWidget* button) {
  const TSlot slot = SlotOf(button);
  auto* tables = dynamic_cast<TTableColumn*>(slot.Column);
  if (!tables) return;
  Run([&] { tables->EditorClicked(slot.Index); });
}

bool TColumnEditors::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over a list the user has not entered scrolls the grid: rolled
  // past under the pointer, the lists would change the rows' choices.
  if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF at = static_cast<QWidget*>(watched)->mapTo(Host, wheel->position());
    // A new event is needed because its position must be in Host's coordinates. Returning true
    // then keeps the combo from handling the original.
    QWheelEvent scroll(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                       wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(Host, &scroll);
    return true;
  }
  if (event->type() == QEvent::FocusIn) {
    // The column hears of the entry first; the event then goes on to the combo, which still takes
    // the focus normally.
    const TSlot slot = SlotOf(static_cast<QWidget*>(watched));
    if (auto* choice = dynamic_cast<TEnumColumn*>(slot.Column))
      Run([&] { choice->EditorEntered(slot.Index); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korba
