/*
 * Offers a check box for the project's PrintTZCurves flag and a button that opens the depth table.
 * LoadControls sets the box from the flag, EnableControls lets the button follow the box, and
 * StoreControls turns the box back into 1 or 0.
 */
#include "tz_print_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace korba {

TDlgTZPrint::TDlgTZPrint(TInputHost& host) : TInputForm(host, QStringLiteral("Option of Printing t-z Curves")) {
  ChkPrint = new QCheckBox(QStringLiteral("&Print Internally-Generated"), this);
  ChkPrint->setObjectName("ChkPrint");
  // The toggled signal also comes when code changes the box, so a change made by LoadControls
  // reaches the button too.
  connect(ChkPrint, &QCheckBox::toggled, this, &TDlgTZPrint::EnableControls);
  EditDepths = NewButton("EditDepths", QStringLiteral("Edit Depths"));
  connect(EditDepths, &QPushButton::clicked, this, &TDlgTZPrint::EditDepthsClick);
  QLabel* label2 = NewLabel(QStringLiteral("t-z Curves for Verification"), "Label2");
  // In line with the text of the check box, past its indicator.
  label2->setIndent(style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));

  auto* layout = new QGridLayout(this);
  layout->addWidget(ChkPrint, 0, 0, 1, 2);
  layout->addWidget(label2, 1, 0, 1, 2);
  // Row 2 holds no widget; it keeps a gap of 8 pixels above the buttons.
  layout->setRowMinimumHeight(2, 8);
  layout->addWidget(EditDepths, 3, 0);
  layout->addWidget(NewCloseButton("Button1"), 3, 1);
}

// Just the value 1 ticks the box; another value shows as unticked, and StoreControls then passes
// on 0.
void TDlgTZPrint::LoadControls() { ChkPrint->setChecked(Project().PrintTZCurves == 1); }

void TDlgTZPrint::EnableControls() { EditDepths->setEnabled(ChkPrint->isChecked()); }

void TDlgTZPrint::StoreControls() { Store(Project().PrintTZCurves, ChkPrint->isChecked() ? 1 : 0); }

void TDlgTZPrint::EditDepthsClick() { Tables().TblTZDepth->ShowTable(); }

}  // namespace korba
