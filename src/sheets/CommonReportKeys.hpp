#pragma once
// The report keys every export answers, whatever its table: the geodetic-format
// keys from the current row of jeoFormat and the staff names from GOREVLILER.
//
// | Key                  | Value                                                   |
// |----------------------|---------------------------------------------------------|
// | COGENLEM, COGBOYLAM  | text: DegreeToDMSText of enlem_wgs84 / boylam_wgs84 in  |
// |                      | degrees (the table stores radians)                      |
// | enlemwgs84,          | number: enlem_wgs84 / boylam_wgs84 in degrees           |
// |   boylamwgs84        |                                                         |
// | DOM_GENISLIK         | text: dom3 + " - 3"                                     |
// | DOM                  | text: dom3                                              |
// | ELLIBINLIK           | text: paf250 + " " + paf100 + "-" + paf50               |
// | PROJE                | text: proje_adi, "......." when it is empty             |
// | KONTMUH, KONTMUHGOREV, PROJEMUD, FIRMASI, DUZENLEYEN, DUZENL_GOREV              |
// |                      | text: the GOREVLILER column of the same name            |
//
// Keys are compared exactly (letter case matters). An empty number gives an empty
// cell (an angle text of an empty angle is empty too); a closed or empty table
// reads as empty values.
//
// The geodetic-format keys read jeoFormat's current row, except while jeoFormat is
// itself the report's table: then they read the record being filled (`record`),
// since the report walk does not move the sheet's current row.
#include <string>

#include "common/Separators.hpp"
#include "reports/CellValue.hpp"

namespace revevora {

class Program;
struct JeoFormatRow;

// Sets `value` and returns true for a common key; false for any other name.
bool CommonReportKey(Program& program, const Separators& separators, const std::string& field,
                     CellValue& value);
// The same for a report over jeoFormat's rows: `record` is the row being filled
// (null at the end of the rows).
bool CommonReportKey(Program& program, const Separators& separators, const std::string& field,
                     CellValue& value, const JeoFormatRow* record);

}  // namespace revevora
