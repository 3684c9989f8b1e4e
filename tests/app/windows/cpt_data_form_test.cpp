// The CPT input window on a stand-in holder: reading the user's file into
// the project's profile, the derived views, refusals that keep the stored
// profile, the entries' checks before reading, and a profile that survives
// save and re-open.
#include "cpt_data_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "columns.h"
#include "cpt_profile.h"
#include "data_edit.h"
#include "message_notifier.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

using apptest::read_text;
using apptest::TempFolder;
using apptest::write_text;
using test::TypeInto;

// The window in a stand-in holder, its shown plots and its messages.
struct Fixture {
  Fixture() {
    Form = Host.Show<TDlgInputMotion>();
    Form->OnShowPlot = [this](TGraphPlot& plot) { Shown.push_back(&plot); };
  }
  // Types the file's name and the layout, each entry left as a user leaves it.
  void Enter(const std::string& file, const QString& n, const QString& h, const QString& c, const QString& ua) {
    TypeInto(Form->EdtWord, QString::fromStdString(file));
    TypeInto(Form->DataEdit1, n);
    TypeInto(Form->DataEdit4, h);
    TypeInto(Form->DataEdit5, c);
    TypeInto(Form->DataEdit6, ua);
    Form->EdtWord->setFocus();
  }
  void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  TGraphPlot& Store() const { return *Host.Tables().MotionInput; }

  TNotifierCapture Messages;
  TempFolder Folder;
  test::TTestHost Host;
  TDlgInputMotion* Form = nullptr;
  std::vector<TGraphPlot*> Shown;
};

void ExpectPoints(const TGraphPlot& plot, const std::vector<TFloatPoint>& points) {
  ASSERT_EQ(plot.LineCount(), 1);
  ASSERT_EQ(plot.GetLine(0).PointCount(), static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(plot.GetPoint(0, static_cast<int>(i)).X, points[i].X) << i;
    EXPECT_EQ(plot.GetPoint(0, static_cast<int>(i)).Y, points[i].Y) << i;
  }
}

TEST(CptDataWindow, ReadsTheFileIntoTheProjectsProfileAndShowsIt) {
  Fixture f;
  ASSERT_TRUE(f.Host.Shown);
  // A new project: empty name, counts 0; opening and leaving changes nothing.
  EXPECT_EQ(f.Form->EdtWord->text(), "");
  EXPECT_FALSE(f.Form->Button1->isEnabled());
  EXPECT_EQ(f.Form->DataEdit1->text(), "0");
  EXPECT_EQ(f.Form->DataEdit5->text(), "0");
  EXPECT_EQ(f.Form->DataEdit6->text(), "1");
  EXPECT_TRUE(f.Host.DeactivateActiveChild());
  EXPECT_FALSE(f.Host.IsModified());

  const std::string file = f.Folder.file("sounding 2.txt").string();
  write_text(file, "CPT 2\r\ndepth qc\r\nm MPa\r\n1.5 0.8\r\n3.0 1.2 7 9\r\n");
  f.Enter(file, "2", "3", "2", "1000");
  EXPECT_TRUE(f.Form->Button1->isEnabled());
  f.Host.SetModified(false);
  f.Click(f.Form->Image1);
  EXPECT_EQ(f.Messages.Count(), 0) << f.Messages.Last().toStdString();
  ExpectPoints(f.Store(), {{1000 * 0.8L, 1.5L}, {1000 * 1.2L, 3.0L}});
  EXPECT_EQ(f.Store().Caption, "CPT Profile");
  EXPECT_EQ(f.Store().XCaption, "Qc, ksf");
  EXPECT_EQ(f.Store().YCaption, "Depth, ft");
  EXPECT_EQ(f.Host.Project().CptLinesRead, 2);
  EXPECT_TRUE(f.Host.IsModified());  // the next save writes a new CPT table
  ASSERT_EQ(f.Shown.size(), 1u);
  EXPECT_EQ(f.Shown[0], &f.Store());
  EXPECT_EQ(f.Form->ProfileLabel->text(), "The project's CPT profile: 2 points, depth 1.5 to 3 ft.");

  // Leaving the window stores the name and the counts; Ua is not stored.
  EXPECT_TRUE(f.Host.DeactivateActiveChild());
  EXPECT_EQ(f.Host.Project().CptDataFile, file);
  EXPECT_EQ(f.Host.Project().CptLineCount, 2);
  EXPECT_EQ(f.Host.Project().CptHeaderLines, 3);
  EXPECT_EQ(f.Host.Project().CptColumns, 2);
  EXPECT_EQ(f.Host.Project().CptUa, 0);
}

// A number the analysis could not read is refused with its line, in either
// unit system, and the profile the project had stays: it is neither shown
// nor saved.
TEST(CptDataWindow, ANumberBeyondTheAnalysisIsRefusedWithItsLine) {
  struct Case {
    const char* What;
    const char* Text;
    const char* Ua;
    const char* Reason;
  };
  for (int units : {kUnitsUS, kUnitsSI}) {
    for (const Case& c : {
             Case{"a cone resistance", "1 10\n5 1e999\n", "1",
                  "Error on Line 2 Item 2\rThe number 1e999 is beyond the range of numbers the analysis reads."},
             Case{"a depth", "1 10\n1e999 50\n", "1",
                  "Error on Line 2 Item 1\rThe number 1e999 is beyond the range of numbers the analysis reads."},
             Case{"a cone resistance times Ua", "1 10\n5 1e300\n", "1e10",
                  "Error on Line 2\rThe cone resistance times Ua is beyond the range of numbers."},
         }) {
      SCOPED_TRACE(std::to_string(units) + " " + c.What);
      Fixture f;
      f.Host.Project().SetUnits(units);
      AdoptCptProfile(f.Host.Project(), {{10, 1}, {20, 2}});
      const std::string file = f.Folder.file("cpt.txt").string();
      write_text(file, c.Text);
      f.Enter(file, "2", "0", "2", c.Ua);
      ASSERT_EQ(f.Messages.Count(), 0) << f.Messages.Last().toStdString();
      f.Click(f.Form->Image1);
      ASSERT_EQ(f.Messages.Count(), 1);
      EXPECT_EQ(f.Messages.Last().toStdString(),
                std::string("There was an error reading the input CPT file.\r") + c.Reason);
      ExpectPoints(f.Store(), {{10, 1}, {20, 2}});
      EXPECT_TRUE(f.Shown.empty());
    }
  }
}

TEST(CptDataWindow, AFailedReadLeavesTheStoredProfileAsItWas) {
  Fixture f;
  const std::string good = f.Folder.file("good.txt").string();
  write_text(good, "1 10 0 0\n2 20 0 0\n");
  f.Enter(good, "2", "0", "4", "1");
  f.Click(f.Form->Image1);
  ASSERT_EQ(f.Messages.Count(), 0);
  f.Shown.clear();
  f.Host.SetModified(false);

  struct Case {
    const char* What;
    const char* Text;
    const char* Message;
  };
  for (const Case& c : {
           Case{"text in the third column", "1 10 0 0\n5 50 x 0\n",
                "There was an error reading the input CPT file.\rError on Line 2 Item 3\r"
                "A floating point number was expected but not found."},
           Case{"data ending early", "1 10 0 0\n5 50\n",
                "There was an error reading the input CPT file.\rThis file either invalid or incomplete."},
       }) {
    SCOPED_TRACE(c.What);
    const std::string bad = f.Folder.file("bad.txt").string();
    write_text(bad, c.Text);
    TypeInto(f.Form->EdtWord, QString::fromStdString(bad));
    for (QToolButton* button : {f.Form->Image1, f.Form->SpeedButton1, f.Form->SpeedButton2}) {
      f.Messages.Clear();
      f.Click(button);
      ASSERT_EQ(f.Messages.Count(), 1);
      EXPECT_EQ(f.Messages.Last().toStdString(), c.Message);
      ExpectPoints(f.Store(), {{10, 1}, {20, 2}});
      EXPECT_EQ(f.Host.Project().CptLinesRead, 2);
      EXPECT_EQ(f.Store().Caption, "CPT Profile");
    }
  }
  // A file that is not there.
  const std::string missing = f.Folder.file("none.txt").string();
  TypeInto(f.Form->EdtWord, QString::fromStdString(missing));
  f.Messages.Clear();
  f.Click(f.Form->Image1);
  EXPECT_EQ(f.Messages.Last().toStdString(), "File " + missing + " does not exists");
  ExpectPoints(f.Store(), {{10, 1}, {20, 2}});
  EXPECT_TRUE(f.Shown.empty());

  // A pipe and a device are there, but are refused by name before they are
  // read (a pipe would keep the program waiting for ever).
  const std::string pipe = f.Folder.file("pipe.txt").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string zero = f.Folder.file("zero.txt").string();
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const std::string& file : {pipe, zero}) {
    TypeInto(f.Form->EdtWord, QString::fromStdString(file));
    f.Messages.Clear();
    f.Click(f.Form->Image1);
    EXPECT_EQ(f.Messages.Last().toStdString(), "There was an error reading the input CPT file.\rCannot read the file " +
                                                   file + "\rIt is not a regular file.");
    ExpectPoints(f.Store(), {{10, 1}, {20, 2}});
  }
  EXPECT_TRUE(f.Shown.empty());
}

TEST(CptDataWindow, DerivedViewsAreShownWhileTheProfileKeepsQc) {
  struct Case {
    int Units;
    TCptView View;
    const char* Qc;
    double Shown;
    const char* XCaption;
  };
  for (const Case& c : {
           Case{kUnitsUS, TCptView::BlowCount, "10", 10 * 47.875 / 280, "SPT, N"},
           Case{kUnitsSI, TCptView::BlowCount, "560", 2, "SPT, N"},
           Case{kUnitsUS, TCptView::UndrainedStrength, "30", 2, "Undrained Shear Strength Su, k/ft^2"},
           Case{kUnitsSI, TCptView::UndrainedStrength, "30", 2, "Undrained Shear Strength Su, kPa"},
       }) {
    SCOPED_TRACE(std::string(c.XCaption) + " " + c.Qc);
    Fixture f;
    f.Host.Project().SetUnits(c.Units);
    f.Form->FormActivate();
    const std::string file = f.Folder.file("cone.txt").string();
    write_text(file, std::string("2.5 ") + c.Qc + "\n4 " + c.Qc + "\n");
    f.Enter(file, "2", "0", "2", "1");
    f.Click(c.View == TCptView::BlowCount ? f.Form->SpeedButton1 : f.Form->SpeedButton2);
    ASSERT_EQ(f.Messages.Count(), 0) << f.Messages.Last().toStdString();

    TGraphPlot* display = f.Form->DisplayPlot(c.View);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(f.Shown.size(), 1u);
    EXPECT_EQ(f.Shown[0], display);
    EXPECT_EQ(display->XCaption, c.XCaption);
    EXPECT_NEAR(static_cast<double>(display->GetPoint(0, 0).X), c.Shown, 5e-15);
    EXPECT_EQ(display->GetPoint(0, 1).Y, 4);

    // The project's profile holds qc, and so does the saved CPT table.
    const long double qc = std::stold(c.Qc);
    ExpectPoints(f.Store(), {{qc, 2.5L}, {qc, 4}});
    f.Host.Project().FileName = f.Folder.file("pile.kb7d").string();
    f.Host.Project().SaveToFile();
    EXPECT_EQ(read_text(f.Folder.file("pile.cpt")),
              " " + std::to_string(c.Units) + " 2\r\n  2.5  " + c.Qc + "\r\n  4  " + c.Qc + "\r\n");

    // After a change of unit system the derived view goes when the window
    // is next activated.
    f.Host.Project().SetUnits(3 - c.Units);
    f.Form->FormActivate();
    EXPECT_EQ(f.Form->DisplayPlot(c.View), nullptr);
  }
}

TEST(CptDataWindow, EntriesAreCheckedBeforeAnythingIsRead) {
  Fixture f;
  const std::string file = f.Folder.file("c.txt").string();
  write_text(file, "1 10\n2 20\n");
  f.Enter(file, "2", "0", "2", "1");
  f.Click(f.Form->Image1);
  ASSERT_EQ(f.Messages.Count(), 0);
  f.Shown.clear();

  struct Case {
    TDataEdit* Edit;
    const char* Typed;
    const char* Message;
  };
  for (const Case& c : {Case{f.Form->DataEdit1, "1001", "Entry must be less than or equal to 1000"},
                        Case{f.Form->DataEdit5, "1", "Entry must be greater than or equal to 2"},
                        Case{f.Form->DataEdit4, "51", "Entry must be less than or equal to 50"}}) {
    SCOPED_TRACE(c.Typed);
    // Typed and not yet left: the graphics button checks the entry first.
    c.Edit->setFocus();
    c.Edit->selectAll();
    QTest::keyClicks(c.Edit, c.Typed);
    f.Messages.Clear();
    f.Click(f.Form->Image1);
    ASSERT_EQ(f.Messages.Count(), 1);
    EXPECT_TRUE(f.Messages.Last().startsWith(c.Message)) << f.Messages.Last().toStdString();
    EXPECT_TRUE(f.Shown.empty());
    ExpectPoints(f.Store(), {{10, 1}, {20, 2}});
    TypeInto(c.Edit, "2");
    f.Form->EdtWord->setFocus();
  }

  // Counts loaded from a project outside the limits are refused by the read.
  f.Host.Project().CptLineCount = 1500;
  f.Host.Project().CptDataFile = file;
  f.Form->FormActivate();
  EXPECT_EQ(f.Form->DataEdit1->text(), "1500");
  f.Messages.Clear();
  f.Click(f.Form->Image1);
  EXPECT_EQ(f.Messages.Last().toStdString(),
            "The number of data lines to be read from the file is 1500; the analysis takes at most 1000 CPT points.");
  EXPECT_EQ(f.Host.Project().CptLinesRead, 2);
}

TEST(CptDataWindow, ASavedProfileComesBackWithTheProjectAndIsSavedUnchanged) {
  Fixture f;
  const std::string file = f.Folder.file("fine.txt").string();
  write_text(file, "h\n0.123456789012345678 1.00000000000000001\n12.3456789012345678 987.654321098765432\n");
  f.Enter(file, "2", "1", "2", "0.001");
  f.Click(f.Form->Image1);
  ASSERT_EQ(f.Messages.Count(), 0);
  const std::vector<TFloatPoint> read = f.Store().GetLine(0).Points;
  f.Host.Project().FileName = f.Folder.file("pile.kb7d").string();
  f.Host.Project().SaveToFile();
  const std::string table = read_text(f.Folder.file("pile.cpt"));

  f.Host.ReplaceProject(TProgramData::CreateFromFile(f.Host.Tables(), f.Folder.file("pile.kb7d").string(), 1));
  f.Form->FormActivate();
  EXPECT_EQ(f.Form->EdtWord->text(), "");
  EXPECT_EQ(f.Form->ProfileLabel->text(),
            "The project's CPT profile: 2 points, depth 0.12345679 to 12.345679 ft.");
  ExpectPoints(f.Store(), read);

  // With no file named, the buttons show the project's own profile.
  f.Shown.clear();
  f.Click(f.Form->Image1);
  f.Click(f.Form->SpeedButton2);
  EXPECT_EQ(f.Messages.Count(), 0) << f.Messages.Last().toStdString();
  ASSERT_EQ(f.Shown.size(), 2u);
  EXPECT_EQ(f.Shown[0], &f.Store());
  EXPECT_EQ(f.Shown[1]->GetPoint(0, 1).X, read[1].X / 15);

  // Leaving the window and saving again writes the same table.
  EXPECT_TRUE(f.Host.DeactivateActiveChild());
  f.Host.Project().SaveToFile();
  EXPECT_EQ(read_text(f.Folder.file("pile.cpt")), table);
}

TEST(CptDataWindow, EditFileStartsTheEditorOnTheNamedFile) {
  Fixture f;
  const std::string file = f.Folder.file("c.txt").string();
  write_text(file, "1 10\n");
  TypeInto(f.Form->EdtWord, QString::fromStdString(file));
  ASSERT_TRUE(f.Form->Button1->isEnabled());
  f.Host.Editor = f.Folder.file("no-such-editor").string();
  QTest::mouseClick(f.Form->Button1, Qt::LeftButton);
  ASSERT_EQ(f.Messages.Count(), 1);
  EXPECT_TRUE(f.Messages.Last().startsWith("An error occurred in running the Word Processor"));

  // Browse puts the chosen name into the entry.
  f.Host.SetModified(false);
  QString preset;
  f.Form->AskFileName = [&](const QString& shown) {
    preset = shown;
    return QStringLiteral("/data/other.acc");
  };
  QTest::mouseClick(f.Form->BtnBrowse, Qt::LeftButton);
  EXPECT_EQ(preset.toStdString(), file);
  EXPECT_EQ(f.Form->EdtWord->text(), "/data/other.acc");
  EXPECT_TRUE(f.Host.IsModified());
  TypeInto(f.Form->EdtWord, "");
  EXPECT_FALSE(f.Form->Button1->isEnabled());
}

// The layered fixture with its silt layer as sand and no Qc in any soil row:
// each row can carry Qc, and without one the cone-based methods take the CPT
// profile.
std::string ProjectWithoutRowQc() {
  std::string text = read_text(apptest::Fixture("layered.kb7d"));
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(" 0.0 0.0 150000 1200 ", " 0.0 0.0 0 1200 ");
  replace(" 0.0 0.0 180000 1500 ", " 0.0 0.0 0 1500 ");
  replace(" 30 15000 100 ", " 30 0 100 ");
  replace(" 28 25000 120 ", " 28 0 120 ");
  replace("30 3 1.25 58 28 0.0 \r\n0 0 600 12 ", "30 1 1.25 58 28 20 \r\n0 0 0.0 12 ");
  replace("45 3 1.25 60 30 0.0 \r\n0 0 900 18 ", "45 1 1.25 60 30 20 \r\n0 0 0.0 18 ");
  return text;
}

// The Qc column of the echo's plasticity table, one value per soil row.
std::vector<std::string> EchoedRowQc(const std::string& report) {
  std::vector<std::string> values;
  std::size_t at = report.find(" DEPTH     PI      RATIO     CPT");
  if (at == std::string::npos) return values;
  at = report.find('\n', report.find('\n', at) + 1) + 1;  // past the units line
  while (at < report.size()) {
    const std::size_t end = report.find('\n', at);
    std::string line = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) break;
    values.push_back(line.substr(line.rfind(' ') + 1));
    at = end == std::string::npos ? report.size() : end + 1;
  }
  return values;
}

// The NGI capacity table of a report.
std::string NgiTable(const std::string& report) {
  const std::size_t from = report.find("(NGI) METHOD");
  if (from == std::string::npos) return {};
  return report.substr(from, report.find("METHOD  *", from + 20) - from);
}

TEST(CptDataWindow, ARecordFileReadThroughTheWindowIsWhatTheConeMethodsTake) {
  struct Case {
    int Units;
    const char* Record;  // in tsf (US) or MPa (SI)
    const char* Ua;
    long double Qc;  // ksf or kPa
    const char* QcText;
    const char* RowQcEcho;  // the echo of a soil row's Qc
  };
  for (const Case& c : {Case{kUnitsUS, "75", "2", 150, "150", "0.150E+03"},
                        Case{kUnitsSI, "7.5", "1000", 7500, "7500", "0.750E+04"}}) {
    SCOPED_TRACE(c.Units);
    Fixture f;
    f.Form->OnShowPlot = [](TGraphPlot&) {};
    write_text(f.Folder.file("base.kb7d"), ProjectWithoutRowQc());
    const auto open = [&f, &c] {
      f.Host.ReplaceProject(TProgramData::CreateFromFile(f.Host.Tables(), f.Folder.file("base.kb7d").string(), 1));
      if (f.Host.Project().Units != c.Units) f.Host.Project().SetUnits(c.Units);
      f.Host.Project().MethodSelected[kMethodNGI] = 1;
      f.Form->FormActivate();
    };
    const auto run = [&f](const char* name) {
      f.Host.Project().FileName = f.Folder.file(name).string();
      f.Host.Project().SaveToFile();
      const apptest::TEngineRun result = apptest::RunEngine(f.Host.Project().FileName);
      EXPECT_EQ(result.Status, 0) << result.Report;
      return result.Report;
    };

    // The cone profile from the user's record file, qc the same at every depth.
    open();
    const std::string record = f.Folder.file("sounding.txt").string();
    write_text(record, std::string("SOUNDING 4\r\ndepth qc u2\r\n0 ") + c.Record + " 0.1\r\n20 " + c.Record +
                           " 0.2\r\n50 " + c.Record + " 0.3\r\n");
    f.Enter(record, "3", "2", "3", c.Ua);
    f.Click(f.Form->Image1);
    ASSERT_EQ(f.Messages.Count(), 0) << f.Messages.Last().toStdString();
    ExpectPoints(f.Store(), {{c.Qc, 0}, {c.Qc, 20}, {c.Qc, 50}});
    const std::string fromCpt = run("cone.kb7d");
    const std::string qc = c.QcText;
    EXPECT_EQ(read_text(f.Folder.file("cone.cpt")),
              " " + std::to_string(c.Units) + " 3\r\n  0  " + qc + "\r\n  20  " + qc + "\r\n  50  " + qc + "\r\n");

    // The same qc typed into every soil row (psf in US units), no CPT profile.
    open();
    const long double rowQc = c.Units == kUnitsUS ? c.Qc * 1000 : c.Qc;
    const TGridTable& layers = *f.Host.Tables().D;
    for (int layer = 0; layer < layers.RowCount(); ++layer)
      for (int row : {0, 1}) layers.GetColumn(layer_column::kLayerData).GetTable(layer)->GetColumn(5).SetFloat(row, rowQc);
    ASSERT_EQ(ProjectCptProfile(f.Host.Project()).size(), 0u);
    const std::string fromRows = run("rows.kb7d");

    // The echo's Qc column shows the soil rows' Qc, none where the profile
    // comes from the CPT table.
    EXPECT_EQ(EchoedRowQc(fromCpt), std::vector<std::string>(6, "0.000E+00"));
    EXPECT_EQ(EchoedRowQc(fromRows), std::vector<std::string>(6, c.RowQcEcho));
    ASSERT_FALSE(NgiTable(fromCpt).empty());
    EXPECT_EQ(NgiTable(fromCpt), NgiTable(fromRows));
  }
}

}  // namespace
}  // namespace korba
