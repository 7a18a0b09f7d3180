/*
 * Estimates velocities of new points from selected reference points. The reference points are the
 * database table returned by Tutga(). The new points (yeniRows_) and the report (sonucRows_) are
 * vectors owned by the sheet and shown through TypedRows views that are told of changes by
 * observers. The reads fill a list, detect its zone into domEntry_ and derive grid or Cartesian
 * coordinates, and grid derivation and the plot button both wait on domEntry_. A run shifts the
 * selected references to the measurement epoch, estimates each selected new point and rebuilds the
 * report, whose rows can then go to the epoch sheet.
 */
#include "sheets/VelocitySheet.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/Utf8.hpp"
#include "data/CellText.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "pointfiles/Words.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/SheetId.hpp"
#include "sheets/ViewsSuspended.hpp"

namespace revevora {
namespace {

// Radians per degree. Dividing by it turns ArcTanXY's angle into degrees, and multiplying a zone
// meridian in degrees by it gives radians.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;

// Commits an edit or insert in progress, so that reads by row index and later cursor moves see the
// edited value. In any other state nothing happens.
void PostPending(Table& table) {
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Post();
}

// A SEC cell counts as selected when it holds a nonzero integer or double. A null or any other
// kind of value reads as false.
bool IsTrue(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
  return false;
}

// Empties a table by closing, emptying and reopening it, so its views reset.
void Reset(Table& table) {
  table.Close();
  table.EmptyTable();
  table.Open();
}

// Only the first "%s" is replaced, and a format without one is returned unchanged. Example: "a %s
// b %s" with "X" gives "a X b %s".
std::string Replace(const char* format, const std::string& text) {
  std::string s = format;
  const auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, text);
  return s;
}

// Removes every empty quoted field after a separator (space, '"', '"').
std::string DropEmptyQuotedFields(std::string line) {
  // The search restarts from the front after each erase, so consecutive empty fields all go.
  // Example: `P1 "" 10` becomes `P1 10`.
  for (auto at = line.find(" \"\""); at != std::string::npos; at = line.find(" \"\""))
    line.erase(at, 3);
  return line;
}

// The line with tabs expanded and blank runs collapsed: words joined by one space.
std::string CollapseBlanks(std::string_view line) {
  std::string out;
  for (const std::string& word : SplitWords(line)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// Items joined by "; ", the first ten of a longer list, then how many there are: a
// message stays readable whatever the file holds.
std::string ListOf(const std::vector<std::string>& items) {
  // Example: 12 items give the first ten, then "; … (toplam 12)".
  constexpr std::size_t kShown = 10;
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
    if (i > 0) out += "; ";
    out += items[i];
  }
  if (items.size() > kShown) out += "; … (toplam " + std::to_string(items.size()) + ")";
  return out;
}

// Splits at every single space and keeps the empty word between two adjacent spaces. A trailing
// space gives a final empty word, and an empty line gives no words. Example: "a " gives {"a", ""}.
std::vector<std::string> SplitAtSpaces(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= line.size() && !line.empty()) {
    const auto end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

}  // namespace

// Built once on the first call and shared by every SonucTable. The list order is the column order
// the report views show.
const std::vector<Column<SonucRow>>& VelocitySheet::SonucColumns() {
  using R = SonucRow;
  constexpr const char* c = kCoordinatePattern;
  static const std::vector<Column<SonucRow>> columns = {
      TextColumn<R>("NO", 20, &R::NO),       NumberColumn<R>("X", &R::X, c),
      NumberColumn<R>("Y", &R::Y, c),        NumberColumn<R>("Z", &R::Z, c),
      NumberColumn<R>("VX", &R::VX, c),      NumberColumn<R>("VY", &R::VY, c),
      NumberColumn<R>("VZ", &R::VZ, c),      NumberColumn<R>("EPOK", &R::EPOK),
      TextColumn<R>("UsedRef", 50, &R::UsedRef)};
  return columns;
}

// NO uses kTutgaNumberWidth, the same width ReadTutgaFile cuts numbers to when it looks for
// numbers that collide. BindTables puts the coordinate pattern on the live X, GridX and GridY
// fields.
const std::vector<Column<TutgaRow>>& VelocitySheet::TutgaColumns() {
  using R = TutgaRow;
  constexpr const char* c = kCoordinatePattern;
  static const std::vector<Column<TutgaRow>> columns = {
      RowNumberColumn<R>("ID"),           BooleanColumn<R>("SEC", &R::SEC),
      TextColumn<R>("NO", kTutgaNumberWidth, &R::NO),
      NumberColumn<R>("X", &R::X, c),     NumberColumn<R>("Y", &R::Y),
      NumberColumn<R>("Z", &R::Z),        NumberColumn<R>("Vx", &R::Vx),
      NumberColumn<R>("Vy", &R::Vy),      NumberColumn<R>("Vz", &R::Vz),
      NumberColumn<R>("EPOK", &R::EPOK),  NumberColumn<R>("GridX", &R::GridX, c),
      NumberColumn<R>("GridY", &R::GridY, c)};
  return columns;
}

// GridY comes before GridX here, matching the order ReadNewPointFile fills them from a grid file's
// second and third words.
const std::vector<Column<YeniNoktaRow>>& VelocitySheet::YeniNoktaColumns() {
  using R = YeniNoktaRow;
  constexpr const char* c = kNewPointCoordinatePattern;
  constexpr const char* g = kNewPointGridPattern;
  static const std::vector<Column<YeniNoktaRow>> columns = {
      RowNumberColumn<R>("ID"),
      BooleanColumn<R>("SEC", &R::SEC),
      TextColumn<R>("NokNo", 20, &R::NokNo),
      NumberColumn<R>("X", &R::X, c),
      NumberColumn<R>("Y", &R::Y, c),
      NumberColumn<R>("Z", &R::Z, c),
      NumberColumn<R>("GridY", &R::GridY, g),
      NumberColumn<R>("GridX", &R::GridX, g),
      NumberColumn<R>("GridZ", &R::GridZ, g),
      CarriedColumn<R>("ENLEM", FieldType::Float),
      CarriedColumn<R>("BOYLAM", FieldType::Float)};
  return columns;
}

// The table views sheet.sonucRows_ in place and keeps a reference to the sheet, so the sheet must
// outlive it.
VelocitySheet::SonucTable::SonucTable(VelocitySheet& sheet)
    : TypedRows<SonucRow>("SONUC", sheet.sonucRows_, SonucColumns(),
                          sheet.program_.GetSeparators()),
      sheet_(sheet) {}

VelocitySheet::YeniNoktaTable::YeniNoktaTable(VelocitySheet& sheet)
    : TypedRows<YeniNoktaRow>("YENINOKTA", sheet.yeniRows_, YeniNoktaColumns(),
                              sheet.program_.GetSeparators()),
      sheet_(sheet) {}

// SEC is the only column a user may type into. Coordinates are changed only by reads and
// derivations.
bool VelocitySheet::YeniNoktaTable::Editable(int column) const {
  return column == ColumnIndex("SEC");
}

// The text is parsed by the column's type with the program's decimal separator. The result then
// goes through SetSelected, so the row change and the move of the current row are announced as for
// any other selection.
void VelocitySheet::YeniNoktaTable::SetTextAt(int row, int column, const std::string& text) {
  if (!Editable(column)) RowSource::SetTextAt(row, column, text);
  const ColumnInfo& c = ColumnAt(column);
  const Value value = CellValueFromText(c.type, c.size, text, NumberSeparators().decimal);
  sheet_.SetSelected(kNewPoints, row, IsTrue(value));
}

// TUTGA is closed and reopened by Reset, so the display formats are applied again on each
// AfterOpen. If the table is already open when the sheet is built, no AfterOpen will come, so the
// formats are bound here.
VelocitySheet::VelocitySheet(Program& program, UserInterface& ui) : program_(program), ui_(ui) {
  Tutga().AfterOpen.Add([this](Table&) { BindTables(); });
  // Every new row starts unselected.
  Tutga().OnNewRecord.Add([](Table& t) { t.FieldByName("SEC").SetBoolean(false); });
  if (Tutga().Active()) BindTables();
}

VelocitySheet::~VelocitySheet() = default;

Table& VelocitySheet::Tutga() const { return program_.Db().tbTutga; }
const Separators& VelocitySheet::GetSeparators() const { return program_.GetSeparators(); }

// Fired when domEntry_ changes, since the plot button's availability depends on it.
void VelocitySheet::Changed() { observers_.AvailabilityChanged(); }

// Moving to the row that is already current sends no notification. An out-of-range row throws
// rather than being clamped.
void VelocitySheet::SetSonucCurrentRow(int row) {
  if (row < 0 || row >= static_cast<int>(sonucRows_.size())) throw RangeError("Böyle bir satır yok");
  if (row == sonucCurrent_) return;
  sonucCurrent_ = row;
  sonucObservers_.CurrentRowChanged(row);
}

void VelocitySheet::SetYeniNoktaCurrentRow(int row) {
  if (row < 0 || row >= static_cast<int>(yeniRows_.size())) throw RangeError("Böyle bir satır yok");
  if (row == yeniCurrent_) return;
  yeniCurrent_ = row;
  yeniObservers_.CurrentRowChanged(row);
}

// With no rows the current row becomes -1.
void VelocitySheet::ReplaceSonucRows(std::vector<SonucRow> rows) {
  sonucRows_ = std::move(rows);
  // Where a run's last appended row stands: the last row.
  sonucCurrent_ = static_cast<int>(sonucRows_.size()) - 1;
  sonucObservers_.RowsReset();
}

// Only an open table has fields to look up, so an inactive table is left alone until AfterOpen.
void VelocitySheet::BindTables() {
  Table& tutga = Tutga();
  if (tutga.Active()) {
    tutga.FieldByName("X").DisplayFormat = kCoordinatePattern;
    tutga.FieldByName("GridX").DisplayFormat = kCoordinatePattern;
    tutga.FieldByName("GridY").DisplayFormat = kCoordinatePattern;
  }
}

// --- Values --------------------------------------------------------------------------

void VelocitySheet::SetDOMEntry(std::optional<int> entry) {
  // nullopt is allowed and means no zone. Otherwise the entry must lie in [0, kZoneListSize).
  // Observers are notified even when the value is unchanged.
  if (entry && !(*entry >= 0 && *entry < kZoneListSize))
    throw RangeError("Dilim Orta Meridyeni listede yok");
  domEntry_ = entry;
  Changed();
}

namespace {

// Refuses a NaN, an infinity or a value above kMaxEpochEdit. An empty epoch passes.
void CheckEpochEdit(const std::optional<double>& epoch) {
  if (epoch && (!std::isfinite(*epoch) || *epoch > VelocitySheet::kMaxEpochEdit))
    throw RangeError("Epok en çok 2050 olabilir");
}

}  // namespace

// The check throws before the store, so a refused epoch leaves the previous value in place.
void VelocitySheet::SetTutgaRefEpok(std::optional<double> epoch) {
  CheckEpochEdit(epoch);
  tutgaRefEpok_ = epoch;
}

void VelocitySheet::SetOlcuEpok(std::optional<double> epoch) {
  CheckEpochEdit(epoch);
  olcuEpok_ = epoch;
}

namespace {

// Accepts an empty epoch, or a finite one in [0, kMaxEpochEdit].
bool EpochEditInRange(const std::optional<double>& epoch) {
  return !epoch || (std::isfinite(*epoch) && *epoch >= 0.0 && *epoch <= VelocitySheet::kMaxEpochEdit);
}

}  // namespace

// Unlike SetTutgaRefEpok, a refused edit clears the stored epoch, tells the user and returns false
// instead of throwing. The refused number is never stored.
bool VelocitySheet::edTutgaRefEpokChange(std::optional<double> epoch) {
  if (!EpochEditInRange(epoch)) {
    tutgaRefEpok_.reset();
    ui_.ShowInformation("Ref. Epok 0 ile 2050 arasında bir sayı olmalıdır.");
    return false;
  }
  tutgaRefEpok_ = epoch;
  return true;
}

bool VelocitySheet::edOlcuEpokChange(std::optional<double> epoch) {
  if (!EpochEditInRange(epoch)) {
    olcuEpok_.reset();
    ui_.ShowInformation("Ölçü Epok 0 ile 2050 arasında bir sayı olmalıdır.");
    return false;
  }
  olcuEpok_ = epoch;
  return true;
}

// 0 selects the weighted average and 1 the surface polynomial, as RunDriver and Estimate read
// them.
void VelocitySheet::SetKestirmeYontemi(int method) {
  if (method != 0 && method != 1) throw RangeError("Kestirim yöntemi 0 ya da 1 olmalıdır");
  method_ = method;
}

// --- Reading -------------------------------------------------------------------------

void VelocitySheet::actTutgaOkuExecute() {
  std::string fileName;
  if (!ui_.DosyadanOkuSor("Tutga Koordinat Dosyasından oku", fileName, "*.*", "Tüm Dosyalar|*.*",
                          true))
    return;
  // Only read errors and files without a point line are reported here and stop the read. Any other
  // exception propagates.
  try {
    ReadTutgaFile(fileName);
  } catch (const FileReadError& e) {
    ui_.ShowErrorMessage(e.what());
    return;
  } catch (const NoPointLineError& e) {
    ui_.ShowInformation(e.what());
    return;
  }
  // The zone is taken from the current row. The grid is then derived only if a zone was found, and
  // the plot is shown either way.
  DetectTutgaZone();
  TutgalaraGridHesapla();
  actShowGrafikFrmExecute();
}

void VelocitySheet::ReadTutgaFile(const std::filesystem::path& file) {
  const std::vector<std::string> lines = ReadLines(file);
  Table& table = Tutga();
  // The fields in the order of a line's words. A 7-word line fills NO to Vz and leaves EPOK as
  // Append left it, and an 8-word line fills EPOK too.
  const char* const names[] = {"NO", "X", "Y", "Z", "Vx", "Vy", "Vz", "EPOK"};
  Field* fields[8];
  for (int i = 0; i < 8; ++i) fields[i] = &table.FieldByName(names[i]);
  // Any other word count returns false without touching a field.
  const auto convert = [&](const std::vector<std::string>& words, auto&& use) {
    if (words.size() != 7 && words.size() != 8) return false;
    for (std::size_t i = 0; i < words.size(); ++i) use(*fields[i], words[i]);
    return true;
  };
  // A file that gives no point leaves TUTGA as it was.
  RequireAPointLine(lines, GetSeparators().decimal, [&](const std::string& line) {
    try {
      return convert(SplitWords(line), [](Field& f, const std::string& w) { f.ValueFromText(w); });
    } catch (const Error&) {
      return false;
    }
  });
  // The numbers as the file wrote them, of the lines stored, by the number kept.
  std::map<std::string, std::vector<std::string>> keptAs;
  // stored holds numbers as written. namedTwice makes a number that repeats several times appear
  // only once in listedTwice.
  std::set<std::string> stored, namedTwice;
  std::vector<std::string> listedTwice;
  {
    ViewsSuspended suspended(table);
    // Emptying happens only after RequireAPointLine has passed, so the old rows are lost only when
    // the file gives at least one point.
    Reset(table);
    for (const std::string& line : lines) {
      const std::vector<std::string> words = SplitWords(line);
      if (words.size() != 7 && words.size() != 8) continue;
      // A point written twice would weigh twice in the estimate: its first line counts.
      if (stored.count(words[0])) {
        if (namedTwice.insert(words[0]).second) listedTwice.push_back(ShownText(words[0]));
        continue;
      }
      // A row that fails to convert is cancelled, so a half-filled record never stays in the
      // table.
      table.Append();
      try {
        convert(words, [](Field& f, const std::string& w) { f.SetText(w); });
        table.Post();
      } catch (const Error&) {  // a line that does not convert is dropped silently
        table.Cancel();
        continue;
      }
      stored.insert(words[0]);
      // Grouped by the number cut to kTutgaNumberWidth, the width NO keeps. Two different written
      // numbers with the same cut form end up in one group.
      keptAs[CutToCharacters(words[0], kTutgaNumberWidth)].push_back(words[0]);
    }
  }
  std::vector<std::string> collisions;
  // Each group with two or more written forms becomes one entry, like "A, B ('K' olarak)".
  for (const auto& [kept, written] : keptAs) {
    if (written.size() < 2) continue;
    std::string group;
    for (const std::string& number : written)
      group += (group.empty() ? "" : ", ") + ShownText(number);
    collisions.push_back(group + " ('" + ShownText(kept) + "' olarak)");
  }
  // Both messages come after the table is rebuilt, so the rows are already stored when the user
  // reads them.
  if (!collisions.empty()) ui_.ShowInformation(Replace(kNumbersCollide, ListOf(collisions)));
  if (!listedTwice.empty()) ui_.ShowInformation(Replace(kListedTwice, ListOf(listedTwice)));
}

void VelocitySheet::actHizKestirYeniNoktaOkuExecute() {
  // The coordinate type is asked before the file, and cancelling either one stops the read.
  const std::optional<CoordinateType> type = ui_.AskCoordinateType();
  if (!type) return;
  std::string fileName;
  if (!ui_.DosyadanOkuSor("Koordinat Dosyası oku", fileName, "*.*", "Tüm Dosyalar|*.*", true))
    return;
  try {
    ReadNewPointFile(fileName, type->type);
  } catch (const FileReadError& e) {
    ui_.ShowErrorMessage(e.what());
    return;
  } catch (const NoPointLineError& e) {
    ui_.ShowInformation(e.what());
    return;
  }
  // Cartesian input: the zone comes from the current row's X and Y, which ReplaceYeniNoktaRows set
  // to the last row read, and then the grid is derived. Grid input: the zone comes from the dialog
  // and the Cartesian coordinates are derived from it.
  if (type->type == 0) {
    DetectNewPointZone();
    NoktalaraGridHesapla();
  } else {
    SetDOMEntry(type->zoneEntry >= 0 ? std::optional<int>(type->zoneEntry) : std::nullopt);
    NoktalaraKartezyenHesapla();
  }
  actShowGrafikFrmExecute();
}

void VelocitySheet::ReadNewPointFile(const std::filesystem::path& file, int type) {
  if (type != 0 && type != 1) throw RangeError("Koordinat türü 0 ya da 1 olmalıdır");
  const std::vector<std::string> lines = ReadLines(file);
  using R = YeniNoktaRow;
  OptionalNumber R::* const cartesian[] = {&R::X, &R::Y, &R::Z};
  OptionalNumber R::* const grid[] = {&R::GridY, &R::GridX, &R::GridZ};
  // Words 1 to 3 go to X, Y, Z for type 0, or to GridY, GridX, GridZ for type 1. Example: a grid
  // line "P1 500000 4400000 120" gives GridY 500000, GridX 4400000 and GridZ 120.
  OptionalNumber R::* const* const numbers = type == 0 ? cartesian : grid;
  const char decimal = GetSeparators().decimal;
  // Example: `P1  "" 1 2 3` collapses to `P1 "" 1 2 3`, loses the empty field to become `P1 1 2
  // 3`, and splits into four words.
  const auto wordsOf = [](const std::string& line) {
    return SplitAtSpaces(DropEmptyQuotedFields(CollapseBlanks(line)));
  };
  // The row of a line of four or five words; Error when a word does not convert.
  const auto rowOf = [&](const std::vector<std::string>& words) {
    R row;
    // The number is read as a 20-wide text cell, the width of the NokNo column.
    row.NokNo = ValueAsString(CellValueFromText(FieldType::Text, 20, words[0], decimal));
    for (int i = 0; i < 3; ++i) {
      const Value v =
          CellValueFromText(FieldType::Float, 0, words[static_cast<std::size_t>(i) + 1], decimal);
      // A word that converts to null leaves that coordinate empty. A fifth word is accepted but
      // never read.
      if (!IsNullValue(v)) row.*numbers[i] = ValueAsFloat(v);
    }
    return row;
  };
  // A file that gives no point leaves YENINOKTA as it was.
  RequireAPointLine(lines, decimal, [&](const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() != 4 && words.size() != 5) return false;
    try {
      rowOf(words);
      return true;
    } catch (const Error&) {
      return false;
    }
  });
  // All rows are collected before one replacement, so the views see a single reset. Unlike TUTGA,
  // repeated numbers are kept.
  std::vector<R> rows;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() != 4 && words.size() != 5) continue;
    try {
      rows.push_back(rowOf(words));
    } catch (const Error&) {  // a line that does not convert is dropped silently
    }
  }
  ReplaceYeniNoktaRows(std::move(rows));
}

// An empty vector leaves the current row at -1, which DetectNewPointZone treats as no row.
void VelocitySheet::ReplaceYeniNoktaRows(std::vector<YeniNoktaRow> rows) {
  yeniRows_ = std::move(rows);
  // Where the last row read stands: the last row.
  yeniCurrent_ = static_cast<int>(yeniRows_.size()) - 1;
  yeniObservers_.RowsReset();
}

// --- Zones and derived coordinates ---------------------------------------------------

void VelocitySheet::DetectZone(OptionalNumber x, OptionalNumber y) {
  // Without X or Y the zone is cleared. Otherwise the longitude in degrees from ArcTanXY picks the
  // 3° central meridian and its list entry.
  std::optional<int> entry;
  if (x && y) {
    const long double longitude = ArcTanXY(*x, *y) / kDegree;
    entry = ZoneListEntry(CentralMeridian3(longitude));
  }
  domEntry_ = entry;
  Changed();
}

// The zone of the point on the current row.
void VelocitySheet::DetectTutgaZone() {
  Table& table = Tutga();
  // An inactive or empty table leaves the zone as it was, whereas a row with a missing coordinate
  // clears it.
  if (!table.Active() || table.IsEmpty()) return;
  const Field& x = table.FieldByName("X");
  const Field& y = table.FieldByName("Y");
  DetectZone(x.IsNull() ? OptionalNumber() : OptionalNumber(x.AsFloat()),
             y.IsNull() ? OptionalNumber() : OptionalNumber(y.AsFloat()));
}

void VelocitySheet::DetectNewPointZone() {
  if (yeniCurrent_ < 0) return;
  const YeniNoktaRow& row = yeniRows_[static_cast<std::size_t>(yeniCurrent_)];
  DetectZone(row.X, row.Y);
}

void VelocitySheet::cbDOMChange(std::optional<int> entry) {
  // Both lists are recomputed for the new zone. With nullopt both return early and keep their
  // earlier grid values.
  SetDOMEntry(entry);
  NoktalaraGridHesapla();
  TutgalaraGridHesapla();
}

namespace {

TEllipsoidParams Grs80(Program& program) {
  const EllipsoidSheet& ellipsoids = program.Ellipsoids();
  const auto id = ellipsoids.FindEllipsoidId("GRS80");
  // Without a GRS80 entry on the ellipsoid sheet, every derivation fails here, before any write.
  if (!id) throw Error(EllipsoidSheet::kNotFound);
  return ellipsoids.GetElipsoidParams(*id);
}

}  // namespace

TEllipsoidParams VelocitySheet::Grs80Params() const { return Grs80(program_); }

void VelocitySheet::DeriveGrid(Table& table) {
  // Pending edits are posted first, so ValueAt reads what the user last typed.
  if (!domEntry_ || !table.Active() || table.IsEmpty()) return;
  PostPending(table);
  const TEllipsoidParams ellipsoid = Grs80(program_);
  const long double lambda0 = ZoneListMeridian(*domEntry_) * kDegree;
  const int rows = table.RecordCount();
  const int cx = table.FieldByName("X").Index(), cy = table.FieldByName("Y").Index(),
            cz = table.FieldByName("Z").Index();
  // Every row first, then the writes: a failure leaves the table as it was.
  std::vector<std::pair<Value, Value>> grid(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const Value &x = table.ValueAt(row, cx), &y = table.ValueAt(row, cy),
                &z = table.ValueAt(row, cz);
    if (IsNullValue(x) || IsNullValue(y) || IsNullValue(z)) continue;
    const GridPoint p =
        CartesianToGrid(3, ellipsoid, ValueAsFloat(x), ValueAsFloat(y), ValueAsFloat(z), lambda0);
    grid[static_cast<std::size_t>(row)] = {static_cast<double>(p.northing),
                                           static_cast<double>(p.easting)};
  }
  {
    ViewsSuspended suspended(table);
    // The bookmark puts the user back on their row after the walk with First and Next.
    const Table::Bookmark bookmark = table.GetBookmark();
    Field& northing = table.FieldByName("GridX");
    Field& easting = table.FieldByName("GridY");
    table.First();
    for (int row = 0; row < rows; ++row) {
      // First stands on row 0, and each later pass steps once, so the record always matches the
      // row index of grid.
      if (row > 0) table.Next();
      table.Edit();
      northing.SetValue(grid[static_cast<std::size_t>(row)].first);
      easting.SetValue(grid[static_cast<std::size_t>(row)].second);
      table.Post();
    }
    table.GotoBookmark(bookmark);
  }
  // DrawPlot is an optional callback and stays empty where no plot exists.
  if (DrawPlot) DrawPlot();
}

void VelocitySheet::NoktalaraGridHesapla() {
  if (!domEntry_ || yeniRows_.empty()) return;
  const TEllipsoidParams ellipsoid = Grs80(program_);
  const long double lambda0 = ZoneListMeridian(*domEntry_) * kDegree;
  // Every row first, then the writes: a failure leaves the rows as they were.
  std::vector<std::pair<OptionalNumber, OptionalNumber>> grid(yeniRows_.size());
  // A row missing X, Y or Z keeps an empty pair, so its earlier GridX and GridY are cleared in the
  // write loop.
  for (std::size_t row = 0; row < yeniRows_.size(); ++row) {
    const YeniNoktaRow& r = yeniRows_[row];
    if (!r.X || !r.Y || !r.Z) continue;
    const GridPoint p = CartesianToGrid(3, ellipsoid, *r.X, *r.Y, *r.Z, lambda0);
    grid[row] = {static_cast<double>(p.northing), static_cast<double>(p.easting)};
  }
  for (std::size_t row = 0; row < yeniRows_.size(); ++row) {
    yeniRows_[row].GridX = grid[row].first;
    yeniRows_[row].GridY = grid[row].second;
  }
  yeniObservers_.RowsReset();
  if (DrawPlot) DrawPlot();
}

void VelocitySheet::TutgalaraGridHesapla() { DeriveGrid(Tutga()); }

void VelocitySheet::NoktalaraKartezyenHesapla() {
  if (!domEntry_ || yeniRows_.empty()) return;
  const TEllipsoidParams ellipsoid = Grs80(program_);
  const long double lambda0 = ZoneListMeridian(*domEntry_) * kDegree;
  struct Xyz {
    OptionalNumber x, y, z;
  };
  std::vector<Xyz> xyz(yeniRows_.size());
  for (std::size_t row = 0; row < yeniRows_.size(); ++row) {
    const YeniNoktaRow& r = yeniRows_[row];
    if (!r.GridX || !r.GridY || !r.GridZ) continue;
    // A single non-finite result throws before any row is written, so the list stays as it was.
    // Rows without a full grid triple get empty X, Y and Z.
    const CartesianPoint p = GridToCartesian(ellipsoid, *r.GridX, *r.GridY, *r.GridZ, lambda0);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw ArithmeticError(kNotFiniteMessage);
    xyz[row] = {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
  }
  for (std::size_t row = 0; row < yeniRows_.size(); ++row) {
    yeniRows_[row].X = xyz[row].x;
    yeniRows_[row].Y = xyz[row].y;
    yeniRows_[row].Z = xyz[row].z;
  }
  yeniObservers_.RowsReset();
  if (DrawPlot) DrawPlot();
}

// --- Selection -----------------------------------------------------------------------

bool VelocitySheet::puHizKestirNoktaPopup() const {
  // The popup menu is offered only when there are new points to check.
  return !yeniRows_.empty();
}

void VelocitySheet::miCheckAllClick(int tag) { CheckAllRows(kNewPoints, tag); }

void VelocitySheet::CheckAllRows(PointList which, int tag) {
  // The tag is checked even for an empty list. kCheckAll sets, kUncheckAll clears, and any other
  // tag in range flips each row.
  if (tag < kCheckAll || tag > kReverseAll) throw RangeError("Böyle bir menü öğesi yok");
  if (which == kNewPoints) {
    if (yeniRows_.empty()) return;
    for (YeniNoktaRow& row : yeniRows_)
      row.SEC = tag == kCheckAll ? true : tag == kUncheckAll ? false : !row.SEC;
    yeniObservers_.RowsReset();
    return;
  }
  Table& table = Tutga();
  if (!table.Active() || table.IsEmpty()) return;
  PostPending(table);
  ViewsSuspended suspended(table);
  const Table::Bookmark bookmark = table.GetBookmark();
  Field& sec = table.FieldByName("SEC");
  table.First();
  // Every TUTGA record is edited and posted in turn with views suspended, and the bookmark
  // restores the user's row.
  while (!table.Eof()) {
    table.Edit();
    sec.SetBoolean(tag == kCheckAll ? true : tag == kUncheckAll ? false : !sec.AsBoolean());
    table.Post();
    table.Next();
  }
  table.GotoBookmark(bookmark);
}

void VelocitySheet::SetSelected(PointList which, int row, bool selected) {
  // The new-point branch announces only the one changed row and makes it current. The TUTGA branch
  // posts any pending edit and leaves the range check of row to MoveTo.
  if (which == kNewPoints) {
    if (row < 0 || row >= static_cast<int>(yeniRows_.size()))
      throw RangeError("Böyle bir satır yok");
    yeniRows_[static_cast<std::size_t>(row)].SEC = selected;
    yeniObservers_.RowChanged(row);
    SetYeniNoktaCurrentRow(row);
    return;
  }
  Table& table = Tutga();
  PostPending(table);
  table.MoveTo(row);
  table.Edit();
  table.FieldByName("SEC").SetBoolean(selected);
  table.Post();
}

int VelocitySheet::CountSelected(PointList which) const {
  if (which == kNewPoints)
    return static_cast<int>(
        std::count_if(yeniRows_.begin(), yeniRows_.end(), [](const YeniNoktaRow& r) { return r.SEC; }));
  Table& table = Tutga();
  // An inactive TUTGA counts as zero selected.
  if (!table.Active()) return 0;
  const int sec = table.FieldByName("SEC").Index();
  int count = 0;
  for (int row = 0; row < table.RecordCount(); ++row)
    if (IsTrue(table.ValueAt(row, sec))) ++count;
  return count;
}

// Returns the first NO met a second time among the selected rows, in row order. Duplicates that
// are not selected do not count.
std::optional<std::string> VelocitySheet::AmbiguousTutgaSelection() const {
  Table& table = Tutga();
  if (!table.Active()) return std::nullopt;
  const int sec = table.FieldByName("SEC").Index(), no = table.FieldByName("NO").Index();
  std::unordered_set<std::string> seen;
  for (int row = 0; row < table.RecordCount(); ++row) {
    if (!IsTrue(table.ValueAt(row, sec))) continue;
    std::string number = ValueAsString(table.ValueAt(row, no));
    if (!seen.insert(number).second) return number;
  }
  return std::nullopt;
}

// --- The run -------------------------------------------------------------------------

bool VelocitySheet::actNoktaKestirUpdate() const {
  // A run needs at least three selected reference points and one selected new point.
  return CountSelected(kReferencePoints) >= 3 && CountSelected(kNewPoints) >= 1;
}

void VelocitySheet::CreateEstimationMatrices() { revevora::CreateEstimationMatrices(polynomial_); }

void VelocitySheet::actNoktaKestirExecute() {
  // The reference epoch, then the measurement epoch, then the ambiguity check are tried in turn,
  // and each one stops the run with its own message.
  if (TutgaRefEpok() < kFirstEpoch || TutgaRefEpok() > kLastEpoch) {
    ui_.ShowInformation(kRefEpochRefused);
    return;
  }
  if (OlcuEpok() < kFirstEpoch || OlcuEpok() > kLastEpoch) {
    ui_.ShowInformation(kEpochRefused);
    return;
  }
  if (const auto number = AmbiguousTutgaSelection()) {
    ui_.ShowInformation(Replace(kAmbiguousSelection, *number));
    return;
  }
  {
    // The busy cursor covers only the estimation, so it is gone before the outline message
    // appears.
    BusyCursor busy(ui_);
    if (method_ == 0)
      EstimateByWeightedAverage();
    else
      EstimateBySurfacePolynomial();
  }
  if (!lastOutside_.empty()) {
    std::string names;
    for (const std::string& no : lastOutside_) names += (names.empty() ? "" : ", ") + no;
    ui_.ShowInformation(Replace(kOutsideOutline, names));
  }
}

// Both run the driver with a fixed method, and method_ is restored afterwards.
int VelocitySheet::EstimateByWeightedAverage() { return RunDriver(0); }
int VelocitySheet::EstimateBySurfacePolynomial() { return RunDriver(1); }

std::vector<TReferencePoint> VelocitySheet::SelectedReferencePoints() const {
  Table& table = Tutga();
  // Each reference is moved by velocity times dt. Example: X 4000000 with Vx 0.02 and dt 5 gives
  // ShiftedX 4000000.1.
  const long double dt = static_cast<long double>(OlcuEpok()) - TutgaRefEpok();
  const int sec = table.FieldByName("SEC").Index(), no = table.FieldByName("NO").Index();
  const int cols[6] = {table.FieldByName("X").Index(),  table.FieldByName("Y").Index(),
                       table.FieldByName("Z").Index(),  table.FieldByName("Vx").Index(),
                       table.FieldByName("Vy").Index(), table.FieldByName("Vz").Index()};
  std::vector<TReferencePoint> references;
  for (int row = 0; row < table.RecordCount(); ++row) {
    if (!IsTrue(table.ValueAt(row, sec))) continue;
    long double v[6];
    for (int i = 0; i < 6; ++i) {
      const Value& value = table.ValueAt(row, cols[i]);
      // One selected row with an empty coordinate or velocity aborts the whole run.
      if (IsNullValue(value)) throw Error("TUTGA noktasının koordinatı ya da hızı boş");
      v[i] = ValueAsFloat(value);
    }
    TReferencePoint r;
    r.NO = ValueAsString(table.ValueAt(row, no));
    r.ShiftedX = v[3] * dt + v[0];
    r.ShiftedY = v[4] * dt + v[1];
    r.ShiftedZ = v[5] * dt + v[2];
    r.Vx = v[3];
    r.Vy = v[4];
    r.Vz = v[5];
    references.push_back(std::move(r));
  }
  return references;
}

void VelocitySheet::LoadReferencePoints() {
  referencePoints_ = SelectedReferencePoints();
  usedRefText_.clear();
  // The numbers are joined with ";" and the leading separator is dropped, giving "A;B;C". No
  // selection leaves it empty.
  for (const TReferencePoint& r : referencePoints_) usedRefText_ += ";" + r.NO;
  if (!usedRefText_.empty()) usedRefText_.erase(0, 1);
}

void VelocitySheet::PrepareReferences() {
  LoadReferencePoints();
  // Surface coefficients are solved only for method 1, from the points just loaded. The weighted
  // average uses referencePoints_ directly.
  if (method_ == 1) SolveSurfaceCoefficients(polynomial_, referencePoints_);
}

std::vector<SonucRow> VelocitySheet::NewReferenceRows() const {
  // The reference rows stand above the others, each new one above the ones
  // before it.
  std::unordered_set<std::string> present;
  // present grows as rows are added, so a number that repeats in TUTGA yields only its first row.
  // Rows are added whether or not they are selected.
  for (const SonucRow& row : sonucRows_) present.insert(row.NO);
  Table& tutga = Tutga();
  const int tno = tutga.FieldByName("NO").Index();
  const char* const from[] = {"X", "Y", "Z", "Vx", "Vy", "Vz"};
  OptionalNumber SonucRow::*const to[] = {&SonucRow::X,  &SonucRow::Y,  &SonucRow::Z,
                                          &SonucRow::VX, &SonucRow::VY, &SonucRow::VZ};
  int tcols[6];
  for (int i = 0; i < 6; ++i) tcols[i] = tutga.FieldByName(from[i]).Index();
  std::vector<SonucRow> added;  // bottom first
  for (int row = 0; row < tutga.RecordCount(); ++row) {
    std::string no = ValueAsString(tutga.ValueAt(row, tno));
    if (!present.insert(no).second) continue;
    SonucRow& r = added.emplace_back();
    r.NO = std::move(no);
    for (int i = 0; i < 6; ++i) {
      const Value& v = tutga.ValueAt(row, tcols[i]);
      if (!IsNullValue(v)) r.*to[i] = ValueAsFloat(v);
    }
    r.EPOK = TutgaRefEpok();
    r.UsedRef = kReferenceRow;
  }
  // added is in table order, and reversing it puts the table's last new number first.
  return {added.rbegin(), added.rend()};
}

int VelocitySheet::RunDriver(int method) {
  // The method is set for the run and put back by Restore's destructor, even when the run throws.
  // PrepareReferences and NoteStandings see the run's method.
  const int saved = method_;
  method_ = method;
  struct Restore {
    int& m;
    int v;
    ~Restore() { m = v; }
  } restore{method_, saved};

  Table& tutga = Tutga();
  PostPending(tutga);
  // Here an ambiguous selection throws, whereas actNoktaKestirExecute only informs the user.
  if (const auto number = AmbiguousTutgaSelection())
    throw Error(Replace(kAmbiguousSelection, *number));
  PrepareReferences();

  // Every estimated row is computed before SONUC is written.
  std::vector<SonucRow> estimated;
  lastOutside_.clear();
  // Cut to 50 characters, the width of the report's UsedRef column.
  const std::string usedRef = CutToCharacters(usedRefText_, 50);
  for (const YeniNoktaRow& point : yeniRows_) {
    if (!point.SEC) continue;
    const OptionalNumber &x = point.X, &y = point.Y, &z = point.Z;
    const std::string& name = point.NokNo;
    // A point without full coordinates is reported and skipped, and the run goes on.
    if (!x || !y || !z) {
      ui_.ShowInformation(Replace(kNoCoordinates, name));
      continue;
    }
    // No velocity means the point counts as already a reference, so it is reported and skipped.
    const std::optional<TVelocity> v = Estimate(method, *x, *y, *z);
    if (!v) {
      ui_.ShowInformation(Replace(kAlreadyReference, name));
      continue;
    }
    SonucRow& r = estimated.emplace_back();
    r.NO = CutToCharacters(name, 20);
    r.X = x;
    r.Y = y;
    r.Z = z;
    r.VX = static_cast<double>((*v)[0]);
    r.VY = static_cast<double>((*v)[1]);
    r.VZ = static_cast<double>((*v)[2]);
    r.EPOK = OlcuEpok();
    r.UsedRef = usedRef;
    r.method = method;
  }
  // The outline check runs before any write. lastOutside_ is set only once the report is replaced,
  // and it stays cleared on the early return.
  const std::vector<std::string> outside = NoteStandings(estimated);

  std::vector<SonucRow> rows = NewReferenceRows();
  // Returns 0 without touching the report.
  if (rows.empty() && estimated.empty()) return 0;  // the report stays as it is
  // The new report is the new reference rows, then the existing rows, then this run's estimates.
  rows.insert(rows.end(), sonucRows_.begin(), sonucRows_.end());
  const int count = static_cast<int>(estimated.size());
  rows.insert(rows.end(), std::make_move_iterator(estimated.begin()),
              std::make_move_iterator(estimated.end()));
  ReplaceSonucRows(std::move(rows));
  lastOutside_ = outside;
  // Counts only the estimated rows, not the added reference rows.
  return count;
}

// PrepareReferences must have run first: method 0 reads referencePoints_ and the other method
// reads polynomial_.
std::optional<TVelocity> VelocitySheet::Estimate(int method, long double x, long double y,
                                                 long double z) {
  if (method == 0) return WeightedAverageVelocity(referencePoints_, x, y, z);
  return PolynomialVelocity(polynomial_, x, y, z);
}

// --- The report ----------------------------------------------------------------------

bool VelocitySheet::actHizRaporToExcelUpdate() const { return !sonucRows_.empty(); }

// The current row becomes -1.
void VelocitySheet::actClearHizRaporTableExecute() { ReplaceSonucRows({}); }

std::optional<int> VelocitySheet::MethodOfRow(int row) const {
  if (row < 0 || row >= static_cast<int>(sonucRows_.size())) return std::nullopt;
  return sonucRows_[static_cast<std::size_t>(row)].method;
}

// Reference rows are ignored. A number is listed once, when its second estimate is met. Example:
// A, B, A, A, B gives A, B.
std::vector<std::string> VelocitySheet::RepeatedEstimatedPoints() const {
  std::unordered_map<std::string, int> count;
  std::vector<std::string> order;
  for (const SonucRow& row : sonucRows_) {
    if (row.UsedRef == kReferenceRow) continue;
    if (++count[row.NO] == 2) order.push_back(row.NO);
  }
  return order;
}

bool VelocitySheet::IsReferenceRow(int row) const {
  if (row < 0 || row >= static_cast<int>(sonucRows_.size())) return false;
  return sonucRows_[static_cast<std::size_t>(row)].UsedRef == kReferenceRow;
}

void VelocitySheet::actHiziKestirilenleriAktarExecute() {
  const std::vector<std::string> repeated = RepeatedEstimatedPoints();
  // The user is asked only when some point has more than one estimate. No leaves both sheets as
  // they were.
  if (!repeated.empty()) {
    std::string names;
    for (const std::string& name : repeated) names += (names.empty() ? "" : ", ") + name;
    if (!ui_.AskYesNo("Aynı Nokta Birden Çok Kez",
                      "Raporda şu noktaların birden çok kestirimi var (yöntemler raporun "
                      "\"Yöntem\" sütununda): " +
                          names +
                          "\nHepsi Epok Kaydırma sayfasına gönderilirse bu noktalar orada birden "
                          "çok satır olur.\n\nYine de hepsi gönderilsin mi?"))
      return;
  }
  // The epoch sheet is shown before its rows are replaced.
  ui_.ShowSheet(SheetId::kEpoch);
  HandOverEstimatedRows();
}

// Reference rows are skipped, and the epoch sheet's rows are replaced as a whole.
void VelocitySheet::HandOverEstimatedRows() {
  std::vector<NoktaRow> rows;
  for (const SonucRow& row : sonucRows_) {
    if (row.UsedRef == kReferenceRow) continue;
    NoktaRow& point = rows.emplace_back();
    point.NO = row.NO;
    point.X1 = row.X;
    point.Y1 = row.Y;
    point.Z1 = row.Z;
    point.Vx = row.VX;
    point.Vy = row.VY;
    point.Vz = row.VZ;
    point.EPOK1 = row.EPOK;
  }
  program_.Epoch().ReplaceNoktaRows(std::move(rows));
}

// --- Saving the selected reference points --------------------------------------------

bool VelocitySheet::grdTutgaDBTableViewKeyDown(int key, bool ctrl) {
  // Only the two key codes with Ctrl held are handled. True is returned even on cancel, so the key
  // counts as used, while false leaves it to other handlers.
  if (!ctrl || (key != 83 && key != 115)) return false;
  std::string fileName;
  if (!AskSaveFile(ui_, "Dosyaya Kaydet", fileName, "", "")) return true;
  WriteSelectedReferences(fileName);
  ConfirmSaved(ui_, "İşaretli TUTGA noktaları", fileName);
  return true;
}

// One line per selected row holds the seven fields as edit text joined by spaces and ends with
// CRLF. EPOK is not written, so the result is a 7-word file that ReadTutgaFile accepts.
void VelocitySheet::WriteSelectedReferences(const std::filesystem::path& file) const {
  Table& table = Tutga();
  PostPending(table);
  const int sec = table.FieldByName("SEC").Index();
  const int cols[7] = {table.FieldByName("NO").Index(), table.FieldByName("X").Index(),
                       table.FieldByName("Y").Index(),  table.FieldByName("Z").Index(),
                       table.FieldByName("Vx").Index(), table.FieldByName("Vy").Index(),
                       table.FieldByName("Vz").Index()};
  std::string text;
  for (int row = 0; row < table.RecordCount(); ++row) {
    if (!IsTrue(table.ValueAt(row, sec))) continue;
    for (int i = 0; i < 7; ++i) {
      if (i > 0) text += ' ';
      text += table.EditTextAt(row, cols[i]);
    }
    text += "\r\n";
  }
  ReplaceFileContents(file, WindowsTextBytes(text));
}

// --- Plot ----------------------------------------------------------------------------

bool VelocitySheet::actShowGrafikFrmUpdate() const {
  // The plot button needs a zone and points in at least one of the two lists.
  if (!domEntry_) return false;
  const Table& tutga = Tutga();
  return (tutga.Active() && !tutga.IsEmpty()) || !yeniRows_.empty();
}

namespace {

// Every record is returned, selected or not. An empty grid cell gives an empty north or east.
std::vector<PlotSourcePoint> PlotPointsOf(Table& table, const char* numberName) {
  std::vector<PlotSourcePoint> points;
  if (!table.Active()) return points;
  const int id = table.FieldByName("ID").Index(), sec = table.FieldByName("SEC").Index(),
            no = table.FieldByName(numberName).Index(), north = table.FieldByName("GridX").Index(),
            east = table.FieldByName("GridY").Index();
  const auto number = [&](int row, int column) -> std::optional<double> {
    const Value& v = table.ValueAt(row, column);
    if (IsNullValue(v)) return std::nullopt;
    return ValueAsFloat(v);
  };
  points.reserve(static_cast<std::size_t>(table.RecordCount()));
  for (int row = 0; row < table.RecordCount(); ++row) {
    PlotSourcePoint& p = points.emplace_back();
    p.id = ValueAsInteger(table.ValueAt(row, id));
    p.selected = IsTrue(table.ValueAt(row, sec));
    p.number = ValueAsString(table.ValueAt(row, no));
    p.north = number(row, north);
    p.east = number(row, east);
  }
  return points;
}

}  // namespace

std::vector<PlotSourcePoint> VelocitySheet::ReferencePlotPoints() const {
  return PlotPointsOf(Tutga(), "NO");
}

std::vector<PlotSourcePoint> VelocitySheet::NewPlotPoints() const {
  std::vector<PlotSourcePoint> points;
  points.reserve(yeniRows_.size());
  for (std::size_t row = 0; row < yeniRows_.size(); ++row) {
    const YeniNoktaRow& r = yeniRows_[row];
    PlotSourcePoint& p = points.emplace_back();
    // The ids are 1-based like TUTGA's ID column.
    p.id = static_cast<long long>(row) + 1;
    p.selected = r.SEC;
    p.number = r.NokNo;
    p.north = r.GridX.Optional();
    p.east = r.GridY.Optional();
  }
  return points;
}

// The new-point branch goes through SetSelected, so the views and the current row follow. The
// reference branch cancels any pending edit, discarding it, before it flips SEC on row.
void VelocitySheet::FlipPlotSelection(bool reference, int row) {
  if (!reference) {
    if (row < 0 || row >= static_cast<int>(yeniRows_.size()))
      throw RangeError("Böyle bir satır yok");
    SetSelected(kNewPoints, row, !yeniRows_[static_cast<std::size_t>(row)].SEC);
    return;
  }
  Table& table = Tutga();
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Cancel();
  table.MoveTo(row);
  table.Edit();
  Field& sec = table.FieldByName("SEC");
  sec.SetBoolean(!sec.AsBoolean());
  table.Post();
}

void VelocitySheet::actShowGrafikFrmExecute() {
  // Without a plot window (the command-line tool) there is nothing to show. The
  // button waits for a zone (actShowGrafikFrmUpdate); the reads toggle the window
  // whether or not one was found, and it shows the points that have grid
  // coordinates.
  if (ShowGrafik) ShowGrafik();
}

}  // namespace revevora
