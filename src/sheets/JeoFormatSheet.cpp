#include "sheets/JeoFormatSheet.hpp"

#include <cmath>
#include <fstream>
#include <numbers>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/MapSheet.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "pointfiles/Words.hpp"
#include "reports/ReportFiles.hpp"
#include "reports/TReport.hpp"
#include "reports/Workbook.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/JdfFile.hpp"
#include "sheets/Program.hpp"
#include "sheets/TableReportSource.hpp"
#include "sheets/UserInterface.hpp"
#include "sheets/ViewsSuspended.hpp"

namespace revevora {
namespace {

constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;
// Rows of a Jdf file inserted per prepared batch: enough to keep the statement
// prepared once per thousands of rows, few enough that the parameters of a large
// file are never all held at once.
constexpr std::size_t kInsertSlice = 4096;

bool Editing(const Table& table) {
  return table.State() == TableState::Edit || table.State() == TableState::Insert;
}

void PostPending(Table& table) {
  if (Editing(table)) table.Post();
}

std::optional<long double> FloatOf(const Field& field) {
  if (field.IsNull()) return std::nullopt;
  return static_cast<long double>(field.AsFloat());
}

// The parts of an angle given in radians, or empty values for an empty angle.
void SetParts(Table& table, const char* angle, const char* degrees, const char* minutes,
              const char* seconds) {
  const std::optional<long double> radians = FloatOf(table.FieldByName(angle));
  if (!radians) {
    for (const char* part : {degrees, minutes, seconds}) table.FieldByName(part).Clear();
    return;
  }
  const long double d = *radians / kDegree;
  table.FieldByName(degrees).SetInteger(std::llround(DMSPart(1, d)));
  table.FieldByName(minutes).SetInteger(std::llround(DMSPart(2, d)));
  table.FieldByName(seconds).SetFloat(static_cast<double>(DMSPart(3, d)));
}

std::string TextOf(const Value& v, const Separators& separators) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatGeneral(*d, separators, 15);
  return {};
}

// The first "%s" of `pattern` replaced by `value`; a text without one unchanged.
std::string FormatS(const std::string& pattern, const std::string& value) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

// Map sheet names from the stored parts of one row.
struct SheetNames {
  std::string paf100, paf50, paf25, pafta5000;
};

SheetNames NamesOf(long double d1, long double m1, long double s1, long double d2, long double m2,
                   long double s2) {
  SheetNames n;
  n.paf100 = Sheet100Name(d1, m1, s1, d2, m2, s2);
  n.paf50 = Sheet50Letter(m1, s1, m2, s2);
  n.paf25 = Sheet25Digit(m1, s1, m2, s2);
  n.pafta5000 = n.paf100 + "-" + n.paf50 + "-" + Sheet5000Suffix(m1, s1, m2, s2);
  return n;
}

long double PartAt(const Table& table, int row, int col) {
  const Value& v = table.ValueAt(row, col);
  return IsNullValue(v) ? 0.0L : static_cast<long double>(ValueAsFloat(v));
}

// The parameter of the i-th value of an insert ("P0", "P1" …), built in place: the
// temporary chain of "P" + to_string draws a false -Wrestrict alarm from GCC 12.
std::string ParamName(std::size_t i) {
  std::string name = std::to_string(i);
  name.insert(name.begin(), 'P');
  return name;
}

// Switches a table's filter off at the end of a scope, also after a failure.
class FilterOff {
 public:
  explicit FilterOff(Table& table) : table_(table) {}
  ~FilterOff() {
    try {
      table_.ClearFilter();
    } catch (...) {  // a destructor must not throw
    }
  }
  FilterOff(const FilterOff&) = delete;
  FilterOff& operator=(const FilterOff&) = delete;

 private:
  Table& table_;
};

}  // namespace

JeoFormatSheet::JeoFormatSheet(Program& program, UserInterface& ui) : program_(program), ui_(ui) {
  JeoFormat().AfterOpen.Add([this](Table& table) { Bind(table); });
  if (JeoFormat().Active()) Bind(JeoFormat());
}

JeoFormatSheet::~JeoFormatSheet() = default;

Table& JeoFormatSheet::JeoFormat() const { return program_.Db().tbJeoFormat; }
Table& JeoFormatSheet::Gorevliler() const { return program_.Db().tbGorevliler; }

void JeoFormatSheet::Changed() {
  if (OnValuesChanged) OnValuesChanged();
}

void JeoFormatSheet::SetLabel(const std::string& text) {
  lblFile_ = text;
  Changed();
}

void JeoFormatSheet::SetActiveView(int view) {
  if (view < kHgk || view > kSirali) throw RangeError("Böyle bir görünüm yok");
  view_ = view;
  Changed();
}

TEllipsoidParams JeoFormatSheet::RuleEllipsoid() const {
  if (importEllipsoid_) return *importEllipsoid_;
  EllipsoidSheet& ellipsoids = program_.Ellipsoids();
  if (const auto id = ellipsoids.FindElipsoidId("GRS80")) return ellipsoids.GetElipsoidParams(*id);
  Table& elipsoid = ellipsoids.Elipsoid();
  if (!elipsoid.Active() || elipsoid.IsEmpty()) throw Error(EllipsoidSheet::kNotFound);
  return ellipsoids.GetElipsoidParams(elipsoid.FieldByName("ID").AsInteger());
}

void JeoFormatSheet::Bind(Table& table) {
  if (bound_) return;
  bound_ = true;
  for (const char* name :
       {"x",           "y",         "z",          "xsig",     "ysig",        "zsig",
        "vx",          "vy",        "vz",         "svx",      "svy",         "svz",
        "elp_yuk",     "enl_sig",   "boy_sig",    "yuks_sig", "saga6_wgs84", "yu6_wgs84",
        "saga3_wgs84", "yu3_wgs84", "saga6_ed50", "yu6_ed50", "saga3_ed50",  "yu3_ed50",
        "ort_yuk",     "dx",        "dy",         "dz"})
    table.FieldByName(name).DisplayFormat = kPatternA;
  for (const char* name : {"enl_san_wgs84", "boy_san_wgs84"})
    table.FieldByName(name).DisplayFormat = kSecondsPattern;

  // Latitude and longitude are radians in the table and degrees on screen: degree
  // text in the TKGM view, decimal degrees elsewhere and while editing.
  for (const char* name : {"enlem_wgs84", "boylam_wgs84"}) {
    table.FieldByName(name).OnGetText = [this](const Field&, int, const Value& value,
                                               std::string& text, bool displayText) {
      if (IsNullValue(value) || std::holds_alternative<std::string>(value)) {
        text.clear();
        return;
      }
      const long double degrees = static_cast<long double>(ValueAsFloat(value)) / kDegree;
      const Separators& sep = program_.GetSeparators();
      text = displayText && view_ == kTkgm ? DegreeToDMSText(degrees, sep)
                                           : FormatPattern(kDegreesPattern, degrees, sep);
    };
  }

  table.FieldByName("enlem_wgs84").OnChange.Add([](Field& field) {
    SetParts(field.Owner(), "enlem_wgs84", "enlder_wgs84", "enldak_wgs84", "enl_san_wgs84");
  });
  table.FieldByName("boylam_wgs84").OnChange.Add([](Field& field) {
    Table& t = field.Owner();
    SetParts(t, "boylam_wgs84", "boyder_wgs84", "boydak_wgs84", "boy_san_wgs84");
    const std::optional<long double> radians = FloatOf(field);
    if (!radians) {
      t.FieldByName("dom6").Clear();
      t.FieldByName("dom3").Clear();
      return;
    }
    const long double degrees = *radians / kDegree;
    t.FieldByName("dom6").SetInteger(CentralMeridian6(degrees));
    t.FieldByName("dom3").SetInteger(CentralMeridian3(degrees));
  });
  const auto zoneRule = [this](int width, const char* easting, const char* northing) {
    return [this, width, easting, northing](Field& zone) {
      Table& t = zone.Owner();
      const auto x = FloatOf(t.FieldByName("x"));
      const auto y = FloatOf(t.FieldByName("y"));
      const auto z = FloatOf(t.FieldByName("z"));
      if (zone.IsNull() || !x || !y || !z) {
        t.FieldByName(easting).Clear();
        t.FieldByName(northing).Clear();
        return;
      }
      const GridPoint grid = CartesianToGrid(width, RuleEllipsoid(), *x, *y, *z,
                                             static_cast<long double>(zone.AsInteger()) * kDegree);
      t.FieldByName(easting).SetFloat(static_cast<double>(grid.easting));
      t.FieldByName(northing).SetFloat(static_cast<double>(grid.northing));
    };
  };
  table.FieldByName("dom6").OnChange.Add(zoneRule(6, "saga6_wgs84", "yu6_wgs84"));
  table.FieldByName("dom3").OnChange.Add(zoneRule(3, "saga3_wgs84", "yu3_wgs84"));
  const auto sheet25Rule = [](Field& field) {
    Table& t = field.Owner();
    Field& paf100 = t.FieldByName("paf100");
    Field& paf50 = t.FieldByName("paf50");
    Field& paf25 = t.FieldByName("paf25");
    if (paf100.IsNull() || paf50.IsNull() || paf25.IsNull()) return;
    t.FieldByName("pafta25000")
        .SetString(paf100.AsString() + "-" + paf50.AsString() + paf25.AsString());
  };
  for (const char* name : {"paf100", "paf50", "paf25"})
    table.FieldByName(name).OnChange.Add(sheet25Rule);
}

// --- Import ----------------------------------------------------------------------

void JeoFormatSheet::btnJeoFileOkuClick() {
  std::string fileName;
  if (!ui_.DosyadanOkuSor(kImportTitle, fileName, "*.*", "Tüm Dosyalar|*.*", true)) return;
  try {
    ReadPointFile(PathFromText(fileName));
  } catch (const FileReadError& e) {
    ui_.ShowErrorMessage(e.what());
  } catch (const NoPointLineError& e) {
    ui_.ShowInformation(e.what());
  }
}

void JeoFormatSheet::ReadPointFile(const std::filesystem::path& file) {
  const std::vector<std::string> lines = ReadLines(file);
  Table& table = JeoFormat();
  static constexpr const char* kColumns[14] = {
      "sklnok_no", "x",       "y",       "z",        "vx",   "vy",   "vz",
      "bas_epoğu", "enl_sig", "boy_sig", "yuks_sig", "xsig", "ysig", "zsig"};
  Field* fields[14];
  for (int i = 0; i < 14; ++i) fields[i] = &table.FieldByName(kColumns[i]);

  // With 12 or 13 words the sigmas of X, Y, Z are incomplete and left out.
  const auto used = [](std::size_t n) { return n == 14 ? 14 : std::min<std::size_t>(n, 11); };
  // A file that gives no point leaves jeoFormat as it was.
  RequireAPointLine(lines, program_.GetSeparators().decimal, [&](const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.size() < 4 || words.size() > 14) return false;
    try {
      for (std::size_t i = 0; i < used(words.size()); ++i) fields[i]->ValueFromText(words[i]);
      return true;
    } catch (const Error&) {
      return false;
    }
  });

  if (Editing(table)) table.Cancel();
  // One look-up for the whole file; the rules then compute on it.
  importEllipsoid_ = RuleEllipsoid();
  struct Reset {
    std::optional<TEllipsoidParams>& value;
    ~Reset() { value.reset(); }
  } resetEllipsoid{importEllipsoid_};
  const TEllipsoidParams ellipsoid = *importEllipsoid_;

  ViewsSuspended suspended(table);
  // New rows a column filter would hide would look like a failed import.
  table.ClearFilter();
  table.EmptyTable();
  SetLabel("...");

  Field& enlem = table.FieldByName("enlem_wgs84");
  Field& boylam = table.FieldByName("boylam_wgs84");
  Field& height = table.FieldByName("elp_yuk");

  for (const std::string& line : lines) {
    const std::vector<std::string> words = SplitWords(line);
    const std::size_t n = words.size();
    if (n < 4 || n > 14) continue;
    table.Append();
    try {
      for (std::size_t i = 0; i < used(n); ++i) fields[i]->SetText(words[i]);
      const GeographicPoint p = CartesianToGeographic(ellipsoid, fields[1]->AsFloat(),
                                                      fields[2]->AsFloat(), fields[3]->AsFloat());
      enlem.SetFloat(static_cast<double>(p.phi));
      boylam.SetFloat(static_cast<double>(p.lambda));
      height.SetFloat(static_cast<double>(p.h));
      ComputeMapSheets();
      table.Post();
    } catch (const Error&) {  // a line that does not convert is dropped silently
      table.Cancel();
    }
  }
}

// --- Map sheets ------------------------------------------------------------------

void JeoFormatSheet::ComputeMapSheets() {
  Table& t = JeoFormat();
  if (!Editing(t)) throw Error("Pafta hesabı için satır düzenlenmiyor");
  const auto part = [&t](const char* name) {
    const Field& f = t.FieldByName(name);
    return f.IsNull() ? 0.0L : static_cast<long double>(f.AsFloat());
  };
  const SheetNames n = NamesOf(part("enlder_wgs84"), part("enldak_wgs84"), part("enl_san_wgs84"),
                               part("boyder_wgs84"), part("boydak_wgs84"), part("boy_san_wgs84"));
  t.FieldByName("paf100").SetString(n.paf100);
  t.FieldByName("paf50").SetString(n.paf50);
  t.FieldByName("paf25").SetString(n.paf25);
  t.FieldByName("pafta5000").SetString(n.pafta5000);
}

bool JeoFormatSheet::actPaftalariHesaplaUpdate() const {
  const Table& t = JeoFormat();
  return t.Active() && !t.IsEmpty() && !Editing(t);
}

void JeoFormatSheet::actPaftalariHesaplaExecute() {
  if (!actPaftalariHesaplaUpdate()) return;
  Table& t = JeoFormat();
  const char* const partNames[6] = {"enlder_wgs84", "enldak_wgs84", "enl_san_wgs84",
                                    "boyder_wgs84", "boydak_wgs84", "boy_san_wgs84"};
  int cols[6];
  for (int i = 0; i < 6; ++i) cols[i] = t.FieldByName(partNames[i]).Index();
  const int noCol = t.FieldByName("sklnok_no").Index();

  std::vector<SheetNames> names;
  names.reserve(static_cast<std::size_t>(t.RecordCount()));
  for (int row = 0; row < t.RecordCount(); ++row) {
    try {
      names.push_back(NamesOf(PartAt(t, row, cols[0]), PartAt(t, row, cols[1]),
                              PartAt(t, row, cols[2]), PartAt(t, row, cols[3]),
                              PartAt(t, row, cols[4]), PartAt(t, row, cols[5])));
    } catch (const RangeError& e) {
      throw RangeError("'" + ValueAsString(t.ValueAt(row, noCol)) +
                       "' noktasının paftası hesaplanamadı: " + e.what());
    }
  }

  const Table::Bookmark here = t.GetBookmark();
  {
    ViewsSuspended suspended(t);
    t.First();
    for (const SheetNames& n : names) {
      t.Edit();
      t.FieldByName("paf100").SetString(n.paf100);
      t.FieldByName("paf50").SetString(n.paf50);
      t.FieldByName("paf25").SetString(n.paf25);
      t.FieldByName("pafta5000").SetString(n.pafta5000);
      t.Post();
      t.Next();
    }
  }
  if (t.BookmarkValid(here)) t.GotoBookmark(here);
}

// --- Forms -----------------------------------------------------------------------

std::vector<std::string> JeoFormatSheet::Sheet50List() const {
  std::vector<std::string> list;
  Query q(program_.Db().db);
  q.SetSQL(
      "SELECT DISTINCT PAF100||\"-\"||PAF50 AS ELLIBINLIK FROM JEOFORMAT "
      "WHERE PAF100 IS NOT NULL AND PAF50 IS NOT NULL ORDER BY ELLIBINLIK");
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) list.push_back(ValueAsString(q.FieldValue(0)));
  return list;
}

void JeoFormatSheet::miHGKClick(int tag, const std::string& sheet50) {
  if (JeoFormat().IsEmpty()) return;
  PostPending(JeoFormat());
  if (tag == kFormTkgmA4All || tag == kFormTkgmA4Sheet) {
    const auto book = BuildTkgmA4Workbook(
        tag == kFormTkgmA4Sheet ? std::optional<std::string>(sheet50) : std::nullopt);
    if (book) HandOverWorkbook(ui_, *book);
    return;
  }
  HandOverWorkbook(ui_, BuildFormReport(tag));
}

std::filesystem::path JeoFormatSheet::BuildFormReport(int tag) {
  const char* name = tag == kFormHgk      ? kTemplateHgk
                     : tag == kFormTkgm   ? kTemplateTkgm
                     : tag == kFormSirali ? kTemplateSirali
                                          : nullptr;
  if (!name) throw RangeError("Böyle bir form yok");
  Table& table = JeoFormat();
  PostPending(table);
  TableReportSource source(table);
  TReport myReport;
  myReport.DataSet = &source;
  myReport.NumberSeparators = program_.GetSeparators();
  myReport.Template = program_.FormatsFolder() / name;
  myReport.OnGetFieldValue = [this, &source](const std::string& field, CellValue& value) {
    return CommonReportKey(program_.Db(), program_.GetSeparators(), field, value, source);
  };
  return myReport.Build();
}

std::optional<std::filesystem::path> JeoFormatSheet::BuildTkgmA4Workbook(
    const std::optional<std::string>& sheet50) {
  Table& table = JeoFormat();
  PostPending(table);
  FilterOff filterOff(table);
  table.ClearFilter();
  if (sheet50) table.SetFilter("PAF100||\"-\"||PAF50 = :PAFTA", {{"PAFTA", Value{*sheet50}}});

  const std::filesystem::path templ = program_.FormatsFolder() / kTemplateTkgmA4;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(templ, ec)) {
    ui_.ShowErrorMessage(kTkgmA4Missing);
    return std::nullopt;
  }
  const std::filesystem::path target = UniqueTempFileName(".xlsx");
  try {
    CopyFileByStream(templ, target);
    FillTkgmA4Workbook(target);
  } catch (...) {
    std::filesystem::remove(target, ec);
    throw;
  }
  return target;
}

void JeoFormatSheet::FillTkgmA4Workbook(const std::filesystem::path& target) {
  Table& t = JeoFormat();
  const Separators& sep = program_.GetSeparators();
  Workbook book = Workbook::Open(target);
  Worksheet* sheet = &book.ActiveSheet();

  static constexpr const char* kStaffCells[6] = {"B39", "B40", "F39", "F40", "N39", "N40"};
  for (int i = 0; i < 6; ++i) sheet->SetCell(kStaffCells[i], StaffText(kStaffColumns[i]));

  const auto col = [&t](const char* name) { return t.FieldByName(name).Index(); };
  const auto text = [&](int row, const char* name) {
    return TextOf(t.ValueAt(row, col(name)), sep);
  };
  const auto angle = [&](int row, const char* name) -> std::string {
    const Value& v = t.ValueAt(row, col(name));
    if (IsNullValue(v) || std::holds_alternative<std::string>(v)) return {};
    return DegreeToDMSText(static_cast<long double>(ValueAsFloat(v)) / kDegree, sep);
  };

  struct Cell {
    const char* column;
    const char* field;
    bool angle = false;
  };
  static constexpr Cell kUpper[] = {{"A", "sklnok_no"},
                                    {"B", "sklnok_adi"},
                                    {"D", "pafta25000"},
                                    {"E", "enlem_wgs84", true},
                                    {"F", "boylam_wgs84", true},
                                    {"G", "enl_sig"},
                                    {"I", "boy_sig"},
                                    {"K", "yuks_sig"},
                                    {"M", "saga3_wgs84"},
                                    {"Q", "yu3_wgs84"},
                                    {"V", "cinsi"}};
  static constexpr Cell kLower[] = {
      {"A", "sklnok_no"}, {"B", "jeodezik_no"}, {"C", "tesis_turu"}, {"D", "tesisi_yapan"},
      {"E", "x"},         {"F", "y"},           {"G", "z"},          {"K", "vx"},
      {"M", "vy"},        {"O", "vz"},          {"Q", "elp_yuk"},    {"U", "ort_yuk"}};

  int r = 13;
  for (int row = 0; row < t.RecordCount(); ++row) {
    const int i = row + 1;
    if (i % 10 == 1) {
      if (i >= 11) {
        sheet =
            &book.CopySheet(book.ActiveSheet().Name(), "ITRF-Sayfa" + std::to_string(i / 10 + 1));
        sheet->SetZoom(75);
      }
      sheet->ClearRange("A13", "X22");
      sheet->ClearRange("A26", "X35");
      sheet->SetCell("A5", std::string("%s  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ"));
      // A copied page carries the zone of the page before it; the pattern comes back
      // so that every page shows its own first point's zone.
      sheet->SetCell("M9", std::string("Dilim Orta Meridyeni ve Genişliği  :  %s"));
      sheet->SetCell("A5", FormatS(sheet->CellText("A5"), text(row, "proje_adi")));
      sheet->SetCell("M9", FormatS(sheet->CellText("M9"), text(row, "dom3") + " - 3"));
      sheet->SetCell("D7",
                     text(row, "paf250") + " " + text(row, "paf100") + "-" + text(row, "paf50"));
      r = 13;
    }
    for (const Cell& c : kUpper) {
      const std::string value = c.angle ? angle(row, c.field) : text(row, c.field);
      sheet->SetCell(std::string(c.column) + std::to_string(r), value);
    }
    for (const Cell& c : kLower)
      sheet->SetCell(std::string(c.column) + std::to_string(r + 13), text(row, c.field));
    ++r;
  }
  book.Save(target);
}

// --- Staff -----------------------------------------------------------------------

std::string JeoFormatSheet::StaffText(const std::string& column) const {
  Table& staff = Gorevliler();
  if (!staff.Active() || staff.IsEmpty()) return {};
  return staff.FieldByName(column).AsString();
}

void JeoFormatSheet::SetStaffText(const std::string& column, const std::string& text) {
  Table& staff = Gorevliler();
  if (!Editing(staff)) {
    if (staff.IsEmpty()) {
      staff.Append();
    } else {
      staff.Edit();
    }
  }
  staff.FieldByName(column).SetString(text);
}

void JeoFormatSheet::DBEdit1Exit() { PostPending(Gorevliler()); }

// --- Geodetic-format files -------------------------------------------------------

bool JeoFormatSheet::actLoadJeoFormatUpdate() const {
  const Table& t = JeoFormat();
  return t.Active() && !Editing(t);
}

void JeoFormatSheet::actSaveJeoFormatExecute() {
  if (!actSaveJeoFormatUpdate()) return;
  std::string fileName;
  if (!AskSaveFile(ui_, kJdfSaveTitle, fileName, "*.Jdf", kJdfFilter)) return;
  try {
    SaveJdf(PathFromText(fileName));
  } catch (const std::exception& e) {
    throw Error(std::string(kSaveFailed) + "\n" + e.what());
  }
  ConfirmSaved(ui_, "Jeodezik format dosyası", PathFromText(fileName));
}

void JeoFormatSheet::actLoadJeoFormatExecute() {
  if (!actLoadJeoFormatUpdate()) return;
  std::string fileName;
  if (!ui_.DosyadanOkuSor(kJdfLoadTitle, fileName, "*.Jdf", kJdfFilter, true)) return;
  try {
    LoadJdf(PathFromText(fileName));
  } catch (const std::exception& e) {
    throw Error(std::string(kLoadFailed) + "\n" + e.what());
  }
}

void JeoFormatSheet::SaveJdf(const std::filesystem::path& file) {
  Table& t = JeoFormat();
  PostPending(t);
  Database& db = program_.Db().db;
  const std::vector<ColumnDef> columns = db.TableColumns(t.TableName(), t.Schema());
  // Every row, whatever the grids' filter shows, in table order.
  Query q(db);
  q.SetSQL("SELECT * FROM jeoFormat ORDER BY rowid");
  q.Open();
  std::vector<std::vector<Value>> rows;
  rows.reserve(static_cast<std::size_t>(q.RecordCount()));
  for (q.First(); !q.Eof(); q.Next()) {
    std::vector<Value> row;
    row.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
      row.push_back(q.FieldValue(static_cast<int>(i)));
    rows.push_back(std::move(row));
  }
  ReplaceFileContents(file, WriteJdfBytes(t.TableName(), columns, rows));
  SetLabel(PathText(std::filesystem::absolute(file)));
}

void JeoFormatSheet::LoadJdf(const std::filesystem::path& file) {
  Table& t = JeoFormat();
  Database& db = program_.Db().db;
  const std::vector<ColumnDef> columns = db.TableColumns(t.TableName(), t.Schema());

  // Everything is read and checked before the table is touched; the bytes and
  // their text are let go once the rows are read.
  std::vector<JdfRow> rows;
  {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw FileReadError();
    rows = ReadJdfBytes(ReadTextBytes(file), t.TableName(), columns);
  }

  if (Editing(t)) t.Cancel();
  {
    Transaction transaction(db);
    db.ExecSQL("Delete from jeoFormat");
    // Consecutive rows naming the same columns (every row of a saved file) share
    // one prepared statement.
    std::vector<Params> batch;
    for (std::size_t first = 0; first < rows.size();) {
      std::size_t last = first + 1;
      while (last < rows.size() && rows[last].columns == rows[first].columns) ++last;
      std::string sql = "INSERT INTO jeoFormat (";
      std::string marks;
      for (std::size_t i = 0; i < rows[first].columns.size(); ++i) {
        if (i > 0) {
          sql += ", ";
          marks += ", ";
        }
        sql += columns[static_cast<std::size_t>(rows[first].columns[i])].name;
        marks += ':';
        marks += ParamName(i);
      }
      sql += ") VALUES (" + marks + ")";
      // In slices, each row's values moved out of it: the file's values are held
      // once, not once more as parameters.
      for (std::size_t from = first; from < last; from += kInsertSlice) {
        batch.clear();
        for (std::size_t r = from; r < last && r < from + kInsertSlice; ++r) {
          Params params;
          params.reserve(rows[r].values.size());
          for (std::size_t i = 0; i < rows[r].values.size(); ++i)
            params.emplace_back(ParamName(i), std::move(rows[r].values[i]));
          std::vector<Value>().swap(rows[r].values);
          batch.push_back(std::move(params));
        }
        db.ExecSQLForEach(sql, batch);
      }
      first = last;
    }
    transaction.Commit();
  }
  t.ClearFilter();
  t.Refresh();
  t.First();
  SetLabel(PathText(std::filesystem::absolute(file)));
}

}  // namespace revevora
