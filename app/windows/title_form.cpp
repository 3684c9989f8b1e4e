/*
 * Builds a form of three text entries and moves their contents to and from the project. The
 * constructor creates and lays out the controls, LoadControls fills the entries and StoreControls
 * hands them back. Both pair the same entries with the same project fields, so an entry added to
 * one belongs in the other too.
 */
#include "title_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korba {

namespace {
// Counted in characters; QLineEdit cuts longer text to this length, also when code sets it.
constexpr int kTitleLength = 80;
}

TdlgTitle::TdlgTitle(TInputHost& host) : TInputForm(host, QStringLiteral("Project Title")) {
  TitleMemo = NewTextEntry("TitleMemo");
  TitleMemo->setMaxLength(kTitleLength);
  // Wide enough for about 70 average characters, so a title near the limit may scroll.
  TitleMemo->setMinimumWidth(TitleMemo->fontMetrics().averageCharWidth() * 70);
  DataEdit1 = NewTextEntry("DataEdit1");
  DataEdit2 = NewTextEntry("DataEdit2");
  QLabel* label1 = NewLabel(QStringLiteral("Enter line of text for project description:"), "Label1");
  label1->setBuddy(TitleMemo);
  QLabel* label2 = NewLabel(QStringLiteral("Name of the Designer : "), "Label2");
  label2->setBuddy(DataEdit1);
  QLabel* label3 = NewLabel(QStringLiteral("Job Number : "), "Label3");
  label3->setBuddy(DataEdit2);

  auto* layout = new QGridLayout(this);
  layout->addWidget(label1, 0, 0, 1, 3);
  layout->addWidget(TitleMemo, 1, 0, 1, 3);
  layout->addWidget(label2, 2, 0);
  layout->addWidget(DataEdit1, 2, 1, 1, 2);
  layout->addWidget(label3, 3, 0);
  layout->addWidget(DataEdit2, 3, 1, 1, 2);
  layout->addWidget(NewCloseButton("Button1"), 4, 2, Qt::AlignRight);
  layout->setColumnStretch(1, 1);
}

void TdlgTitle::LoadControls() {
  LoadText(*TitleMemo, Project().Title);
  LoadText(*DataEdit1, Project().DesignerName);
  LoadText(*DataEdit2, Project().JobNumber);
}

void TdlgTitle::StoreControls() {
  StoreText(*TitleMemo, Project().Title);
  StoreText(*DataEdit1, Project().DesignerName);
  StoreText(*DataEdit2, Project().JobNumber);
}

}  // namespace korba
