// The pile material: pile type and end condition, the taper angle of
// tapered piles, the modulus of elasticity, and how the cross-section area
// for the elastic shortening is found (from the section, one constant area,
// or a table of areas along the pile).
#pragma once

#include "input_form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace korba {

class TfrmMaterial : public TInputForm {
  Q_OBJECT

 public:
  explicit TfrmMaterial(TInputHost& host);

  // Pile types 1 to 7.
  QRadioButton* OptSteel;
  QRadioButton* OptTimber;
  QRadioButton* OptConcrete;
  QRadioButton* OptRaymond;
  QRadioButton* OptUniform;
  QRadioButton* OptHpile;
  QRadioButton* OptMonotube;
  // End condition of steel pipes.
  QRadioButton* OpenEnded;
  QRadioButton* CloseEnded;
  // Section and end condition of precast concrete piles.
  QRadioButton* OptDrain;    // circular / tubular
  QRadioButton* OptUndrain;  // square / rectangular / orthogonal
  QRadioButton* OpenEndedPrecast;
  QRadioButton* CloseEndedPrecast;
  TDataEdit* deAngle;
  QLabel* lblAngle2;
  TDataEdit* deModulus;
  // Cross-section area: from the section (0), constant (1), along the pile (2).
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QPushButton* SectionButton1;
  TDataEdit* DeSection;
  TDataEdit* DeAutoSection;  // the area the section gives, shown only
  QPushButton* Button4;

  // The "Close" button: closes only with a modulus above zero.
  void Button4Click();
  // Shows the table of areas along the pile in its window.
  void SectionButton1Click();

 protected:
  void LoadControls() override;
  void EnableControls() override;
  void StoreControls() override;

 private:
  int CheckedPileType() const;
};

}  // namespace korba
