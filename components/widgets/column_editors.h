// The controls laid over the cells of the columns the grid does not edit
// itself: a drop-down list per shown row of a choice column, a push button
// per shown row of a table column (it opens the row's own table). The
// columns keep which row each control edits; this class keeps the controls
// in step with them and over their cells.
#pragma once

#include <QObject>
#include <QRect>

#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

namespace korba {

class TColumn;
class TGridTable;

class TColumnEditors : public QObject {
  Q_OBJECT

 public:
  // The controls are children of host (the grid's viewport).
  explicit TColumnEditors(QWidget* host);
  ~TColumnEditors() override;

  // Rectangle of a cell in host coordinates (visible column position, data
  // row); an empty rectangle hides the control of that cell.
  using TCellRect = std::function<QRect(int visibleColumn, int row)>;

  // Makes the controls of every visible column with editors match the rows
  // its editors were placed on, shows their values and lays them over their
  // cells.
  void Place(TGridTable& table, const TCellRect& cellRect);
  // Shows the stored values and captions again.
  void Refresh();
  // Removes every control.
  void Clear();

  // The controls of a column (by its index in the table), for the window's
  // own use and for tests.
  std::vector<QWidget*> Controls(int column) const;

  // A failure of a column operation, for the window to show.
  std::function<void(const QString&)> OnFailure;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TSlot {
    TColumn* Column = nullptr;
    int Index = 0;
  };
  QComboBox* NewCombo();
  QPushButton* NewButton();
  void Selected(QWidget* combo, int item);
  void Clicked(QWidget* button);
  void Run(const std::function<void()>& action);
  TSlot SlotOf(QWidget* control) const;

  QWidget* Host;
  TGridTable* Table = nullptr;
  std::map<TColumn*, std::vector<QWidget*>> Editors;
};

}  // namespace korba
