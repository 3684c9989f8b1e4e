/*
 * Lets the user choose paper, orientation and margins, and writes the choice back once the form is
 * accepted. Execute fills a modal form from the printer's layout and the stored settings; on OK
 * the form's accept checks the printable space, and Execute then reads the controls. Paper and
 * orientation go to both the printer and the settings, the margins to the settings alone. Margins
 * are stored as whole units: unit_ converts these to inches, and perShown_ converts them to the
 * figures shown.
 */
#include "page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "message_notifier.h"

namespace korba {
namespace {

// These index margins_ and the constructor's arrays of values, minimums and captions, so all of
// them must keep this order.
enum { kMarginLeft, kMarginTop, kMarginRight, kMarginBottom };

// The papers offered; the printer's own paper is added when it is another.
const QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal,  QPageSize::Ledger,
                                         QPageSize::Executive, QPageSize::A3, QPageSize::A4,
                                         QPageSize::A5,     QPageSize::B4,     QPageSize::B5};

// Paper width and height in inches, in the orientation given.
QSizeF PaperInches(const QPageSize& paper, QPageLayout::Orientation orientation) {
  // A4 is 210 by 297 mm, about 8.27 by 11.69 inches; landscape swaps the two.
  const QSizeF s = paper.size(QPageSize::Millimeter) / 25.4;
  return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

}  // namespace

// Goes through inches, so the result does not depend on the stored unit. If a unit is a hundredth
// of a millimetre (1/2540 inch), a margin of 2540 gives 1000.
int TPageSetupDialog::MarginInThousandths(int margin) const {
  return static_cast<int>(std::lround(margin * UnitInInches() * 1000));
}

bool TPageSetupDialog::Execute(QPrinter* printer, QWidget* parent) {
  if (!printer) {
    TNotifier::ShowMessage(QStringLiteral("Error in TPageSetupDialog.Execute\nError getting Printer\n"
                                          "Error in GetPrinter\nPrinter not Assigned"),
                           parent);
    return false;
  }
  const QPageLayout layout = printer->pageLayout();
  TPageSetupForm form(*this, layout.pageSize(), layout.orientation(), parent);
  // Cancelling returns before anything is written, so the printer and the settings stay as they
  // were.
  if (form.exec() != QDialog::Accepted) return false;

  const QPageSize paper = form.Paper();
  const QPageLayout::Orientation orientation = form.Orientation();
  printer->setPageSize(paper);
  printer->setPageOrientation(orientation);
  const QSizeF inches = PaperInches(paper, orientation);
  // The paper size is kept in the same unit as the margins, already turned to the chosen
  // orientation. With a unit of 0.001 inch, Letter in portrait gives 8500 by 11000.
  SetPaperSize(static_cast<int>(std::lround(inches.width() / UnitInInches())),
               static_cast<int>(std::lround(inches.height() / UnitInInches())));
  SetMarginLeft(form.Margin(kMarginLeft));
  SetMarginTop(form.Margin(kMarginTop));
  SetMarginRight(form.Margin(kMarginRight));
  SetMarginBottom(form.Margin(kMarginBottom));
  return true;
}

TPageSetupForm::TPageSetupForm(const TPageSetupSettings& settings, const QPageSize& paper,
                               QPageLayout::Orientation orientation, QWidget* parent)
    : QDialog(parent), unit_(settings.UnitInInches()) {
  using F = TPageSetupFlag;
  const TPageOptions options = settings.Options();
  const bool inches = options.Has(F::poThousandthsOfInches);
  // Stored units per unit shown: 1250 thousandths show as 1.25 inches, 2540 hundredths of a
  // millimetre as 25.4 mm.
  perShown_ = inches ? 1000.0 : 100.0;
  setWindowTitle(tr("Page Setup"));

  auto* paperGroup = new QGroupBox(tr("Paper"), this);
  paper_ = new QComboBox(paperGroup);
  bool listed = false;
  for (QPageSize::PageSizeId id : kPapers) {
    paper_->addItem(QPageSize::name(id), static_cast<int>(id));
    listed = listed || id == paper.id();
  }
  if (!listed && paper.isValid()) paper_->addItem(paper.name(), static_cast<int>(paper.id()));
  // The id kept as item data ties an entry to its paper, and Paper() reads it back. An invalid
  // paper was not added, so the search gives -1 and Letter is selected.
  const int current = paper_->findData(static_cast<int>(paper.id()));
  paper_->setCurrentIndex(current >= 0 ? current : paper_->findData(static_cast<int>(QPageSize::Letter)));
  paper_->setEnabled(!options.Has(F::poDisablePaper));
  (new QVBoxLayout(paperGroup))->addWidget(paper_);

  auto* orientationGroup = new QGroupBox(tr("Orientation"), this);
  portrait_ = new QRadioButton(tr("P&ortrait"), orientationGroup);
  landscape_ = new QRadioButton(tr("L&andscape"), orientationGroup);
  (orientation == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
  // Disabling a group blocks the user but not the reading: Execute still gets the selection made
  // here.
  orientationGroup->setEnabled(!options.Has(F::poDisableOrientation));
  auto* orientationLayout = new QHBoxLayout(orientationGroup);
  orientationLayout->addWidget(portrait_);
  orientationLayout->addWidget(landscape_);

  auto* marginGroup = new QGroupBox(inches ? tr("Margins (inches)") : tr("Margins (millimeters)"), this);
  auto* marginForm = new QFormLayout(marginGroup);
  const int values[4] = {settings.MarginLeft(), settings.MarginTop(), settings.MarginRight(),
                         settings.MarginBottom()};
  const int minimums[4] = {settings.MinMarginLeft(), settings.MinMarginTop(), settings.MinMarginRight(),
                           settings.MinMarginBottom()};
  const QString captions[4] = {tr("&Left:"), tr("&Top:"), tr("&Right:"), tr("&Bottom:")};
  for (int side = kMarginLeft; side <= kMarginBottom; ++side) {
    auto* box = new QDoubleSpinBox(marginGroup);
    // Decimals, then range, then value: the box rounds and clamps when a value is set. With its
    // default two decimals 0.125 inch would be rounded, and with its default maximum of 99.99 a
    // margin of 150 mm would be cut.
    box->setDecimals(inches ? 3 : 2);
    box->setSingleStep(inches ? 0.125 : 5);
    // Without poMinMargins the lower end is 0, so a stored margin below the range is raised to its
    // lower end when shown. Both upper ends are the same length, 100 inches.
    box->setRange(options.Has(F::poMinMargins) ? minimums[side] / perShown_ : 0.0, inches ? 100.0 : 2540.0);
    box->setValue(values[side] / perShown_);
    marginForm->addRow(captions[side], box);
    margins_[side] = box;
  }
  marginGroup->setEnabled(!options.Has(F::poDisableMargins));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPageSetupForm::reject);

  auto* top = new QVBoxLayout(this);
  top->addWidget(paperGroup);
  top->addWidget(orientationGroup);
  top->addWidget(marginGroup);
  top->addWidget(buttons);
}

QPageSize TPageSetupForm::Paper() const {
  return QPageSize(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt()));
}

QPageLayout::Orientation TPageSetupForm::Orientation() const {
  return landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int TPageSetupForm::Margin(int side) const {
  // Rounds, because the product can fall just short of a whole number: 1.15 * 100 is slightly
  // below 115, and truncating would lose a unit.
  return static_cast<int>(std::lround(margins_[side]->value() * perShown_));
}

void TPageSetupForm::accept() {
  // The plot needs at least an inch each way between the margins.
  const QSizeF paper = PaperInches(Paper(), Orientation());
  // Uses the paper as turned, so the orientation can decide the outcome. With a unit of 0.001
  // inch, side margins of 4000 and 3600 leave 0.9 inch across Letter in portrait, which is
  // refused, but 3.4 inches in landscape.
  const double across = paper.width() - (Margin(kMarginLeft) + Margin(kMarginRight)) * unit_;
  const double down = paper.height() - (Margin(kMarginTop) + Margin(kMarginBottom)) * unit_;
  if (across < 1.0 || down < 1.0) {
    TNotifier::MessageDlg(tr("The margins leave less than an inch of the paper to print on."),
                          TMsgDlgType::Warning, QMessageBox::Ok, this);
    // Returning without QDialog::accept keeps the form open with the user's entries, and Execute
    // goes on waiting in exec.
    return;
  }
  QDialog::accept();
}

void TPageSetupForm::showEvent(QShowEvent* event) {
  // Centred across the screen, a third of the way down.
  if (const QScreen* screen = this->screen()) {
    // The area's left and top are added because a screen need not start at 0,0. On an area 1920 by
    // 1080, a form of 400 by 480 lands 760 from its left and 200 from its top.
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
  }
  QDialog::showEvent(event);
}

}  // namespace korba
