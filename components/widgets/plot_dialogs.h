// The small dialogs of the plot window: the size of a saved bitmap, the
// graph title, the legend texts and the choice of active curves.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "bitmap_colors.h"
#include "data_edit.h"
#include "plot_layout.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korba {

// The "Save To Disk" file dialog: a bitmap (.bmp) or a PNG image. A name
// typed without an extension takes that of the file type chosen, so that
// the file is of the type the user picked.
void SetUpBitmapFileDialog(QFileDialog& dialog);

// "Save Attributes": height and width in inches and pixels per inch of the
// bitmap to save, and its colours ("16 Colors" at first). OK checks the entries (numbers or expressions, at least
// 2 inches and 10 pixels per inch) and the size they give; a bitmap too
// large to make is refused with a message and the dialog stays open.
class TdlgFormat : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgFormat(QWidget* parent = nullptr);

  // Valid after OK.
  const TBitmapSize& Size() const { return size_; }
  int PixelsPerInch() const { return ppi_; }
  // The choice of the "Colors" group.
  TBitmapColors Colors() const;

  TDataEdit* deHeight;
  TDataEdit* deWidth;
  TDataEdit* dePPI;
  QRadioButton* rbBW;
  QRadioButton* rb16;
  QRadioButton* rb256;
  QRadioButton* rbHigh;
  QRadioButton* rbTrue;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void accept() override;

 private:
  TBitmapSize size_;
  int ppi_ = 0;
};

// "Graph Caption": the title and whether it stands above or below the plot.
// There is no cancel: however it closes, the caller takes what it shows.
class TfrmGraphCaption : public QDialog {
  Q_OBJECT
 public:
  TfrmGraphCaption(const QString& title, bool onTop, QWidget* parent = nullptr);
  QString Title() const;
  bool OnTop() const;

  QLineEdit* edtCaption;
  QRadioButton* rbTop;
  QRadioButton* rbBottom;
  QPushButton* btnOK;
};

// "Legend": one row per curve; the row selected is edited below the list.
// Enter in the edit or leaving it puts a non-empty text into the row; an
// empty one is refused with a message and the row's text comes back.
class TfrmLineNames : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLineNames(const QStringList& names, QWidget* parent = nullptr);
  // The rows as they stand, in curve order.
  QStringList Names() const;

  QListWidget* lbLines;
  QLineEdit* edLine;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // OK keeps what the edit shows, as leaving it would.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRow(int row);
  void StoreEdit();
};

// "Active Curves": one row per curve, its flag " yes : " or " no  : "
// before its text; rows are toggled one by one, the selected ones together,
// or all set at once.
class TfrmActiveLines : public QDialog {
  Q_OBJECT
 public:
  TfrmActiveLines(const QStringList& names, const std::vector<bool>& active, QWidget* parent = nullptr);
  const std::vector<bool>& Active() const { return active_; }

  QListWidget* lbLines;
  QPushButton* ActivateDesactivateButton;
  QPushButton* ActivateButton;
  QPushButton* DesactivateButton;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void ToggleSelected();
  void SetAll(bool active);

 private:
  void SetKodeLines(int row);
  void SetLineNames(int row);

  QStringList names_;
  std::vector<bool> active_;
};

// The row flags of the active-curves list.
inline const char* const kActiveFlag = " yes : ";
inline const char* const kInactiveFlag = " no  : ";

}  // namespace korba
