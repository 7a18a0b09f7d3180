/*
 * Answers the report keys shared by every export. Key matches the name against a fixed chain of
 * comparisons, reading geodetic columns from a given JeoFormatRow and staff names from the
 * GOREVLILER table's current row. The two public overloads differ only in which row they pass:
 * jeoFormat's current row or the record being filled.
 */
#include "sheets/CommonReportKeys.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/AngleText.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Program.hpp"

namespace revevora {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

using R = JeoFormatRow;

// A null row and an empty column both give an empty string.
std::string TextOf(const R* row, R::OptionalText R::*column) {
  return row ? (row->*column).value_or("") : std::string();
}

// The integer columns hold whole numbers as integers; a file's fraction stays.
std::string TextOf(const R* row, OptionalNumber R::*column) {
  if (!row || !(row->*column)) return {};
  const double v = *(row->*column);
  // A whole value such as 41.0 prints as "41". The 9e18 bound keeps the cast inside the int64
  // range, so larger whole values, and fractions such as 41.5, go through FormatGeneralNumber
  // instead.
  if (std::trunc(v) == v && std::fabs(v) < 9.0e18)
    return std::to_string(static_cast<std::int64_t>(v));
  return FormatGeneralNumber(v);
}

std::string TextOf(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatGeneralNumber(*d);
  return {};
}

// Angles are stored in radians.
CellValue Degrees(const R* row, OptionalNumber R::*angle) {
  if (!row || !(row->*angle)) return CellValue{};
  return *(row->*angle) / kDegree;
}

CellValue AngleText(const R* row, OptionalNumber R::*angle, const Separators& separators) {
  if (!row || !(row->*angle)) return CellValue{};
  // The conversion to degrees is done in long double before the text is built; for example 1.0 rad
  // becomes about 57.29578 degrees.
  return DegreeToDMSText(
      static_cast<long double>(*(row->*angle)) * 180.0L / std::numbers::pi_v<long double>,
      separators);
}

// Returns false, leaving `value` untouched, for a name it does not know. When `jeo` is null, every
// geodetic key is empty except the joined texts: DOM_GENISLIK gives " - 3", ELLIBINLIK gives " -"
// and PROJE gives ".......".
bool Key(Program& program, const Separators& separators, const std::string& field, CellValue& value,
         const R* jeo) {
  if (field == "COGENLEM") {
    value = AngleText(jeo, &R::enlem_wgs84, separators);
  } else if (field == "COGBOYLAM") {
    value = AngleText(jeo, &R::boylam_wgs84, separators);
  } else if (field == "enlemwgs84") {
    value = Degrees(jeo, &R::enlem_wgs84);
  } else if (field == "boylamwgs84") {
    value = Degrees(jeo, &R::boylam_wgs84);
  } else if (field == "DOM_GENISLIK") {
    value = TextOf(jeo, &R::dom3) + " - 3";
  } else if (field == "DOM") {
    value = TextOf(jeo, &R::dom3);
  } else if (field == "ELLIBINLIK") {
    value = TextOf(jeo, &R::paf250) + " " + TextOf(jeo, &R::paf100) + "-" + TextOf(jeo, &R::paf50);
  } else if (field == "PROJE") {
    const std::string name = TextOf(jeo, &R::proje_adi);
    value = name.empty() ? std::string(".......") : name;
  } else {
    // Each staff key is also the GOREVLILER column name, so the matched key is passed straight to
    // FieldByName.
    static constexpr std::array<const char*, 6> kStaff = {
        "KONTMUH", "KONTMUHGOREV", "PROJEMUD", "FIRMASI", "DUZENLEYEN", "DUZENL_GOREV"};
    for (const char* key : kStaff) {
      if (field == key) {
        Table& staff = program.Db().tbGorevliler;
        value = staff.Active() && !staff.IsEmpty() ? TextOf(staff.FieldByName(key).AsValue())
                                                   : std::string();
        return true;
      }
    }
    return false;
  }
  return true;
}

}  // namespace

bool CommonReportKey(Program& program, const Separators& separators, const std::string& field,
                     CellValue& value) {
  // Uses whatever row jeoFormat reports as its current row.
  return Key(program, separators, field, value, program.JeoFormat().CurrentRowValues());
}

bool CommonReportKey(Program& program, const Separators& separators, const std::string& field,
                     CellValue& value, const JeoFormatRow* record) {
  return Key(program, separators, field, value, record);
}

}  // namespace revevora
