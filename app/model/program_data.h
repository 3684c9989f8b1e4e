// The project: the scalar input of one pile analysis, the names of the files
// that belong to it and the few result arrays later steps take from the
// engine's plot data. The other half of the project lives in the main
// window's tables and the CPT store (TMainTables), which the project reaches
// through the object it was created with.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main_tables.h"

namespace korba {

// The name of a project that has never been saved.
inline constexpr const char* kNewProjectFileName = "NewKORBA.kb7d";

// Unit systems.
inline constexpr int kUnitsUS = 1;  // US customary: lb, kip; in, ft
inline constexpr int kUnitsSI = 2;  // SI: kN; mm, m

// Method numbers of `MethodSelected` and `SettlementMethod`.
inline constexpr int kMethodFHWA = 1;
inline constexpr int kMethodUSACE = 2;
inline constexpr int kMethodLambda = 3;
inline constexpr int kMethodAPI = 4;
inline constexpr int kMethodUserSpecified = 5;
inline constexpr int kMethodNGI = 6;
inline constexpr int kMethodICP = 7;
inline constexpr int kMethodFugro = 8;
inline constexpr int kMethodUWA = 9;

// Points per capacity curve the result arrays hold.
inline constexpr int kResultPoints = 501;

// The factors of a change of unit system, into the system named:
// force (kN to lb or back), length A (m to in), length B (mm to in) and
// length C (m to ft).
struct TUnitFactors {
  long double Force;
  long double LengthA;
  long double LengthB;
  long double LengthC;
};
TUnitFactors UnitFactorsTo(int units);

// Number texts of the files, "." as decimal separator whatever the locale.
// General format with 10 significant digits: 2, 0.3048, -1.5, 1E-6.
std::string FloatToTextG10(long double value);
// The value the project file holds of a value: its text of 10 significant
// digits read back. The analysis compares what the file holds, so a check
// that stands for one of its checks compares these (an inner diameter of
// 23.999999999999 in is 24 in the file).
long double ProjectFileValue(long double value);
// Exponent format with 3 significant digits and at least 1 or 2 exponent
// digits: 25 gives 2.50E+1 and 2.50E+01.
std::string FloatToTextE1(long double value);
std::string FloatToTextE2(long double value);

// A CPT table file beside the project that could not be read when the
// project was opened. It stays the project's CPT data, as it is on disk,
// until the project is given new CPT data: a save leaves it as it is (and
// takes it along unchanged under a new name), and the analysis does not run
// without the data.
struct TUnreadableCptTable {
  std::string FileName;  // the table beside the project as saved last
  std::string Reason;    // the reader's message
  // The file's bytes as they were when the project was opened; none when
  // the file itself could not be read (no regular file, too large).
  std::optional<std::string> Text;
};

// The message that tells why the CPT data of a project are not there.
std::string UnreadableCptMessage(const TUnreadableCptTable& table);

class TProgramData {
 public:
  // A new project with its defaults: every table emptied and given its
  // minimum number of fresh rows, no CPT points, not modified.
  explicit TProgramData(TMainTables& tables);
  TProgramData(const TProgramData&) = delete;
  TProgramData& operator=(const TProgramData&) = delete;

  // Reads a project file of the generation the open dialog's filter index
  // names (1 ".kb7d", 2 ".kb6d", 3 ".kbd", 4 "All Files": by the extension)
  // and the CPT table file beside it. The file is read into a separate set
  // of tables; only when the whole read succeeded do they replace the
  // contents of `tables` and the new project is returned. A file that
  // cannot be read raises EInOutError ("Cannot read the file " and its name,
  // then the reason: "This file either invalid or incomplete.", the
  // reader's line and item message, or the system's) and leaves `tables`
  // as they were. A CPT table file that cannot be read does not stop the
  // open: the project gets no CPT points, keeps the file as its
  // UnreadableCptTable and the reason is put into cptWarning when given.
  // The returned project replaces the caller's
  // current one, whose tables are now those of the file.
  static std::unique_ptr<TProgramData> CreateFromFile(TMainTables& tables, const std::string& fileName,
                                                      int filterIndex, std::string* cptWarning = nullptr);

  // Writes the project file `FileName` and the CPT table file beside it;
  // an unreadable CPT table stays as it is (see TUnreadableCptTable). Each
  // file is written to a temporary file in its folder and renamed into
  // place, so a failure leaves the old files intact; it raises EInOutError
  // with the reason and the project stays marked modified.
  void SaveToFile();

  // Switches the unit system (0 or below counts as 1, above 2 as 2) and
  // converts the stored values, the tables and the CPT store into it.
  // Callers that switch a project the user has edited ask first whether a
  // value would leave the numbers a file holds (UnitChangeProblem).
  void SetUnits(int units);

  // The user-specified unit skin friction and end bearing of the layers are
  // in use: the user-specified capacity method or the user-specified
  // load-settlement method is chosen.
  bool KeepsUserSpecifiedValues() const;

  // Why the project cannot go to the engine as it stands (no soil layer, a
  // noncircular section without perimeter, more layers, t-z depths, section
  // rows or CPT points than the analysis holds, CPT data that could not be
  // read); empty when nothing stands
  // in the way. Each entry is a message for the user.
  std::vector<std::string> EngineInputProblems() const;

  TMainTables& Tables() const { return *Tables_; }

  // Fields. Lengths, diameters, areas and the modulus are in the units of
  // `Units`: US customary ft, in, in^2, lb/in^2; SI m, mm, m^2, kN/m^2.
  int Units = kUnitsUS;
  std::string FileName = kNewProjectFileName;
  std::string GwiFileName;
  std::string CptFileName;
  std::string Title = "New Pile";
  std::string DesignerName;
  std::string JobNumber;
  int PrintEvery = 1;
  long double Perimeter = 0;
  long double ConstantArea = 0;
  long double TipArea = 0;
  long double OuterDiameter = 0;
  long double InnerDiameter = 0;
  long double ElasticModulus = 0;
  long double StickupLength = 0;
  long double TotalLength = 0;
  long double LowerSectionLength = 0;
  long double LowerSectionInnerDiameter = 0;
  long double ZeroFrictionLength = 0;
  long double IncrementLength = 1.0L;
  long double SoilBottomDepth = 0;
  long double TaperAngle = 0;
  int SettlementMethod = kMethodAPI;
  int PrintTZCurves = 0;
  int PileType = 1;
  int LoadingType = 0;  // 0 compression, 1 tension (uplift)
  long double TensionReduction = 1.0L;
  int ClayDrained = 0;
  int PlugCondition = 0;  // 0 decided by the engine, 1 plugged, 2 unplugged
  int AreaMode = 0;       // 0 section dimensions, 1 ConstantArea, 2 table Sectionaldata
  bool Circular = true;
  bool ClosedEnd = false;
  int TZFactorMode = 0;
  int CriticalDepthMode = 0;
  long double UserCriticalDepth = 0;
  // Capacity methods on (1) or off (0), indexed 1 to 9 like the methods;
  // element 0 is not used.
  std::array<int, 10> MethodSelected{0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  int ResultPointCount = 0;
  std::array<long double, kResultPoints> ResultDepth{};
  std::array<long double, kResultPoints> ResultUnitSkin{};
  std::array<long double, kResultPoints> ResultUnitTip{};
  int CptLineCount = 0;
  int CptColumns = 0;
  int CptHeaderLines = 0;
  int CptLinesRead = 0;  // CPT points of MotionInput written to the CPT table file
  std::string CptDataFile;
  long double CptUa = 0;
  std::optional<TUnreadableCptTable> UnreadableCptTable;

 private:
  TMainTables* Tables_;
};

}  // namespace korba
