/*
 * Keeps the NOKTA point rows of the epoch-shift sheet in memory and carries them from file to
 * shifted to derived coordinates. Rows come from a point file and get their epochs from the date
 * and reference-epoch edits. actOteleExecute shifts them by velocity from the left coordinates
 * (X1, Y1, Z1) to the right ones (X2, Y2, Z2). actCalculateCogAndGridCoordinatesExecute then
 * derives latitude, longitude, height and grid values from either side. shiftStale_ and
 * derivedStale_ mark results whose inputs changed since they were computed, and derivedMayRemain_
 * limits rescans. Observers hear of row and availability changes, and NoktaTable shows angles and
 * the ellipsoid as text.
 */
#include "sheets/EpochSheet.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "common/ParallelFor.hpp"
#include "common/Text.hpp"
#include "data/CellText.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/Epoch.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "pointfiles/Words.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {
namespace {

// Radians per degree; dividing by it turns radians into degrees, so 1.0 rad becomes about
// 57.29578.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;

using R = NoktaRow;

// The geographic and grid values of one point, as they are kept (doubles).
struct Derived {
  // Members that stay empty leave the row's cell empty; the grid members stay empty when no zone
  // is chosen.
  OptionalNumber phi, lambda, h, northing, easting, gridHeight;
};

// Geographic values are always computed and grid values only when withGrid is set. GridZ is the
// ellipsoidal height copied unchanged.
Derived DerivedOf(const TEllipsoidParams& ellipsoid, double x, double y, double z,
                  bool withGrid, long double lambda0) {
  const GeographicPoint g = CartesianToGeographic(ellipsoid, x, y, z);
  Derived d;
  d.phi = static_cast<double>(g.phi);
  d.lambda = static_cast<double>(g.lambda);
  d.h = static_cast<double>(g.h);
  if (withGrid) {
    // Projected about the meridian lambda0, given in radians, with the 3-degree zone scale factor.
    const GridPoint p = GeographicToGrid(ellipsoid, g.phi, g.lambda, lambda0, kScaleFactor3);
    d.northing = static_cast<double>(p.northing);
    d.easting = static_cast<double>(p.easting);
    d.gridHeight = d.h;
  }
  return d;
}

// The columns a grid edit may change.
constexpr OptionalNumber NoktaRow::*kEditable[] = {&R::EPOK1, &R::EPOK2, &R::Vx, &R::Vy, &R::Vz};

}  // namespace

// Column order matters: ReadPointFile fills members by position, from word i into column i + 1, so
// inserting a column changes what a file's words fill.
const std::vector<Column<NoktaRow>>& EpochSheet::NoktaColumns() {
  constexpr const char* c = EpochSheet::kCoordinatePattern;
  constexpr const char* edit = EpochSheet::kEditPattern;
  // A function-local static, built on the first call and shared by every sheet.
  static const std::vector<Column<NoktaRow>> columns = {
      RowNumberColumn<R>("ID"),
      TextColumn<R>("NO", 20, &R::NO),
      NumberColumn<R>("X1", &R::X1, c),
      NumberColumn<R>("Y1", &R::Y1, c),
      NumberColumn<R>("Z1", &R::Z1, c),
      NumberColumn<R>("Vx", &R::Vx, c, edit),
      NumberColumn<R>("Vy", &R::Vy, c, edit),
      NumberColumn<R>("Vz", &R::Vz, c, edit),
      NumberColumn<R>("EPOK1", &R::EPOK1, EpochSheet::kEpochPattern, edit),
      NumberColumn<R>("X2", &R::X2, c),
      NumberColumn<R>("Y2", &R::Y2, c),
      NumberColumn<R>("Z2", &R::Z2, c),
      NumberColumn<R>("EPOK2", &R::EPOK2, EpochSheet::kEpochPattern, edit),
      NumberColumn<R>("ENLEM", &R::ENLEM),
      NumberColumn<R>("BOYLAM", &R::BOYLAM),
      NumberColumn<R>("h_Elipsoidal", &R::h_Elipsoidal, EpochSheet::kHeightPattern),
      NumberColumn<R>("GridX", &R::GridX, c),
      NumberColumn<R>("GridY", &R::GridY, c),
      NumberColumn<R>("GridZ", &R::GridZ, c),
      IntegerColumn<R>("Elipsoid_ID", &R::Elipsoid_ID),
      CarriedColumn<R>("SEC", FieldType::Boolean),
      CarriedColumn<R>("X", FieldType::Float),
      CarriedColumn<R>("Y", FieldType::Float),
      CarriedColumn<R>("Z", FieldType::Float),
      CarriedColumn<R>("DOM", FieldType::Integer),
      CarriedColumn<R>("EPOK", FieldType::Float),
  };
  return columns;
}

// --- NOKTA for readers outside the sheet ---------------------------------------------

EpochSheet::NoktaTable::NoktaTable(EpochSheet& sheet)
    : TypedRows<NoktaRow>("NOKTA", sheet.rows_, NoktaColumns(), sheet.program_.GetSeparators()),
      sheet_(sheet) {}

// Angles and the ellipsoid get their own text; every other column falls through to the generic
// TypedRows text.
std::string EpochSheet::NoktaTable::TextAt(int row, int column, bool display) const {
  const auto& member = NoktaColumns().at(static_cast<std::size_t>(column)).member;
  const NoktaRow& r = sheet_.rows_.at(static_cast<std::size_t>(row));
  // Latitude and longitude are kept in radians and shown as degree text with the
  // hemisphere letter; the ellipsoid by its name.
  for (const auto& [angle, hemisphere] :
       {std::pair{&R::ENLEM, "N"}, std::pair{&R::BOYLAM, "E"}}) {
    // Matched by member pointer rather than by index, so the order of the columns does not matter
    // here.
    if (member == Column<NoktaRow>::Member{angle}) {
      const OptionalNumber& v = r.*angle;
      if (!v) return {};
      // An ENLEM of 1.0 rad shows as the DMS text of about 57.29578 degrees followed by "N".
      return DegreeToDMSText(*v / kDegree, sheet_.GetSeparators()) + hemisphere;
    }
  }
  if (member == Column<NoktaRow>::Member{&R::Elipsoid_ID}) {
    if (!r.Elipsoid_ID) return {};
    // An ID that has no stored row shows as an empty cell rather than as a number.
    return sheet_.program_.Ellipsoids().EllipsoidName(*r.Elipsoid_ID).value_or("");
  }
  return TypedRows<NoktaRow>::TextAt(row, column, display);
}

// Only the five members in kEditable can be changed from the grid: EPOK1, EPOK2, Vx, Vy and Vz.
bool EpochSheet::NoktaTable::Editable(int column) const {
  const auto& member = NoktaColumns().at(static_cast<std::size_t>(column)).member;
  for (auto editable : kEditable)
    if (member == Column<NoktaRow>::Member{editable}) return true;
  return false;
}

void EpochSheet::NoktaTable::SetTextAt(int row, int column, const std::string& text) {
  if (!Editable(column)) RowSource::SetTextAt(row, column, text);
  // Parsed as a float with the user's decimal separator; an empty result clears the cell.
  // SetNoktaValue then checks the row, the column and finiteness itself.
  const Value value =
      CellValueFromText(FieldType::Float, 0, text, sheet_.GetSeparators().decimal);
  sheet_.SetNoktaValue(row, ColumnAt(column).name,
                       IsNullValue(value) ? std::nullopt : std::optional(std::get<double>(value)));
}

EpochSheet::EpochSheet(Program& program, UserInterface& ui) : program_(program), ui_(ui) {
  UpdateShiftModeCaptions(0);
  // The save command is captioned for the view it saves from the start.
  SetActiveView(kEpokKaydirma);
}

const Separators& EpochSheet::GetSeparators() const { return program_.GetSeparators(); }

void EpochSheet::Changed() { observers_.AvailabilityChanged(); }

// A wholesale row change may leave derived values in rows without a source, so the next
// ClearDerivedWithoutSource scan is allowed again.
void EpochSheet::RowsChanged() {
  derivedMayRemain_ = true;
  observers_.RowsReset();
}

void EpochSheet::SetCurrentRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) throw RangeError("Böyle bir satır yok");
  // Choosing the same row again sends no observer notice.
  if (row == current_) return;
  current_ = row;
  observers_.CurrentRowChanged(row);
}

// Checks the row index, then that the column exists and is editable, then that the number is
// finite; nothing is written when a check throws.
void EpochSheet::SetNoktaValue(int row, std::string_view column, std::optional<double> value) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) throw RangeError("Böyle bir satır yok");
  const int index = table_.ColumnIndex(column);
  if (index < 0 || !table_.Editable(index))
    throw RangeError("'" + std::string(column) + "' sütunu değiştirilemez");
  if (value && !std::isfinite(*value))
    throw ArithmeticError("'NOKTA." + std::string(column) +
                          "' alanına sonlu olmayan bir sayı yazılamaz");
  // Every editable column is an OptionalNumber member, so this get holds for any index that passed
  // Editable.
  const auto member = std::get<OptionalNumber NoktaRow::*>(
      NoktaColumns()[static_cast<std::size_t>(index)].member);
  rows_[static_cast<std::size_t>(row)].*member = OptionalNumber(value);
  derivedMayRemain_ = true;
  observers_.RowChanged(row);
  // A changed epoch or velocity may make the shifted X2, Y2 and Z2 values outdated.
  ShiftInputChanged();
}

void EpochSheet::ReplaceNoktaRows(std::vector<NoktaRow> rows) {
  rows_ = std::move(rows);
  // The last row becomes current, so three rows give 2; an empty list gives -1, which
  // HasCurrentValue and DOMHesapla treat as no row.
  current_ = rows_.empty() ? -1 : static_cast<int>(rows_.size()) - 1;
  side_ = 0;  // new rows start from the left coordinates
  // New rows have no shifted or derived values yet.
  shiftStale_ = derivedStale_ = false;
  RowsChanged();
  Changed();
}

// Writes the same value into every row, such as the measurement epoch into all EPOK2 cells, then
// sends a single reset notice.
void EpochSheet::SetEveryRow(OptionalNumber NoktaRow::*column, std::optional<double> value) {
  const OptionalNumber v(value);
  for (NoktaRow& row : rows_) row.*column = v;
  RowsChanged();
}

// --- Values ----------------------------------------------------------------------

void EpochSheet::SetDOMEntry(std::optional<int> entry) {
  // nullopt means no zone; any other entry must lie between 0 and kZoneListSize - 1.
  if (entry && !(*entry >= 0 && *entry < kZoneListSize))
    throw RangeError("Dilim Orta Meridyeni listede yok");
  // The new entry is compared with the old one before it is stored, so only a real change marks
  // derived values stale.
  if (entry != domEntry_) DerivedInputChanged();
  domEntry_ = entry;
}

// Marks the shift outdated only once, and only when some row already has an X2; with no shift done
// there is nothing to mark.
void EpochSheet::ShiftInputChanged() {
  if (!shiftStale_ && ColumnHasValues(&R::X2)) {
    shiftStale_ = true;
    // On the right side the derived values came from X2, Y2 and Z2, so they become outdated
    // together with the shift.
    if (side_ == 1) DerivedInputChanged();
    Changed();
  }
}

void EpochSheet::DerivedInputChanged() {
  // Follows the same rule for derived values: only once, and only if some row has an ENLEM.
  if (!derivedStale_ && ColumnHasValues(&R::ENLEM)) {
    derivedStale_ = true;
    Changed();
  }
}

void EpochSheet::ClearEpochColumn(OptionalNumber NoktaRow::*column) {
  SetEveryRow(column, std::nullopt);
  ShiftInputChanged();
}

// Any view other than kEpokKaydirma and kGrid gets an empty save caption.
void EpochSheet::SetActiveView(int view) {
  if (view < kEpokKaydirma || view > kGrid) throw RangeError("Böyle bir görünüm yok");
  view_ = view;
  saveCaption_ = view_ == kEpokKaydirma ? "KARTEZYEN Koordinatları Dosyaya Kaydet"
                 : view_ == kGrid       ? "GRID Koordinatları Dosyaya Kaydet"
                                        : "";
  Changed();
}

// The two modes use the same set of texts and flags with their roles swapped.
EpochSheet::ShiftModeTexts EpochSheet::TextsOfMode(int mode) {
  if (mode == 0)
    return {"Ref. Epoğu", "Ölçü Epoğu", "Dayanak Nokta Koord. Oku",
            false,        true,         "Ötele <Ölçü Epoğuna>"};
  return {"Ölçü Epoğu", "Ref. Epoğu", "Hesaplanan Nokta Koord. Oku",
          true,         false,        "Ötele <Ref. Epoğuna>"};
}

// --- Reading ---------------------------------------------------------------------

void EpochSheet::actNoktaOkuExecute() {
  std::string fileName;
  // Cancelling the dialog returns at once, without touching the rows or the zone.
  if (!ui_.DosyadanOkuSor("Koordinat Dosyası oku", fileName, "*.*", "Tüm Dosyalar|*.*", true))
    return;
  // Only read failures and files without a point line are shown here; any other error goes on to
  // the caller and skips DOMHesapla.
  try {
    ReadPointFile(PathFromText(fileName));
  } catch (const FileReadError& e) {
    ui_.ShowErrorMessage(e.what());
  } catch (const NoPointLineError& e) {
    ui_.ShowInformation(e.what());
  }
  // Also runs after a shown error, when it recomputes the zone from the unchanged current row.
  DOMHesapla();
}

void EpochSheet::ReadPointFile(const std::filesystem::path& file) {
  const std::string text = ReadText(file);
  const std::vector<Column<NoktaRow>>& columns = NoktaColumns();
  const char decimal = GetSeparators().decimal;
  // Lines of 4, 7 or 8 words: NO X1 Y1 Z1 [Vx Vy Vz [EPOK1]], the columns after ID.
  // Words are the line's own bytes: a number is read where it stands.
  const auto readLine = [&](std::string_view line, NoktaRow& row) {
    std::string_view words[8];
    const std::size_t count = SplitWordViews(line, words, 8);
    // "P1 4200000 2300000 4100000" fills NO, X1, Y1 and Z1; seven words add Vx, Vy and Vz, and
    // eight add EPOK1. Any other count drops the line.
    if (count != 4 && count != 7 && count != 8) return false;
    for (std::size_t i = 1; i < count; ++i) {
      const std::optional<long double> number = ParseNumber(words[i], decimal);
      // One unreadable number drops the line, even though the row may already hold the numbers
      // before it; the callers reset or pop such a row.
      if (!number) return false;
      // Column 0 is the row number, so word 1 goes to X1, word 4 to Vx and word 7 to EPOK1.
      row.*std::get<OptionalNumber NoktaRow::*>(columns[i + 1].member) =
          static_cast<double>(*number);
    }
    // The name is cut to 20 characters, the width of the NO column.
    row.NO = CutToCharacters(std::string(words[0]), 20);
    return true;
  };

  // A file that gives no point leaves NOKTA as it was.
  NoktaRow scratch;
  RequireAPointLine(text, decimal, [&](std::string_view line) {
    // Reset for each line tried, so numbers from a rejected line cannot carry over into the next.
    scratch = NoktaRow{};
    return readLine(line, scratch);
  });

  // A line that does not convert is dropped silently.
  // The lines are counted first: a million rows take one block, not the doubling
  // steps of a growing vector (half again at the peak).
  std::size_t lines = 0;
  ForEachLine(text, [&](std::size_t, std::string_view) {
    ++lines;
    return true;
  });
  std::vector<NoktaRow> rows;
  rows.reserve(lines);
  ForEachLine(text, [&](std::size_t, std::string_view line) {
    // Each line is parsed straight into a new last row, which is popped when the line does not
    // convert.
    if (!readLine(line, rows.emplace_back())) rows.pop_back();
    return true;
  });
  // Rows keep the order of the file's lines.
  ReplaceNoktaRows(std::move(rows));
}

// Takes the zone from the current row's X1 and Y1: a longitude from ArcTanXY, then its 3-degree
// central meridian, then that meridian's list entry. With no current row nothing changes; a row
// without X1 or Y1 clears the zone.
void EpochSheet::DOMHesapla() {
  if (current_ < 0) return;
  const NoktaRow& row = rows_[static_cast<std::size_t>(current_)];
  std::optional<int> entry;
  if (row.X1 && row.Y1) {
    const long double longitude = ArcTanXY(*row.X1, *row.Y1) / kDegree;
    entry = ZoneListEntry(CentralMeridian3(longitude));
  }
  // Unlike SetDOMEntry, this stores the entry without marking derived values stale.
  domEntry_ = entry;
  Changed();
}

// --- Mode, date and epochs ---------------------------------------------------------

void EpochSheet::grpKaydirmaTipiChanging(int NewIndex) {
  // A throw here leaves the mode and the captions unchanged.
  if (NewIndex != 0 && NewIndex != 1) throw RangeError("Kaydırma tipi 0 ya da 1 olmalıdır");
  mode_ = NewIndex;
  UpdateShiftModeCaptions(NewIndex);
}

void EpochSheet::UpdateShiftModeCaptions(int mode) {
  texts_ = TextsOfMode(mode);
  Changed();
}

// For an impossible date, such as the 31st of a 30-day month, it clears the date, the label and
// the mode's epoch column, then returns false. Otherwise it returns true.
bool EpochSheet::edOlcuTarihiDateTimeChange(std::optional<std::chrono::year_month_day> date) {
  if (date && !date->ok()) {
    char text[32];
    // Printed as day.month.year with two, two and four digits, for the message.
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date->day()),
                  static_cast<unsigned>(date->month()), static_cast<int>(date->year()));
    date_.reset();
    epochLabel_ = kClearedEpochLabel;
    // Mode 0 keeps the measurement epoch in EPOK2 and mode 1 keeps it in EPOK1.
    ClearEpochColumn(mode_ == 0 ? &R::EPOK2 : &R::EPOK1);
    Changed();
    ui_.ShowInformation(std::string(text) +
                        " diye bir tarih yok: ayın gün sayısını aşıyor. Tarihi düzeltin.");
    return false;
  }
  // Any day of 1899 is the empty date, not only the 30 December a blank edit keeps.
  if (date && date->year() == std::chrono::year(1899)) date.reset();
  date_ = date;
  // An empty date resets only the label; the epoch columns keep their values.
  if (!date) {
    epochLabel_ = kClearedEpochLabel;
    Changed();
    return true;
  }
  // The date becomes a decimal year, which serves as the program-wide measurement epoch and goes
  // into every row of the mode's epoch column.
  const long double epoch = DecimalYear(*date);
  program_.MeasurementEpoch = epoch;
  epochLabel_ = FormatPattern(kEpochLabelPattern, epoch, program_.GetSeparators());
  SetEveryRow(mode_ == 0 ? &R::EPOK2 : &R::EPOK1, static_cast<double>(epoch));
  ShiftInputChanged();
  Changed();
  return true;
}

namespace {

bool EpochInRange(const std::optional<double>& epoch) {
  // An empty epoch is accepted; a number must lie between 0 and kMaxRefEpok, both included.
  return !epoch || (*epoch >= 0.0 && *epoch <= EpochSheet::kMaxRefEpok);
}

}  // namespace

bool EpochSheet::edArsivRefEpokChange(std::optional<double> epoch) {
  // An out-of-range value clears the stored epoch and every EPOK2, then returns false. Any
  // accepted value, empty included, writes ArsivRefEpok() into every EPOK2.
  if (!EpochInRange(epoch)) {
    arsivRefEpok_.reset();
    ClearEpochColumn(&R::EPOK2);
    ui_.ShowInformation("Arşive Esas Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
    return false;
  }
  arsivRefEpok_ = epoch;
  SetEveryRow(&R::EPOK2, ArsivRefEpok());
  ShiftInputChanged();
  return true;
}

bool EpochSheet::edDayanakRefEpokChange(std::optional<double> epoch) {
  // Follows the same rules for the base-point reference epoch, written into EPOK1.
  if (!EpochInRange(epoch)) {
    dayanakRefEpok_.reset();
    ClearEpochColumn(&R::EPOK1);
    ui_.ShowInformation("Dayanak Nok. Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
    return false;
  }
  dayanakRefEpok_ = epoch;
  SetEveryRow(&R::EPOK1, DayanakRefEpok());
  ShiftInputChanged();
  return true;
}

// --- Ellipsoid -------------------------------------------------------------------

void EpochSheet::ElipsoidSec(std::int64_t id) {
  // With no rows there is nowhere to keep the choice, since the ellipsoid is held only in the
  // rows.
  if (rows_.empty()) return;
  // Compared with the first row only, because every row is given the same ID here.
  if (rows_.front().Elipsoid_ID != id) DerivedInputChanged();
  for (NoktaRow& row : rows_) row.Elipsoid_ID = id;
  RowsChanged();
}

// The first row stands for all rows.
bool EpochSheet::HasEllipsoid() const { return !rows_.empty() && rows_.front().Elipsoid_ID; }

// --- Shift -----------------------------------------------------------------------

void EpochSheet::actOteleExecute() {
  // In doubles, as the values are kept. A velocity of 1e308 over a few years
  // overflows to infinity: the shift is refused as a whole before any row is
  // written. Every kept number is finite, so no term is NaN.
  struct Shifted {
    double x, y, z;
  };
  // One slot per row, filled only for rows that have both epochs.
  std::vector<Shifted> shifted(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const NoktaRow& r = rows_[i];
    if (!r.EPOK1 || !r.EPOK2) continue;
    // A missing coordinate or velocity gives an empty result, as NULL does in SQL.
    const auto shift = [&](const OptionalNumber& c, const OptionalNumber& v) {
      // X2 = X1 + (EPOK2 - EPOK1) * Vx; for example X1 = 4200000, Vx = 0.02 and epochs 2005.0 and
      // 2020.0 give 4200000.3.
      return c && v ? *c + (*r.EPOK2 - *r.EPOK1) * *v : std::nan("");
    };
    Shifted& s = shifted[i];
    s = {shift(r.X1, r.Vx), shift(r.Y1, r.Vy), shift(r.Z1, r.Vz)};
    // NaN from a missing input passes; only an infinite result refuses the shift.
    if (std::isinf(s.x) || std::isinf(s.y) || std::isinf(s.z)) {
      throw ArithmeticError("Öteleme yapılamadı: '" + r.NO +
                            "' noktasının ötelenmiş koordinatı sonlu bir sayı değil. Hızları ve "
                            "epokları kontrol edin; tablo değiştirilmedi");
    }
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    NoktaRow& r = rows_[i];
    // Rows without both epochs keep their old X2, Y2 and Z2.
    if (!r.EPOK1 || !r.EPOK2) continue;
    r.X2 = shifted[i].x;
    r.Y2 = shifted[i].y;
    r.Z2 = shifted[i].z;
  }
  RowsChanged();
  // Cleared after the rows are written, so the next edit can mark the new shift outdated.
  shiftStale_ = false;
  // Values derived from the right side belonged to the old shift.
  if (side_ == 1) DerivedInputChanged();
  Changed();
}

bool EpochSheet::actOteleUpdate() const {
  if (rows_.empty()) return false;
  // In mode 0 the base-point reference epoch must be positive, and in mode 1 the archive reference
  // epoch.
  return mode_ == 0 ? DayanakRefEpok() > 0.0 : ArsivRefEpok() > 0.0;
}

// --- Geographic and grid coordinates ---------------------------------------------

bool EpochSheet::HasCurrentValue(OptionalNumber NoktaRow::*column) const {
  // False with no current row (-1) or with an empty cell.
  return current_ >= 0 && rows_[static_cast<std::size_t>(current_)].*column;
}

bool EpochSheet::ColumnHasValues(OptionalNumber NoktaRow::*column) const {
  // Stops at the first row that holds a value; scans every row when none does.
  for (const NoktaRow& row : rows_)
    if (row.*column) return true;
  return false;
}

bool EpochSheet::SagKaynakEnabled() const { return HasCurrentValue(&R::X2); }

// The side chosen for computing needs an X in the current row: X1 for side 0, X2 for side 1.
bool EpochSheet::CheckComputeSource() const { return HasCurrentValue(side_ == 0 ? &R::X1 : &R::X2); }

void EpochSheet::ClearDerivedWithoutSource() {
  // Not again while NOKTA is unchanged since the last clearing: it scans every row.
  if (CheckComputeSource() || !derivedMayRemain_ || rows_.empty()) return;
  // Derived columns are set to 0, not emptied; observers hear of it only when some cell actually
  // changed.
  bool cleared = false;
  for (NoktaRow& row : rows_) {
    for (auto column : {&R::ENLEM, &R::BOYLAM, &R::h_Elipsoidal, &R::GridX, &R::GridY, &R::GridZ}) {
      // A cell that is already 0 is left alone, so a second pass reports no change.
      if (!(row.*column == OptionalNumber(0.0))) {
        row.*column = 0.0;
        cleared = true;
      }
    }
  }
  if (cleared) observers_.RowsReset();
  // Cleared even when nothing changed, so later calls return early until the rows change again.
  derivedMayRemain_ = false;
}

void EpochSheet::rgCografiGridSecimChanging(int NewIndex) {
  if (NewIndex != 0 && NewIndex != 1) throw RangeError("Kaynak seçimi 0 ya da 1 olmalıdır");
  // Switching side makes the derived values outdated; choosing the same side does not.
  if (NewIndex != side_) DerivedInputChanged();
  side_ = NewIndex;
}

void EpochSheet::rgCografiGridSecimClick() {
  // Without a source the derived columns are zeroed; with a source and an ellipsoid they are
  // computed at once.
  if (!CheckComputeSource())
    ClearDerivedWithoutSource();
  else if (HasEllipsoid())  // without one, the values stay marked until "Hesapla"
    actCalculateCogAndGridCoordinatesExecute();
}

// Reads the ellipsoid once, computes every row in parallel blocks into a separate list, then
// writes all rows in one pass.
void EpochSheet::actCalculateCogAndGridCoordinatesExecute() {
  if (rows_.empty()) return;
  // The first row's ellipsoid serves every row.
  const std::optional<std::int64_t> firstEllipsoid = rows_.front().Elipsoid_ID;
  if (!firstEllipsoid) {
    ui_.ShowInformation(
        "Coğrafi ve grid koordinatları hesaplamak için önce \"Elipsoid\" listesinden bir "
        "elipsoid seçin.");
    return;
  }
  const EllipsoidSheet& ellipsoids = program_.Ellipsoids();
  // An ID without a stored row is reported here, before GetElipsoidParams would throw for it.
  if (!ellipsoids.EllipsoidName(*firstEllipsoid)) {
    ui_.ShowErrorMessage(EllipsoidSheet::kNotFound);
    return;
  }
  const TEllipsoidParams ellipsoid = ellipsoids.GetElipsoidParams(*firstEllipsoid);
  // With no zone chosen only geographic values are computed, and the grid columns are written
  // empty.
  const bool withGrid = domEntry_.has_value();
  // The zone's central meridian in radians; 30 degrees gives about 0.5236.
  const long double lambda0 = withGrid ? ZoneListMeridian(*domEntry_) * kDegree : 0.0L;

  // Every row is computed before any is written, so that a failure changes nothing.
  std::vector<Derived> results(rows_.size());
  // Blocks write separate slots of results; rows_ is only read until the write loop below.
  ForRowBlocks(rows_.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const NoktaRow& r = rows_[i];
      const OptionalNumber& x = side_ == 0 ? r.X1 : r.X2;
      const OptionalNumber& y = side_ == 0 ? r.Y1 : r.Y2;
      const OptionalNumber& z = side_ == 0 ? r.Z1 : r.Z2;
      // A row missing any coordinate of the chosen side keeps an empty Derived, which empties its
      // old values below.
      if (!x || !y || !z) continue;  // stays empty
      results[i] = DerivedOf(ellipsoid, *x, *y, *z, withGrid, lambda0);
    }
  });
  // Every row is written, empty results included, so no derived value from an earlier run remains.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    NoktaRow& r = rows_[i];
    const Derived& d = results[i];
    r.ENLEM = d.phi;
    r.BOYLAM = d.lambda;
    r.h_Elipsoidal = d.h;
    // GridX takes the northing and GridY the easting.
    r.GridX = d.northing;
    r.GridY = d.easting;
    r.GridZ = d.gridHeight;
  }
  RowsChanged();
  // Cleared after the write, so later edits can mark the new results outdated.
  derivedStale_ = false;
  Changed();
  // The notice comes after the write, when the geographic values are already in place.
  if (!withGrid) {
    ui_.ShowInformation(
        "Dilim Orta Meridyeni seçilmediği için yalnız coğrafi koordinatlar hesaplandı. Grid "
        "koordinatları için dilimi seçip yeniden hesaplayın.");
  }
}

}  // namespace revevora
