#include "sheets/CommonReportKeys.hpp"

#include <array>
#include <cstdint>
#include <numbers>

#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "geodesy/AngleText.hpp"
#include "sheets/TableReportSource.hpp"

namespace revevora {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Where the geodetic-format keys read: the record being filled, or the table's
// current row.
class JeoRow {
 public:
  JeoRow(Table& table, const TableReportSource* record) : table_(table), record_(record) {}

  const Value& Get(const char* column) const {
    static const Value kNull;
    if (record_) return record_->CurrentValue(column);
    if (!table_.Active() || table_.IsEmpty()) return kNull;
    return table_.FieldByName(column).AsValue();
  }

 private:
  Table& table_;
  const TableReportSource* record_;
};

std::string TextOf(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatGeneralNumber(*d);
  return {};
}

// Angles are stored in radians.
CellValue Degrees(const Value& v) {
  if (IsNullValue(v) || std::holds_alternative<std::string>(v)) return CellValue{};
  return ValueAsFloat(v) / kDegree;
}

CellValue AngleText(const Value& v, const Separators& separators) {
  if (IsNullValue(v) || std::holds_alternative<std::string>(v)) return CellValue{};
  return DegreeToDMSText(
      static_cast<long double>(ValueAsFloat(v)) * 180.0L / std::numbers::pi_v<long double>,
      separators);
}

bool Key(ProgramDatabase& db, const Separators& separators, const std::string& field,
         CellValue& value, const JeoRow& jeo) {
  if (field == "COGENLEM") {
    value = AngleText(jeo.Get("enlem_wgs84"), separators);
  } else if (field == "COGBOYLAM") {
    value = AngleText(jeo.Get("boylam_wgs84"), separators);
  } else if (field == "enlemwgs84") {
    value = Degrees(jeo.Get("enlem_wgs84"));
  } else if (field == "boylamwgs84") {
    value = Degrees(jeo.Get("boylam_wgs84"));
  } else if (field == "DOM_GENISLIK") {
    value = TextOf(jeo.Get("dom3")) + " - 3";
  } else if (field == "DOM") {
    value = TextOf(jeo.Get("dom3"));
  } else if (field == "ELLIBINLIK") {
    value = TextOf(jeo.Get("paf250")) + " " + TextOf(jeo.Get("paf100")) + "-" +
            TextOf(jeo.Get("paf50"));
  } else if (field == "PROJE") {
    const std::string name = TextOf(jeo.Get("proje_adi"));
    value = name.empty() ? std::string(".......") : name;
  } else {
    static constexpr std::array<const char*, 6> kStaff = {
        "KONTMUH", "KONTMUHGOREV", "PROJEMUD", "FIRMASI", "DUZENLEYEN", "DUZENL_GOREV"};
    for (const char* key : kStaff) {
      if (field == key) {
        Table& staff = db.tbGorevliler;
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

bool CommonReportKey(ProgramDatabase& db, const Separators& separators, const std::string& field,
                     CellValue& value) {
  return Key(db, separators, field, value, JeoRow(db.tbJeoFormat, nullptr));
}

bool CommonReportKey(ProgramDatabase& db, const Separators& separators, const std::string& field,
                     CellValue& value, const TableReportSource& record) {
  const bool own = &record.SourceTable() == &db.tbJeoFormat;
  return Key(db, separators, field, value, JeoRow(db.tbJeoFormat, own ? &record : nullptr));
}

}  // namespace revevora
