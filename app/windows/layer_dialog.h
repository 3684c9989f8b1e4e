// The layer parameters dialog: the values of one soil layer at its top and
// at its bottom, on the page of the layer's soil type (sand, clay or silt),
// each entry enabled only when a chosen method reads it. Opened modally
// from the soil layers window; leaving it stores the entries into the
// layer's parameter table and marks the project modified when a value
// changed. A dialog left without a change leaves the layer as it was. An
// entry that does not pass its check keeps the dialog open.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korba {

class TDataEdit;
class TGridTable;
class TProgramData;

class TDlgSoils : public QDialog {
  Q_OBJECT

 public:
  // markModified runs when leaving the dialog changed a value.
  TDlgSoils(TProgramData& project, std::function<void()> markModified, QWidget* parent = nullptr);

  // Handed in by the opener: the layer (1-based row of the layer table) and
  // its soil type (1 sand, 2 clay, 3 silt).
  int LayerNumber = 1;
  int SoilType = 1;

  // Loads the layer into the page of its type and enables what the chosen
  // methods use.
  void FormActivate();
  // Stores the entries into the layer; False (nothing stored) when the
  // focused entry does not pass its check.
  bool FormDeactivate();
  // FormActivate, then the dialog modally until it is closed.
  int Execute();

  // The pages of the three soil types; only the layer's own is shown.
  QWidget* SandPage;
  QWidget* ClayPage;
  QWidget* SiltPage;

  // Sand: unit weight, friction angle, blow counts, Ko, Nq, user-specified
  // unit skin friction and end bearing, Qc (top / bottom).
  TDataEdit *DataEdit1, *DataEdit2, *DataEdit3, *DataEdit4, *DataEdit5, *DataEdit6, *DataEdit7, *DataEdit8,
      *DataEdit9, *DataEdit10, *DataEdit11, *DataEdit12, *DataEdit13, *DataEdit14, *DataEdit15, *DataEdit16;
  QRadioButton *RadioButton1, *RadioButton2;
  QLabel *Label8, *Label9, *Label10, *Label11, *Label12;
  QPushButton* Button1;

  // Clay: unit weight, undrained and remolded shear strength, PI, YSR, Qc,
  // user-specified values, and the FHWA adhesion choice.
  TDataEdit *DataEdit17, *DataEdit18, *DataEdit19, *DataEdit20, *DataEdit21, *DataEdit22, *DataEdit23, *DataEdit24,
      *DataEdit25, *DataEdit26, *DataEdit27, *DataEdit28, *DataEdit29, *DataEdit30, *DataEdit31, *DataEdit32;
  QComboBox* ComboBox1;
  QPushButton* Button4;
  QPushButton* Button2;

  // Silt: unit weight, friction angle, blow counts, Ko, undrained shear strength.
  TDataEdit *DataEdit33, *DataEdit34, *DataEdit35, *DataEdit36, *DataEdit37, *DataEdit38, *DataEdit39, *DataEdit40,
      *DataEdit41, *DataEdit43;
  QRadioButton *RadioButton3, *RadioButton4;
  QPushButton* Button3;

 public slots:
  void reject() override;

 private:
  void BuildSandPage();
  void BuildClayPage();
  void BuildSiltPage();
  void RadioButton1Click();
  void RadioButton3Click();
  void ComboBox1Change();
  void Button4Click();
  void CloseClick();
  void LoadSand(const TGridTable& data);
  void LoadClay(const TGridTable& data);
  void LoadSilt(const TGridTable& data);
  bool Store();
  // The strength choice (friction angle or blow counts) or the adhesion
  // choice differs from the one the page was loaded with.
  bool ChoiceChanged() const;
  // The choices of the page in the layer: the strength not chosen is
  // cleared, and both rows of a clay layer take the adhesion choice.
  void StoreChoices(TGridTable& data) const;
  void RememberChoices();
  TGridTable& LayerData() const;

  TProgramData& Project;
  std::function<void()> MarkModified;
  // The choices as loaded.
  bool LoadedByBlowCounts = false;
  int LoadedAdhesion = -1;
};

}  // namespace korba
