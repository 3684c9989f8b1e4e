// A stand-in for the main window in the input-window tests: it owns a
// project and its tables, shows an MDI area, opens each kind of window once
// (created on first use, brought to the front after), and loads and stores
// the windows as they become and stop being the active child, the way the
// main window does.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "child_form.h"
#include "grid_table.h"
#include "input_host.h"
#include "main_tables.h"
#include "program_data.h"

// Test failures print QStrings as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace korba::test {

class TTestHost : public TInputHost {
 public:
  TTestHost() : Tables_(CreateMainTables()), Project_(std::make_unique<TProgramData>(*Tables_)) {
    Area.resize(1100, 900);
    QObject::connect(&Area, &QMdiArea::subWindowActivated, [this](QMdiSubWindow* window) { Activated(window); });
    Area.show();
    Area.activateWindow();
    QApplication::setActiveWindow(&Area);
    Shown = QTest::qWaitForWindowActive(&Area);
  }

  TProgramData& Project() const override { return *Project_; }
  TMainTables& Tables() const override { return *Tables_; }
  bool IsModified() const override { return Tables_->IsModified(); }
  void SetModified(bool modified) override { Tables_->SetModified(modified); }
  void UpdatePileShapeMenus() override { ++ShapeUpdates; }
  const std::string& WordProcessorPath() const override { return Editor; }
  void SetWordProcessorPath(std::string path) override { Editor = std::move(path); }

  // Opens the window of that class: created on first use, else brought to
  // the front and made the active child.
  template <class TForm>
  TForm* Show() {
    QPointer<QMdiSubWindow>& slot = Windows[&TForm::staticMetaObject];
    if (!slot) {
      slot = Area.addSubWindow(new TForm(*this));
      slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    Area.setActiveSubWindow(slot);
    return qobject_cast<TForm*>(slot->widget());
  }
  // The open window of that class, or null.
  template <class TForm>
  TForm* Open() const {
    const auto found = Windows.find(&TForm::staticMetaObject);
    if (found == Windows.end() || !found->second) return nullptr;
    return qobject_cast<TForm*>(found->second->widget());
  }
  // Closes the frame of a window; answers whether it went.
  bool Close(QWidget* form) {
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    const bool closed = frame->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
  }
  // The active child stores its values; False when it refused them.
  bool DeactivateActiveChild() { return Commit(Active); }

  // Projects replace one another (New, Open): windows fetch the project anew.
  void ReplaceProject(std::unique_ptr<TProgramData> project) { Project_ = std::move(project); }

  QMdiArea Area;
  bool Shown = false;
  int ShapeUpdates = 0;
  std::string Editor = "/usr/bin/editor";

 private:
  bool Commit(QMdiSubWindow* window) {
    auto* form = window ? dynamic_cast<TChildForm*>(window->widget()) : nullptr;
    if (!form) return true;
    if (Committing) return false;
    Committing = true;
    const bool stored = form->FormDeactivate();
    Committing = false;
    return stored;
  }
  void Activated(QMdiSubWindow* window) {
    if (!window || window == Active || Committing) return;
    QMdiSubWindow* previous = Active;
    if (previous && !Commit(previous)) {
      Committing = true;
      Area.setActiveSubWindow(previous);
      Committing = false;
      return;
    }
    Active = window;
    if (auto* form = dynamic_cast<TChildForm*>(window->widget())) form->FormActivate();
  }

  std::unique_ptr<TMainTables> Tables_;
  std::unique_ptr<TProgramData> Project_;
  std::map<const QMetaObject*, QPointer<QMdiSubWindow>> Windows;
  QPointer<QMdiSubWindow> Active;
  bool Committing = false;
};

// Types text over the whole of an entry, as a user does after clicking into it.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
}

// Stands in for the table window while it lives: records which tables were
// shown.
class TTableWindowSpy {
 public:
  TTableWindowSpy() {
    TGridTable::WindowFactory = [this](TGridTable& table, bool modal) -> std::unique_ptr<TTableWindow> {
      Shown.push_back(&table);
      return std::make_unique<TWindow>(modal);
    };
  }
  ~TTableWindowSpy() { TGridTable::WindowFactory = nullptr; }
  TTableWindowSpy(const TTableWindowSpy&) = delete;
  TTableWindowSpy& operator=(const TTableWindowSpy&) = delete;

  std::vector<TGridTable*> Shown;

 private:
  class TWindow : public TTableWindow {
   public:
    explicit TWindow(bool modal) : Modal(modal) {}
    void ShowWindow(bool) override {}
    bool IsModal() const override { return Modal; }
    void SetCaption(const std::string&) override {}
    void SelectGridCell(int, int) override {}

   private:
    bool Modal;
  };
};

}  // namespace korba::test
