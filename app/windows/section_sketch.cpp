/*
 * Draws the pile elevation and the small section pictures with QPainter, at fixed pixel positions
 * rather than to the scale of the project's values. In the elevation, SetSection decides which
 * dimensions are drawn in full ink and how the wall looks, while SetEntries supplies the widgets
 * that clicks lead to. LabelRect serves both painting and hit testing, so a name is clicked
 * exactly where it is drawn. TSectionExamples sets the section pictures beside their formulas.
 */
#include "section_sketch.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace korba {

namespace {

// The elevation, in pixels of the sketch: the pile head, the ground surface,
// the bottom of the zero-friction length, the top of the lower end section
// and the tip; the pile's outer and inner faces.
constexpr int kHead = 40, kGround = 92, kZfl = 150, kEndTop = 246, kTip = 306;
// The pile is 60 pixels wide, which leaves a bore of 46 above the end section and 34 within it.
// Changing a wall thickness moves the ends of the ID or EID dimension too.
constexpr int kLeft = 92, kRight = 152, kWall = 7, kEndWall = 13;
// The x positions of the vertical dimension lines: PSL and ZFL share the one on the left, ESL and
// TL have their own on the right.
constexpr int kLeftDims = 58, kEslDim = 172, kTlDim = 218;

// A dimension line between two points with arrow heads at both ends.
void DrawDimension(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  const QPointF d = b - a;
  const qreal length = std::hypot(d.x(), d.y());
  // Coinciding points give no direction, and the division below would have a zero divisor.
  if (length <= 0) return;
  // u points from a to b with length 1, and n is perpendicular to it.
  const QPointF u = d / length, n(-u.y(), u.x());
  constexpr qreal kHeadLength = 5, kHeadWidth = 2.5;
  // The direction is reversed at b, so both heads have their tip on the end point and their base
  // inside the line. For a = (58, 40) and b = (58, 92), u is (0, 1) and n is (-1, 0), and the head
  // at a has its base corners at (55.5, 45) and (60.5, 45).
  for (const auto& [tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + dir * kHeadLength + n * kHeadWidth);
    arrow.lineTo(tip + dir * kHeadLength - n * kHeadWidth);
    arrow.closeSubpath();
    p.fillPath(arrow, p.pen().color());
  }
}

const char* NameOf(TPileElevationSketch::TDimension dimension) {
  switch (dimension) {
    case TPileElevationSketch::PSL: return "PSL";
    case TPileElevationSketch::OD: return "OD";
    case TPileElevationSketch::ID: return "ID";
    case TPileElevationSketch::TL: return "TL";
    case TPileElevationSketch::ESL: return "ESL";
    case TPileElevationSketch::EID: return "EID";
    case TPileElevationSketch::ZFL: return "ZFL";
  }
  return "";
}

}  // namespace

// ---------------------------------------------------------------- elevation

TPileElevationSketch::TPileElevationSketch(QWidget* parent) : QWidget(parent) {
  // The drawing does not scale with the widget, so layouts must keep it at its size hint.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TPileElevationSketch::sizeHint() const { return {250, 330}; }

void TPileElevationSketch::SetEntries(const std::map<TDimension, QWidget*>& entries) {
  Entries_.clear();
  // The map holds QPointers, which turn null when an entry widget is destroyed; mousePressEvent
  // then passes over it.
  for (const auto& [dimension, entry] : entries) Entries_[dimension] = entry;
}

void TPileElevationSketch::SetSection(bool inner, bool endSection) {
  Inner_ = inner;
  EndSection_ = endSection;
  update();
}

// Decides between full and faint ink only. A dimension the section lacks is still drawn, and
// clicks depend on whether its entry is enabled, not on this.
bool TPileElevationSketch::Shown(TDimension dimension) const {
  if (dimension == ID) return Inner_;
  if (dimension == ESL || dimension == EID) return EndSection_;
  return true;
}

QRect TPileElevationSketch::LabelRect(TDimension dimension) const {
  const QFontMetrics metrics(font());
  // The text size plus a small margin, which also widens the area a click can hit.
  const QSize size = metrics.size(0, NameOf(dimension)) + QSize(4, 2);
  const int middle = (kLeft + kRight) / 2;
  QPoint centre;
  switch (dimension) {
    // Side labels stand 6 pixels off their dimension line, whatever the font. A PSL label 28 wide
    // is centred at x = 58 - 6 - 14 = 38, halfway between head and ground at y = 66.
    case PSL: centre = {kLeftDims - 6 - size.width() / 2, (kHead + kGround) / 2}; break;
    case ZFL: centre = {kLeftDims - 6 - size.width() / 2, (kGround + kZfl) / 2}; break;
    case OD: centre = {middle, kHead - 22 - size.height() / 2}; break;
    case ID: centre = {middle, kEndTop - 60 - size.height() / 2 - 2}; break;
    case EID: centre = {middle, kTip - 22 - size.height() / 2 - 2}; break;
    case ESL: centre = {kEslDim + 6 + size.width() / 2, (kEndTop + kTip) / 2}; break;
    case TL: centre = {kTlDim + 6 + size.width() / 2, (kHead + kTip) / 2}; break;
  }
  QRect rect(QPoint(0, 0), size);
  rect.moveCenter(centre);
  return rect;
}

void TPileElevationSketch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  // On a disabled widget ink and faint are the same colour, so the whole sketch greys out.
  const QColor ink = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  const QColor faint = pal.color(QPalette::Disabled, QPalette::WindowText);
  const QColor fill = pal.color(QPalette::Mid);

  // The ground surface, hatched on the soil side, interrupted by the pile.
  p.setPen(QPen(ink, 1.5));
  p.drawLine(QPointF(8, kGround), QPointF(kLeft, kGround));
  p.drawLine(QPointF(kRight, kGround), QPointF(width() - 8, kGround));
  p.setPen(QPen(ink, 1));
  // Hatch strokes are 6 pixels wide and start every 10. Those that would reach the pile are left
  // out: the stroke at 82 ends at 88 and is drawn, the next one drawn starts at 162.
  for (int x = 12; x < width() - 8; x += 10)
    if (x + 6 < kLeft || x > kRight) p.drawLine(QPointF(x, kGround), QPointF(x + 6, kGround + 6));

  // The pile: a solid section, or a wall with a thicker lower end section.
  const QRectF outline(kLeft, kHead, kRight - kLeft, kTip - kHead);
  if (!Inner_) {
    p.fillRect(outline, fill);
  } else {
    p.fillRect(QRectF(kLeft, kHead, kWall, kEndTop - kHead), fill);
    p.fillRect(QRectF(kRight - kWall, kHead, kWall, kEndTop - kHead), fill);
    // Without an end section the lower part keeps the normal wall, so the pile looks uniform down
    // to the tip. A solid pile never gets here, whatever EndSection_ says.
    const int wall = EndSection_ ? kEndWall : kWall;
    p.fillRect(QRectF(kLeft, kEndTop, wall, kTip - kEndTop), fill);
    p.fillRect(QRectF(kRight - wall, kEndTop, wall, kTip - kEndTop), fill);
  }
  p.setPen(QPen(ink, 1.5));
  p.drawRect(outline);

  // Sets the pen for a dimension's lines; DrawDimension takes its arrow colour from the same pen,
  // so this has to come first.
  const auto pen = [&](TDimension d) { p.setPen(QPen(Shown(d) ? ink : faint, 1)); };
  const auto label = [&](TDimension d) {
    pen(d);
    p.drawText(LabelRect(d), Qt::AlignCenter, NameOf(d));
  };

  // Lengths on the left: stick-up above the ground, zero friction below it.
  pen(PSL);
  p.drawLine(QPointF(kLeftDims - 6, kHead), QPointF(kLeft - 3, kHead));
  DrawDimension(p, QPointF(kLeftDims, kHead), QPointF(kLeftDims, kGround));
  label(PSL);
  pen(ZFL);
  p.drawLine(QPointF(kLeftDims - 6, kZfl), QPointF(kLeft - 3, kZfl));
  // Starts at the ground surface, where the PSL line ends, so the two lengths form one chain.
  DrawDimension(p, QPointF(kLeftDims, kGround), QPointF(kLeftDims, kZfl));
  label(ZFL);

  // Diameters across the pile.
  pen(OD);
  // The extension lines run from 3 to 22 pixels above the head, past the dimension line at 16; the
  // label sits above them.
  p.drawLine(QPointF(kLeft, kHead - 3), QPointF(kLeft, kHead - 22));
  p.drawLine(QPointF(kRight, kHead - 3), QPointF(kRight, kHead - 22));
  DrawDimension(p, QPointF(kLeft, kHead - 16), QPointF(kRight, kHead - 16));
  label(OD);
  pen(ID);
  // Runs between the inner faces, x = 99 to 145; the EID line below uses the thicker wall and runs
  // from 105 to 139.
  DrawDimension(p, QPointF(kLeft + kWall, kEndTop - 60), QPointF(kRight - kWall, kEndTop - 60));
  label(ID);
  pen(EID);
  DrawDimension(p, QPointF(kLeft + kEndWall, kTip - 22), QPointF(kRight - kEndWall, kTip - 22));
  label(EID);

  // Lengths on the right: the lower end section and the whole pile.
  pen(ESL);
  p.drawLine(QPointF(kRight + 3, kEndTop), QPointF(kEslDim + 6, kEndTop));
  // Reaches out to the TL line, so this one extension line marks the tip for both ESL and TL.
  p.drawLine(QPointF(kRight + 3, kTip), QPointF(kTlDim + 6, kTip));
  DrawDimension(p, QPointF(kEslDim, kEndTop), QPointF(kEslDim, kTip));
  label(ESL);
  pen(TL);
  p.drawLine(QPointF(kRight + 3, kHead), QPointF(kTlDim + 6, kHead));
  DrawDimension(p, QPointF(kTlDim, kHead), QPointF(kTlDim, kTip));
  label(TL);
}

void TPileElevationSketch::mousePressEvent(QMouseEvent* event) {
  // Entries that are gone or disabled are passed over. A click that hits no usable label goes on
  // to the base class.
  for (const auto& [dimension, entry] : Entries_)
    if (entry && entry->isEnabled() && LabelRect(dimension).contains(event->position().toPoint())) {
      entry->setFocus(Qt::MouseFocusReason);
      return;
    }
  QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------- sections

TSectionPicture::TSectionPicture(TShape shape, QWidget* parent) : QWidget(parent), Shape_(shape) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TSectionPicture::sizeHint() const { return {120, 100}; }

void TSectionPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = palette().color(QPalette::WindowText);
  const QColor fill = palette().color(QPalette::Mid);
  // The section: L1 wide, L2 deep; an H has flanges W1 thick and a web W2 thick.
  const QRectF box(26, 26, 64, 56);
  const qreal w1 = 9, w2 = 8;
  QPainterPath section;
  if (Shape_ == Rectangle) {
    section.addRect(box);
  } else {
    section.addRect(QRectF(box.left(), box.top(), box.width(), w1));
    section.addRect(QRectF(box.left(), box.bottom() - w1, box.width(), w1));
    // The web fills the space between the flanges: 56 - 2 x 9 = 38 high and 8 wide, centred.
    section.addRect(QRectF(box.center().x() - w2 / 2, box.top() + w1, w2, box.height() - 2 * w1));
    // Merges the three rectangles into one outline; otherwise drawPath would also draw the edges
    // where web and flanges meet.
    section = section.simplified();
  }
  p.fillPath(section, fill);
  p.setPen(QPen(ink, 1.2));
  p.drawPath(section);
  if (Shape_ == EnclosedHPile) {
    p.setPen(QPen(ink, 1, Qt::DashLine));
    p.drawRect(box.adjusted(-3, -3, 3, 3));
  }

  p.setPen(QPen(ink, 1));
  const QFontMetrics metrics(font());
  DrawDimension(p, QPointF(box.left(), box.top() - 8), QPointF(box.right(), box.top() - 8));
  p.drawText(QRectF(box.left(), 0, box.width(), box.top() - 10), Qt::AlignHCenter | Qt::AlignBottom, "L1");
  DrawDimension(p, QPointF(box.right() + 8, box.top()), QPointF(box.right() + 8, box.bottom()));
  // The point given is the text's baseline, so half the ascent is added to centre the text on the
  // box.
  p.drawText(QPointF(box.right() + 12, box.center().y() + metrics.ascent() / 2.0), "L2");
  // The enclosed H leaves out W1 and W2, since its formulas use L1 and L2 alone.
  if (Shape_ == HPile) {
    p.drawText(QRectF(0, box.top() - 2, box.left() - 3, w1 + 4), Qt::AlignRight | Qt::AlignVCenter, "W1");
    p.drawText(QRectF(box.center().x() + w2 / 2 + 3, box.center().y() - 8, 30, 16), Qt::AlignLeft | Qt::AlignVCenter,
               "W2");
  }
}

TSectionExamples::TSectionExamples(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto text = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
  const auto formulas = [&](std::initializer_list<const char*> lines) {
    auto* column = new QVBoxLayout;
    // Equal stretches above and below centre the formulas beside their picture.
    column->addStretch(1);
    for (const char* line : lines) column->addWidget(text(line));
    column->addStretch(1);
    return column;
  };
  layout->addWidget(text("Examples:"), 0, 0, 1, 2);
  layout->addWidget(new TSectionPicture(TSectionPicture::Rectangle, this), 1, 0);
  layout->addLayout(formulas({"P = 2(L1+L2)", "A = L1x L2"}), 1, 1);
  layout->addWidget(new TSectionPicture(TSectionPicture::HPile, this), 2, 0);
  layout->addLayout(formulas({"A = 2(L1xW1) + (L2 - 2xW1) x W2"}), 2, 1);
  layout->addWidget(text("For very soft clays, use:"), 3, 0, 1, 2);
  layout->addWidget(new TSectionPicture(TSectionPicture::EnclosedHPile, this), 4, 0);
  layout->addLayout(formulas({"P = 2(L1+L2)", "A = L1x L2"}), 4, 1);
  layout->setColumnStretch(1, 1);
}

}  // namespace korba
