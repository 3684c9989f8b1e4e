// Pictures of the pile's dimensions beside the section windows' entries: an
// elevation of a circular pile with its lengths and diameters (a click on a
// dimension focuses its entry), and examples of non-circular sections with
// the perimeter and area to enter for them.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <map>
#include <vector>

namespace korba {

class TPileElevationSketch : public QWidget {
  Q_OBJECT

 public:
  enum TDimension { PSL, OD, ID, TL, ESL, EID, ZFL };

  explicit TPileElevationSketch(QWidget* parent = nullptr);

  // The entry each dimension leads to.
  void SetEntries(const std::map<TDimension, QWidget*>& entries);
  // Which parts the section has: an inner diameter (a wall), and a lower end
  // section of another inner diameter.
  void SetSection(bool inner, bool endSection);

  QSize sizeHint() const override;
  // Where the name of a dimension is drawn (what a click hits).
  QRect LabelRect(TDimension dimension) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool Shown(TDimension dimension) const;

  std::map<TDimension, QPointer<QWidget>> Entries_;
  bool Inner_ = true;
  bool EndSection_ = true;
};

// One non-circular section drawn small: a solid rectangle, an H, or an H
// within the rectangle that encloses it.
class TSectionPicture : public QWidget {
  Q_OBJECT

 public:
  enum TShape { Rectangle, HPile, EnclosedHPile };
  TSectionPicture(TShape shape, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TShape Shape_;
};

// The examples of the non-circular section window.
class TSectionExamples : public QWidget {
  Q_OBJECT

 public:
  explicit TSectionExamples(QWidget* parent = nullptr);
};

}  // namespace korba
