/*
 * Keeps the jeoFormat points as JeoFormatRow values in rows_, with an optional filter (shown_,
 * ascending row indexes) and a current row. It exposes them to grids, reports and workbooks
 * through the nested JeoTable, which works in shown indexes and maps them to rows. Every edit goes
 * through SetValue, which runs the column rules on a copy: angles give their degree parts, a
 * longitude gives zone meridians, those give grid coordinates, and the three sheet parts give
 * pafta25000. A single empty new row may sit at the end; saving, filtering and building forms drop
 * it first. Rows come from point files or .Jdf files, either of which replaces every row held, and
 * leave as .Jdf files, forms and a paged TKGM workbook.
 */
#include "sheets/JeoFormatSheet.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/CellText.hpp"
#include "data/Field.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/MapSheet.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/NumberText.hpp"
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
#include "sheets/RowsReportSource.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {
namespace {

// Edit or Insert: the staff table has a change that is not yet posted.
bool Editing(const Table& table) {
  return table.State() == TableState::Edit || table.State() == TableState::Insert;
}

// Radians per degree; latitudes and longitudes are kept in radians and divided by this to give
// degrees.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;

using R = JeoFormatRow;
using Text = R::OptionalText R::*;
using Number = OptionalNumber R::*;

// Text columns keep a size limit and number columns a display pattern; integer columns are also
// kept as doubles and are given out as integers only by NumberValue.
JeoFormatColumn TextCol(const char* name, int size, Text member) {
  return {{name, FieldType::Text, size}, member};
}
JeoFormatColumn NumberCol(const char* name, Number member, const char* pattern) {
  return {{name, FieldType::Float, 0, pattern}, member};
}
JeoFormatColumn IntegerCol(const char* name, Number member) {
  return {{name, FieldType::Integer}, member};
}

// A kept number as the table gives it: a whole number of an INTEGER column as an
// integer.
Value NumberValue(FieldType type, const OptionalNumber& v) {
  // Example: an INTEGER column holding 27.0 gives int64 27, while 27.5, or any value of a Float
  // column, gives a double; the 9e18 bound keeps the cast inside int64.
  if (!v) return {};
  if (type == FieldType::Integer && std::trunc(*v) == *v && std::fabs(*v) < 9.0e18)
    return Value{static_cast<std::int64_t>(*v)};
  return Value{*v};
}

Value ValueOf(const JeoFormatColumn& column, const R& row) {
  // The column's member pointer picks the field: a number member goes through NumberValue, and a
  // text member gives its string or null.
  if (const auto* number = std::get_if<Number>(&column.member))
    return NumberValue(column.info.type, row.**number);
  const R::OptionalText& text = row.*std::get<Text>(column.member);
  return text ? Value{*text} : Value{};
}

// A value given for a column, as the column keeps it.
std::optional<double> NumberOf(const Value& value, const char* column) {
  // Null clears a number, text is refused, and a non-finite number is refused before it reaches
  // the row, so SetValue never stores NaN or infinity.
  if (IsNullValue(value)) return std::nullopt;
  if (std::holds_alternative<std::string>(value))
    throw Error(std::string("'") + column + "' sayı sütunu; metin verilmiş");
  const double v = ValueAsFloat(value);
  if (!std::isfinite(v))
    throw ArithmeticError(std::string("'jeoFormat.") + column +
                          "' alanına sonlu olmayan bir sayı yazılamaz");
  return v;
}

std::string TextOf(const Value& v, const Separators& separators) {
  // Text as a text column takes any value: null becomes empty, an int64 its decimal digits and a
  // double up to 15 significant digits.
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatGeneral(*d, separators, 15);
  return {};
}

// The first "%s" of `pattern` replaced by `value`; a text without one unchanged.
std::string FormatS(const std::string& pattern, const std::string& value) {
  // Example: "a %s b" with "x" gives "a x b"; a second %s stays as it is.
  const std::size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

// An empty part counts as zero in the sheet-name calculations.
long double PartOf(const OptionalNumber& v) { return v ? static_cast<long double>(*v) : 0.0L; }

// The parts of an angle given in radians, or empty values for an empty angle.
void SetParts(R& r, const OptionalNumber& angle, Number degrees, Number minutes, Number seconds) {
  // An empty angle clears all three parts, so no stale parts outlive it.
  if (!angle) {
    (r.*degrees).reset();
    (r.*minutes).reset();
    (r.*seconds).reset();
    return;
  }
  const long double d = static_cast<long double>(*angle) / kDegree;
  // Degrees and minutes are rounded to whole numbers for their INTEGER columns; seconds keep their
  // fraction.
  r.*degrees = static_cast<double>(std::llround(DMSPart(1, d)));
  r.*minutes = static_cast<double>(std::llround(DMSPart(2, d)));
  r.*seconds = static_cast<double>(DMSPart(3, d));
}

// Whether a kept value equals a filter's value, as SQL compares a column with a
// bound value of the same kind.
bool SameValue(const Value& kept, const Value& wanted) {
  // Null equals nothing, not even null, as in SQL; SetFilter handles a null filter on its own.
  if (IsNullValue(kept) || IsNullValue(wanted)) return false;
  const bool keptText = std::holds_alternative<std::string>(kept);
  const bool wantedText = std::holds_alternative<std::string>(wanted);
  // Text never equals a number; numbers compare as doubles, so int64 27 equals double 27.0.
  if (keptText != wantedText) return false;
  if (keptText) return std::get<std::string>(kept) == std::get<std::string>(wanted);
  return ValueAsFloat(kept) == ValueAsFloat(wanted);
}

bool IsAngle(const JeoFormatColumn& column) {
  // Only the two WGS84 angles are converted for display and input; the ED50 angles are shown as
  // stored.
  return column.member == JeoFormatColumn::Member{&R::enlem_wgs84} ||
         column.member == JeoFormatColumn::Member{&R::boylam_wgs84};
}

}  // namespace

const std::vector<JeoFormatColumn>& JeoFormatSheet::Columns() {
  // The order of this list is the column index used by JeoTable, the .Jdf statements and
  // JdfColumns; reordering it changes the column order of saved files. It is built once, on the
  // first call.
  static const std::vector<JeoFormatColumn> columns = {
      TextCol("sklnok_no", 20, &R::sklnok_no),
      TextCol("proje_adi", 100, &R::proje_adi),
      TextCol("sklnok_adi", 20, &R::sklnok_adi),
      TextCol("sklkisa_adi", 20, &R::sklkisa_adi),
      TextCol("jeodezik_no", 20, &R::jeodezik_no),
      TextCol("paf250", 20, &R::paf250),
      TextCol("paf100", 5, &R::paf100),
      TextCol("paf50", 5, &R::paf50),
      TextCol("paf25", 5, &R::paf25),
      TextCol("datum_kodu", 1, &R::datum_kodu),
      NumberCol("x", &R::x, kPatternA),
      NumberCol("y", &R::y, kPatternA),
      NumberCol("z", &R::z, kPatternA),
      NumberCol("xsig", &R::xsig, kPatternA),
      NumberCol("ysig", &R::ysig, kPatternA),
      NumberCol("zsig", &R::zsig, kPatternA),
      NumberCol("vx", &R::vx, kPatternA),
      NumberCol("vy", &R::vy, kPatternA),
      NumberCol("vz", &R::vz, kPatternA),
      NumberCol("svx", &R::svx, kPatternA),
      NumberCol("svy", &R::svy, kPatternA),
      NumberCol("svz", &R::svz, kPatternA),
      NumberCol("enlem_wgs84", &R::enlem_wgs84, ""),
      IntegerCol("enlder_wgs84", &R::enlder_wgs84),
      IntegerCol("enldak_wgs84", &R::enldak_wgs84),
      NumberCol("enl_san_wgs84", &R::enl_san_wgs84, kSecondsPattern),
      NumberCol("boylam_wgs84", &R::boylam_wgs84, ""),
      IntegerCol("boyder_wgs84", &R::boyder_wgs84),
      IntegerCol("boydak_wgs84", &R::boydak_wgs84),
      NumberCol("boy_san_wgs84", &R::boy_san_wgs84, kSecondsPattern),
      NumberCol("elp_yuk", &R::elp_yuk, kPatternA),
      NumberCol("enl_sig", &R::enl_sig, kPatternA),
      NumberCol("boy_sig", &R::boy_sig, kPatternA),
      NumberCol("yuks_sig", &R::yuks_sig, kPatternA),
      IntegerCol("dom6", &R::dom6),
      NumberCol("saga6_wgs84", &R::saga6_wgs84, kPatternA),
      NumberCol("yu6_wgs84", &R::yu6_wgs84, kPatternA),
      IntegerCol("dom3", &R::dom3),
      NumberCol("saga3_wgs84", &R::saga3_wgs84, kPatternA),
      NumberCol("yu3_wgs84", &R::yu3_wgs84, kPatternA),
      NumberCol("bas_epoğu", &R::bas_epogu, ""),
      TextCol("datum_wgs84", 20, &R::datum_wgs84),
      TextCol("elipsoid_wgs84", 20, &R::elipsoid_wgs84),
      NumberCol("enlem_ed50", &R::enlem_ed50, ""),
      IntegerCol("enlder_ed50", &R::enlder_ed50),
      IntegerCol("enldak_ed50", &R::enldak_ed50),
      NumberCol("enl_san_ed50", &R::enl_san_ed50, ""),
      NumberCol("boylam_ed50", &R::boylam_ed50, ""),
      IntegerCol("boyder_ed50", &R::boyder_ed50),
      IntegerCol("boydak_ed50", &R::boydak_ed50),
      NumberCol("boy_san_ed50", &R::boy_san_ed50, ""),
      NumberCol("saga6_ed50", &R::saga6_ed50, kPatternA),
      NumberCol("yu6_ed50", &R::yu6_ed50, kPatternA),
      NumberCol("saga3_ed50", &R::saga3_ed50, kPatternA),
      NumberCol("yu3_ed50", &R::yu3_ed50, kPatternA),
      NumberCol("ort_yuk", &R::ort_yuk, kPatternA),
      TextCol("datum_ed50", 20, &R::datum_ed50),
      TextCol("elipsoid_ed50", 20, &R::elipsoid_ed50),
      TextCol("tesis_turu", 50, &R::tesis_turu),
      TextCol("kot_turu", 20, &R::kot_turu),
      TextCol("cinsi", 20, &R::cinsi),
      TextCol("tesis_tarihi", 20, &R::tesis_tarihi),
      TextCol("tesisi_yapan", 15, &R::tesisi_yapan),
      TextCol("son_keşif_trh", 10, &R::son_kesif_trh),
      TextCol("il", 20, &R::il),
      TextCol("ilçesi", 20, &R::ilcesi),
      TextCol("köyü", 20, &R::koyu),
      NumberCol("dx", &R::dx, kPatternA),
      NumberCol("dy", &R::dy, kPatternA),
      NumberCol("dz", &R::dz, kPatternA),
      NumberCol("rx", &R::rx, ""),
      NumberCol("ry", &R::ry, ""),
      NumberCol("rz", &R::rz, ""),
      TextCol("k", 30, &R::k),
      TextCol("gravite", 30, &R::gravite),
      TextCol("manyetik", 30, &R::manyetik),
      TextCol("pafta25000", 20, &R::pafta25000),
      TextCol("pafta5000", 20, &R::pafta5000),
  };
  return columns;
}

// --- jeoFormat for readers outside the sheet -----------------------------------------

int JeoFormatSheet::JeoTable::RowCount() const {
  // Under a filter this is the count of shown rows, which may be fewer than rows_.
  return sheet_.filtered_ ? static_cast<int>(sheet_.shown_.size())
                          : static_cast<int>(sheet_.rows_.size());
}

const ColumnInfo& JeoFormatSheet::JeoTable::ColumnAt(int column) const {
  // at() throws std::out_of_range for a column outside the list.
  return Columns().at(static_cast<std::size_t>(column)).info;
}

Value JeoFormatSheet::JeoTable::ValueAt(int row, int column) const {
  // `row` is a shown index; ShownRow throws RangeError when it is out of range.
  return ValueOf(Columns().at(static_cast<std::size_t>(column)), sheet_.ShownRow(row));
}

std::string JeoFormatSheet::JeoTable::TextAt(int row, int column, bool display) const {
  const JeoFormatColumn& c = Columns().at(static_cast<std::size_t>(column));
  // Columns other than the two WGS84 angles use the base class's text.
  if (!IsAngle(c)) return RowSource::TextAt(row, column, display);
  // Latitude and longitude are radians in the table and degrees on screen: degree
  // text in the TKGM view, decimal degrees elsewhere and while editing.
  const OptionalNumber& v = sheet_.ShownRow(row).*std::get<Number>(c.member);
  if (!v) return {};
  // Example: 0.7 radians is about 40.107 degrees, shown as degree-minute-second text when
  // displayed in the TKGM view, otherwise through kDegreesPattern.
  const long double degrees = static_cast<long double>(*v) / kDegree;
  const Separators& sep = NumberSeparators();
  return display && sheet_.view_ == kTkgm ? DegreeToDMSText(degrees, sep)
                                          : FormatPattern(kDegreesPattern, degrees, sep);
}

const Separators& JeoFormatSheet::JeoTable::NumberSeparators() const {
  return sheet_.program_.GetSeparators();
}

// -1 when the current row is hidden by the filter or there is none.
int JeoFormatSheet::JeoTable::CurrentRow() const { return sheet_.ShownOf(sheet_.current_); }

void JeoFormatSheet::JeoTable::SetCurrentRow(int row) { sheet_.SetCurrentRow(sheet_.RowOf(row)); }

// Every column of every row accepts typed text.
bool JeoFormatSheet::JeoTable::Editable(int) const { return true; }

void JeoFormatSheet::JeoTable::SetTextAt(int row, int column, const std::string& text) {
  const JeoFormatColumn& c = Columns().at(static_cast<std::size_t>(column));
  const Separators& sep = NumberSeparators();
  Value value;
  if (IsAngle(c)) {
    // Typed in degrees, kept in radians.
    const std::string t = Trimmed(text);
    // Empty text leaves value null, which clears the angle and its parts.
    if (!t.empty()) {
      const auto degrees = ParseNumber(t, sep.decimal);
      if (!degrees) throw Error("'" + t + "' geçerli bir derece değeri değil");
      const long double radians = *degrees * std::numbers::pi_v<long double> / 180.0L;
      // Seventeen significant digits carry the radians through the text path so that they read
      // back as the same double; 40 typed gives about 0.6981317 radians.
      value = CellValueFromText(FieldType::Float, 0, FormatGeneral(radians, sep, 17), sep.decimal);
    }
  } else {
    value = CellValueFromText(c.info.type, c.info.size, text, sep.decimal);
  }
  // Goes through SetValue, so typed values run the same column rules as every other edit.
  sheet_.SetValue(sheet_.RowOf(row), c.info.name, value);
}

// --- The sheet -------------------------------------------------------------------------

JeoFormatSheet::JeoFormatSheet(Program& program, UserInterface& ui) : program_(program), ui_(ui) {}

JeoFormatSheet::~JeoFormatSheet() = default;

Table& JeoFormatSheet::Gorevliler() const { return program_.Db().tbGorevliler; }

int JeoFormatSheet::RowOf(int shown) const {
  // Checks against the table's row count, which counts shown rows, then maps through shown_ when
  // filtered.
  if (shown < 0 || shown >= table_.RowCount()) throw RangeError("Böyle bir satır yok");
  return filtered_ ? shown_[static_cast<std::size_t>(shown)] : shown;
}

int JeoFormatSheet::ShownOf(int row) const {
  // Unfiltered, row and shown indexes are the same, and -1 passes through.
  if (!filtered_ || row < 0) return row;
  // The binary search relies on shown_ being ascending, which Filter and AppendRow keep; a hidden
  // row gives -1.
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), row);
  return at != shown_.end() && *at == row ? static_cast<int>(at - shown_.begin()) : -1;
}

const JeoFormatRow& JeoFormatSheet::ShownRow(int shown) const {
  return rows_[static_cast<std::size_t>(RowOf(shown))];
}

const JeoFormatRow* JeoFormatSheet::CurrentRowValues() const {
  // Null when no row is current or the current row is hidden.
  return ShownOf(current_) >= 0 ? &rows_[static_cast<std::size_t>(current_)] : nullptr;
}

// Lets observers refresh what is enabled or shown.
void JeoFormatSheet::Changed() { observers_.AvailabilityChanged(); }

void JeoFormatSheet::SetLabel(const std::string& text) {
  lblFile_ = text;
  Changed();
}

void JeoFormatSheet::SetActiveView(int view) {
  if (view < kHgk || view > kSirali) throw RangeError("Böyle bir görünüm yok");
  // view_ decides in TextAt whether angles show as degree text.
  view_ = view;
  Changed();
}

TEllipsoidParams JeoFormatSheet::RuleEllipsoid() const {
  // During a point-file import the ellipsoid looked up once is reused for every row.
  if (importEllipsoid_) return *importEllipsoid_;
  EllipsoidSheet& ellipsoids = program_.Ellipsoids();
  // Otherwise GRS80 by name, falling back to the Elipsoid table's current row; throws when that
  // table is closed or empty.
  if (const auto id = ellipsoids.FindEllipsoidId("GRS80")) return ellipsoids.GetElipsoidParams(*id);
  Table& elipsoid = ellipsoids.Elipsoid();
  if (!elipsoid.Active() || elipsoid.IsEmpty()) throw Error(EllipsoidSheet::kNotFound);
  return ellipsoids.GetElipsoidParams(elipsoid.FieldByName("ID").AsInteger());
}

void JeoFormatSheet::SetCurrentRow(int row) {
  // `row` indexes rows_, not the shown rows.
  if (row < 0 || row >= static_cast<int>(rows_.size())) throw RangeError("Böyle bir satır yok");
  if (row == current_) return;
  // A new row left empty is not kept.
  if (newRow_ && current_ == static_cast<int>(rows_.size()) - 1) {
    // Leaving the pending new row drops it, since no value was set in it.
    DropEmptyNewRow();
    if (row >= static_cast<int>(rows_.size())) return;
  }
  current_ = row;
  // Observers are told the shown index, -1 when the new current row is hidden.
  observers_.CurrentRowChanged(ShownOf(row));
}

void JeoFormatSheet::DropEmptyNewRow() {
  // The new row is always the last of rows_ and, when filtered, the last of shown_.
  if (!newRow_) return;
  newRow_ = false;
  rows_.pop_back();
  if (filtered_ && !shown_.empty() && shown_.back() == static_cast<int>(rows_.size()))
    shown_.pop_back();
  // The current row stays in range; it is -1 when rows_ is now empty.
  if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
  observers_.RowsReset();
  observers_.CurrentRowChanged(ShownOf(current_));
  Changed();
}

bool JeoFormatSheet::AppendRow() {
  // Only one new row at a time; false when one is pending.
  if (newRow_) return false;
  rows_.emplace_back();
  newRow_ = true;
  current_ = static_cast<int>(rows_.size()) - 1;
  // Under a filter the new row is shown even though it cannot match yet, so the user sees it; it
  // has the largest index, so shown_ stays ascending.
  if (filtered_) shown_.push_back(current_);
  observers_.RowsReset();
  observers_.CurrentRowChanged(ShownOf(current_));
  Changed();
  return true;
}

bool JeoFormatSheet::CancelNewRow() {
  // False when there is no new row to drop.
  if (!newRow_) return false;
  DropEmptyNewRow();
  return true;
}

void JeoFormatSheet::SetNumber(R& row, Number member, std::optional<double> value) {
  // Sets one number and runs the rules that depend on it: a latitude sets its parts, a longitude
  // its parts and both zone meridians, and a zone that zone's grid coordinates. x, y and z start
  // no rule, so changing them leaves the grid coordinates as they were until a zone or the
  // longitude is set again.
  row.*member = OptionalNumber(value);
  // The column rules.
  if (member == &R::enlem_wgs84) {
    SetParts(row, row.enlem_wgs84, &R::enlder_wgs84, &R::enldak_wgs84, &R::enl_san_wgs84);
  } else if (member == &R::boylam_wgs84) {
    SetParts(row, row.boylam_wgs84, &R::boyder_wgs84, &R::boydak_wgs84, &R::boy_san_wgs84);
    if (!row.boylam_wgs84) {
      // No longitude clears both zones, which in turn clears their grid coordinates through
      // ZoneRule.
      SetNumber(row, &R::dom6, std::nullopt);
      SetNumber(row, &R::dom3, std::nullopt);
      return;
    }
    const long double degrees = static_cast<long double>(*row.boylam_wgs84) / kDegree;
    SetNumber(row, &R::dom6, CentralMeridian6(degrees));
    SetNumber(row, &R::dom3, CentralMeridian3(degrees));
  } else if (member == &R::dom6) {
    ZoneRule(row, 6, &R::dom6, &R::saga6_wgs84, &R::yu6_wgs84);
  } else if (member == &R::dom3) {
    ZoneRule(row, 3, &R::dom3, &R::saga3_wgs84, &R::yu3_wgs84);
  }
}

void JeoFormatSheet::ZoneRule(R& row, int width, Number zone, Number easting, Number northing) {
  // Any of zone, x, y or z empty clears the grid coordinates.
  if (!(row.*zone) || !row.x || !row.y || !row.z) {
    (row.*easting).reset();
    (row.*northing).reset();
    return;
  }
  // The zone is cut to whole degrees and turned into radians: a zone of 30 gives about 0.5236
  // radians.
  const GridPoint grid =
      CartesianToGrid(width, RuleEllipsoid(), *row.x, *row.y, *row.z,
                      static_cast<long double>(static_cast<std::int64_t>(*(row.*zone))) * kDegree);
  row.*easting = static_cast<double>(grid.easting);
  row.*northing = static_cast<double>(grid.northing);
}

void JeoFormatSheet::SetText(R& row, Text member, std::optional<std::string> value) {
  row.*member = std::move(value);
  // pafta25000 is rebuilt only when all three parts are present; for example A12, b and 3 give
  // A12-b3. Clearing a part keeps the old pafta25000.
  if (member == &R::paf100 || member == &R::paf50 || member == &R::paf25) {
    if (!row.paf100 || !row.paf50 || !row.paf25) return;
    row.pafta25000 = *row.paf100 + "-" + *row.paf50 + *row.paf25;
  }
}

void JeoFormatSheet::SetValue(int row, std::string_view column, const Value& value) {
  // `row` indexes rows_; `column` is a name, looked up through the table.
  if (row < 0 || row >= static_cast<int>(rows_.size())) throw RangeError("Böyle bir satır yok");
  const int index = table_.ColumnIndex(column);
  if (index < 0) throw RangeError("'" + std::string(column) + "' jeoFormat'ın bir sütunu değil");
  const JeoFormatColumn& c = Columns()[static_cast<std::size_t>(index)];
  // Checked and computed on a copy: a refused value changes nothing.
  R changed = rows_[static_cast<std::size_t>(row)];
  if (const auto* number = std::get_if<Number>(&c.member)) {
    // Numbers go through NumberOf, which may throw, leaving the row untouched.
    SetNumber(changed, *number, NumberOf(value, c.info.name));
  } else if (IsNullValue(value)) {
    SetText(changed, std::get<Text>(c.member), std::nullopt);
  } else {
    // A value that is not text is turned into text with point separators, then cut to the column's
    // size in characters.
    SetText(changed, std::get<Text>(c.member),
            CutToCharacters(TextOf(value, kPointSeparators), c.info.size));
  }
  rows_[static_cast<std::size_t>(row)] = std::move(changed);
  // A value set in the new row keeps it.
  if (newRow_ && row == static_cast<int>(rows_.size()) - 1) newRow_ = false;
  const int shown = ShownOf(row);
  // Observers hear only of a visible row, by its shown index.
  if (shown >= 0) observers_.RowChanged(shown);
  Changed();
}

template <class Keep>
void JeoFormatSheet::Filter(const Keep& keep) {
  // The empty new row is dropped first, so it never lands in shown_; the current row becomes the
  // first match, or -1.
  DropEmptyNewRow();
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (keep(rows_[i])) shown_.push_back(static_cast<int>(i));
  filtered_ = true;
  current_ = shown_.empty() ? -1 : shown_.front();
  observers_.RowsReset();
  observers_.CurrentRowChanged(ShownOf(current_));
  Changed();
}

void JeoFormatSheet::SetFilter(std::string_view column, const Value& value) {
  const int index = table_.ColumnIndex(column);
  if (index < 0) throw RangeError("'" + std::string(column) + "' jeoFormat'ın bir sütunu değil");
  const JeoFormatColumn& c = Columns()[static_cast<std::size_t>(index)];
  if (IsNullValue(value)) {
    // A null filter keeps rows whose column is null, which SameValue alone would never match.
    Filter([&c](const R& r) { return IsNullValue(ValueOf(c, r)); });
  } else {
    // The lambdas capture by reference; Filter runs them at once, while `c` and `value` still
    // live.
    Filter([&c, &value](const R& r) { return SameValue(ValueOf(c, r), value); });
  }
}

void JeoFormatSheet::ClearFilter() {
  // The current row is kept; when there is none, the first row becomes current.
  if (!filtered_) return;
  filtered_ = false;
  shown_.clear();
  if (current_ < 0 && !rows_.empty()) current_ = 0;
  observers_.RowsReset();
  observers_.CurrentRowChanged(current_);
  Changed();
}

void JeoFormatSheet::ReplaceRows(std::vector<JeoFormatRow> rows, int current) {
  // Replaces every row held and clears the filter and any new row; `current` is taken as given, -1
  // for none.
  rows_ = std::move(rows);
  newRow_ = false;
  filtered_ = false;
  shown_.clear();
  current_ = current;
  observers_.RowsReset();
  observers_.CurrentRowChanged(current_);
  Changed();
}

// --- Import ----------------------------------------------------------------------

void JeoFormatSheet::btnJeoFileOkuClick() {
  std::string fileName;
  // Read errors and files without a point line are shown to the user; other errors pass to the
  // caller.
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
  const char decimal = program_.GetSeparators().decimal;
  // The order of the numeric words after the point number: word 1 goes to x, word 2 to y, and so
  // on.
  static constexpr Number kNumbers[13] = {
      &R::x,       &R::y,       &R::z,        &R::vx,   &R::vy,   &R::vz,  &R::bas_epogu,
      &R::enl_sig, &R::boy_sig, &R::yuks_sig, &R::xsig, &R::ysig, &R::zsig};
  static constexpr int kNumberSize = 20;
  // With 12 or 13 words the sigmas of X, Y, Z are incomplete and left out.
  const auto used = [](std::size_t n) { return n == 14 ? 14 : std::min<std::size_t>(n, 11); };
  // The point's number and values of one line; throws Error for a word that does
  // not convert.
  const auto read = [&](const std::vector<std::string>& words, R& row) {
    // The point number is read as a Text value of size 20, the sklnok_no column's size; a null
    // result leaves it unset.
    const Value no = CellValueFromText(FieldType::Text, kNumberSize, words[0], decimal);
    if (!IsNullValue(no)) row.sklnok_no = std::get<std::string>(no);
    // Example: 4 words give x, y and z; 11 words fill through yuks_sig; 12 or 13 words use the
    // same ten numbers; 14 words fill all thirteen.
    for (std::size_t i = 1; i < used(words.size()); ++i) {
      const Value v = CellValueFromText(FieldType::Float, 0, words[i], decimal);
      // An empty number word leaves that field empty.
      row.*kNumbers[i - 1] = IsNullValue(v) ? OptionalNumber() : OptionalNumber(ValueAsFloat(v));
    }
  };
  // A file that gives no point leaves jeoFormat as it was.
  RequireAPointLine(lines, decimal, [&](const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.size() < 4 || words.size() > 14) return false;
    try {
      R row;
      read(words, row);
      return true;
    } catch (const Error&) {
      return false;
    }
  });

  // One look-up for the whole file; the rules then compute on it.
  importEllipsoid_ = RuleEllipsoid();
  // Clears importEllipsoid_ on every way out, exceptions included, so later single edits look the
  // ellipsoid up again.
  struct Reset {
    std::optional<TEllipsoidParams>& value;
    ~Reset() { value.reset(); }
  } resetEllipsoid{importEllipsoid_};
  const TEllipsoidParams ellipsoid = *importEllipsoid_;

  std::vector<R> rows;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = SplitWords(line);
    const std::size_t n = words.size();
    // The same word-count range as the check above.
    if (n < 4 || n > 14) continue;
    R row;
    try {
      read(words, row);
      // A point without all of x, y and z is skipped.
      if (!row.x || !row.y || !row.z) continue;
      const GeographicPoint p = CartesianToGeographic(ellipsoid, *row.x, *row.y, *row.z);
      // Through SetNumber, so the latitude gives its parts and the longitude gives its parts, both
      // zone meridians and the grid coordinates, all with the one looked-up ellipsoid.
      SetNumber(row, &R::enlem_wgs84, static_cast<double>(p.phi));
      SetNumber(row, &R::boylam_wgs84, static_cast<double>(p.lambda));
      row.elp_yuk = static_cast<double>(p.h);
      // Map sheets come from the degree parts just set.
      SetMapSheets(row, MapSheetsOf(row));
    } catch (const Error&) {  // a line that does not convert is dropped silently
      continue;
    }
    rows.push_back(std::move(row));
  }
  // New rows a column filter would hide would look like a failed import.
  const int last = static_cast<int>(rows.size()) - 1;
  // Every existing row is replaced; the last imported row becomes current, or -1 when no line gave
  // a point.
  ReplaceRows(std::move(rows), last);
  SetLabel("...");
}

// --- Map sheets ------------------------------------------------------------------

JeoFormatSheet::MapSheetNames JeoFormatSheet::MapSheetsOf(const R& r) {
  // Empty parts count as zero; a Sheet function may throw RangeError, which
  // actPaftalariHesaplaExecute reports with the point's number.
  const long double d1 = PartOf(r.enlder_wgs84), m1 = PartOf(r.enldak_wgs84),
                    s1 = PartOf(r.enl_san_wgs84), d2 = PartOf(r.boyder_wgs84),
                    m2 = PartOf(r.boydak_wgs84), s2 = PartOf(r.boy_san_wgs84);
  MapSheetNames n;
  n.paf100 = Sheet100Name(d1, m1, s1, d2, m2, s2);
  n.paf50 = Sheet50Letter(m1, s1, m2, s2);
  n.paf25 = Sheet25Digit(m1, s1, m2, s2);
  // pafta5000 joins paf100, paf50 and the 5000 suffix with dashes.
  n.pafta5000 = n.paf100 + "-" + n.paf50 + "-" + Sheet5000Suffix(m1, s1, m2, s2);
  return n;
}

void JeoFormatSheet::SetMapSheets(R& row, const MapSheetNames& names) {
  // Through SetText, so pafta25000 follows once the three parts are set; pafta5000 is set
  // directly.
  SetText(row, &R::paf100, names.paf100);
  SetText(row, &R::paf50, names.paf50);
  SetText(row, &R::paf25, names.paf25);
  row.pafta5000 = names.pafta5000;
}

// Needs rows shown and no pending new row.
bool JeoFormatSheet::actPaftalariHesaplaUpdate() const { return table_.RowCount() > 0 && !newRow_; }

void JeoFormatSheet::actPaftalariHesaplaExecute() {
  if (!actPaftalariHesaplaUpdate()) return;
  const int count = table_.RowCount();
  std::vector<MapSheetNames> names;
  names.reserve(static_cast<std::size_t>(count));
  // All names are computed before any is written, so a failing point leaves every row unchanged;
  // only shown rows are computed.
  for (int shown = 0; shown < count; ++shown) {
    const R& r = ShownRow(shown);
    try {
      names.push_back(MapSheetsOf(r));
    } catch (const RangeError& e) {
      throw RangeError("'" + r.sklnok_no.value_or("") +
                       "' noktasının paftası hesaplanamadı: " + e.what());
    }
  }
  for (int shown = 0; shown < count; ++shown) {
    SetMapSheets(rows_[static_cast<std::size_t>(RowOf(shown))],
                 names[static_cast<std::size_t>(shown)]);
  }
  // Observers redraw every row; Changed is not called here.
  observers_.RowsReset();
}

// --- Forms -----------------------------------------------------------------------

std::vector<std::string> JeoFormatSheet::Sheet50List() const {
  // Every row, whatever the filter shows; sorted by bytes, as SQL sorts text.
  std::set<std::string> names;
  // The set drops duplicates and sorts.
  for (const R& r : rows_)
    if (r.paf100 && r.paf50) names.insert(*r.paf100 + "-" + *r.paf50);
  return {names.begin(), names.end()};
}

void JeoFormatSheet::miHGKClick(int tag, const std::string& sheet50) {
  // Counts shown rows; nothing happens when there are none.
  if (table_.RowCount() == 0) return;
  DropEmptyNewRow();
  if (tag == kFormTkgmA4All || tag == kFormTkgmA4Sheet) {
    const auto book = BuildTkgmA4Workbook(
        tag == kFormTkgmA4Sheet ? std::optional<std::string>(sheet50) : std::nullopt);
    // No workbook when the template is missing; the message has already been shown.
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
  // An unknown tag throws before anything changes.
  if (!name) throw RangeError("Böyle bir form yok");
  DropEmptyNewRow();
  // The report reads through table_, so it sees only the shown rows.
  RowsReportSource source(table_);
  TReport myReport;
  myReport.DataSet = &source;
  myReport.NumberSeparators = program_.GetSeparators();
  myReport.Template = program_.FormatsFolder() / name;
  myReport.OnGetFieldValue = [this, &source](const std::string& field, CellValue& value) {
    // Null once the report's row is past the last shown row.
    const R* record =
        source.CurrentRow() < table_.RowCount() ? &ShownRow(source.CurrentRow()) : nullptr;
    return CommonReportKey(program_, program_.GetSeparators(), field, value, record);
  };
  return myReport.Build();
}

std::optional<std::filesystem::path> JeoFormatSheet::BuildTkgmA4Workbook(
    const std::optional<std::string>& sheet50) {
  // The new row is dropped first, so ClearFilter and Filter see only real rows.
  DropEmptyNewRow();
  // The table shows every row afterwards, also after a failure.
  struct FilterOff {
    JeoFormatSheet& sheet;
    ~FilterOff() {
      try {
        sheet.ClearFilter();
      } catch (...) {  // a destructor must not throw
      }
    }
  } filterOff{*this};
  // Any earlier filter is cleared first, so a sheet filter applies to all rows; the guard above
  // clears it again on every way out, so no earlier filter comes back.
  ClearFilter();
  if (sheet50) {
    Filter([&sheet50](const R& r) {
      // Matches paf100-paf50 names as Sheet50List builds them.
      return r.paf100 && r.paf50 && *r.paf100 + "-" + *r.paf50 == *sheet50;
    });
  }

  const std::filesystem::path templ = program_.FormatsFolder() / kTemplateTkgmA4;
  std::error_code ec;
  // A missing template is reported, not thrown; the guard still clears the filter.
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
  // Reads through table_, so only the rows the sheet filter shows go into the workbook.
  const RowSource& t = table_;
  const Separators& sep = program_.GetSeparators();
  Workbook book = Workbook::Open(target);
  Worksheet* sheet = &book.ActiveSheet();

  static constexpr const char* kStaffCells[6] = {"B39", "B40", "F39", "F40", "N39", "N40"};
  // Staff names are written once, before any page is copied.
  for (int i = 0; i < 6; ++i) sheet->SetCell(kStaffCells[i], StaffText(kStaffColumns[i]));

  // The cells' columns, looked up once.
  const auto col = [&t](const char* name) { return t.ColumnIndex(name); };
  const auto text = [&](int row, const char* name) {
    return TextOf(t.ValueAt(row, col(name)), sep);
  };
  // Radians become degree-minute-second text; null or text gives an empty cell.
  const auto angle = [&](int row, const char* name) -> std::string {
    const Value v = t.ValueAt(row, col(name));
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

  // The sheet row of the current point in the upper table.
  int r = 13;
  for (int row = 0; row < t.RowCount(); ++row) {
    const int i = row + 1;
    // Pages hold ten points, so points 1, 11, 21 and so on start a page; point 11 copies the sheet
    // as ITRF-Sayfa2 and point 21 as ITRF-Sayfa3.
    if (i % 10 == 1) {
      if (i >= 11) {
        sheet =
            &book.CopySheet(book.ActiveSheet().Name(), "ITRF-Sayfa" + std::to_string(i / 10 + 1));
        sheet->SetZoom(75);
      }
      // The upper table, rows 13 to 22, and the lower table, rows 26 to 35, are cleared, so a
      // copied page keeps none of the points of the page before.
      sheet->ClearRange("A13", "X22");
      sheet->ClearRange("A26", "X35");
      // The A5 and M9 patterns are written back before filling, so each page's %s takes its own
      // first point's values.
      sheet->SetCell("A5", std::string("%s  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ"));
      // A copied page carries the zone of the page before it; the pattern comes back
      // so that every page shows its own first point's zone.
      sheet->SetCell("M9", std::string("Dilim Orta Meridyeni ve Genişliği  :  %s"));
      sheet->SetCell("A5", FormatS(sheet->CellText("A5"), text(row, "proje_adi")));
      sheet->SetCell("M9", FormatS(sheet->CellText("M9"), text(row, "dom3") + " - 3"));
      sheet->SetCell("D7",
                     text(row, "paf250") + " " + text(row, "paf100") + "-" + text(row, "paf50"));
      // Each page starts again at sheet row 13; the lower table lies 13 rows below.
      r = 13;
    }
    for (const Cell& c : kUpper) {
      // Angle cells show degree text from radians; the others show the text TextOf gives.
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
  // Empty text when the staff table is closed or has no record.
  if (!staff.Active() || staff.IsEmpty()) return {};
  return staff.FieldByName(column).AsString();
}

void JeoFormatSheet::SetStaffText(const std::string& column, const std::string& text) {
  Table& staff = Gorevliler();
  // An edit already open is continued; otherwise an empty table gets its first record and a
  // non-empty one edits its current record.
  if (!Editing(staff)) {
    if (staff.IsEmpty()) {
      staff.Append();
    } else {
      staff.Edit();
    }
  }
  staff.FieldByName(column).SetString(text);
  Changed();
}

void JeoFormatSheet::DBEdit1Exit() {
  Table& staff = Gorevliler();
  // Posts only a change still open, so leaving with nothing changed posts nothing.
  if (Editing(staff)) staff.Post();
  Changed();
}

// --- Geodetic-format files -------------------------------------------------------

bool JeoFormatSheet::actLoadJeoFormatUpdate() const { return !newRow_; }

void JeoFormatSheet::actSaveJeoFormatExecute() {
  // Skipped when saving is not allowed; every failure of SaveJdf is rethrown with kSaveFailed in
  // front.
  if (!actSaveJeoFormatUpdate()) return;
  std::string fileName;
  if (!AskSaveFile(ui_, kJdfSaveTitle, fileName, "*.Jdf", kJdfFilter)) return;
  try {
    SaveJdf(PathFromText(fileName));
  } catch (const std::exception& e) {
    throw Error(std::string(kSaveFailed) + "\n" + e.what());
  }
  // Confirmed only after SaveJdf has returned.
  ConfirmSaved(ui_, "Jeodezik format dosyası", PathFromText(fileName));
}

void JeoFormatSheet::actLoadJeoFormatExecute() {
  if (!actLoadJeoFormatUpdate()) return;
  std::string fileName;
  if (!ui_.DosyadanOkuSor(kJdfLoadTitle, fileName, "*.Jdf", kJdfFilter, true)) return;
  try {
    LoadJdf(PathFromText(fileName));
  } catch (const std::exception& e) {
    // Every failure of LoadJdf, a refused file included, comes back with kLoadFailed in front.
    throw Error(std::string(kLoadFailed) + "\n" + e.what());
  }
}

namespace {

// jeoFormat's columns as the file names them.
const std::vector<ColumnDef>& JdfColumns() {
  // The same order as Columns, so a column index in a statement is an index of Columns; LoadJdf
  // relies on it.
  static const std::vector<ColumnDef> columns = [] {
    std::vector<ColumnDef> list;
    for (const JeoFormatColumn& c : JeoFormatSheet::Columns())
      list.push_back({c.info.name, c.info.type, c.info.size});
    return list;
  }();
  return columns;
}

}  // namespace

void JeoFormatSheet::SaveJdf(const std::filesystem::path& file) {
  // The pending empty row is not saved.
  DropEmptyNewRow();
  const std::vector<JeoFormatColumn>& columns = Columns();
  // Every row, whatever the grids' filter shows, in table order.
  ReplaceFileContents(file, WriteJdfBytes("jeoFormat", JdfColumns(), rows_.size(),
                                          [&](std::size_t row, std::size_t column) {
                                            // INTEGER columns holding whole values are written as
                                            // integer literals through NumberValue.
                                            return ValueOf(columns[column], rows_[row]);
                                          }));
  // The label takes the absolute path only after the file was written.
  SetLabel(PathText(std::filesystem::absolute(file)));
}

void JeoFormatSheet::LoadJdf(const std::filesystem::path& file) {
  std::error_code ec;
  // A file that is not a regular file, or that cannot be checked, throws FileReadError.
  if (!std::filesystem::is_regular_file(file, ec)) throw FileReadError();
  const std::vector<JeoFormatColumn>& columns = Columns();
  // Everything is read and checked before the table is touched; each statement
  // becomes its row at once, and the file's text is let go with the reader.
  std::vector<R> rows;
  std::string bytes = ReadTextBytes(file);
  // Every statement ends with ';': room for as many rows as the file has of them,
  // so that no row is moved while the file is read. Room no row fills is never
  // touched, and memory untouched is not taken.
  rows.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), ';')));
  // A refusal throws out of here before ReplaceRows, leaving the sheet's rows as they were.
  ReadJdfRows(std::move(bytes), "jeoFormat", JdfColumns(),
              [&](const std::vector<int>& names, std::vector<Value>& values) {
                R& row = rows.emplace_back();
                for (std::size_t i = 0; i < names.size(); ++i) {
                  // Columns a statement leaves out stay empty in the new row.
                  const JeoFormatColumn& c = columns[static_cast<std::size_t>(names[i])];
                  Value& v = values[i];
                  if (const auto* number = std::get_if<Number>(&c.member)) {
                    // The reader gives numbers to number columns only.
                    row.** number =
                        IsNullValue(v) ? OptionalNumber() : OptionalNumber(ValueAsFloat(v));
                  } else if (auto* text = std::get_if<std::string>(&v)) {
                    // The text is moved out of the reused buffer, which the reader clears for the
                    // next statement.
                    row.*std::get<Text>(c.member) = std::move(*text);
                  } else {
                    (row.*std::get<Text>(c.member)).reset();
                  }
                }
              });
  // The first loaded row becomes current, or -1 for a file without statements.
  const int first = rows.empty() ? -1 : 0;
  ReplaceRows(std::move(rows), first);
  SetLabel(PathText(std::filesystem::absolute(file)));
}

}  // namespace revevora
