// The CPT input window, "Data of Cone Penetration Test": the name of the
// user's text file of cone penetration test records and its layout (data
// lines N, header lines H, numbers per line C, the stress factor Ua), the
// editor on that file, and three graphics buttons that read the file into
// the project's CPT profile and show it: qc, an SPT blow count derived from
// qc, and an undrained shear strength derived from qc.
//
// The project's profile always holds qc (the next save writes it into the
// CPT table file for the cone-based methods); a derived view goes into a
// display plot of this window and is never saved. A file is read into a new
// profile, which replaces the project's only when the whole read succeeded.
#pragma once

#include <QString>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

#include "cpt_profile.h"
#include "graph_plot.h"
#include "input_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korba {

class TDataEdit;

// A graphics button: like a speed button it takes no focus. A press with
// the mouse moves the focus from the entry being typed to the window, which
// checks the entry; a refused entry takes the focus back. The button
// remembers that a press has checked the entry.
class TGraphicsButton : public QToolButton {
 public:
  explicit TGraphicsButton(QWidget* parent);
  // True once after a press with the mouse.
  bool TakePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool Pressed_ = false;
};

class TDlgInputMotion : public TInputForm {
  Q_OBJECT

 public:
  explicit TDlgInputMotion(TInputHost& host);
  ~TDlgInputMotion() override;

  QLineEdit* EdtWord;         // "Name of file for input cone data"
  QPushButton* BtnBrowse;     // "&Browse..."
  QPushButton* Button1;       // "Edit File"
  TDataEdit* DataEdit1;       // N, data lines
  TDataEdit* DataEdit4;       // H, header lines
  TDataEdit* DataEdit5;       // C, numbers per line
  TDataEdit* DataEdit6;       // Ua
  TGraphicsButton* Image1;        // qc versus depth
  TGraphicsButton* SpeedButton1;  // converted SPT versus depth
  TGraphicsButton* SpeedButton2;  // converted Su versus depth
  QLabel* ProfileLabel;       // what the project's profile holds
  QPushButton* Button2;       // "Close"

  // The buttons' actions.
  void BtnBrowseClick();
  void Button1Click();
  void Image1Click() { GraphicsButtonClick(*Image1, TCptView::ConeResistance); }
  void SpeedButton1Click() { GraphicsButtonClick(*SpeedButton1, TCptView::BlowCount); }
  void SpeedButton2Click() { GraphicsButtonClick(*SpeedButton2, TCptView::UndrainedStrength); }

  // Reads the named file with the layout the entries show into a new
  // profile; when the whole read succeeded, the profile becomes the
  // project's and, for a derived view, fills that view's display plot.
  // A layout outside its limits, or a failed read, is reported (the read's
  // failure only when showErrors) and changes nothing; answers whether the
  // profile was read.
  bool ReadMotionData(const QString& fileName, bool showErrors);
  bool ReadMotionDataSPT(const QString& fileName, bool showErrors);
  bool ReadMotionDataSu(const QString& fileName, bool showErrors);

  // The display plot of a derived view (null for qc, which the project's
  // store shows, before the view was first read, and once the project has
  // changed its unit system).
  TGraphPlot* DisplayPlot(TCptView view) const;

  // Shows a plot in its window; without it the plot window opens in the
  // window's MDI area.
  std::function<void(TGraphPlot&)> OnShowPlot;
  // The open dialog: the file chosen, empty when cancelled; a test can
  // answer it.
  std::function<QString(const QString& preset)> AskFileName;

 protected:
  void LoadControls() override;
  void StoreControls() override;

 private:
  // Reads the named file and shows the view; with no file named, shows the
  // view of the project's own profile when it has one.
  void GraphicsButtonClick(TGraphicsButton& button, TCptView view);
  // The entry being typed passes its check before anything is read.
  bool CheckFocusedEntry(TGraphicsButton& button);
  bool Read(TCptView view, const QString& fileName, bool showErrors);
  // The display plot of a derived view from the project's profile.
  void FillDisplay(TCptView view);
  // The layout the entries show, rounded; false (with a message) when an
  // entry holds no number.
  bool EntryLayout(TCptFileLayout& layout);
  void StoreCount(TDataEdit& edit, int& field);
  void ShowProfileSummary();

  std::array<std::unique_ptr<TGraphPlot>, 3> Display_;
  QString LoadedCounts_[3];  // what N, H and C showed after loading
};

}  // namespace korba
