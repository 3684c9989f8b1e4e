// The soil layers window: the soil profile as a table of layers, one row
// per layer with a button that opens the layer's parameters, the soil type,
// the bottom depth, the limits of unit side friction and end bearing and the
// two reduction/resistance factors; layers are added, inserted and deleted
// within 1 to 40. Changing a layer's soil type, adding, inserting and
// deleting act on the project's layer table at once; the numbers typed into
// the rows are stored when the window is left.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <vector>

#include "input_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korba {

class TDataEdit;

class TDlgSoilLayers : public TInputForm {
  Q_OBJECT

 public:
  explicit TDlgSoilLayers(TInputHost& host);

  // Columns of the layer table and of each row's numbers.
  static constexpr int kButtonColumn = 0;
  static constexpr int kTypeColumn = 1;
  static constexpr int kFirstNumberColumn = 2;  // depth, max friction, max bearing, two factors
  static constexpr int kNumberColumns = 5;

  QGroupBox* GroupBoxLayer;
  QTableWidget* LayerGrid;
  QPushButton* ButtonAdd;
  QPushButton* ButtonIns;
  QPushButton* ButtonDel;
  QCheckBox* CheckBoxDel;
  QPushButton* Button1;

  // The controls of each layer's row, in layer order.
  QList<QPushButton*> Buttons;
  QList<QComboBox*> Combos;
  QList<TDataEdit*> Edits;  // kNumberColumns per layer
  TDataEdit* Edit(int layer, int column) const { return Edits.at(layer * kNumberColumns + column); }

  // The layer that Insert and Delete act on (0-based), and whether silt is
  // offered.
  int CurrentLayer = 0;
  bool SiltAllowed = false;

  void ButtonAddClick();
  void ButtonInsClick();
  void ButtonDelClick();
  void ShowButtons();

 protected:
  void LoadControls() override;
  void StoreControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A layer as its row shows it: the soil type and the five numbers, each
  // with the text its entry was given (an entry left as it was keeps the
  // exact number).
  struct TLayerRow {
    int Type = kSoilSand;
    std::array<long double, kNumberColumns> Values{0, 0, 0, 1, 1};
    std::array<QString, kNumberColumns> Shown;
  };

  void ButtonClick(int layer);
  void ComboChange(int layer, int index);
  // Takes what the rows' entries show into the layers; False when an entry
  // holds no number (it is refused and keeps the focus).
  bool TakeEntries();
  // Brings the rows' controls to the number of layers and shows the layers in them.
  void PositionControls();
  void ShowRow(int layer);
  void CreateRowControls(int layer);
  void SetHeadings();
  void SizeColumns();
  // A command clicked while an entry's refusal held the focus does nothing.
  bool RefusalPending() const;

  std::vector<TLayerRow> Rows;
};

}  // namespace korba
