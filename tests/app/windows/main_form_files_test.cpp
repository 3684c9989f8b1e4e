#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "child_process.h"
#include "main_form_fixture.h"
#include "columns.h"
#include "project_file.h"
#include "table_form.h"

namespace korba::apptest {
namespace {

namespace fs = std::filesystem;

using MainForm = MainFormTest;

QAction* Item(const TMainForm& form, const char* name) { return form.findChild<QAction*>(name); }

// Shows a menu's drop-down state without a person opening it.
void DropDown(const TMainForm& form, const char* menu) { emit form.findChild<QMenu*>(menu)->aboutToShow(); }

TEST_F(MainForm, AnArgumentWithoutAPointOpensThatNameWithTheProjectExtension) {
  const std::string file = CopyExample("proj");
  Form->Startup({QString::fromStdString(Folder.file("proj").string())});
  EXPECT_EQ(Form->Project().FileName, file);
  EXPECT_EQ(Caption(), "KORBA 2015.7.3 - Proj.kb7d");
  EXPECT_EQ(Form->RecentFiles().Entry(0), file);
  EXPECT_EQ(fs::current_path(), Folder.path());
  EXPECT_EQ(Messages.Count(), 0);

  // A name that is not there keeps a new project and says so.
  TMainForm other;
  other.Startup({QString::fromStdString(Folder.file("other").string())});
  EXPECT_EQ(other.Project().FileName, kNewProjectFileName);
  EXPECT_EQ(other.windowTitle(), "KORBA 2015.7.3 - NewKORBA.kb7d");
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Messages.Last().contains("other.kb7d does not exist"));
}

// Under a file-size limit, a save larger than the limit would end the
// program with every unsaved edit unless its start-up ignored the signal
// that comes with it: the save then fails with its message, the project
// stays modified and the old file stays. The program runs in a child
// process, which gets the signal's default action first.
TEST_F(MainForm, AfterStartUpASavePastTheFileSizeLimitFailsWithItsMessage) {
  const std::string file = CopyExample("pile");
  const std::string old = read_text(file);
  const test::ChildOutcome outcome = test::run_in_child(
      [&] {
        Form->Startup({QString::fromStdString(file)});
        Form->Project().Title = std::string(3000, 'T');
        Form->SetModified(true);
        const bool saved = Form->FileSaveClick();
        return Messages.Last().toStdString() + "|" + (saved ? "saved" : "not saved") + "|" +
               (Form->IsModified() ? "modified" : "unmodified");
      },
      {.file_size = old.size() + 64, .default_file_size_signal = true});
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "Cannot write the file " + file + "\rFile too large|not saved|modified");
  EXPECT_EQ(read_text(file), old);
}

TEST_F(MainForm, RecentFilesKeepTheirOrderRulesInTheSettings) {
  std::vector<std::string> files;
  for (const char* name : {"a", "b", "c", "d", "e"}) files.push_back(CopyExample(name));
  {
    QSettings settings("Tarvex", "KORBA");
    settings.beginGroup("2015.7.3");
    for (int k = 0; k < 5; ++k) settings.setValue(QString("File%1").arg(k + 1), QString::fromStdString(files[k]));
    settings.setValue("File6", QString::fromStdString(Folder.file("old.kbd").string()));
  }
  const fs::path settingsFile = Settings.file("Tarvex/KORBA.conf");
  Form->Startup({});
  ASSERT_EQ(Form->RecentFiles().Count(), 6);

  // Entry 0 opened again: list and settings untouched.
  const std::string stored = read_text(settingsFile);
  Form->OpenRecentFile(0);
  EXPECT_EQ(Form->Project().FileName, files[0]);
  EXPECT_EQ(read_text(settingsFile), stored);

  // Entry 3 goes to the front, the others keep their order.
  Form->OpenRecentFile(3);
  EXPECT_EQ(Form->Project().FileName, files[3]);
  const std::vector<std::string> expected = {files[3], files[0], files[1], files[2], files[4]};
  QSettings settings("Tarvex", "KORBA");
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Form->RecentFiles().Entry(k), expected[static_cast<std::size_t>(k)]);
    EXPECT_EQ(settings.value(QString("2015.7.3/File%1").arg(k + 1)).toString().toStdString(),
              expected[static_cast<std::size_t>(k)]);
  }

  // The menu lists them without the current folder; an entry of the oldest
  // generation is listed but opens nothing.
  DropDown(*Form, "FileMenu");
  EXPECT_EQ(Item(*Form, "RecentFile1")->text(), "1 d.kb7d");
  EXPECT_TRUE(Item(*Form, "RecentFile6")->isVisible());
  EXPECT_FALSE(Item(*Form, "RecentFile7")->isVisible());
  Form->OpenRecentFile(5);
  EXPECT_EQ(Form->Project().FileName, files[3]);
}

TEST_F(MainForm, DroppingTwoFilesOpensTheFirst) {
  const std::string first = CopyExample("first");
  const std::string second = CopyExample("second");
  Form->show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(second))});
  // A drop goes where the drag entered.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Form.get(), &drop);
  EXPECT_EQ(Form->Project().FileName, first);
  EXPECT_EQ(Caption(), "KORBA 2015.7.3 - First.kb7d");
}

TEST_F(MainForm, TheSaveQuestionLetsAProjectGoOnlyWhenItWasSaved) {
  // Closing a modified project asks; Cancel keeps it, No lets it go.
  Form->SetModified(true);
  Messages.Answer(QMessageBox::Cancel);
  EXPECT_FALSE(Form->close());
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Do you want to save any changes?");
  EXPECT_TRUE(Form->IsModified());

  // Yes on a new project whose Save As is cancelled keeps it and its name.
  int dialogs = 0;
  Form->SetFileDialogs({nullptr, [&](QWidget*, const QString& title, const std::string& preset) {
                          ++dialogs;
                          EXPECT_EQ(title, "Save NewKORBA.kb7d As");
                          EXPECT_EQ(fs::path(preset).filename(), "NewKORBA.kb7d");
                          return std::optional<std::string>();
                        }});
  Messages.Answer(QMessageBox::Yes);
  EXPECT_FALSE(Form->QuerySaveChanges());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Form->Project().FileName, kNewProjectFileName);

  // Yes with a save that fails: the message, the project kept and modified.
  Form->Project().FileName = Folder.file("missing/p.kb7d").string();
  Messages.Clear();
  Messages.Answer(QMessageBox::Yes);
  EXPECT_FALSE(Form->QuerySaveChanges());
  ASSERT_EQ(Messages.Count(), 2);
  EXPECT_TRUE(Messages.Last().contains("missing/p.kb7d"));
  EXPECT_TRUE(Form->IsModified());

  Messages.Answer(QMessageBox::No);
  EXPECT_TRUE(Form->close());
}

TEST_F(MainForm, SaveAsWritesTheChosenFileAndNamesTheWindowAfterIt) {
  Form->SetFileDialogs({nullptr, [&](QWidget*, const QString&, const std::string&) {
                          return std::optional<std::string>(Folder.file("saved.kb7d").string());
                        }});
  Form->SetModified(true);
  ASSERT_TRUE(Form->FileSaveClick());
  EXPECT_TRUE(fs::exists(Folder.file("saved.kb7d")));
  EXPECT_TRUE(fs::exists(Folder.file("saved.cpt")));
  EXPECT_FALSE(Form->IsModified());
  EXPECT_EQ(Caption(), "KORBA 2015.7.3 - Saved.kb7d");
}

// A graph title is typed for one project's results: another project, opened
// or new, starts without one; the display settings of the plots stay.
TEST_F(MainForm, ANewOrOpenedProjectStartsWithoutGraphTitles) {
  const std::string first = CopyExample("first");
  const std::string other = CopyExample("other");
  const struct {
    const char* What;
    std::function<bool()> Replace;
  } cases[] = {{"opened", [&] { return Form->OpenFileName(other, kFilterKb7d); }},
               {"new", [&] { return Form->FileNewClick(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(Form->OpenFileName(first, kFilterKb7d));
    for (TGraphPlot* plot : Form->Plots().InMenuOrder()) plot->Title = "Run B L=50ft";
    Form->Tables().MotionInput->Title = "CPT 1";
    TGraphPlot& total = *Form->Plots().pltTotal;
    total.ShowLegend = false;
    total.SizeFont = 14;
    ASSERT_TRUE(c.Replace());
    for (const TGraphPlot* plot : Form->Plots().InMenuOrder()) EXPECT_EQ(plot->Title, "") << plot->Caption;
    EXPECT_EQ(Form->Tables().MotionInput->Title, "");
    EXPECT_FALSE(total.ShowLegend);
    EXPECT_EQ(total.SizeFont, 14);
  }

  // A project that cannot be opened leaves the open one and its titles.
  ASSERT_TRUE(Form->OpenFileName(first, kFilterKb7d));
  Form->Plots().pltTotal->Title = "Run B L=50ft";
  Folder.write("bad.kb7d", "Title\r\nDesigner\r\nJob\r\n1 1 x 0\r\n");
  EXPECT_FALSE(Form->OpenFileName(Folder.file("bad.kb7d").string(), kFilterKb7d));
  EXPECT_EQ(Form->Plots().pltTotal->Title, "Run B L=50ft");
}

TEST_F(MainForm, AFailedOpenKeepsTheProjectThatWasOpen) {
  const std::string good = CopyExample("good");
  ASSERT_TRUE(Form->OpenFileName(good, kFilterKb7d));
  Form->SetModified(true);
  // A word for a number, and numbers the analysis could not read (saved
  // once from beyond double precision, in US and in SI units): the message
  // names the file and the line.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string example = read_text(good);
  const std::string si = replaced(example, "\r\n1 5 6 0 \r\n", "\r\n2 5 6 0 \r\n");
  struct Case {
    std::string Text;
    std::string Reason;
  };
  for (const Case& c : {Case{"Title\r\nDesigner\r\nJob\r\n1 1 x 0\r\n",
                             "Error on Line 4 Item 3\rAn integer was expected but not found."},
                        Case{replaced(example, "\r\n0 0 24 ", "\r\n0 0 2.54E309 "),
                             "Error on Line 5 Item 3\rThe number 2.54E309 is beyond the range of numbers the analysis "
                             "reads."},
                        Case{replaced(si, "\r\n0 0 24 ", "\r\n0 0 1e999 "),
                             "Error on Line 5 Item 3\rThe number 1e999 is beyond the range of numbers the analysis "
                             "reads."}}) {
    SCOPED_TRACE(c.Reason);
    Messages.Clear();
    Folder.write("bad.kb7d", c.Text);
    EXPECT_FALSE(Form->OpenFileName(Folder.file("bad.kb7d").string(), kFilterKb7d));
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last().toStdString(),
              "Cannot read the file " + Folder.file("bad.kb7d").string() + "\r" + c.Reason);
    EXPECT_EQ(Form->Project().FileName, good);
    EXPECT_EQ(Form->Project().Title, "Example: 24 in steel pipe pile, layered clay and sand");
    EXPECT_EQ(Form->Project().OuterDiameter, 24);
    EXPECT_EQ(Form->Tables().D->RowCount(), 3);
    EXPECT_TRUE(Form->IsModified());
    EXPECT_EQ(Caption(), "KORBA 2015.7.3 - Good.kb7d");
  }
}

// A project file far larger than the analysis accepts (a valid project
// followed by megabytes of words), or one that is a device, is refused by
// name before it is read; the open project stays.
TEST_F(MainForm, AHugeFileOrADeviceIsNotOpened) {
  const std::string good = CopyExample("good");
  ASSERT_TRUE(Form->OpenFileName(good, kFilterKb7d));
  const std::string huge = HugeProject();
  const fs::path zero = Folder.file("zero.kb7d");
  fs::create_symlink("/dev/zero", zero);
  const std::pair<std::string, std::string> cases[] = {
      {huge, "It is larger than the 8388608 bytes (8 MiB) the program reads from a file."},
      {zero.string(), "It is not a regular file."}};
  for (const auto& [file, reason] : cases) {
    Messages.Clear();
    EXPECT_FALSE(Form->OpenFileName(file, kFilterKb7d));
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last().toStdString(), "Cannot read the file " + file + "\r" + reason);
    EXPECT_EQ(Form->Project().FileName, good);
  }
}

// Every way a project is opened (the open dialog, the recent-file list, a
// drop, the command line) refuses a pipe, a device and a file far larger
// than the analysis accepts by name, before reading it, and keeps the open
// project; so does the open of a good project whose CPT table file is one of
// them, with a word about the CPT table. Run in a child process with a time
// limit: a pipe that is read would wait for ever.
TEST_F(MainForm, EveryWayOfOpeningRefusesPipesDevicesAndHugeFilesByName) {
  const std::string good = CopyExample("good");
  const fs::path pipe = Folder.file("pipe.kb7d");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path zero = Folder.file("zero.kb7d");
  fs::create_symlink("/dev/zero", zero);
  const fs::path huge = HugeProject();
  const std::string notRegular = "It is not a regular file.";
  const std::string tooLarge = "It is larger than the 8388608 bytes (8 MiB) the program reads from a file.";
  const std::pair<fs::path, std::string> files[] = {{pipe, notRegular}, {zero, notRegular}, {huge, tooLarge}};

  const std::pair<const char*, std::function<void(const std::string&)>> ways[] = {
      {"open dialog",
       [&](const std::string& file) {
         Form->SetFileDialogs({[=](QWidget*) { return std::optional(std::pair(file, kFilterKb7d)); }, nullptr});
         Form->FileOpenClick();
       }},
      {"recent-file list",
       [&](const std::string& file) {
         {
           QSettings settings("Tarvex", "KORBA");
           settings.setValue("2015.7.3/File1", QString::fromStdString(file));
         }
         Form->Startup({});
         Form->OpenRecentFile(0);
       }},
      {"drop", [&](const std::string& file) { Form->OpenDroppedFiles({QString::fromStdString(file)}); }},
      {"command line", [&](const std::string& file) { Form->Startup({QString::fromStdString(file)}); }},
  };
  for (const auto& [way, open] : ways) {
    for (const auto& [file, reason] : files) {
      SCOPED_TRACE(std::string(way) + ": " + file.filename().string());
      const test::ChildOutcome outcome = test::run_in_child(
          [&] {
            if (!Form->OpenFileName(good, kFilterKb7d)) return std::string("the good project did not open");
            Messages.Clear();
            open(file.string());
            return Messages.Last().toStdString() + "|" + std::to_string(Messages.Count()) + "|" +
                   Form->Project().FileName;
          },
          {.file_size = std::nullopt, .seconds = 20});
      ASSERT_TRUE(outcome.finished) << outcome.text;
      EXPECT_EQ(outcome.text, "Cannot read the file " + file.string() + "\r" + reason + "|1|" + good);
    }
  }

  // The CPT table file beside a good project.
  for (const auto& [file, reason] : files) {
    SCOPED_TRACE("CPT table: " + file.filename().string());
    const fs::path cpt = Folder.file("good.cpt");
    fs::remove(cpt);
    fs::rename(file, cpt);
    const test::ChildOutcome outcome = test::run_in_child(
        [&] {
          Messages.Clear();
          const bool opened = Form->OpenFileName(good, kFilterKb7d);
          return std::string(opened ? "opened" : "refused") + "|" + Messages.Last().toStdString() + "|" +
                 std::to_string(Form->Project().CptLinesRead);
        },
        {.file_size = std::nullopt, .seconds = 20});
    ASSERT_TRUE(outcome.finished) << outcome.text;
    EXPECT_EQ(outcome.text, "opened|The CPT data of the project could not be read from " + cpt.string() +
                                "\rCannot read the file " + cpt.string() + "\r" + reason + "|0");
  }
}

TEST_F(MainForm, AllFilesReadsAFileByItsExtension) {
  Folder.write("old.kb6d", read_text(Fixture("older_2014.kb6d")));
  int filterOfDialog = kFilterAllFiles;
  Form->SetFileDialogs({[&](QWidget*) { return std::optional(std::pair(Folder.file("old.kb6d").string(), filterOfDialog)); },
                        nullptr});
  ASSERT_TRUE(Form->FileOpenClick());
  const std::string byExtension = ProjectFileText(Form->Project());
  filterOfDialog = kFilterKb6d;
  ASSERT_TRUE(Form->FileOpenClick());
  EXPECT_EQ(ProjectFileText(Form->Project()), byExtension);
  EXPECT_EQ(Messages.Count(), 0);
}

TEST_F(MainForm, WindowsOpenOnceAndLookingAtThemChangesNothing) {
  Form->show();
  ASSERT_TRUE(Form->OpenFileName(CopyExample("p"), kFilterKb7d));
  QMdiSubWindow* title = Form->ShowInputWindow(TInputWindow::Title);
  QMdiSubWindow* options = Form->ShowInputWindow(TInputWindow::Options);
  QMdiSubWindow* tz = Form->ShowInputWindow(TInputWindow::TZPrint);
  EXPECT_EQ(Form->ShowInputWindow(TInputWindow::Title), title);
  EXPECT_EQ(title->windowTitle(), "Project Title");
  EXPECT_EQ(options->windowTitle(), "Control Options");
  EXPECT_EQ(Form->MdiArea().subWindowList().size(), 3);
  EXPECT_TRUE(Form->DeactivateActiveChild());
  title->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form->InputWindow(TInputWindow::Title), nullptr);
  EXPECT_EQ(Form->InputWindow(TInputWindow::TZPrint), tz);
  EXPECT_FALSE(Form->IsModified());

  // The window list names the open windows.
  DropDown(*Form, "WindowMenu");
  const QList<QAction*> items = Form->findChild<QMenu*>("WindowMenu")->actions();
  EXPECT_EQ(items[3]->text(), "Control Options");
  EXPECT_TRUE(items[4]->isVisible());
  EXPECT_FALSE(items[5]->isVisible());

  // A unit system changes values: modified; the same one again changes nothing.
  Item(*Form, "UnitsSI")->trigger();
  EXPECT_EQ(Form->Project().Units, kUnitsSI);
  EXPECT_TRUE(Form->IsModified());
  Form->SetModified(false);
  Item(*Form, "UnitsSI")->trigger();
  EXPECT_FALSE(Form->IsModified());
}

TEST_F(MainForm, TablesOpenAsDocumentsAndGoWithTheWindow) {
  Form->show();
  Form->Tables().Sectionaldata->ShowTable();
  ASSERT_EQ(Form->MdiArea().subWindowList().size(), 1);
  EXPECT_EQ(Form->MdiArea().subWindowList()[0]->windowTitle().toStdString().substr(0, 18), "Cross Section Area");
  // A new project closes it; a window open at the end is freed before the
  // table it shows.
  ASSERT_TRUE(Form->FileNewClick());
  EXPECT_TRUE(Form->MdiArea().subWindowList().isEmpty());
  Form->Tables().D->ShowTable();
  Form.reset();
}

TEST_F(MainForm, TheSectionShapeDecidesWhichSectionWindowIsOffered) {
  Form->show();
  QMdiSubWindow* circular = Form->ShowInputWindow(TInputWindow::CircularPile);
  ASSERT_NE(circular, nullptr);
  EXPECT_TRUE(Item(*Form, "DataCircular")->isEnabled());
  EXPECT_FALSE(Item(*Form, "ButtonNoncircular")->isEnabled());
  Form->Project().Circular = false;
  DropDown(*Form, "DataMenu");
  EXPECT_FALSE(Item(*Form, "DataCircular")->isEnabled());
  EXPECT_FALSE(Item(*Form, "ButtonCircular")->isEnabled());
  EXPECT_TRUE(Item(*Form, "DataNoncircular")->isEnabled());
  EXPECT_EQ(Form->InputWindow(TInputWindow::CircularPile), nullptr);
}

}  // namespace
}  // namespace korba::apptest

namespace korba::apptest {
namespace {

// Ctrl+S (or Run) while a table window holds an entry being typed: the
// entry is stored first, as it is when a menu drops down.
TEST_F(MainForm, SavingStoresTheEntryBeingTypedInATableWindow) {
  ShowActive();
  ASSERT_TRUE(Form->OpenFileName(CopyExample("typed"), kFilterKb7d));
  TGridTable& depths = *Form->Tables().TblTZDepth;
  if (depths.RowCount() == 0) depths.AddRowGroup();
  depths.ShowTable();
  auto* form = dynamic_cast<TTableForm*>(depths.Form());
  ASSERT_NE(form, nullptr);
  form->SelectGridCell(1, form->FirstDataRow());
  form->CellEditor->setFocus();
  form->CellEditor->selectAll();
  QTest::keyClicks(form->CellEditor, "12.5");
  ASSERT_TRUE(Form->FileSaveClick());
  EXPECT_EQ(depths.GetColumn(0).GetFloat(0), 12.5L);
  EXPECT_FALSE(Form->IsModified());
}

}  // namespace
}  // namespace korba::apptest
