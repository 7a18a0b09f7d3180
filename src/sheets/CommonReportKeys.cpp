#include "sheets/CommonReportKeys.hpp"

#include <array>
#include <cstdint>

#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "geodesy/AngleText.hpp"
#include "sheets/TableReportSource.hpp"

namespace revevora {
namespace {

const Value& CurrentOf(Table& table, const char* column) {
  static const Value kNull;
  if (!table.Active() || table.IsEmpty()) return kNull;
  return table.FieldByName(column).AsValue();
}

std::string TextOf(Table& table, const char* column) {
  const Value& v = CurrentOf(table, column);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatGeneralNumber(*d);
  return {};
}

CellValue AngleText(Table& table, const char* column, const Separators& separators) {
  const Value& v = CurrentOf(table, column);
  if (IsNullValue(v) || std::holds_alternative<std::string>(v)) return CellValue{};
  return DegreeToDMSText(ValueAsFloat(v), separators);
}

}  // namespace

bool CommonReportKey(ProgramDatabase& db, const Separators& separators, const std::string& field,
                     CellValue& value) {
  Table& jeo = db.tbJeoFormat;
  if (field == "COGENLEM") {
    value = AngleText(jeo, "enlem_wgs84", separators);
  } else if (field == "COGBOYLAM") {
    value = AngleText(jeo, "boylam_wgs84", separators);
  } else if (field == "enlemwgs84") {
    value = ToCellValue(CurrentOf(jeo, "enlem_wgs84"));
  } else if (field == "boylamwgs84") {
    value = ToCellValue(CurrentOf(jeo, "boylam_wgs84"));
  } else if (field == "DOM_GENISLIK") {
    value = TextOf(jeo, "dom3") + " - 3";
  } else if (field == "DOM") {
    value = TextOf(jeo, "dom3");
  } else if (field == "ELLIBINLIK") {
    value = TextOf(jeo, "paf250") + " " + TextOf(jeo, "paf100") + "-" + TextOf(jeo, "paf50");
  } else if (field == "PROJE") {
    const std::string name = TextOf(jeo, "proje_adi");
    value = name.empty() ? std::string(".......") : name;
  } else {
    static constexpr std::array<const char*, 6> kStaff = {
        "KONTMUH", "KONTMUHGOREV", "PROJEMUD", "FIRMASI", "DUZENLEYEN", "DUZENL_GOREV"};
    for (const char* key : kStaff) {
      if (field == key) {
        value = TextOf(db.tbGorevliler, key);
        return true;
      }
    }
    return false;
  }
  return true;
}

}  // namespace revevora
