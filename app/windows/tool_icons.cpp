/*
 * Paints icons with QPainter on transparent pixmaps. ToolIcon makes one 24-pixel picture: Draw
 * takes the branch for the requested value, which calls shared helpers for the sheet, bands, axes,
 * curves and text. ProgramIcon paints a single 48-unit drawing at six sizes. The helpers leave
 * their pen and brush set on the painter, so code that draws after them sets what it needs.
 */
#include "tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korba {

namespace {

// Side of a tool picture in pixels. The coordinates in Draw and its helpers are written for this
// size and are not scaled, so they have to change with it.
constexpr int kSize = 24;

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 250);
// The soil colours serve both the tool pictures and the program icon, so a change here shows in
// both.
const QColor kSand(230, 200, 120);
const QColor kClay(160, 110, 70);
const QColor kSilt(170, 170, 150);
const QColor kSteel(110, 130, 160);

// A sheet from x 5 to 20 and y 2 to 22 with its top right corner cut; the last two lines draw the
// fold. It is filled, so callers draw their marks after it.
void Page(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  QPainterPath path;
  path.moveTo(5, 2);
  path.lineTo(15, 2);
  path.lineTo(20, 7);
  path.lineTo(20, 22);
  path.lineTo(5, 22);
  path.closeSubpath();
  p.drawPath(path);
  p.drawLine(15, 2, 15, 7);
  p.drawLine(15, 7, 20, 7);
}

// Three bands of 6 pixels each fill y 4 to 22. No pen is left set, so a caller that wants an
// outline sets one afterwards.
void Bands(QPainter& p, int left, int right) {
  p.setPen(Qt::NoPen);
  p.setBrush(kSand);
  p.drawRect(left, 4, right - left, 6);
  p.setBrush(kClay);
  p.drawRect(left, 10, right - left, 6);
  p.setBrush(kSilt);
  p.drawRect(left, 16, right - left, 6);
}

// Depth axes: x along the top, depth down the left edge.
void DepthAxes(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.drawLine(3, 3, 21, 3);
  p.drawLine(3, 3, 3, 21);
}

// Joins the points with straight segments in the order given. The empty brush matters: drawPath
// would otherwise fill the area between the line and its chord.
void Curve(QPainter& p, const QColor& colour, std::initializer_list<QPointF> points) {
  p.setPen(QPen(colour, 2));
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) path.moveTo(point);
    else path.lineTo(point);
    first = false;
  }
  p.drawPath(path);
}

// Centres the text on the sheet that Page draws. A size in pixels, unlike one in points, does not
// vary with the screen's resolution.
void Letter(QPainter& p, const QString& text, int pixelSize) {
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setPixelSize(pixelSize);
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(QRect(5, 6, 15, 16), Qt::AlignCenter, text);
}

// There is no default case: a value without a branch would leave the pixmap transparent, so a new
// TToolIcon value needs one here.
void Draw(QPainter& p, TToolIcon which) {
  switch (which) {
    case TToolIcon::New:
      Page(p);
      p.setPen(QPen(QColor(0, 130, 0), 2));
      p.drawLine(8, 15, 16, 15);
      p.drawLine(12, 11, 12, 19);
      break;
    case TToolIcon::Open:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(2, 6, 18, 14);
      p.setBrush(QColor(250, 220, 120));
      // Painted after the rectangle, so that the slanted front covers its lower part.
      p.drawPolygon(QPolygonF({QPointF(5, 10), QPointF(22, 10), QPointF(19, 20), QPointF(2, 20)}));
      break;
    case TToolIcon::Save:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(60, 90, 170));
      p.drawRect(3, 3, 18, 18);
      p.setBrush(kPaper);
      p.drawRect(7, 3, 10, 7);
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(6, 14, 12, 7);
      break;
    case TToolIcon::Title:
      Page(p);
      Letter(p, "T", 12);
      break;
    case TToolIcon::Methods:
      Page(p);
      Letter(p, "fx", 10);
      break;
    case TToolIcon::Material:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QBrush(kSteel, Qt::BDiagPattern));
      p.drawRect(4, 4, 16, 16);
      break;
    case TToolIcon::Circular:
      p.setPen(QPen(kSteel, 4));
      p.setBrush(Qt::NoBrush);
      // The 4-pixel pen is centred on the radius of 7.5, so the ring covers radii 5.5 to 9.5.
      p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
      break;
    case TToolIcon::Noncircular:
      p.setPen(Qt::NoPen);
      p.setBrush(kSteel);
      p.drawRect(4, 4, 16, 4);
      p.drawRect(4, 16, 16, 4);
      p.drawRect(10, 4, 4, 16);
      break;
    case TToolIcon::SoilLayers:
      Bands(p, 2, 22);
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(2, 4, 20, 18);
      break;
    case TToolIcon::Run:
      p.setPen(QPen(QColor(0, 100, 0), 1));
      p.setBrush(QColor(30, 160, 60));
      p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(20, 12), QPointF(6, 21)}));
      break;
    case TToolIcon::ViewOutput:
      Page(p);
      p.setPen(QPen(kInk, 1));
      // Four lines, at y 10, 13, 16 and 19.
      for (int y = 10; y <= 19; y += 3) p.drawLine(8, y, 17, y);
      break;
    case TToolIcon::SoilProfile:
      Bands(p, 2, 22);
      p.setPen(Qt::NoPen);
      p.setBrush(kSteel);
      // Reaches from y 1, above the bands' top at 4, to y 18, inside the lowest band.
      p.drawRect(10, 1, 4, 17);
      break;
    case TToolIcon::TotalCapacity:
      DepthAxes(p);
      Curve(p, Qt::blue, {{4, 4}, {10, 9}, {14, 14}, {20, 20}});
      break;
    case TToolIcon::CombinedPlot:
      DepthAxes(p);
      Curve(p, Qt::blue, {{4, 4}, {9, 12}, {13, 20}});
      Curve(p, Qt::red, {{4, 4}, {6, 12}, {8, 20}});
      Curve(p, QColor(0, 140, 0), {{4, 4}, {14, 11}, {21, 20}});
      break;
    case TToolIcon::TZCurves:
      p.setPen(QPen(kInk, 1));
      // Here the origin is at the bottom left; y grows downwards in Qt, so the curves rise as
      // their y falls from 21.
      p.drawLine(3, 21, 21, 21);
      p.drawLine(3, 21, 3, 3);
      Curve(p, Qt::blue, {{3, 21}, {7, 9}, {11, 7}, {21, 7}});
      Curve(p, Qt::red, {{3, 21}, {9, 14}, {14, 13}, {21, 13}});
      break;
    case TToolIcon::LoadSettlement:
      p.setPen(QPen(kInk, 1));
      p.drawLine(3, 3, 21, 3);
      p.drawLine(3, 3, 3, 21);
      Curve(p, Qt::blue, {{3, 3}, {12, 6}, {17, 11}, {19, 20}});
      break;
  }
}

// The program's icon on a square of 48 units: the soil in three layers
// below the ground line, the pile from above the ground to near the bottom,
// and an arrow pressing on its head.
void DrawProgramIcon(QPainter& p) {
  p.setPen(Qt::NoPen);
  const QColor layers[] = {kSand, kClay, kSilt};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(layers[i]);
    // The tops lie at 18, 28 and 38, so the last layer ends at 48, the edge of the square.
    p.drawRect(QRectF(2, 18 + 10 * i, 44, 10));
  }
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2, 18, 44, 30));
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kSteel);
  // From y 10 to 42: 8 units stand above the ground line at 18 and 6 remain below the tip.
  p.drawRect(QRectF(19, 10, 10, 32));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 30));
  p.drawRect(QRectF(22, 0, 4, 4));
  // The arrow's point stops at y 9, one unit above the pile's head.
  p.drawPolygon(QPolygonF({QPointF(17, 3), QPointF(31, 3), QPointF(24, 9)}));
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 48-unit square onto the pixmap: at size 16 the factor is 1/3 and the 10-unit pile
    // is about 3.3 pixels wide.
    painter.scale(size / 48.0, size / 48.0);
    DrawProgramIcon(painter);
    // Painting ends before the icon takes the pixmap, which should not be copied while a painter
    // is active on it.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ToolIcon(TToolIcon which) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  {
    // The enclosing block destroys the painter, and so ends the painting, before the icon is made
    // from the pixmap.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, which);
  }
  return QIcon(pixmap);
}

}  // namespace korba
