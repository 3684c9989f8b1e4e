// The input window: a small MDI child bound to a few fields of the project
// and, for some, to tables of the main window. It keeps no copy of project
// data beyond what its controls show:
// - activation (FormActivate) gives the unit-bearing entries the project's
//   unit system, loads the controls (LoadControls) and runs the window's
//   enabling routine (EnableControls); loading changes nothing in the
//   project;
// - deactivation (FormDeactivate) first validates the focused entry, every
//   other entry in use that the user changed since its last check, and the
//   window's own checks (CheckEntries); a refusal stores nothing and answers
//   False (the holder keeps the window active); else every bound value is
//   written back (StoreControls), and each value that changed marks the
//   project modified;
// - closing validates and stores the same way and is refused when the
//   store is; the MDI child frame then frees itself, which clears the
//   holder's pointer to it (the "created" flag).
// A window becomes the active child and stops being it through the holder
// (QMdiArea::subWindowActivated); a message box shown during a store must
// not start a second one, so all input windows share one guard.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <string>

#include "child_form.h"
#include "input_host.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;

namespace korba {

class TDataEdit;

class TInputForm : public QWidget, public TChildForm {
  Q_OBJECT

 public:
  // topEdge: the distance from the top of the MDI area at which the window
  // first shows; below 0 the MDI area places it.
  TInputForm(TInputHost& host, const QString& caption, int topEdge = -1);
  ~TInputForm() override;

  void FormActivate() override;
  bool FormDeactivate() override;

  // What the window's "Close" button does: closes the MDI child frame (or
  // the window itself when it has none), which runs the close rules.
  void CloseWindow();

  // True while an input window stores its values.
  static bool Storing();

  TInputHost& Host() const { return *Host_; }
  TProgramData& Project() const { return Host_->Project(); }
  TMainTables& Tables() const { return Host_->Tables(); }

  // The MDI child frame that holds the window, or null.
  QMdiSubWindow* SubWindow() const;
  // Another input window of the same MDI area, or null when none is open.
  template <class TForm>
  TForm* OpenForm() const {
    for (QWidget* form : OpenForms())
      if (auto* found = qobject_cast<TForm*>(form)) return found;
    return nullptr;
  }

 protected:
  // Copies the bound fields and table cells into the controls.
  virtual void LoadControls() = 0;
  // Enables and shows the controls that the current choices use.
  virtual void EnableControls() {}
  // Checks of the window beyond the limits of its entries, after the
  // focused entry passed; False when a value is refused (after telling the
  // user and focusing the entry), and then nothing is stored.
  virtual bool CheckEntries() { return true; }
  // Writes the controls back into the bound fields and cells.
  virtual void StoreControls() = 0;

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

  // Controls. Each numeric or text entry marks the project modified as soon
  // as the user edits it; its label (the entry's EditLabel) shows the
  // caption and, with a units template, the units of the project's system.
  TDataEdit* NewEntry(const char* name, const QString& caption, const QString& unitsString = {});
  QLineEdit* NewTextEntry(const char* name);
  QLabel* NewLabel(const QString& text, const char* name = nullptr);
  QPushButton* NewButton(const char* name, const QString& text);
  // A "Close" button.
  QPushButton* NewCloseButton(const char* name);

  // Loads an entry. `shown` is what the entry shows when it is not the
  // stored value (a replacement); a value beyond the entry's limits shows
  // the limit. The entry remembers what it showed.
  void LoadNumber(TDataEdit& edit, long double value);
  void LoadNumber(TDataEdit& edit, long double value, long double shown);
  void LoadText(QLineEdit& edit, const std::string& value);
  // Stores an entry. When the entry still shows what it showed after
  // loading the stored value, and the field still holds that value, the
  // field keeps its exact value (an entry shows 18 digits of a number, a
  // text entry a limited length); otherwise the field takes the entry's
  // value. (A store that leaves the window active may have set the field
  // by a rule, a cleared taper or reduction factor: the entry that shows
  // the value again is what counts then.)
  void StoreNumber(TDataEdit& edit, long double& field);
  // The entry's value rounded to the nearest integer, halves to even.
  void StoreInteger(TDataEdit& edit, int& field);
  void StoreText(QLineEdit& edit, std::string& field);
  // Stores a value; a change marks the project modified.
  template <class T, class U>
  void Store(T& field, const U& value) {
    if (field == value) return;
    field = value;
    MarkModified();
  }
  void MarkModified();

 private:
  struct TLoadedEntry {
    QString Text;          // what the entry showed after loading
    bool Exact = true;     // it showed the stored value itself
    long double Value = 0; // the stored value of a number entry
  };
  void Remember(const QLineEdit& edit, bool exact, long double value = 0);
  bool Unchanged(const QLineEdit& edit) const;
  bool ValidateActiveEntry();
  bool ValidateEditedEntries();
  QList<QWidget*> OpenForms() const;
  void PlaceSubWindow();
  // Gives the MDI frame the size the controls need, at least `least`.
  void FitSubWindow(const QSize& least);

  TInputHost* Host_;
  int TopEdge_;
  bool Placed_ = false;
  QHash<const QLineEdit*, TLoadedEntry> Loaded_;
};

}  // namespace korba
