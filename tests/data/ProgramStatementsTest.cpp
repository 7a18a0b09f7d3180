// Every statement the sheets run, exactly as they write it, on the program's own
// tables: the persistent ones made by the scripts that ship with the program, the
// working tables in MEMORY, and a transformation backup attached as "XX". The
// expected rows are worked out by hand from the small fixture below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Utf8.hpp"
#include "data/Database.hpp"
#include "data/Query.hpp"
#include "data/Schema.hpp"
#include "data/Table.hpp"
#include "pointfiles/PointFile.hpp"

namespace fs = std::filesystem;

namespace revevora {
namespace {

class ProgramStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Connect();
    for (const char* script : {"ElipsoidTbCreate.SQL", "ElipsoidTbDefParams.SQL",
                               "JeoFrmtCreate.SQL", "HelmertTbCreate.SQL", "GorevliTbCreate.SQL"})
      db.ExecScriptFile(fs::path(REVEVORA_SOURCE_DIR) / "resources" / "SQL" / script);
    db.CreateMemoryTable("YENINOKTA", YeniNoktaColumns());
    db.CreateMemoryTable("TUTGA", TutgaColumns());
    db.CreateMemoryTable("SONUC", SonucColumns());
    db.CreateMemoryTable("NOKTA", NoktaColumns());
    db.CreateMemoryTable("HELMERT2D", Helmert2DColumns());
    db.CreateMemoryTable("HELMERTSONUC2D", HelmertSonuc2DColumns());
    // Four selected reference points, one in each quarter around the origin, and
    // one far away that is not selected; a new point without grid coordinates.
    db.ExecSQL(
        "INSERT INTO MEMORY TUTGA (SEC, NO, GridX, GridY) VALUES (1, 'D', 800, -600);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, GridX, GridY) VALUES (1, 'B', -1000, 200);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, GridX, GridY) VALUES (1, 'A', 1000, 100);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, GridX, GridY) VALUES (1, 'C', -500, -1000);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, GridX, GridY) VALUES (0, 'E', 5000, 5000);"
        "INSERT INTO MEMORY YENINOKTA (SEC, NokNo, GridX, GridY) VALUES (1, 'Y1', 10, 20);"
        "INSERT INTO MEMORY YENINOKTA (SEC, NokNo) VALUES (0, 'Y2');"
        "INSERT INTO MEMORY NOKTA (NO, X1, Y1, Z1, Vx, Vy, Vz) VALUES "
        "('N1', 100, 200, 300, -0.02, 0.01, 0);"
        "INSERT INTO MEMORY NOKTA (NO, X1, Y1, Z1) VALUES ('N2', 1, 2, 3);"
        "INSERT INTO MEMORY HELMERT2D (SEC, NOKNO, X1, Y1) VALUES (1, 'P1', 100, 200);"
        "INSERT INTO MEMORY HELMERT2D (SEC, NOKNO, X1, Y1) VALUES (0, 'P2', 110, 190);"
        "INSERT INTO MEMORY HELMERTSONUC2D (ID, NoktaSayisi, Noktalar) VALUES (-1, 2, '---');"
        "INSERT INTO MEMORY HELMERTSONUC2D (ID, NoktaSayisi, Noktalar, NoktalarIDList) "
        "VALUES (0, 2, 'P1-P2', '1,2');"
        "INSERT INTO jeoFormat (sklnok_no, paf100, paf50) VALUES ('S1', 'K29', 'b');"
        "INSERT INTO jeoFormat (sklnok_no, paf100, paf50) VALUES ('S2', 'K29', 'a');"
        "INSERT INTO jeoFormat (sklnok_no, paf100, paf50) VALUES ('S3', 'K29', 'a');");
    backup = fs::temp_directory_path() / ("revevora-statements-" + std::to_string(::getpid()) +
                                          "-" + CurrentTestName() + ".DYD");
    fs::remove(backup);
  }
  void TearDown() override {
    if (attached) db.Detach("XX");
    fs::remove(backup);
  }

  static std::string CurrentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Every row as its columns joined by ",", the rows joined by "|".
  std::string Rows(const std::string& sql, const Params& params = {},
                   const std::string& schema = "main") {
    Query q(db, schema);
    q.SetSQL(sql);
    for (const auto& [name, value] : params) q.SetParam(name, value);
    q.Open();
    std::string out;
    for (bool first = true; !q.Eof(); q.Next(), first = false) {
      out += first ? "" : "|";
      for (int c = 0; c < q.FieldCount(); ++c)
        out += (c ? "," : "") + ValueAsString(q.FieldValue(c));
    }
    return out;
  }

  std::string ColumnNames(const std::string& sql) {
    Query q(db);
    q.SetSQL(sql);
    q.Open();
    std::string out;
    for (int c = 0; c < q.FieldCount(); ++c) out += (c ? "," : "") + q.FieldName(c);
    return out;
  }

  Database db;
  fs::path backup;
  bool attached = false;
};

// Each table's columns as the database declares them, in table order, against the
// data models of the sheets: A auto-increment, I integer, F float, B boolean,
// T<n> text of n characters, M memo.
TEST_F(ProgramStatements, TablesHaveTheColumnsOfTheirDataModels) {
  const std::pair<const char*, const char*> tables[] = {
      {"MEMORY.NOKTA",
       "ID:A NO:T20 X1:F Y1:F Z1:F Vx:F Vy:F Vz:F EPOK1:F X2:F Y2:F Z2:F EPOK2:F ENLEM:F "
       "BOYLAM:F h_Elipsoidal:F GridX:F GridY:F GridZ:F Elipsoid_ID:I SEC:B X:F Y:F Z:F DOM:I "
       "EPOK:F"},
      {"MEMORY.TUTGA", "ID:A SEC:B NO:T8 X:F Y:F Z:F Vx:F Vy:F Vz:F EPOK:F GridX:F GridY:F"},
      {"MEMORY.YENINOKTA",
       "ID:A SEC:B NokNo:T20 X:F Y:F Z:F GridY:F GridX:F GridZ:F ENLEM:F BOYLAM:F"},
      {"MEMORY.SONUC", "NO:T20 X:F Y:F Z:F VX:F VY:F VZ:F EPOK:F UsedRef:T50"},
      {"MEMORY.HELMERT2D",
       "ID:A SEC:B NOKNO:T20 X1:F Y1:F X2:F Y2:F UYUSUMLU:B VX:F VY:F T:F C:F y22:F x22:F Ty:F"},
      {"MEMORY.HELMERTSONUC2D",
       "ID:A NoktaSayisi:I VxMax:F VyMax:F m0:T20 Olcek:T20 Noktalar:M NoktalarIDList:M"},
      {"main.Elipsoid",
       "ID:A ADI:T30 Byk_Eksen_a:F BasiklikTersi:F Kck_Eksen_b:F Eksantrisite_1:F "
       "Eksantrisite_2:F"},
      {"main.GOREVLILER",
       "ID:A KONTMUH:T30 KONTMUHGOREV:T30 DUZENLEYEN:T30 DUZENL_GOREV:T30 PROJEMUD:T30 "
       "FIRMASI:T30"},
      {"main.CompareParamTb",
       "ComponentName:T64 CheckedProp:B IsChecked:B TextProp:B Text:T64 Enabled:B"},
      {"main.SonDonusum", "Tur:I"},
      {"main.jeoFormat",
       "sklnok_no:T20 proje_adi:T100 sklnok_adi:T20 sklkisa_adi:T20 jeodezik_no:T20 "
       "paf250:T20 paf100:T5 paf50:T5 paf25:T5 datum_kodu:T1 x:F y:F z:F xsig:F ysig:F "
       "zsig:F vx:F vy:F vz:F svx:F svy:F svz:F enlem_wgs84:F enlder_wgs84:I "
       "enldak_wgs84:I enl_san_wgs84:F boylam_wgs84:F boyder_wgs84:I boydak_wgs84:I "
       "boy_san_wgs84:F elp_yuk:F enl_sig:F boy_sig:F yuks_sig:F dom6:I saga6_wgs84:F "
       "yu6_wgs84:F dom3:I saga3_wgs84:F yu3_wgs84:F bas_epoğu:F datum_wgs84:T20 "
       "elipsoid_wgs84:T20 enlem_ed50:F enlder_ed50:I enldak_ed50:I enl_san_ed50:F "
       "boylam_ed50:F boyder_ed50:I boydak_ed50:I boy_san_ed50:F saga6_ed50:F "
       "yu6_ed50:F saga3_ed50:F yu3_ed50:F ort_yuk:F datum_ed50:T20 elipsoid_ed50:T20 "
       "tesis_turu:T50 kot_turu:T20 cinsi:T20 tesis_tarihi:T20 tesisi_yapan:T15 "
       "son_keşif_trh:T10 il:T20 ilçesi:T20 köyü:T20 dx:F dy:F dz:F rx:F ry:F rz:F "
       "k:T30 gravite:T30 manyetik:T30 pafta25000:T20 pafta5000:T20"},
  };
  for (const auto& [qualified, expected] : tables) {
    const std::string name(qualified);
    const auto dot = name.find('.');
    std::string declared;
    for (const auto& c : db.TableColumns(name.substr(dot + 1), name.substr(0, dot))) {
      declared += (declared.empty() ? "" : " ") + c.name + ":";
      switch (c.type) {
        case FieldType::AutoInc:
          declared += "A";
          break;
        case FieldType::Integer:
          declared += "I";
          break;
        case FieldType::Float:
          declared += "F";
          break;
        case FieldType::Boolean:
          declared += "B";
          break;
        case FieldType::Text:
          declared += "T" + std::to_string(c.size);
          break;
        case FieldType::Memo:
          declared += "M";
          break;
      }
    }
    EXPECT_EQ(declared, expected) << qualified;
  }
}

TEST_F(ProgramStatements, EveryStatementRunsAsTheSheetsWriteIt) {
  // The backup as a save leaves it before its statements run: fresh tables and
  // the control states, which the save appends through a data set on XX.
  db.Attach(backup, "XX");
  attached = true;
  db.ExecScriptFile(fs::path(REVEVORA_SOURCE_DIR) / "resources" / "SQL" / "HelmertTbCreate.SQL",
                    "XX");
  {
    Table states(db, "CompareParamTb", "XX");
    states.Open();
    states.Append();
    states.FieldByName("ComponentName").SetString("cbParamM0");
    states.FieldByName("CheckedProp").SetBoolean(true);
    states.FieldByName("IsChecked").SetBoolean(true);
    states.FieldByName("TextProp").SetBoolean(false);
    states.FieldByName("Enabled").SetBoolean(true);
    states.Post();
    states.Append();
    states.FieldByName("ComponentName").SetString("edParamM0");
    states.FieldByName("CheckedProp").SetBoolean(false);
    states.FieldByName("IsChecked").SetBoolean(false);
    states.FieldByName("TextProp").SetBoolean(true);
    states.FieldByName("Text").SetString("12");
    states.FieldByName("Enabled").SetBoolean(true);
    states.Post();
  }

  const std::string sel = "Select X2, Y2, Z2 FROM MEMORY NOKTA ORDER BY ID";
  struct Case {
    const char* sql;
    Params params;
    const char* schema;  // where unqualified names resolve
    const char* check;   // run after sql when the statement yields no rows
    const char* expected;
  };
  const Case cases[] = {
      // Epoch sheet: epochs, shift, ellipsoid, derived columns cleared.
      {"update memory nokta set epok1 = :Epok",
       {{"Epok", 2005.0}},
       "main",
       "Select EPOK1 FROM MEMORY NOKTA",
       "2005|2005"},
      {"update memory nokta set epok2 = :Epok",
       {{"Epok", 2010.0}},
       "main",
       "Select EPOK2 FROM MEMORY NOKTA",
       "2010|2010"},
      {"update memory nokta set epok1 = :OlcuEpok",
       {{"OlcuEpok", 2000.0}},
       "main",
       "Select EPOK1 FROM MEMORY NOKTA",
       "2000|2000"},
      {"update memory nokta set epok2 = :OlcuEpok",
       {{"OlcuEpok", 2005.5}},
       "main",
       "Select EPOK2 FROM MEMORY NOKTA",
       "2005.5|2005.5"},
      // 5.5 years at (-0.02, 0.01, 0) m/a; N2 has no velocity and stays empty.
      {"update memory nokta set X2 = X1 + (EPOK2 - EPOK1)*VX , Y2 = Y1 + (EPOK2 - EPOK1)*VY , "
       "Z2 = Z1 + (EPOK2 - EPOK1)*VZ WHERE EPOK1 NOT NULL AND EPOK2 NOT NULL",
       {},
       "main",
       sel.c_str(),
       "99.89,200.055,300|,,"},
      {"update memory nokta set ELIPSOID_ID = :ELIPSOID_ID",
       {{"ELIPSOID_ID", std::int64_t{3}}},
       "main",
       "Select ADI FROM Elipsoid WHERE ID IN (Select ELIPSOID_ID FROM MEMORY NOKTA)",
       "International 1924 (Hayford)"},
      {"update memory nokta set Enlem = 0, Boylam = 0, h_Elipsoidal = 0, GridX = 0, GridY = 0, "
       "GridZ = 0",
       {},
       "main",
       "Select ENLEM, BOYLAM, h_Elipsoidal, GRIDX, GRIDY, GRIDZ FROM MEMORY NOKTA",
       "0,0,0,0,0,0|0,0,0,0,0,0"},
      // Velocity sheet: availability and reference count.
      {"SELECT COUNT(*) FROM MEMORY TUTGA WHERE SEC", {}, "main", nullptr, "4"},
      {"SELECT COUNT(*) FROM MEMORY YENINOKTA WHERE SEC", {}, "main", nullptr, "1"},
      {"Select Count(*) from memory tutga where sec", {}, "main", nullptr, "4"},
      // Plot: extents, selected references, centroid, points near it, nearest point.
      {"Select Max(GridX), Min(GridX), Max(GridY), Min(GridY) from memory TUTGA",
       {},
       "main",
       nullptr,
       "5000,-1000,5000,-1000"},
      {"Select Max(GridX), Min(GridX), Max(GridY), Min(GridY) from memory YENINOKTA",
       {},
       "main",
       nullptr,
       "10,10,20,20"},
      {"Select Max(X1), Min(X1), Max(Y1), Min(Y1) from memory HELMERT2D",
       {},
       "main",
       nullptr,
       "110,100,200,190"},
      {"Select ID, SEC,NOKNO [NO], X1 GRIDX, Y1 GRIDY,2 TIP FROM MEMORY HELMERT2D",
       {},
       "main",
       nullptr,
       "1,1,P1,100,200,2|2,0,P2,110,190,2"},
      {"Select [NO], GRIDX, GRIDY FROM MEMORY TUTGA WHERE SEC ",
       {},
       "main",
       nullptr,
       "D,800,-600|B,-1000,200|A,1000,100|C,-500,-1000"},
      {"Select AVG(GRIDX), AVG(GRIDY) FROM MEMORY TUTGA WHERE SEC", {}, "main", nullptr, "75,-325"},
      {"Select COUNT(*) FROM MEMORY TUTGA WHERE SEC", {}, "main", nullptr, "4"},
      // From (75, -325): D at 775 m, C at 887 m, A at 1018 m, B at 1196 m.
      {"Select [NO] FROM MEMORY TUTGA WHERE SEC AND"
       "(SQRT(SQR(GRIDX - :OrtX) + SQR(GRIDY - :OrtY)) < :MinKenar)",
       {{"OrtX", 75.0}, {"OrtY", -325.0}, {"MinKenar", 900.0}},
       "main",
       nullptr,
       "D|C"},
      {"Select GRIDX, GRIDY, SQRT(SQR(GRIDX - :AraX) + SQR(GRIDY - :AraY)) as Kenar FROM MEMORY "
       ":TABLO ORDER BY Kenar",
       {{"AraX", 997.0}, {"AraY", 104.0}, {"TABLO", std::string("TUTGA")}},
       "main",
       nullptr,
       "1000,100,5|800,-600,731.043774339129|-500,-1000,1860.06048288759|-1000,200,"
       "1999.30612963598|5000,5000,6324.14618743115"},
      // A point without grid coordinates has a null distance, and SQLite sorts it first.
      {"Select GRIDX, GRIDY, SQRT(SQR(GRIDX - :AraX) + SQR(GRIDY - :AraY)) as Kenar FROM MEMORY "
       ":TABLO ORDER BY Kenar",
       {{"AraX", 13.0}, {"AraY", 24.0}, {"TABLO", std::string("YENINOKTA")}},
       "main",
       nullptr,
       ",,|10,20,5"},
      {"Select X1, Y1, SQRT(SQR(X1 - :AraX) + SQR(Y1 - :AraY)) as Kenar FROM MEMORY :TABLO "
       "ORDER BY Kenar",
       {{"AraX", 113.0}, {"AraY", 186.0}, {"TABLO", std::string("HELMERT2D")}},
       "main",
       nullptr,
       "110,190,5|100,200,19.1049731745428"},
      // Geodetic formats: the sheet list.
      {"SELECT DISTINCT PAF100||\"-\"||PAF50 AS ELLIBINLIK FROM JEOFORMAT ORDER BY ELLIBINLIK",
       {},
       "main",
       nullptr,
       "K29-a|K29-b"},
      {"Delete from jeoFormat", {}, "main", "Select COUNT(*) FROM jeoFormat", "0"},
      // Transformation backup: save, then load.
      {"UPDATE SonDonusum SET Tur = :DonusumTuru",
       {{"DonusumTuru", std::int64_t{1}}},
       "XX",
       "Select Tur FROM XX.SonDonusum",
       "1"},
      {"select ComponentName, CheckedProp, IsChecked, TextProp, Text, Enabled from CompareParamTb",
       {},
       "XX",
       nullptr,
       "cbParamM0,1,1,0,,1|edParamM0,0,0,1,12,1"},
      {"DELETE FROM HELMERT2D;INSERT INTO HELMERT2D (SELECT * FROM MEMORY HELMERT2D);DELETE FROM "
       "HELMERTSONUC2D;INSERT INTO HELMERTSONUC2D (SELECT * FROM MEMORY HELMERTSONUC2D);",
       {},
       "XX",
       "Select NOKNO FROM XX.HELMERT2D UNION ALL Select ID FROM XX.HELMERTSONUC2D",
       "P1|P2|-1|0"},
      {"SELECT Tur FROM SonDonusum;", {}, "XX", nullptr, "1"},
      {"DELETE FROM MEMORY HELMERT2D;INSERT INTO MEMORY HELMERT2D (SELECT * FROM HELMERT2D);DELETE "
       "FROM MEMORY HELMERTSONUC2D;INSERT INTO MEMORY HELMERTSONUC2D (SELECT * FROM "
       "HELMERTSONUC2D);",
       {},
       "XX",
       "Select NOKNO FROM MEMORY HELMERT2D UNION ALL Select Noktalar FROM MEMORY HELMERTSONUC2D",
       "P1|P2|---|P1-P2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    if (c.check) {
      db.ExecSQL(c.sql, c.params, c.schema);
      EXPECT_EQ(Rows(c.check), c.expected);
    } else {
      EXPECT_EQ(Rows(c.sql, c.params, c.schema), c.expected);
    }
  }
}

TEST_F(ProgramStatements, PlotPointQueriesNameTheirColumnsAsTheWindowReadsThem) {
  const std::string union1 =
      std::string(
          "(Select ID, SEC,[NO], GRIDX, GRIDY,1 TIP FROM MEMORY TUTGA WHERE GRIDX IS NOT "
          "NULL)") +
      "UNION " +
      "(Select ID, SEC,NOKNO, GRIDX, GRIDY,2 TIP FROM MEMORY YENINOKTA WHERE GRIDX IS NOT NULL)";
  const char* helmert = "Select ID, SEC,NOKNO [NO], X1 GRIDX, Y1 GRIDY,2 TIP FROM MEMORY HELMERT2D";
  // Query columns are found without regard to ASCII case.
  EXPECT_EQ(ColumnNames(union1), "ID,SEC,NO,GridX,GridY,TIP");
  EXPECT_EQ(ColumnNames(helmert), "ID,SEC,NO,GRIDX,GRIDY,TIP");
  // The order of the union's rows is the engine's; its content is every point
  // with grid coordinates, Y2 (none) left out.
  std::string rows = Rows(union1);
  std::vector<std::string> list;
  for (std::size_t start = 0, bar; start <= rows.size(); start = bar + 1) {
    bar = std::min(rows.find('|', start), rows.size());
    list.push_back(rows.substr(start, bar - start));
  }
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<std::string>{"1,1,D,800,-600,1", "1,1,Y1,10,20,2",
                                            "2,1,B,-1000,200,1", "3,1,A,1000,100,1",
                                            "4,1,C,-500,-1000,1", "5,0,E,5000,5000,1"}));
}

// The outline statement reuses the aliases dy, dx and ILKSEMT in its own select
// list, which SQLite refuses; the equivalent with two subqueries (in docs/data.md)
// orders the selected points by azimuth in gon from the centroid.
TEST_F(ProgramStatements, OutlineOrderRunsThroughItsEquivalentStatement) {
  const Params params = {{"ORTY", 0.0}, {"ORTX", 0.0}, {"PI", 3.141592653589793}};
  const std::string asWritten =
      std::string(
          " Select (GRIDY - :ORTY) [dy], (GRIDX - :ORTX) [dx], ATAN(DY/DX)*200/:PI AS "
          "[ILKSEMT], ") +
      " CASE " + " WHEN dy>0 and dx<0 THEN 200 - ABS(ILKSEMT) " +
      " WHEN dy<0 and dx<0 THEN 200 + ILKSEMT " + " WHEN dy<0 and dx>0 THEN 400 - ABS(ILKSEMT) " +
      " ELSE ILKSEMT " + " END AS [SEMT], GRIDX, GRIDY, [NO] FROM MEMORY TUTGA WHERE SEC" +
      " ORDER BY [SEMT] ASC";
  EXPECT_THROW(Rows(asWritten, params), DatabaseError);

  const char* equivalent =
      "Select dy, dx, ILKSEMT, CASE WHEN dy>0 and dx<0 THEN 200 - ABS(ILKSEMT) "
      "WHEN dy<0 and dx<0 THEN 200 + ILKSEMT WHEN dy<0 and dx>0 THEN 400 - ABS(ILKSEMT) "
      "ELSE ILKSEMT END AS [SEMT], GRIDX, GRIDY, [NO] FROM "
      "(Select dy, dx, ATAN(DY/DX)*200/:PI AS [ILKSEMT], GRIDX, GRIDY, [NO] FROM "
      "(Select (GRIDY - :ORTY) [dy], (GRIDX - :ORTX) [dx], GRIDX, GRIDY, [NO] "
      "FROM MEMORY TUTGA WHERE SEC)) ORDER BY [SEMT] ASC";
  Query q(db);
  q.SetSQL(equivalent);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  // Azimuths from the origin, in gon: A atan(0.1), B 200 - atan(0.2), C 200 +
  // atan(2), D 400 - atan(0.75).
  const std::pair<const char*, double> expected[] = {
      {"A", 6.3451035}, {"B", 187.4334084}, {"C", 270.4832765}, {"D", 359.0334471}};
  for (const auto& [no, semt] : expected) {
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.AsString("NO"), no);
    EXPECT_NEAR(q.AsFloat("SEMT"), semt, 1e-6) << no;  // gon
    q.Next();
  }
  EXPECT_TRUE(q.Eof());
}

// The sheet's 1:50000 filter is a parameterised condition: the caption is bound,
// so a caption holding quotes can never change what the filter selects.
TEST_F(ProgramStatements, SheetFilterOnJeoFormatBindsTheCaption) {
  Table jeo(db, "jeoFormat");
  jeo.Open();
  const std::pair<const char*, const char*> cases[] = {
      {"K29-a", "S2S3"}, {"K29-b", "S1"}, {"K29-a' OR '1'='1", ""}};
  for (const auto& [caption, numbers] : cases) {
    jeo.SetFilter("PAF100||\"-\"||PAF50 = :PAFTA", {{"PAFTA", std::string(caption)}});
    std::string shown;
    for (jeo.First(); !jeo.Eof(); jeo.Next()) shown += jeo.FieldByName("sklnok_no").AsString();
    EXPECT_EQ(shown, numbers) << caption;
  }
  jeo.ClearFilter();
  EXPECT_EQ(jeo.RecordCount(), 3);
}

// A geodetic-format file is a script of inserts in the Windows code page, as
// Windows tools write it; loading reads it as data.
TEST_F(ProgramStatements, GeodeticFormatFileFromWindowsLoads) {
  std::string columns;
  for (const auto& c : db.TableColumns("jeoFormat"))
    columns += (columns.empty() ? "" : ", ") + c.name;
  std::string values;
  for (const auto& c : db.TableColumns("jeoFormat")) {
    std::string v = "NULL";
    if (c.name == "sklnok_no") v = "'S1'";
    if (c.name == "proje_adi") v = "'O''Neil'";
    if (c.name == "x") v = "4512345.123";
    if (c.name == "bas_epoğu") v = "2005.25";
    if (c.name == "ilçesi") v = "'Çankaya'";
    values += (values.empty() ? "" : ", ") + v;
  }
  std::string line = "INSERT INTO jeoFormat (" + columns + ") values (" + values + ");\r\n";
  // To Windows-1254: these are the only letters above ASCII here.
  const std::pair<std::string, char> cp1254[] = {{"ğ", '\xF0'}, {"ç", '\xE7'}, {"Ç", '\xC7'},
                                                 {"ş", '\xFE'}, {"ö", '\xF6'}, {"ü", '\xFC'}};
  for (const auto& [utf8, byte] : cp1254)
    for (std::size_t at; (at = line.find(utf8)) != std::string::npos;)
      line.replace(at, utf8.size(), 1, byte);
  ASSERT_FALSE(IsValidUtf8(line)) << "not in the Windows code page";

  const fs::path file = backup.parent_path() / (backup.stem().string() + ".Jdf");
  // A zero byte ends the text, as in point files: what follows is not run.
  std::ofstream(file, std::ios::binary) << line << line << std::string(1, '\0') << "junk";
  db.ExecSQL("Delete from jeoFormat");
  Query q(db);
  q.LoadSQLFromFile(file);
  q.Exec();
  fs::remove(file);
  EXPECT_EQ(Rows("Select sklnok_no, proje_adi, x, bas_epoğu, ilçesi, köyü FROM jeoFormat"),
            "S1,O'Neil,4512345.123,2005.25,Çankaya,|S1,O'Neil,4512345.123,2005.25,Çankaya,");
}

}  // namespace
}  // namespace revevora
