/*
 * Builds the plot window's small dialogs in code and holds the logic behind their buttons. Each
 * constructor makes the widgets, connects their signals and fills them from its arguments; the
 * user's input then stays inside the dialog until the caller reads it back through the accessors.
 * The bitmap dialog copies its results into members only once every check has passed. The legend
 * dialog uses the list's own texts as its store, while the active-curves dialog keeps names and
 * flags in two parallel lists and rewrites a row's text from them.
 */
#include "plot_dialogs.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "expression_evaluator.h"
#include "message_notifier.h"
#include "plot_painter.h"

namespace korba {
namespace {

// A numeric entry with its linked label (caption and units) in the form.
TDataEdit* NumberEdit(QFormLayout* form, const QString& caption, const QString& units, long double value,
                      long double min, QWidget* parent) {
  // Edit and label are children of the parent, which deletes them, so the returned pointer must
  // not be deleted by the caller. Only a minimum is set here; an entry that also needs an upper
  // limit gets it from the caller afterwards.
  auto* edit = new TDataEdit(parent);
  auto* label = new QLabel(parent);
  edit->SetEditLabel(label);
  edit->SetCaption(caption);
  edit->SetUnitsString(units);
  edit->SetMinVal(min);
  edit->SetNumber(value);
  edit->setAlignment(Qt::AlignRight);
  form->addRow(label, edit);
  return edit;
}

}  // namespace

void SetUpBitmapFileDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The translated filter text is kept because the handler below compares the chosen filter with
  // it, which works in any language. It is captured by value since the handler outlives this
  // function.
  const QString bitmap = QObject::tr("Bitmap (*.bmp)");
  dialog.setNameFilters({bitmap, QObject::tr("PNG image (*.png)")});
  // Agrees with the first name filter, the one selected when the dialog opens; the handler below
  // only runs when the user picks a filter.
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, bitmap](const QString& filter) {
    dialog.setDefaultSuffix(filter == bitmap ? QStringLiteral("bmp") : QStringLiteral("png"));
  });
}

TdlgFormat::TdlgFormat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Save Attributes"));
  auto* form = new QFormLayout;
  deHeight = NumberEdit(form, tr("&Height"), QStringLiteral("in"), 4, 2, this);
  deWidth = NumberEdit(form, tr("&Width"), QStringLiteral("in"), 6, 2, this);
  dePPI = NumberEdit(form, tr("&Pixels Per Inch"), QString(), 72, 10, this);
  dePPI->SetIntegerOnly(true);
  // The largest 32-bit signed integer: accept() converts this entry to an int, which could not
  // hold a greater value.
  dePPI->SetMaxVal(2147483647.0L);

  auto* colors = new QGroupBox(tr("Colors"), this);
  rbBW = new QRadioButton(tr("Black and White"), colors);
  rb16 = new QRadioButton(tr("16 Colors"), colors);
  rb256 = new QRadioButton(tr("256 Colors"), colors);
  rbHigh = new QRadioButton(tr("High Color (16 bit)"), colors);
  rbTrue = new QRadioButton(tr("True Color (24 bit)"), colors);
  // The five buttons share the group box as parent, so Qt keeps them exclusive. With one checked
  // from the start, exactly one choice is in force whenever Colors() is asked.
  rb16->setChecked(true);
  auto* colorList = new QVBoxLayout(colors);
  for (QRadioButton* b : {rbBW, rb16, rb256, rbHigh, rbTrue}) colorList->addWidget(b);

  btnOK = new QPushButton(tr("OK"), this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(tr("Cancel"), this);
  connect(btnOK, &QPushButton::clicked, this, &TdlgFormat::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgFormat::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(colors);
  top->addStretch();
  top->addLayout(buttons);
  resize(sizeHint().expandedTo(QSize(302, 234)));
}

// Tests four of the five buttons; 16 colours is what remains, so rb16 needs no test of its own.
TBitmapColors TdlgFormat::Colors() const {
  if (rbBW->isChecked()) return TBitmapColors::BlackAndWhite;
  if (rb256->isChecked()) return TBitmapColors::Colors256;
  if (rbHigh->isChecked()) return TBitmapColors::HighColor;
  if (rbTrue->isChecked()) return TBitmapColors::TrueColor;
  return TBitmapColors::Colors16;
}

// Checks the entries in order and stops at the first invalid one, then works out the pixel size.
// The members behind Size() and PixelsPerInch() are written only after both steps succeed, and
// QDialog::accept() comes last, so any early return leaves the dialog open.
void TdlgFormat::accept() {
  for (TDataEdit* edit : {deHeight, deWidth, dePPI})
    if (!ValidateDataControl(edit)) return;
  const long double height = deHeight->Number();
  const long double width = deWidth->Number();
  const long double ppi = dePPI->Number();
  TBitmapSize size;
  if (!ComputeBitmapSize(width, height, ppi, size)) {
    // The wanted width and height are read from size although the computation failed. They go in
    // through one arg() call, which fills %1 and %2 in a single pass; the limits then take %3 and
    // %4.
    TNotifier::MessageDlg(tr("A bitmap of %1 by %2 pixels is too large to save: at most %3 pixels each way and "
                             "%4 million in all. Choose a smaller size or fewer pixels per inch.")
                              .arg(QString::fromStdString(FormatGeneral(size.WantedWidth, 12)),
                                   QString::fromStdString(FormatGeneral(size.WantedHeight, 12)))
                              .arg(kMaxBitmapSide)
                              .arg(kMaxBitmapPixels / 1000000),
                          TMsgDlgType::Warning, QMessageBox::Ok, this);
    return;
  }
  size_ = size;
  ppi_ = static_cast<int>(ppi);
  QDialog::accept();
}

// Title() and OnTop() read the widgets directly, so they work however the dialog was closed, but
// only while the dialog object still exists.
TfrmGraphCaption::TfrmGraphCaption(const QString& title, bool onTop, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Graph Caption"));
  auto* label = new QLabel(tr("Enter Graph Caption"), this);
  edtCaption = new QLineEdit(title, this);
  label->setBuddy(edtCaption);
  auto* where = new QGroupBox(tr("Caption Location"), this);
  rbTop = new QRadioButton(tr("Top"), where);
  rbBottom = new QRadioButton(tr("Bottom"), where);
  (onTop ? rbTop : rbBottom)->setChecked(true);
  auto* whereLayout = new QHBoxLayout(where);
  whereLayout->addWidget(rbTop);
  whereLayout->addWidget(rbBottom);
  btnOK = new QPushButton(tr("&OK"), this);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfrmGraphCaption::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(where, 1);
  bottom->addWidget(btnOK, 0, Qt::AlignBottom);
  auto* top = new QVBoxLayout(this);
  top->addWidget(label);
  top->addWidget(edtCaption);
  top->addLayout(bottom);
  resize(365, 127);
}

QString TfrmGraphCaption::Title() const { return edtCaption->text(); }
bool TfrmGraphCaption::OnTop() const { return rbTop->isChecked(); }

// Row i of the list stands for names[i] throughout; rows are never added, removed or sorted after
// this, which lets the caller match Names() to its curves by index.
TfrmLineNames::TfrmLineNames(const QStringList& names, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Legend"));
  auto* first = new QLabel(tr("Select line to modify:"), this);
  lbLines = new QListWidget(this);
  lbLines->addItems(names);
  auto* second = new QLabel(tr("Type new legend below:"), this);
  edLine = new QLineEdit(this);
  // Lets eventFilter() see the edit lose the focus, which is when a typed text is stored without
  // Enter.
  edLine->installEventFilter(this);
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancel = new QPushButton(tr("&Cancel"), this);
  // Enter belongs to the edit: it stores the row, it does not close.
  for (QPushButton* b : {btnOK, btnCancel}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the edit would
    // also click one of them. Click focus alone keeps them out of the Tab order as well.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
  }
  connect(btnOK, &QPushButton::clicked, this, &TfrmLineNames::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLineNames::reject);
  connect(lbLines, &QListWidget::currentRowChanged, this, &TfrmLineNames::ShowRow);
  // currentRowChanged stays silent when the user clicks the row that is already current; this
  // shows that row's text again.
  connect(lbLines, &QListWidget::itemClicked, this, [this] { ShowRow(lbLines->currentRow()); });
  connect(edLine, &QLineEdit::returnPressed, this, &TfrmLineNames::StoreEdit);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(first);
  top->addWidget(lbLines, 1);
  top->addWidget(second);
  top->addWidget(edLine);
  top->addLayout(buttons);
  setMinimumSize(195, 167);
  resize(248, 226);
  // Done after the connections, so that the change from no row to row 0 runs ShowRow() and fills
  // the edit.
  if (lbLines->count() > 0) lbLines->setCurrentRow(0);
}

QStringList TfrmLineNames::Names() const {
  QStringList names;
  for (int i = 0; i < lbLines->count(); ++i) names << lbLines->item(i)->text();
  return names;
}

// Also runs with -1 when the list has no current row, hence the range check. The edit's text takes
// the colour CurveColor() gives this row number.
void TfrmLineNames::ShowRow(int row) {
  if (row < 0 || row >= lbLines->count()) return;
  edLine->setText(lbLines->item(row)->text());
  QPalette palette = edLine->palette();
  palette.setColor(QPalette::Text, ToQColor(CurveColor(row)));
  edLine->setPalette(palette);
}

// Writes the edit into the current row. When the user clicks another row, the edit loses the focus
// first, so the text still goes to the old row before ShowRow() replaces it. An unchanged text
// returns at once, so leaving the edit after Enter does nothing more.
void TfrmLineNames::StoreEdit() {
  QListWidgetItem* item = lbLines->currentItem();
  if (!item || edLine->text() == item->text()) return;
  if (edLine->text().isEmpty()) {
    TNotifier::ShowMessage(tr("The line must have a name!"), this);
    edLine->setText(item->text());
    return;
  }
  item->setText(edLine->text());
}

// Always closes. If the edit is empty, StoreEdit() shows its message and puts the old text back,
// and the dialog closes with the old name.
void TfrmLineNames::accept() {
  StoreEdit();
  QDialog::accept();
}

bool TfrmLineNames::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the edit stores it too; not while a message box takes the focus.
  if (watched == edLine && event->type() == QEvent::FocusOut && !TNotifier::IsShowing()) StoreEdit();
  return QDialog::eventFilter(watched, event);
}

TfrmActiveLines::TfrmActiveLines(const QStringList& names, const std::vector<bool>& active, QWidget* parent)
    : QDialog(parent), names_(names), active_(active) {
  // Makes the flags exactly as many as the names, so any row number is valid in both. With 5 names
  // and 3 flags the last two curves start inactive; surplus flags are dropped.
  active_.resize(static_cast<std::size_t>(names_.size()), false);
  setWindowTitle(tr("Active Curves"));
  auto* first = new QLabel(tr("Select Curve to Active/Desactive"), this);
  auto* heads = new QHBoxLayout;
  heads->addWidget(new QLabel(tr("Active :"), this));
  heads->addWidget(new QLabel(tr("Curve"), this), 1);
  lbLines = new QListWidget(this);
  lbLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The flags line up in a fixed-pitch font.
  lbLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (int i = 0; i < names_.size(); ++i) {
    // The row must exist before SetLineNames() can set its text, so an empty one is added first.
    lbLines->addItem(QString());
    SetLineNames(i);
  }
  ActivateDesactivateButton = new QPushButton(tr("Activate/Deactivate Selected"), this);
  ActivateButton = new QPushButton(tr("Activate All"), this);
  DesactivateButton = new QPushButton(tr("Deactivate All"), this);
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancel = new QPushButton(tr("&Cancel"), this);
  connect(ActivateDesactivateButton, &QPushButton::clicked, this, &TfrmActiveLines::ToggleSelected);
  connect(ActivateButton, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(DesactivateButton, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(lbLines, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { SetKodeLines(lbLines->row(item)); });
  connect(btnOK, &QPushButton::clicked, this, &TfrmActiveLines::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmActiveLines::reject);

  auto* all = new QHBoxLayout;
  all->addWidget(ActivateButton);
  all->addStretch();
  all->addWidget(DesactivateButton);
  auto* closing = new QHBoxLayout;
  closing->addWidget(btnOK);
  closing->addStretch();
  closing->addWidget(btnCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(first);
  top->addLayout(heads);
  top->addWidget(lbLines, 1);
  top->addWidget(ActivateDesactivateButton);
  top->addLayout(all);
  top->addLayout(closing);
  setMinimumSize(190, 234);
  resize(sizeHint().expandedTo(QSize(198, 300)));
  if (lbLines->count() > 0) lbLines->setCurrentRow(0);
}

// Rebuilds the whole row text from the flag and the stored name, so toggling never has to parse
// the row. Both flags are 7 characters long and 3 blanks follow, so each name starts in the
// eleventh column.
void TfrmActiveLines::SetLineNames(int row) {
  const auto i = static_cast<std::size_t>(row);
  lbLines->item(row)->setText(QString::fromLatin1(active_[i] ? kActiveFlag : kInactiveFlag) +
                              QStringLiteral("   ") + names_[row]);
}

// Inverts the row's flag and rewrites its text; a row number outside the list, such as -1, is
// ignored.
void TfrmActiveLines::SetKodeLines(int row) {
  if (row < 0 || row >= lbLines->count()) return;
  active_[static_cast<std::size_t>(row)] = !active_[static_cast<std::size_t>(row)];
  SetLineNames(row);
}

void TfrmActiveLines::ToggleSelected() {
  const QList<QListWidgetItem*> selected = lbLines->selectedItems();
  if (selected.size() == 1) {
    SetKodeLines(lbLines->currentRow());
    return;
  }
  // Each row is inverted on its own, not set to a common value: a selection of yes, no, yes
  // becomes no, yes, no. With nothing selected the loop does nothing.
  for (QListWidgetItem* item : selected) SetKodeLines(lbLines->row(item));
}

// Changes only the dialog's own copy of the flags, so cancelling leaves the caller's list as it
// was.
void TfrmActiveLines::SetAll(bool active) {
  for (int i = 0; i < lbLines->count(); ++i) {
    active_[static_cast<std::size_t>(i)] = active;
    SetLineNames(i);
  }
}

}  // namespace korba
