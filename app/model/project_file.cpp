#include "project_file.h"

#include <QString>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "columns.h"
#include "cpt_table_file.h"
#include "safe_file_writer.h"
#include "string_helpers.h"
#include "text_file_rules.h"
#include "word_reader.h"

namespace korba {

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- writing

// One record: tokens separated by one blank, with or without a blank after
// the last token, ended by CR LF.
class TRecord {
 public:
  TRecord& Add(const std::string& token) {
    if (!Text.empty()) Text += ' ';
    Text += token;
    return *this;
  }
  TRecord& Add(int value) { return Add(std::to_string(value)); }
  TRecord& Add(long double value) { return Add(FloatToTextG10(value)); }
  std::string Line(bool trailingBlank) const { return Text + (trailingBlank ? " " : "") + kFileLineEnd; }

 private:
  std::string Text;
};

// A text line of the file: a line break inside it would shift every record
// after it, so it becomes a blank.
std::string TextLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text + kFileLineEnd;
}

std::string CellText(const TGridTable& table, int column, int row) { return table.GetColumn(column).GetText(row); }

// The layer's parameter table; a layer without one (a soil type outside
// sand, clay and silt) cannot be written.
TGridTable& LayerTable(const TGridTable& layers, int layer) {
  TGridTable* table = layers.GetColumn(layer_column::kLayerData).GetTable(layer);
  CheckFmt<EInOutError>(table && table->RowCount() >= 2, "Soil layer %d has no soil data of sand, clay or silt.",
                        layer + 1);
  return *table;
}

// Lines A and B of row j (0 top, 1 bottom) of layer i.
std::string SoilLines(const TGridTable& layers, int i, int j) {
  const TGridTable& s = LayerTable(layers, i);
  const auto S = [&](int column) { return CellText(s, column, j); };
  const auto Dc = [&](int column) { return CellText(layers, column, i); };
  const int type = layers.GetInteger(layer_column::kSoilType, i);
  std::string depth = "0.0";
  if (j == 1)
    depth = Dc(layer_column::kBottomDepth);
  else if (i > 0)
    depth = CellText(layers, layer_column::kBottomDepth, i - 1);

  TRecord a, b;
  a.Add(depth).Add(type);
  b.Add(Dc(layer_column::kMaxFriction)).Add(Dc(layer_column::kMaxBearing));
  switch (type) {
    case kSoilSand: {
      using namespace sand_column;
      a.Add(S(kKo)).Add(S(kUnitWeight)).Add(S(kFrictionAngle)).Add(S(kNq));
      b.Add("0.0").Add(S(kBlowCount)).Add("0.0").Add("0.0").Add(S(kQc)).Add(S(kUserFriction)).Add(S(kUserBearing));
      b.Add(Dc(layer_column::kSideFactor)).Add(Dc(layer_column::kEndFactor)).Add("0");
      break;
    }
    case kSoilClay:
      a.Add("0.0").Add(S(clay_column::kUnitWeight)).Add("0.0").Add("0.0");
      b.Add(S(clay_column::kUndrainedStrength)).Add(S(clay_column::kRemoldedStrength));
      b.Add(S(clay_column::kYieldStressRatio)).Add(S(clay_column::kPlasticIndex)).Add(S(clay_column::kQc));
      b.Add(S(clay_column::kUserFriction)).Add(S(clay_column::kUserBearing));
      b.Add(Dc(layer_column::kSideFactor)).Add(Dc(layer_column::kEndFactor)).Add(S(clay_column::kAdhesionMethod));
      break;
    default:  // silt
      a.Add(S(silt_column::kKo)).Add(S(silt_column::kUnitWeight)).Add(S(silt_column::kFrictionAngle)).Add("0.0");
      b.Add(S(silt_column::kUndrainedStrength)).Add(S(silt_column::kBlowCount));
      for (int k = 0; k < 5; ++k) b.Add("0.0");
      b.Add(Dc(layer_column::kSideFactor)).Add(Dc(layer_column::kEndFactor)).Add("0");
      break;
  }
  return a.Line(true) + b.Line(true);
}

// The user-specified unit skin friction and end bearing of sand and clay
// layers are cleared unless the project uses them.
void ClearUnusedUserValues(TProgramData& project) {
  if (project.KeepsUserSpecifiedValues()) return;
  const TGridTable& layers = *project.Tables().D;
  for (int i = 0; i < layers.RowCount(); ++i) {
    const int type = layers.GetInteger(layer_column::kSoilType, i);
    if (type != kSoilSand && type != kSoilClay) continue;
    TGridTable& s = LayerTable(layers, i);
    for (int j = 0; j < 2; ++j) {
      s.GetColumn(sand_column::kUserFriction).SetFloat(j, 0);
      s.GetColumn(sand_column::kUserBearing).SetFloat(j, 0);
    }
  }
}

std::string SaveError(const std::string& fileName, const QString& reason) {
  return FormatText("Cannot write the file %s\r%s", {fileName, reason.toStdString()});
}

// ---------------------------------------------------------------- reading

class TProjectFileReader {
 public:
  TProjectFileReader(TProgramData& project, TWordReader& in, TProjectGeneration generation)
      : Project(project), Tables(project.Tables()), In(in), Generation(generation) {}

  void Read() {
    ReadTextLines();
    ReadPile();
    ReadLayers();
    ReadOptions();
  }

 private:
  bool Kbd() const { return Generation == TProjectGeneration::Kbd; }
  bool Kb7d() const { return Generation == TProjectGeneration::Kb7d; }

  void Cell(TGridTable& table, int column, int row) { table.GetColumn(column).SetFloat(row, In.ReadFloat()); }
  void IntegerCell(TGridTable& table, int column, int row) {
    table.GetColumn(column).SetInteger(row, In.ReadInteger());
  }
  void Skip() { In.ReadWord(); }

  void ReadTextLines() {
    Project.Title = In.ReadLine();
    Project.DesignerName = In.ReadLine();
    Project.JobNumber = In.ReadLine();
  }

  void ReadPile() {
    Project.SetUnits(In.ReadInteger());
    Project.PrintEvery = In.ReadInteger();
    const int soilRows = In.ReadInteger();
    FailIf<EInOutError>(soilRows < 0, kIncompleteFile);
    Project.ClosedEnd = false;
    // Older files have no closed-end flag on this line.
    if (In.WordIndex() < In.WordCount()) Project.ClosedEnd = In.ReadInteger() == 1;
    Layers = RoundToInt32(soilRows / 2.0L);
    // Two soil rows of at least six words each per layer.
    CheckCount(In, Layers, 12);
    Tables.D->SetRowCount(Layers);

    Project.Perimeter = In.ReadFloat();
    Project.Circular = Project.Perimeter == 0;
    Project.TipArea = In.ReadFloat();
    Project.OuterDiameter = In.ReadFloat();
    Project.InnerDiameter = In.ReadFloat();
    Project.ElasticModulus = In.ReadFloat();
    Project.TotalLength = In.ReadFloat();
    if (!Kbd()) Project.StickupLength = In.ReadFloat();

    Project.LowerSectionLength = In.ReadFloat();
    Project.LowerSectionInnerDiameter = In.ReadFloat();

    Project.ZeroFrictionLength = In.ReadFloat();
    Project.IncrementLength = In.ReadFloat();
    Project.PileType = In.ReadInteger();
    Project.TaperAngle = In.ReadFloat();
    Project.SettlementMethod = In.ReadInteger();
    Skip();  // the CPT-based methods are available
    if (!Kbd()) Project.TZFactorMode = In.ReadInteger();

    if (Kbd()) {
      // Files of that generation know every method but the user-specified
      // one, which follows the load-settlement choice.
      for (int m = 1; m <= 9; ++m) Project.MethodSelected[static_cast<std::size_t>(m)] = 1;
      Project.MethodSelected[kMethodUserSpecified] = Project.SettlementMethod == kMethodUserSpecified ? 1 : 0;
    } else {
      for (int m = 1; m <= 9; ++m) Project.MethodSelected[static_cast<std::size_t>(m)] = In.ReadInteger();
    }

    Project.SoilBottomDepth = In.ReadFloat();
    Project.ConstantArea = In.ReadFloat();
  }

  void ReadLayers() {
    TGridTable& layers = *Tables.D;
    for (int i = 0; i < Layers; ++i) {
      Skip();  // the top depth is the bottom of the layer above
      const int type = In.ReadInteger();
      FailIf<EInOutError>(type < kSoilSand || type > kSoilSilt, kIncompleteFile);
      // A new soil type gives the layer a fresh parameter table of that type.
      layers.GetColumn(layer_column::kSoilType).SetInteger(i, type);
      TGridTable* s = layers.GetColumn(layer_column::kLayerData).GetTable(i);
      FailIf<EInOutError>(s == nullptr, kIncompleteFile);
      s->SetParentRow(i + 1);
      s->SetMinRows(2);
      if (s->RowCount() < 2) s->SetRowCount(2);
      for (int j = 0; j < 2; ++j) {
        if (j == 1) {
          Cell(layers, layer_column::kBottomDepth, i);
          // Both rows of a layer are of one soil type; another type here
          // would wipe the top row's values.
          FailIf<EInOutError>(In.ReadInteger() != type, kIncompleteFile);
        }
        ReadSoilRow(*s, i, j, type);
      }
    }
  }

  void ReadLayerFactors(int i) {
    Cell(*Tables.D, layer_column::kSideFactor, i);
    Cell(*Tables.D, layer_column::kEndFactor, i);
  }

  // The rest of lines A and B of row j, back into the cells they were
  // written from; the fixed "0.0" and "0" tokens are read and dropped.
  void ReadSoilRow(TGridTable& s, int i, int j, int type) {
    TGridTable& layers = *Tables.D;
    switch (type) {
      case kSoilSand: {
        using namespace sand_column;
        Cell(s, kKo, j);
        Cell(s, kUnitWeight, j);
        Cell(s, kFrictionAngle, j);
        Cell(s, kNq, j);
        Cell(layers, layer_column::kMaxFriction, i);
        Cell(layers, layer_column::kMaxBearing, i);
        Skip();
        IntegerCell(s, kBlowCount, j);
        Skip();
        Skip();
        Cell(s, kQc, j);
        Cell(s, kUserFriction, j);
        Cell(s, kUserBearing, j);
        if (!Kbd()) ReadLayerFactors(i);
        if (Kb7d()) Skip();
        break;
      }
      case kSoilClay:
        Skip();
        Cell(s, clay_column::kUnitWeight, j);
        Skip();
        Skip();
        Cell(layers, layer_column::kMaxFriction, i);
        Cell(layers, layer_column::kMaxBearing, i);
        Cell(s, clay_column::kUndrainedStrength, j);
        Cell(s, clay_column::kRemoldedStrength, j);
        Cell(s, clay_column::kYieldStressRatio, j);
        Cell(s, clay_column::kPlasticIndex, j);
        Cell(s, clay_column::kQc, j);
        Cell(s, clay_column::kUserFriction, j);
        Cell(s, clay_column::kUserBearing, j);
        if (!Kbd()) ReadLayerFactors(i);
        if (Kb7d())
          IntegerCell(s, clay_column::kAdhesionMethod, j);
        else
          s.GetColumn(clay_column::kAdhesionMethod).SetInteger(j, 0);
        break;
      default:  // silt
        Cell(s, silt_column::kKo, j);
        Cell(s, silt_column::kUnitWeight, j);
        Cell(s, silt_column::kFrictionAngle, j);
        Skip();
        Cell(layers, layer_column::kMaxFriction, i);
        Cell(layers, layer_column::kMaxBearing, i);
        Cell(s, silt_column::kUndrainedStrength, j);
        IntegerCell(s, silt_column::kBlowCount, j);
        for (int k = 0; k < 5; ++k) Skip();
        ReadLayerFactors(i);
        if (Kb7d()) Skip();
        break;
    }
  }

  void ReadOptions() {
    Project.PrintTZCurves = In.ReadInteger();
    if (Project.PrintTZCurves == 1) {
      const int depths = ReadCount(In, 1);
      Tables.TblTZDepth->SetRowCount(depths);
      for (int r = 0; r < depths; ++r) Cell(*Tables.TblTZDepth, kTZDepthColumn, r);
    }
    Project.LoadingType = In.ReadInteger();
    Project.TensionReduction = In.ReadFloat();
    Project.ClayDrained = In.ReadInteger();
    Project.PlugCondition = In.ReadInteger();

    TGridTable& sections = *Tables.Sectionaldata;
    const int sectionRows = In.ReadInteger();
    // Rows follow only when there are two or more.
    CheckCount(In, sectionRows, sectionRows >= 2 ? 2 : 0);
    const bool onlyCount = In.WordIndex() >= In.WordCount();
    sections.SetRowCount(sectionRows);
    if (onlyCount) {
      // Older files have no area mode: it follows from what the file holds.
      Project.AreaMode = sections.RowCount() >= 2 ? 2 : (Project.ConstantArea != 0 ? 1 : 0);
    } else {
      Project.AreaMode = In.ReadInteger();
    }
    if (sections.RowCount() >= 2) {
      for (int r = 0; r < sectionRows; ++r) {
        Cell(sections, kSectionDistanceColumn, r);
        Cell(sections, kSectionAreaColumn, r);
      }
    }

    if (!Kbd()) {
      Project.CriticalDepthMode = In.ReadInteger();
      Project.UserCriticalDepth = In.ReadFloat();
    }
  }

  TProgramData& Project;
  TMainTables& Tables;
  TWordReader& In;
  TProjectGeneration Generation;
  int Layers = 0;
};

// Reads the CPT table file beside the project into its CPT store. A file
// that cannot be read (also one that is no regular file, or too large)
// leaves the project without CPT points, the user is told why, and the
// project keeps the file as it is: a typo in one number must not turn into
// an empty table at the next save.
void ReadCptBeside(TProgramData& project, std::string* warning) {
  const std::string cptFile = ChangeFileExt(project.FileName, ".cpt");
  std::error_code ec;
  if (!fs::exists(cptFile, ec)) return;
  try {
    project.CptLinesRead = ReadCptTableFile(cptFile, *project.Tables().MotionInput, project.Units);
    project.CptFileName = cptFile;
  } catch (const EInOutError& e) {
    project.Tables().MotionInput->SetLineCount(0);
    project.CptLinesRead = 0;
    TUnreadableCptTable table{cptFile, e.what(), std::nullopt};
    try {
      table.Text = ReadWholeFile(cptFile);
    } catch (const EInOutError&) {
      // Not even its bytes: it stays where it is all the same.
    }
    if (warning) *warning = UnreadableCptMessage(table);
    project.UnreadableCptTable = std::move(table);
  }
}

// The CPT table file to write beside the project, when one is written: the
// table of the CPT store; or, while the project keeps a table that could not
// be read, nothing where that table lies already and its very bytes under a
// new name.
std::optional<std::string> CptTableToWrite(const TProgramData& project, const std::string& cptFileName) {
  const std::optional<TUnreadableCptTable>& kept = project.UnreadableCptTable;
  if (!kept) return CptTableText(*project.Tables().MotionInput, project.Units, project.CptLinesRead);
  if (kept->FileName == cptFileName) return std::nullopt;
  if (!kept->Text)
    throw EInOutError(SaveError(
        cptFileName, QString::fromStdString(FormatText(
                         "The CPT table file %s could not be read, so it cannot go beside the project under its "
                         "new name.\rRead the CPT data anew (Data of Cone Penetration Test), then save again.",
                         {kept->FileName}))));
  return kept->Text;
}

}  // namespace

TProjectGeneration ProjectGeneration(const std::string& fileName, int filterIndex) {
  switch (filterIndex) {
    case kFilterKb7d:
      return TProjectGeneration::Kb7d;
    case kFilterKb6d:
      return TProjectGeneration::Kb6d;
    case kFilterKbd:
      return TProjectGeneration::Kbd;
    default:
      break;
  }
  std::string extension = fs::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".kb7d") return TProjectGeneration::Kb7d;
  if (extension == ".kb6d") return TProjectGeneration::Kb6d;
  return TProjectGeneration::Kbd;
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  return fs::path(fileName).replace_extension(extension).string();
}

std::string AbsolutePath(const std::string& fileName) {
  if (fileName.empty()) return fileName;
  std::error_code ec;
  const fs::path path = fs::absolute(fileName, ec);
  return ec ? fileName : path.lexically_normal().string();
}

std::string ProjectFileText(const TProgramData& p) {
  const TMainTables& tables = p.Tables();
  const TGridTable& layers = *tables.D;
  const int n = layers.RowCount();
  std::string out = TextLine(p.Title) + TextLine(p.DesignerName) + TextLine(p.JobNumber);
  out += TRecord().Add(p.Units).Add(p.PrintEvery).Add(2 * n).Add(p.ClosedEnd ? "1" : "0").Line(true);
  out += TRecord()
             .Add(p.Circular ? std::string("0") : FloatToTextG10(p.Perimeter))
             .Add(p.TipArea)
             .Add(p.OuterDiameter)
             .Add(p.InnerDiameter)
             .Add(p.ElasticModulus)
             .Add(p.TotalLength)
             .Add(p.StickupLength)
             .Line(false);
  out += TRecord().Add(p.LowerSectionLength).Add(p.LowerSectionInnerDiameter).Line(false);
  out += TRecord()
             .Add(p.ZeroFrictionLength)
             .Add(p.IncrementLength)
             .Add(p.PileType)
             .Add(p.TaperAngle)
             .Add(p.SettlementMethod)
             .Add("1")  // the CPT-based methods 6 to 9 are available
             .Add(p.TZFactorMode)
             .Line(false);
  TRecord methods;
  for (int m = 1; m <= 9; ++m) methods.Add(p.MethodSelected[static_cast<std::size_t>(m)]);
  out += methods.Line(true);
  // A project without layers still saves; it has no last layer to read.
  const std::string deepest = n > 0 ? CellText(layers, layer_column::kBottomDepth, n - 1) : FloatToTextG10(0);
  out += TRecord().Add(deepest).Add(p.ConstantArea).Line(false);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 2; ++j) out += SoilLines(layers, i, j);

  out += TRecord().Add(p.PrintTZCurves).Line(false);
  if (p.PrintTZCurves == 1) {
    const TGridTable& depths = *tables.TblTZDepth;
    out += TRecord().Add(depths.RowCount()).Line(false);
    for (int r = 0; r < depths.RowCount(); ++r)
      out += TRecord().Add(CellText(depths, kTZDepthColumn, r)).Line(true);
  }
  out += TRecord().Add(FloatToTextG10(p.LoadingType)).Add(p.TensionReduction).Line(false);
  out += TRecord().Add(FloatToTextG10(p.ClayDrained)).Add(FloatToTextG10(p.PlugCondition)).Line(false);
  const TGridTable& sections = *tables.Sectionaldata;
  const int k = sections.RowCount();
  out += TRecord().Add(FloatToTextG10(k)).Add(FloatToTextG10(p.AreaMode)).Line(false);
  if (k >= 2) {
    for (int r = 0; r < k; ++r)
      out += TRecord()
                 .Add(CellText(sections, kSectionDistanceColumn, r))
                 .Add(CellText(sections, kSectionAreaColumn, r))
                 .Line(false);
  }
  out += TRecord().Add(FloatToTextG10(p.CriticalDepthMode)).Add(p.UserCriticalDepth).Line(false);
  return out;
}

void WriteFilesInPlace(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::unique_ptr<TSafeFileWriter>> written;
  for (const auto& [name, text] : files) {
    auto file = std::make_unique<TSafeFileWriter>(QString::fromStdString(name));
    if (!file->Open() || !file->Write(text.data(), static_cast<qint64>(text.size())))
      throw EInOutError(file->ErrorString().toStdString());
    written.push_back(std::move(file));
  }
  // Nothing is renamed into place before every file was written in full,
  // and a file that cannot be put into place takes the ones before it back
  // to their old contents: the files change together or not at all.
  std::vector<TSafeFileWriter*> writers;
  for (auto& file : written) writers.push_back(file.get());
  QString error;
  if (!TSafeFileWriter::CommitTogether(writers, &error)) throw EInOutError(error.toStdString());
}

// ---------------------------------------------------------------- TProgramData

void TProgramData::SaveToFile() {
  // The writer's adjustments are made in the project too.
  if (PrintEvery == 0) PrintEvery = 1;
  if (IncrementLength == 0) IncrementLength = 1.0L;
  if (Circular) TipArea = 0;
  ClearUnusedUserValues(*this);
  FileName = AbsolutePath(FileName);
  // The CPT table file goes beside the project under the same name; a
  // project file named ".cpt" would be replaced by its own CPT table.
  const std::string cptFileName = ChangeFileExt(FileName, ".cpt");
  if (cptFileName == FileName)
    throw EInOutError(SaveError(FileName, QStringLiteral("A project file cannot have the extension .cpt: "
                                                         "the CPT table file beside it takes that name.")));
  CptFileName = cptFileName;

  std::vector<std::pair<std::string, std::string>> files{{FileName, ProjectFileText(*this)}};
  if (std::optional<std::string> cpt = CptTableToWrite(*this, cptFileName)) files.emplace_back(cptFileName, *cpt);
  WriteFilesInPlace(files);
  if (UnreadableCptTable) UnreadableCptTable->FileName = cptFileName;
  Tables_->SetModified(false);
}

std::unique_ptr<TProgramData> TProgramData::CreateFromFile(TMainTables& tables, const std::string& fileName,
                                                           int filterIndex, std::string* cptWarning) {
  // Read into a separate set of tables: the current project and its tables
  // stay as they are unless the whole file was read.
  std::unique_ptr<TMainTables> fresh = CreateMainTables();
  auto project = std::make_unique<TProgramData>(*fresh);
  try {
    project->FileName = AbsolutePath(fileName);
    for (TGridTable* table : fresh->GridTables()) table->SetRowCount(0);
    TWordReader in(project->FileName);
    try {
      TProjectFileReader(*project, in, ProjectGeneration(fileName, filterIndex)).Read();
    } catch (const EInOutError& e) {
      // What is wrong, and where: the file as well as its line.
      throw EInOutError(FormatText("Cannot read the file %s\r%s", {project->FileName, e.what()}));
    }
    ReadCptBeside(*project, cptWarning);
    fresh->FillToMinRows();
    fresh->SetModified(false);
  } catch (...) {
    fresh.reset();
    tables.ClaimIdentifiers();
    throw;
  }
  tables.Swap(*fresh);
  tables.ClaimIdentifiers();
  project->Tables_ = &tables;
  return project;
}

}  // namespace korba
