#include "sheets/EpochSheet.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "data/TableWatch.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/Epoch.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "pointfiles/Words.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"
#include "sheets/ViewsSuspended.hpp"

namespace revevora {
namespace {

constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;

const char* const kCoordinateColumns[] = {"X1", "Y1", "Z1", "Vx",    "Vy",    "Vz",
                                          "X2", "Y2", "Z2", "GridX", "GridY", "GridZ"};
const char* const kDerivedColumns[] = {"ENLEM", "BOYLAM", "h_Elipsoidal",
                                       "GridX", "GridY",  "GridZ"};

// Posts a pending grid edit first, so that a set-based statement followed by a
// refresh is not undone by the edit buffer posted during the refresh.
void PostPending(Table& table) {
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Post();
}

bool HasValue(Table& table, const char* column) {
  return table.Active() && !table.IsEmpty() && !table.FieldByName(column).IsNull();
}

}  // namespace

EpochSheet::EpochSheet(Program& program, UserInterface& ui)
    : program_(program),
      ui_(ui),
      // NOKTA's rows changing (a refresh after a statement, a post, an opening) is
      // when derived values may be back.
      noktaWatch_(std::make_unique<TableWatch>(
          program.Db().tbNokta, TableWatch::kReset | TableWatch::kRow | TableWatch::kState,
          [this] { derivedMayRemain_ = true; })) {
  Table& nokta = Nokta();
  nokta.AfterOpen.Add([this](Table& table) {
    BindNokta(table);
    side_ = 0;  // every opening starts from the left coordinates
    // New rows have no shifted or derived values yet.
    shiftStale_ = derivedStale_ = false;
    Changed();
  });
  if (nokta.Active()) BindNokta(nokta);
  UpdateShiftModeCaptions(0);
  // The save command is captioned for the view it saves from the start.
  SetActiveView(kEpokKaydirma);
}

EpochSheet::~EpochSheet() {
  try {
    for (const char* name : {"ENLEM", "BOYLAM", "Elipsoid_ID"}) {
      if (Field* field = Nokta().FindField(name)) field->OnGetText = nullptr;
    }
  } catch (...) {  // a closed connection has nothing left to unbind
  }
}

Table& EpochSheet::Nokta() const { return program_.Db().tbNokta; }

const Separators& EpochSheet::GetSeparators() const { return program_.GetSeparators(); }

void EpochSheet::Changed() {
  if (OnValuesChanged) OnValuesChanged();
}

void EpochSheet::BindNokta(Table& table) {
  for (const char* name : kCoordinateColumns)
    table.FieldByName(name).DisplayFormat = kCoordinatePattern;
  table.FieldByName("EPOK1").DisplayFormat = kEpochPattern;
  table.FieldByName("EPOK2").DisplayFormat = kEpochPattern;
  table.FieldByName("h_Elipsoidal").DisplayFormat = kHeightPattern;
  // The grid's editable columns open with the whole value, so that confirming a
  // cell without a change does not round it to the displayed decimals.
  for (const char* name : {"EPOK1", "EPOK2", "Vx", "Vy", "Vz"})
    table.FieldByName(name).EditFormat = kEditPattern;

  // Latitude and longitude are stored in radians and shown as degree text with the
  // hemisphere letter.
  const auto angleText = [this](const char* hemisphere) {
    return [this, hemisphere](const Field&, int, const Value& value, std::string& text, bool) {
      if (IsNullValue(value)) return;
      text = DegreeToDMSText(ValueAsFloat(value) / kDegree, program_.GetSeparators()) + hemisphere;
    };
  };
  // An epoch or a velocity typed into the grid makes the shifted values stale;
  // the readers' own assignments (Insert state) do not.
  // The fields outlive a close and an opening: bound once.
  if (!inputsWatched_) {
    inputsWatched_ = true;
    for (const char* name : {"EPOK1", "EPOK2", "Vx", "Vy", "Vz"}) {
      table.FieldByName(name).OnChange.Add([this](Field&) {
        if (Nokta().State() == TableState::Edit) ShiftInputChanged();
      });
    }
  }

  table.FieldByName("ENLEM").OnGetText = angleText("N");
  table.FieldByName("BOYLAM").OnGetText = angleText("E");

  Field& elipsoid = table.FieldByName("Elipsoid_ID");
  elipsoid.OnGetText = [this](const Field&, int, const Value& value, std::string& text, bool) {
    if (IsNullValue(value)) return;
    if (auto name = program_.Ellipsoids().ElipsoidName(ValueAsInteger(value))) text = *name;
  };
}

// --- Values ----------------------------------------------------------------------

void EpochSheet::SetDOMEntry(std::optional<int> entry) {
  if (entry && !(*entry >= 0 && *entry < kZoneListSize))
    throw RangeError("Dilim Orta Meridyeni listede yok");
  if (entry != domEntry_) DerivedInputChanged();
  domEntry_ = entry;
}

void EpochSheet::ShiftInputChanged() {
  if (!shiftStale_ && ColumnHasValues("X2")) {
    shiftStale_ = true;
    if (side_ == 1) DerivedInputChanged();
    Changed();
  }
}

void EpochSheet::DerivedInputChanged() {
  if (!derivedStale_ && ColumnHasValues("ENLEM")) {
    derivedStale_ = true;
    Changed();
  }
}

void EpochSheet::ClearEpochColumn(const char* column) {
  RunOnNokta(std::string("update memory nokta set ") + column + " = NULL");
  ShiftInputChanged();
}

void EpochSheet::SetActiveView(int view) {
  if (view < kEpokKaydirma || view > kGrid) throw RangeError("Böyle bir görünüm yok");
  view_ = view;
  saveCaption_ = view_ == kEpokKaydirma ? "KARTEZYEN Koordinatları Dosyaya Kaydet"
                 : view_ == kGrid       ? "GRID Koordinatları Dosyaya Kaydet"
                                        : "";
  Changed();
}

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
  if (!ui_.DosyadanOkuSor("Koordinat Dosyası oku", fileName, "*.*", "Tüm Dosyalar|*.*", true))
    return;
  try {
    ReadPointFile(PathFromText(fileName));
  } catch (const FileReadError& e) {
    ui_.ShowErrorMessage(e.what());
  } catch (const NoPointLineError& e) {
    ui_.ShowInformation(e.what());
  }
  DOMHesapla();
}

void EpochSheet::ReadPointFile(const std::filesystem::path& file) {
  const std::vector<std::string> lines = ReadLines(file);
  Table& table = Nokta();
  const char* const names[] = {"NO", "X1", "Y1", "Z1", "Vx", "Vy", "Vz", "EPOK1"};
  Field* fields[8];
  for (int i = 0; i < 8; ++i) fields[i] = &table.FieldByName(names[i]);

  // A file that gives no point leaves NOKTA as it was.
  RequireAPointLine(lines, GetSeparators().decimal, [&](const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    const std::size_t count = words.size();
    if (count != 4 && count != 7 && count != 8) return false;
    try {
      for (std::size_t i = 0; i < count; ++i) fields[i]->ValueFromText(words[i]);
      return true;
    } catch (const Error&) {
      return false;
    }
  });

  ViewsSuspended suspended(table);
  table.Close();
  table.EmptyTable();
  table.Open();

  std::vector<std::string> words;
  for (const std::string& line : lines) {
    words = SplitWords(line);
    const std::size_t count = words.size();
    if (count != 4 && count != 7 && count != 8) continue;
    table.Append();
    try {
      for (std::size_t i = 0; i < count; ++i) fields[i]->SetText(words[i]);
      table.Post();
    } catch (const Error&) {  // a line that does not convert is dropped silently
      table.Cancel();
    }
  }
}

void EpochSheet::DOMHesapla() {
  Table& table = Nokta();
  if (!table.Active() || table.IsEmpty()) return;
  const Field& x = table.FieldByName("X1");
  const Field& y = table.FieldByName("Y1");
  std::optional<int> entry;
  if (!x.IsNull() && !y.IsNull()) {
    const long double longitude = ArcTanXY(x.AsFloat(), y.AsFloat()) / kDegree;
    entry = ZoneListEntry(CentralMeridian3(longitude));
  }
  domEntry_ = entry;
  Changed();
}

// --- Mode, date and epochs ---------------------------------------------------------

void EpochSheet::grpKaydirmaTipiChanging(int NewIndex) {
  if (NewIndex != 0 && NewIndex != 1) throw RangeError("Kaydırma tipi 0 ya da 1 olmalıdır");
  mode_ = NewIndex;
  UpdateShiftModeCaptions(NewIndex);
}

void EpochSheet::UpdateShiftModeCaptions(int mode) {
  texts_ = TextsOfMode(mode);
  Changed();
}

void EpochSheet::RunOnNokta(const std::string& sql, const Params& params) {
  Table& table = Nokta();
  if (table.Active()) PostPending(table);
  program_.Db().db.ExecSQL(sql, params);
  if (table.Active()) table.Refresh();
}

bool EpochSheet::edOlcuTarihiDateTimeChange(std::optional<std::chrono::year_month_day> date) {
  if (date && !date->ok()) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date->day()),
                  static_cast<unsigned>(date->month()), static_cast<int>(date->year()));
    date_.reset();
    epochLabel_ = kClearedEpochLabel;
    ClearEpochColumn(mode_ == 0 ? "epok2" : "epok1");
    Changed();
    ui_.ShowInformation(std::string(text) +
                        " diye bir tarih yok: ayın gün sayısını aşıyor. Tarihi düzeltin.");
    return false;
  }
  // Any day of 1899 is the empty date, not only the 30 December a blank edit keeps.
  if (date && date->year() == std::chrono::year(1899)) date.reset();
  date_ = date;
  if (!date) {
    epochLabel_ = kClearedEpochLabel;
    Changed();
    return true;
  }
  const long double epoch = DecimalYear(*date);
  program_.MeasurementEpoch = epoch;
  epochLabel_ = FormatPattern(kEpochLabelPattern, epoch, program_.GetSeparators());
  RunOnNokta(mode_ == 0 ? "update memory nokta set epok2 = :OlcuEpok"
                        : "update memory nokta set epok1 = :OlcuEpok",
             {{"OlcuEpok", static_cast<double>(epoch)}});
  ShiftInputChanged();
  Changed();
  return true;
}

namespace {

bool EpochInRange(const std::optional<double>& epoch) {
  return !epoch || (*epoch >= 0.0 && *epoch <= EpochSheet::kMaxRefEpok);
}

}  // namespace

bool EpochSheet::edArsivRefEpokChange(std::optional<double> epoch) {
  if (!EpochInRange(epoch)) {
    arsivRefEpok_.reset();
    ClearEpochColumn("epok2");
    ui_.ShowInformation("Arşive Esas Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
    return false;
  }
  arsivRefEpok_ = epoch;
  RunOnNokta("update memory nokta set epok2 = :Epok", {{"Epok", ArsivRefEpok()}});
  ShiftInputChanged();
  return true;
}

bool EpochSheet::edDayanakRefEpokChange(std::optional<double> epoch) {
  if (!EpochInRange(epoch)) {
    dayanakRefEpok_.reset();
    ClearEpochColumn("epok1");
    ui_.ShowInformation("Dayanak Nok. Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
    return false;
  }
  dayanakRefEpok_ = epoch;
  RunOnNokta("update memory nokta set epok1 = :Epok", {{"Epok", DayanakRefEpok()}});
  ShiftInputChanged();
  return true;
}

// --- Ellipsoid -------------------------------------------------------------------

void EpochSheet::ElipsoidSec(std::int64_t id) {
  const Table& table = Nokta();
  if (!table.Active() || table.IsEmpty()) return;
  const Value& current = table.ValueAt(0, Nokta().FieldByName("Elipsoid_ID").Index());
  if (IsNullValue(current) || ValueAsInteger(current) != id) DerivedInputChanged();
  RunOnNokta("update memory nokta set ELIPSOID_ID = :ELIPSOID_ID", {{"ELIPSOID_ID", id}});
}

bool EpochSheet::HasEllipsoid() const {
  Table& table = Nokta();
  return table.Active() && !table.IsEmpty() &&
         !IsNullValue(table.ValueAt(0, table.FieldByName("Elipsoid_ID").Index()));
}

// --- Shift -----------------------------------------------------------------------

void EpochSheet::actOteleExecute() {
  Table& table = Nokta();
  if (table.Active()) PostPending(table);
  // SQLite carries an overflow on as infinity (a velocity of 1e308 over a few
  // years); the shift is refused as a whole before any row is written. Infinity is
  // the only way out of range: every stored number is finite, so no term is NaN
  // (9e999 is how SQLite writes infinity).
  Query overflow(program_.Db().db);
  overflow.SetSQL(
      "select NO from memory nokta WHERE EPOK1 NOT NULL AND EPOK2 NOT NULL AND ("
      "abs(X1 + (EPOK2 - EPOK1)*VX) >= 9e999 OR "
      "abs(Y1 + (EPOK2 - EPOK1)*VY) >= 9e999 OR "
      "abs(Z1 + (EPOK2 - EPOK1)*VZ) >= 9e999)");
  overflow.Open();
  if (!overflow.Eof()) {
    throw ArithmeticError("Öteleme yapılamadı: '" + ValueAsString(overflow.FieldValue(0)) +
                          "' noktasının ötelenmiş koordinatı sonlu bir sayı değil. Hızları ve "
                          "epokları kontrol edin; tablo değiştirilmedi");
  }
  overflow.Close();
  RunOnNokta(
      "update memory nokta set X2 = X1 + (EPOK2 - EPOK1)*VX , Y2 = Y1 + (EPOK2 - EPOK1)*VY , "
      "Z2 = Z1 + (EPOK2 - EPOK1)*VZ WHERE EPOK1 NOT NULL AND EPOK2 NOT NULL");
  shiftStale_ = false;
  // Values derived from the right side belonged to the old shift.
  if (side_ == 1) DerivedInputChanged();
  Changed();
}

bool EpochSheet::actOteleUpdate() const {
  const Table& table = Nokta();
  if (!table.Active() || table.IsEmpty()) return false;
  return mode_ == 0 ? DayanakRefEpok() > 0.0 : ArsivRefEpok() > 0.0;
}

// --- Geographic and grid coordinates ---------------------------------------------

bool EpochSheet::HasCurrentValue(const char* column) const { return HasValue(Nokta(), column); }

bool EpochSheet::SagKaynakEnabled() const { return HasCurrentValue("X2"); }

bool EpochSheet::CheckComputeSource() const { return HasCurrentValue(side_ == 0 ? "X1" : "X2"); }

void EpochSheet::ClearDerivedWithoutSource() {
  Table& table = Nokta();
  // Not while a row is being edited (the refresh would post it), and not again
  // while NOKTA is unchanged since the last clearing: the statement scans every row.
  if (CheckComputeSource() || !derivedMayRemain_ || !table.Active() || table.IsEmpty() ||
      table.State() != TableState::Browse)
    return;
  Query clear(program_.Db().db);
  clear.SetSQL(
      "update memory nokta set Enlem = 0, Boylam = 0, h_Elipsoidal = 0, GridX = 0, GridY = 0, "
      "GridZ = 0 WHERE Enlem IS NULL OR Enlem <> 0 OR Boylam IS NULL OR Boylam <> 0 OR "
      "h_Elipsoidal IS NULL OR h_Elipsoidal <> 0 OR GridX IS NULL OR GridX <> 0 OR "
      "GridY IS NULL OR GridY <> 0 OR GridZ IS NULL OR GridZ <> 0");
  clear.Exec();
  if (clear.RowsAffected() > 0) table.Refresh();
  derivedMayRemain_ = false;  // after the refresh, whose reset is the clearing's own
}

void EpochSheet::rgCografiGridSecimChanging(int NewIndex) {
  if (NewIndex != 0 && NewIndex != 1) throw RangeError("Kaynak seçimi 0 ya da 1 olmalıdır");
  if (NewIndex != side_) DerivedInputChanged();
  side_ = NewIndex;
}

void EpochSheet::rgCografiGridSecimClick() {
  if (!CheckComputeSource())
    ClearDerivedWithoutSource();
  else if (HasEllipsoid())  // without one, the values stay marked until "Hesapla"
    actCalculateCogAndGridCoordinatesExecute();
}

void EpochSheet::actCalculateCogAndGridCoordinatesExecute() {
  Table& table = Nokta();
  if (!table.Active() || table.IsEmpty()) return;
  PostPending(table);

  // The first row's ellipsoid serves every row.
  const Value& firstEllipsoid = table.ValueAt(0, table.FieldByName("Elipsoid_ID").Index());
  if (IsNullValue(firstEllipsoid)) {
    ui_.ShowInformation(
        "Coğrafi ve grid koordinatları hesaplamak için önce \"Elipsoid\" listesinden bir "
        "elipsoid seçin.");
    return;
  }
  const EllipsoidSheet& ellipsoids = program_.Ellipsoids();
  const std::int64_t ellipsoidId = ValueAsInteger(firstEllipsoid);
  if (!ellipsoids.ElipsoidName(ellipsoidId)) {
    ui_.ShowErrorMessage(EllipsoidSheet::kNotFound);
    return;
  }
  const TEllipsoidParams ellipsoid = ellipsoids.GetElipsoidParams(ellipsoidId);
  const bool withGrid = domEntry_.has_value();
  const long double lambda0 = withGrid ? ZoneListMeridian(*domEntry_) * kDegree : 0.0L;

  // Every row is computed before any is written, so that a failure changes nothing.
  struct Derived {
    Value phi, lambda, h, northing, easting, gridHeight;
  };
  const int rows = table.RecordCount();
  std::vector<Derived> results(static_cast<std::size_t>(rows));
  const int source[3] = {table.FieldByName(side_ == 0 ? "X1" : "X2").Index(),
                         table.FieldByName(side_ == 0 ? "Y1" : "Y2").Index(),
                         table.FieldByName(side_ == 0 ? "Z1" : "Z2").Index()};
  for (int row = 0; row < rows; ++row) {
    const Value& x = table.ValueAt(row, source[0]);
    const Value& y = table.ValueAt(row, source[1]);
    const Value& z = table.ValueAt(row, source[2]);
    if (IsNullValue(x) || IsNullValue(y) || IsNullValue(z)) continue;  // stays empty
    const GeographicPoint g =
        CartesianToGeographic(ellipsoid, ValueAsFloat(x), ValueAsFloat(y), ValueAsFloat(z));
    Derived& d = results[static_cast<std::size_t>(row)];
    d.phi = static_cast<double>(g.phi);
    d.lambda = static_cast<double>(g.lambda);
    d.h = static_cast<double>(g.h);
    if (withGrid) {
      const GridPoint p = GeographicToGrid(ellipsoid, g.phi, g.lambda, lambda0, kScaleFactor3);
      d.northing = static_cast<double>(p.northing);
      d.easting = static_cast<double>(p.easting);
      d.gridHeight = d.h;
    }
  }

  {
    ViewsSuspended suspended(table);
    const Table::Bookmark bookmark = table.GetBookmark();
    Field* derived[6];
    for (int i = 0; i < 6; ++i) derived[i] = &table.FieldByName(kDerivedColumns[i]);
    table.First();
    for (int row = 0; row < rows; ++row) {
      if (row > 0) table.Next();
      const Derived& d = results[static_cast<std::size_t>(row)];
      table.Edit();
      derived[0]->SetValue(d.phi);
      derived[1]->SetValue(d.lambda);
      derived[2]->SetValue(d.h);
      derived[3]->SetValue(d.northing);
      derived[4]->SetValue(d.easting);
      derived[5]->SetValue(d.gridHeight);
      table.Post();
    }
    table.GotoBookmark(bookmark);
  }
  derivedStale_ = false;
  Changed();
  if (!withGrid) {
    ui_.ShowInformation(
        "Dilim Orta Meridyeni seçilmediği için yalnız coğrafi koordinatlar hesaplandı. Grid "
        "koordinatları için dilimi seçip yeniden hesaplayın.");
  }
}

}  // namespace revevora
