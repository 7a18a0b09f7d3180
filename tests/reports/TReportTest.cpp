// Fills each report template from a small in-memory table with the callbacks
// the sheets install, and reads the result back with openpyxl.
#include <gtest/gtest.h>

#include "ReportTestSupport.hpp"
#include "support/WorkbookReadBack.hpp"
#include "common/Error.hpp"
#include "reports/MemoryDataSet.hpp"
#include "reports/TReport.hpp"

namespace revevora {
namespace {

using test::FileBytes;
using test::ProgramFile;
using test::ReadWorkbook;

// Turns a cell value into a std::string through AsText, so the callbacks can compare it with ==
// against literals such as "REFERANS".
std::string Text(const CellValue& v) { return std::string(AsText(v)); }

// SONUC as the velocity run leaves it: two reference rows and an estimated one.
MemoryDataSet Sonuc() {
  // The template puts these columns as A=NO, B..D=X..Z, E..G=VX..VZ, H=UsedRef and I=EPOK. So
  // sheet column 8 in the callback below is H, the UsedRef column.
  MemoryDataSet d({"NO", "X", "Y", "Z", "VX", "VY", "VZ", "EPOK", "UsedRef"});
  // T01 and T02 are marked REFERANS, so they land in rows 8 and 9 and must come out bold. Y1 lists
  // its references instead, so row 10 must not.
  d.AddRow({"T01", 4208830.1234, 2334850.5678, 4171267.9012, -0.0121, 0.0105, 0.0087, 2005.0,
            "REFERANS"});
  d.AddRow(
      {"T02", 4210000.5, 2330000.25, 4170000.125, -0.0119, 0.0101, 0.0090, 2005.0, "REFERANS"});
  // Y1's epoch 2012.4567 and its reference list "T01;T02" are read back later from I10 and H10.
  d.AddRow({"Y1", 4209500.0, 2332000.0, 4170500.0, -0.0120, 0.0103, 0.0088, 2012.4567, "T01;T02"});
  return d;
}

// Each test gets TempFolderTest's temporary folder. The tests compare Build's output directory
// with folder_ and count leftovers with FilesInTemp.
class TReportTest : public test::TempFolderTest {};

// The MasterData band is template row 8 and holds one record. Build repeats it once per record, so
// three records fill rows 8 to 10 and row 11 stays empty.
TEST_F(TReportTest, HizHesabiRepeatsRow8RaisesHeightsBoldsReferenceRowsAndFitsColumns) {
  const auto templ = ProgramFile("HizHesabi.xlsx");
  // The template's bytes are captured before building, so the test can show that Build writes only
  // to a copy.
  const std::string before = FileBytes(templ);
  MemoryDataSet sonuc = Sonuc();

  TReport report;
  // For each filled band cell the callback receives the band, the template row it came from, the
  // output row and column, the sheet and the written value. For every copy rowInTemplate stays 8,
  // while row runs 8, 9, 10.
  report.OnFormatCell = [](TReport::Band band, int rowInTemplate, int row, int column,
                           Worksheet& sheet, const CellValue& value) {
    if (band != TReport::Band::MasterData || rowInTemplate != 8) return;
    // This only raises the height. A template height already at or above 21 is kept, and the
    // read-back checks use >= 21.
    if (sheet.RowHeight(row) < 21) sheet.SetRowHeight(row, 21);
    if (column == 8 && Text(value) == "REFERANS") {
      for (int c = 1; c <= 9; ++c) sheet.SetBold(row, c);
    }
  };
  // OnAfterBuild runs once the bands are filled. AutoFitColumns sizes every column from its
  // contents, and the width assertions below depend on that.
  report.OnAfterBuild = [](Worksheet& sheet, int, int) { sheet.AutoFitColumns(); };
  report.ResetReport();
  report.DataSet = &sonuc;
  report.Template = templ;
  // Build returns the path of the workbook it wrote.
  const auto file = report.Build();

  // The output sits in the test's temporary folder, its name starts with '~' and it keeps the
  // .xlsx extension.
  EXPECT_EQ(file.parent_path(), folder_);
  EXPECT_EQ(file.filename().string().front(), '~');
  EXPECT_EQ(file.extension(), ".xlsx");
  EXPECT_EQ(FileBytes(templ), before) << "the template must never be written";
  // It holds the user's coordinates: private, as it was reserved.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // ReadWorkbook loads the file through openpyxl and exposes texts, numbers, heights, bold cells,
  // fonts, widths, merges and defined names, keyed by sheet and cell.
  const auto wb = ReadWorkbook(file);
  const std::string s = "Hız Kestirimi";
  // The sheet keeps the template's name, and no extra sheet is added.
  ASSERT_EQ(wb.sheets, std::vector<std::string>{s});
  EXPECT_EQ(wb.Text(s, "A1"), "HIZ KESTİRİM HESAP RAPORU");
  EXPECT_EQ(wb.Text(s, "B7"), "X");
  // Records appear in data set order, one per repeated band row.
  const char* numbers[] = {"A8", "A9", "A10"};
  const char* names[] = {"T01", "T02", "Y1"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wb.Text(s, numbers[i]), names[i]);
  EXPECT_DOUBLE_EQ(wb.Number(s, "B8"), 4208830.1234);
  // E10 is Y1's VX and I10 its EPOK. This confirms the column order traced at the top of Sonuc.
  EXPECT_DOUBLE_EQ(wb.Number(s, "E10"), -0.0120);
  EXPECT_DOUBLE_EQ(wb.Number(s, "I10"), 2012.4567);
  EXPECT_EQ(wb.Text(s, "H10"), "T01;T02");
  // A11 being empty shows that the band was repeated exactly three times, with no stray copy.
  EXPECT_FALSE(wb.Has(s, "A11"));
  for (int row = 8; row <= 10; ++row) EXPECT_GE(wb.Height(s, row), 21.0) << row;

  // Rows 8 and 9 hold "REFERANS" in H, so the callback bolded them. Row 10 holds "T01;T02" and was
  // left alone.
  for (const char* col : {"A", "B", "E", "H", "I"}) {
    EXPECT_TRUE(wb.bold.count(s + "!" + col + "8")) << col;
    EXPECT_TRUE(wb.bold.count(s + "!" + col + "9")) << col;
    EXPECT_FALSE(wb.bold.count(s + "!" + col + "10")) << col;
  }
  // Bold keeps face, size, number format and border.
  EXPECT_EQ(wb.font.at(s + "!B8"), "Arial|9.0|0.0000|thin");
  // Row 10 was never bolded yet reads the same as B8. So each band copy carries the template row's
  // face, size, number format and border, and SetBold changes only the weight.
  EXPECT_EQ(wb.font.at(s + "!B10"), "Arial|9.0|0.0000|thin");

  // Columns fitted to contents: the references column wider than the epoch one,
  // the merged title counted nowhere.
  EXPECT_GT(wb.width.at(s).at("H"), wb.width.at(s).at("I"));
  // Column A holds only short point numbers. Its fitted width stays under 20 even though the long
  // title in A1 sits in column A, because merged cells are skipped by the fit.
  EXPECT_LT(wb.width.at(s).at("A"), 20.0);
  EXPECT_GE(wb.width.at(s).at("B"), 12.0);  // "4208830.1234" shows 12 characters
  // After repetition the MasterData name still covers only the single template row A8:I8. The
  // sheet name is quoted because it contains a space.
  EXPECT_EQ(wb.names.at(s + "!MasterData"), "'Hız Kestirimi'!$A$8:$I$8");
}

// Keys of the epoch sheet; answered as its callback does.
bool EpochKeys(const std::string& field, CellValue& value) {
  // For the five keys this handler knows it sets the value and returns true. Any other key returns
  // false, which the report treats as unanswered; another test shows that an unanswered key
  // becomes an error.
  if (field == "TARIH")
    value = std::string("15/06/2012");
  else if (field == "GPSGUNU")
    value = std::string("167");
  else if (field == "OLCUEPOK")
    value = std::string("2012.46");
  else if (field == "REFEPOK")
    value = std::string("2005");
  else if (field == "HANGIEPOK")
    value = std::string("ÖLÇÜ");
  else
    return false;
  return true;
}

// Two points across twenty columns. The same table feeds the epoch tests and each of the three
// reports in the sub-report chain.
MemoryDataSet Nokta() {
  MemoryDataSet d({"ID",     "NO",           "X1",    "Y1",    "Z1",    "Vx",         "Vy",
                   "Vz",     "EPOK1",        "X2",    "Y2",    "Z2",    "EPOK2",      "ENLEM",
                   "BOYLAM", "h_Elipsoidal", "GridX", "GridY", "GridZ", "Elipsoid_ID"});
  d.AddRow({1.0,   "A1",   4208830.1, 2334850.2, 4171267.3, -0.012,  0.010,
            0.009, 2005.0, 4208830.0, 2334850.3, 4171267.4, 2012.46, 0.71,
            0.51,  120.5,  4540000.1, 480000.2,  120.5,     1.0});
  d.AddRow({2.0,   "A2",   4210000.0, 2330000.0, 4170000.0, -0.011,  0.011,
            0.008, 2005.0, 4209999.9, 2330000.1, 4170000.1, 2012.46, 0.72,
            0.52,  130.25, 4541000.1, 481000.2,  130.25,    1.0});
  return d;
}

// Both epoch templates fill the sheet "Epok Kaydırma" with band row 7. They differ only in whether
// L3 carries the REFEPOK key.
TEST_F(TReportTest, EpochTemplatesFillRow7AndTheSheetKeys) {
  struct Case {
    const char* file;
    bool archiveEpoch;
  };
  // archiveEpoch marks the template whose L3 is filled with REFEPOK ("2005"); for the other
  // template L3 must read as empty text.
  for (const Case& c : {Case{"TutgaEpokKaydir.xlsx", false}, Case{"C1C2EpokKaydir.xlsx", true}}) {
    SCOPED_TRACE(c.file);
    MemoryDataSet nokta = Nokta();
    TReport report;
    report.OnGetFieldValue = EpochKeys;
    // This counts callback calls, proving that OnFormatCell fires once per band cell and only for
    // template row 7.
    int formatted = 0;
    report.OnFormatCell = [&](TReport::Band band, int rowInTemplate, int row, int, Worksheet& sheet,
                              const CellValue&) {
      if (band == TReport::Band::MasterData && rowInTemplate == 7) {
        ++formatted;
        if (sheet.RowHeight(row) < 21) sheet.SetRowHeight(row, 21);
      }
    };
    report.DataSet = &nokta;
    report.Template = ProgramFile(c.file);
    const auto wb = ReadWorkbook(report.Build());
    const std::string s = "Epok Kaydırma";
    // 24 = 2 records × 12 band cells, so each template's band row spans twelve cells.
    EXPECT_EQ(formatted, 2 * 12);  // every band cell of both records
    EXPECT_EQ(wb.Text(s, "C3"), "15/06/2012");
    EXPECT_EQ(wb.Text(s, "E3"), "167");
    EXPECT_EQ(wb.Text(s, "H3"), "2012.46");
    // A TutgaEpokKaydir sheet has no REFEPOK key in L3, so the cell comes back empty even though
    // EpochKeys would answer it.
    EXPECT_EQ(wb.Text(s, "L3"), c.archiveEpoch ? "2005" : "");
    EXPECT_EQ(wb.Text(s, "A7"), "A1");
    EXPECT_EQ(wb.Text(s, "A8"), "A2");
    EXPECT_DOUBLE_EQ(wb.Number(s, "B7"), 4208830.1);
    EXPECT_DOUBLE_EQ(wb.Number(s, "F8"), -0.011);
    EXPECT_DOUBLE_EQ(wb.Number(s, "L8"), 2012.46);
    // Rows 7 and 8 are raised by the callback. Row 9 lies below the band and keeps the template
    // height, which is under 21.
    EXPECT_GE(wb.Height(s, 7), 21.0);
    EXPECT_GE(wb.Height(s, 8), 21.0);
    EXPECT_LT(wb.Height(s, 9), 21.0);
  }
}

// The three reports are chained through SubReport. main fills GRID, its sub-report repKart fills
// KART, and repKart's sub-report repCografi fills COG, all in one output workbook.
TEST_F(TReportTest, GridKartCogFillsThreeSheetsThroughTheSubReportChain) {
  // Each report gets its own copy of the table. repKart's callback reads kart.Value, so it follows
  // the record repKart is on, independent of the other two cursors.
  MemoryDataSet grid = Nokta(), kart = Nokta(), cog = Nokta();
  TReport main, repKart, repCografi;
  main.OnGetFieldValue = EpochKeys;
  const auto raise = [](TReport::Band band, int, int row, int, Worksheet& sheet, const CellValue&) {
    if (band == TReport::Band::MasterData && sheet.RowHeight(row) < 21) sheet.SetRowHeight(row, 21);
  };
  repKart.OnGetFieldValue = [&](const std::string& field, CellValue& value) {
    if (field == "XX" || field == "YY" || field == "ZZ") {
      // field[0] plus "2" maps XX, YY and ZZ to the columns X2, Y2 and Z2. For example, "ZZ" on
      // the second record gives Z2 = 4170000.1, which D8 of KART expects.
      value = kart.Value(std::string(1, field[0]) + "2");
    } else if (field == "REFEPOK") {
      value = std::string("2005.00");
    } else if (field == "HANGIEPOK") {
      value = std::string("ÖLÇÜ");
    } else {
      return false;
    }
    return true;
  };
  repKart.OnFormatCell = raise;
  repCografi.OnGetFieldValue = [&](const std::string& field, CellValue& value) {
    if (field == "COGENLEM")
      value = std::string("40 40 40.12345");
    else if (field == "COGBOYLAM")
      value = std::string("29 12 13.5");
    else
      return repKart.OnGetFieldValue(field, value);
    return true;
  };
  repCografi.OnFormatCell = raise;

  main.ResetReport();
  main.DataSet = &grid;
  main.Template = ProgramFile("GRID_KART_COG.xlsx");
  // TemplSheet selects which template sheet each report fills. Only main sets Template; the
  // sub-reports fill sheets of the same workbook.
  main.TemplSheet = "GRID";
  repKart.DataSet = &kart;
  repKart.TemplSheet = "kart";  // letter case is ignored
  repCografi.DataSet = &cog;
  repCografi.TemplSheet = "COG";
  main.SubReport = &repKart;
  repKart.SubReport = &repCografi;
  const auto wb = ReadWorkbook(main.Build());

  // Sheets keep the template's names and order, so "kart" from repKart comes out as "KART".
  EXPECT_EQ(wb.sheets, (std::vector<std::string>{"GRID", "KART", "COG"}));
  // The GRID title takes HANGIEPOK ("ÖLÇÜ") from EpochKeys, set on main only.
  EXPECT_EQ(wb.Text("GRID", "A2"), "ÖLÇÜ EPOĞU KOORDİNATLARI");
  EXPECT_EQ(wb.Text("GRID", "B3"), "15/06/2012");
  // In GRID, column B is GridY and column C is GridX. B7 is the first record's 480000.2 and C8 is
  // the second record's 4541000.1.
  EXPECT_DOUBLE_EQ(wb.Number("GRID", "B7"), 480000.2);
  EXPECT_DOUBLE_EQ(wb.Number("GRID", "C8"), 4541000.1);
  EXPECT_DOUBLE_EQ(wb.Number("KART", "B7"), 4208830.0);
  EXPECT_DOUBLE_EQ(wb.Number("KART", "D8"), 4170000.1);
  EXPECT_EQ(wb.Text("KART", "B3"), "2005.00");
  EXPECT_EQ(wb.Text("COG", "B8"), "40 40 40.12345");
  EXPECT_DOUBLE_EQ(wb.Number("COG", "D8"), 130.25);
  for (const char* s : {"KART", "COG"}) {
    EXPECT_GE(wb.Height(s, 7), 21.0) << s;
    EXPECT_GE(wb.Height(s, 8), 21.0) << s;
  }
  EXPECT_LT(wb.Height("GRID", 7), 21.0);
}

TEST_F(TReportTest, UyusumTemplatesFillParametersAndRow15) {
  struct Case {
    const char* file;
    bool affine;
  };
  for (const Case& c : {Case{"Uyusum_Helmert2D.xlsx", false}, Case{"Uyusum_Affine2D.xlsx", true}}) {
    SCOPED_TRACE(c.file);
    // The columns mix lower- and upper-case names (y22, x22, Ty), and the expected cells confirm
    // that the band picks them up.
    MemoryDataSet h({"ID", "SEC", "NOKNO", "X1", "Y1", "X2", "Y2", "UYUSUMLU", "VX", "VY", "T", "C",
                     "y22", "x22", "Ty"});
    // P1 is consistent (UYUSUMLU 1) and P2 is not (0). The conditional format checked below marks
    // only P2's row.
    h.AddRow({1.0, 1.0, "P1", 4500100.123, 500200.456, 4500110.0, 500190.0, 1.0, 0.012, -0.004, 0.8,
              2.45, 500190.01, 4500110.01, 0.5});
    h.AddRow({2.0, 1.0, "P2", 4500200.0, 500300.0, 4500210.0, 500290.0, 0.0, -0.2, 0.1, 3.1, 2.45,
              500290.1, 4500210.2, 2.9});
    TReport report;
    // rfind(prefix, 0) == 0 is a starts-with test, so every key beginning with "donukluk" or
    // "olcek" gets the same text.
    report.OnGetFieldValue = [&](const std::string& field, CellValue& value) {
      if (field == "X0")
        value = 12.3456;
      else if (field == "Y0")
        value = -7.5;
      else if (field == "ka" || field == "kb" || field == "kc" || field == "kd")
        value = 0.99999;
      else if (field.rfind("donukluk", 0) == 0)
        value = std::string("0.0012 grad");
      else if (field.rfind("olcek", 0) == 0)
        value = std::string("1.2 ppm (1.0000012)");
      else if (field == "m0" || field == "mp")
        value = std::string("0.012 m.");
      else if (field == "tx")
        value = h.Value("T");
      else
        return false;
      return true;
    };
    report.OnFormatCell = [](TReport::Band band, int rowInTemplate, int row, int, Worksheet& sheet,
                             const CellValue&) {
      // Only copies of template row 15 are raised, and only up to 15; taller template heights
      // stay.
      if (band == TReport::Band::MasterData && rowInTemplate == 15 && sheet.RowHeight(row) < 15) {
        sheet.SetRowHeight(row, 15);
      }
    };
    report.DataSet = &h;
    report.Template = ProgramFile(c.file);
    const auto wb = ReadWorkbook(report.Build());
    const std::string s = "Uyuşum";
    EXPECT_DOUBLE_EQ(wb.Number(s, "C4"), 12.3456);
    EXPECT_DOUBLE_EQ(wb.Number(s, "C5"), -7.5);
    EXPECT_EQ(wb.Text(s, "H4"), "0.0012 grad");
    EXPECT_DOUBLE_EQ(wb.Number(s, c.affine ? "C10" : "C9"), 2.45);  // the column C, first record
    EXPECT_EQ(wb.Text(s, "A15"), "P1");
    EXPECT_EQ(wb.Text(s, "A16"), "P2");
    EXPECT_DOUBLE_EQ(wb.Number(s, "B15"), 4500100.123);
    EXPECT_DOUBLE_EQ(wb.Number(s, "H16"), 3.1);
    EXPECT_DOUBLE_EQ(wb.Number(s, c.affine ? "J16" : "I16"), 0.0);
    if (c.affine) {
      EXPECT_DOUBLE_EQ(wb.Number(s, "I16"), 2.9);
    }
    EXPECT_GE(wb.Height(s, 15), 15.0);
    // Inconsistent points are filled light red: the template's rule on row 15
    // now covers both records.
    const std::string result = c.affine ? "$J15" : "$I15";
    EXPECT_EQ(wb.conditions.at(s + (c.affine ? "!A15:J16" : "!A15:I16")),
              "AND(" + result + "<>\"\"," + result + "=0)");
    // The longest parameter texts are not clipped by a narrow merge.
    EXPECT_TRUE(wb.merges.count(s + (c.affine ? "!H6:J6" : "!H5:I5")));
  }
}

// jeoFormat's columns in table order.
const std::vector<std::string> kJeoFormatColumns = {"sklnok_no",
                                                    "proje_adi",
                                                    "sklnok_adi",
                                                    "sklkisa_adi",
                                                    "jeodezik_no",
                                                    "paf250",
                                                    "paf100",
                                                    "paf50",
                                                    "paf25",
                                                    "datum_kodu",
                                                    "x",
                                                    "y",
                                                    "z",
                                                    "xsig",
                                                    "ysig",
                                                    "zsig",
                                                    "vx",
                                                    "vy",
                                                    "vz",
                                                    "svx",
                                                    "svy",
                                                    "svz",
                                                    "enlem_wgs84",
                                                    "enlder_wgs84",
                                                    "enldak_wgs84",
                                                    "enl_san_wgs84",
                                                    "boylam_wgs84",
                                                    "boyder_wgs84",
                                                    "boydak_wgs84",
                                                    "boy_san_wgs84",
                                                    "elp_yuk",
                                                    "enl_sig",
                                                    "boy_sig",
                                                    "yuks_sig",
                                                    "dom6",
                                                    "saga6_wgs84",
                                                    "yu6_wgs84",
                                                    "dom3",
                                                    "saga3_wgs84",
                                                    "yu3_wgs84",
                                                    "bas_epoğu",
                                                    "datum_wgs84",
                                                    "elipsoid_wgs84",
                                                    "enlem_ed50",
                                                    "enlder_ed50",
                                                    "enldak_ed50",
                                                    "enl_san_ed50",
                                                    "boylam_ed50",
                                                    "boyder_ed50",
                                                    "boydak_ed50",
                                                    "boy_san_ed50",
                                                    "saga6_ed50",
                                                    "yu6_ed50",
                                                    "saga3_ed50",
                                                    "yu3_ed50",
                                                    "ort_yuk",
                                                    "datum_ed50",
                                                    "elipsoid_ed50",
                                                    "tesis_turu",
                                                    "kot_turu",
                                                    "cinsi",
                                                    "tesis_tarihi",
                                                    "tesisi_yapan",
                                                    "son_keşif_trh",
                                                    "il",
                                                    "ilçesi",
                                                    "köyü",
                                                    "dx",
                                                    "dy",
                                                    "dz",
                                                    "rx",
                                                    "ry",
                                                    "rz",
                                                    "k",
                                                    "gravite",
                                                    "manyetik",
                                                    "pafta25000",
                                                    "pafta5000"};

// Builds `points` rows with only six columns set; every other column is a null CellValue. For i =
// 2: "S2", "KUZEY", saga3_wgs84 400002, dom3 30, "I21-c-2".
MemoryDataSet JeoFormat(int points) {
  MemoryDataSet d(kJeoFormatColumns);
  for (int i = 1; i <= points; ++i) {
    std::vector<CellValue> row;
    for (const std::string& c : kJeoFormatColumns) {
      CellValue v;  // null unless set below
      if (c == "sklnok_no") v = "S" + std::to_string(i);
      // The first record has no project name, so CommonKeys answers PROJE with dots, and the
      // titles below expect that.
      if (c == "proje_adi" && i > 1) v = std::string("KUZEY");
      if (c == "saga3_wgs84") v = 400000.0 + i;
      if (c == "dom3") v = 30.0;
      if (c == "köyü") v = std::string("Çağlayık");
      if (c == "pafta5000") v = "I21-c-" + std::to_string(i);
      row.push_back(std::move(v));
    }
    d.AddRow(std::move(row));
  }
  return d;
}

// The keys common to every export, read from the current jeoFormat row and a staff row.
TReport::GetFieldValueHandler CommonKeys(MemoryDataSet& jeo) {
  // The handler captures jeo by reference, so the data set must outlive it. Every call reads
  // whatever row jeo is currently on.
  return [&jeo](const std::string& field, CellValue& value) {
    if (field == "PROJE") {
      const CellValue p = jeo.Value("proje_adi");
      value = IsEmpty(p) ? CellValue{std::string(".......")} : p;
    } else if (field == "DOM_GENISLIK") {
      // dom3 is 30, so this gives "30 - 3", which the sirali_koord title in A3 expects.
      value = FormatGeneralNumber(AsNumber(jeo.Value("dom3"))) + " - 3";
    } else if (field == "COGENLEM" || field == "COGBOYLAM") {
      value = std::string("40 00 00.00000");
    } else if (field == "enlemwgs84" || field == "boylamwgs84") {
      // CurrentIndex counts from zero: the first record gives 40.5 (V6) and the second gives 41.5
      // (V7).
      value = 40.5 + static_cast<double>(jeo.CurrentIndex());  // per record
    } else if (field == "DUZENLEYEN") {
      value = std::string("Ayşe Yılmaz");
    } else if (field == "DUZENL_GOREV" || field == "PROJEMUD" || field == "FIRMASI" ||
               field == "KONTMUH" || field == "KONTMUHGOREV") {
      // The remaining staff keys are answered with the key name plus a fixed suffix. Answering
      // them keeps Build from failing on unanswered keys.
      value = field + " değeri";
    } else {
      return false;
    }
    return true;
  };
}

// Three records fill rows 6 to 8. The staff block below the band is moved down with them and is
// read at rows 10–11.
TEST_F(TReportTest, AgencyFormsFillBandKeysInTextAndTheMovedStaffFooter) {
  struct Case {
    const char* file;
    const char* sheet;
    const char* titleCell;
    const char* title;
    const char* lastPointCell;  // the third point's number
    const char* footerColumn;   // the staff block below three records, rows 10-11
  };
  const Case cases[] = {
      {"JeodezikFormatlar/hgk_format.xlsx", "HGK", "A2", "Proje : .......", "A8", "C"},
      {"JeodezikFormatlar/TKGM_format.xlsx", "TKGM", "A1",
       "TKGM FORMATI - ....... PROJESİ SIKLAŞTIRMA NOKTALARI", "A8", "A"},
      {"JeodezikFormatlar/sirali_koord.xlsx", "Sıralı Koordine Özet", "A3",
       "Dilim Orta Meridyeni ve Genişliği : 30 - 3", "A8", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MemoryDataSet jeo = JeoFormat(3);
    TReport report;
    report.OnGetFieldValue = CommonKeys(jeo);
    report.DataSet = &jeo;
    report.Template = ProgramFile(c.file);
    const auto wb = ReadWorkbook(report.Build());
    EXPECT_EQ(wb.Text(c.sheet, c.titleCell), c.title);
    EXPECT_EQ(wb.Text(c.sheet, "A6"), "S1");
    EXPECT_EQ(wb.Text(c.sheet, c.lastPointCell), "S3");
    // The footer label and the DUZENLEYEN value below it are found in the moved rows. For three
    // records that is row 10 and row 11 of the footer column.
    EXPECT_EQ(wb.Text(c.sheet, std::string(c.footerColumn) + "10"), "Düzenleyen");
    EXPECT_EQ(wb.Text(c.sheet, std::string(c.footerColumn) + "11"), "Ayşe Yılmaz");
  }
  // Turkish column names and the degree keys answered per record.
  MemoryDataSet jeo = JeoFormat(2);
  TReport report;
  report.OnGetFieldValue = CommonKeys(jeo);
  report.DataSet = &jeo;
  report.Template = ProgramFile("JeodezikFormatlar/hgk_format.xlsx");
  const auto hgk = ReadWorkbook(report.Build());
  // BN7 is the second record's köyü, a column name with non-ASCII letters.
  EXPECT_EQ(hgk.Text("HGK", "BN7"), "Çağlayık");
  EXPECT_DOUBLE_EQ(hgk.Number("HGK", "V6"), 40.5);  // enlemwgs84 of each record
  EXPECT_DOUBLE_EQ(hgk.Number("HGK", "V7"), 41.5);
  // Printed over A3 pages that break between bands, number and name repeated.
  EXPECT_EQ(hgk.names.at("HGK!_xlnm.Print_Titles"), "HGK!$A:$B,HGK!$4:$5");
  // The same report object is reused with another template; Build is called again with the same
  // data set.
  report.Template = ProgramFile("JeodezikFormatlar/TKGM_format.xlsx");
  const auto tkgm = ReadWorkbook(report.Build());
  EXPECT_EQ(tkgm.Text("TKGM", "H7"), "40 00 00.00000");
  // N7 is the second record's saga3_wgs84: 400000 + 2.
  EXPECT_DOUBLE_EQ(tkgm.Number("TKGM", "N7"), 400002.0);
}

// A missing template gives an Error whose message holds the full path, and nothing is left in the
// temporary folder.
TEST_F(TReportTest, MissingTemplateNamesTheFileAndLeavesNothing) {
  MemoryDataSet sonuc = Sonuc();
  TReport report;
  report.DataSet = &sonuc;
  report.Template = ProgramFile("Yok.xlsx");
  try {
    report.Build();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), ProgramFile("Yok.xlsx").string() +
                                         " dosyasına rastlanamadı. Programı yeniden yükleyiniz!");
  }
  EXPECT_EQ(FilesInTemp(), 0u);
}

TEST_F(TReportTest, KeyWithoutValueNamesItLeavesNothingAndKeepsTheTemplate) {
  const auto templ = ProgramFile("Uyusum_Helmert2D.xlsx");
  const std::string before = FileBytes(templ);
  MemoryDataSet h({"NOKNO", "X1", "Y1", "X2", "Y2", "UYUSUMLU", "VX", "VY", "T", "C"});
  h.AddRow({"P1", 1.0, 2.0, 3.0, 4.0, 1.0, 0.1, 0.2, 0.3, 2.0});
  TReport report;
  report.OnGetFieldValue = [](const std::string& field, CellValue& value) {
    // The handler answers every key except "donukluk". That key is named in the error, no output
    // file remains, and the template bytes are unchanged.
    if (field == "donukluk") return false;
    value = 1.0;
    return true;
  };
  report.DataSet = &h;
  report.Template = templ;
  try {
    report.Build();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Rapor şablonundaki \"donukluk\" alanının değeri bulunamadı!");
  }
  EXPECT_EQ(FilesInTemp(), 0u);
  EXPECT_EQ(FileBytes(templ), before);

  // Keys are compared exactly; column names ignore letter case.
  report.OnGetFieldValue = [](const std::string& field, CellValue& value) {
    // Only "KA" is answered. The template's first key, X0, is therefore the one reported.
    if (field == "KA") value = 1.0;
    return field == "KA";
  };
  try {
    report.Build();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"X0\""), std::string::npos);
  }
}

// An unknown sheet name gives an error naming the sheet and the template's file name only, not its
// path.
TEST_F(TReportTest, MissingSheetAndEmptyDataSet) {
  MemoryDataSet empty({"NO", "X", "Y", "Z", "VX", "VY", "VZ", "EPOK", "UsedRef"});
  TReport report;
  report.DataSet = &empty;
  report.Template = ProgramFile("HizHesabi.xlsx");
  report.TemplSheet = "Yok";
  try {
    report.Build();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "\"Yok\" sayfası HizHesabi.xlsx rapor şablonunda bulunamadı!");
  }
  EXPECT_EQ(FilesInTemp(), 0u);

  // With TemplSheet cleared, the template's own sheet is filled. An empty data set keeps the
  // headings (A6) and leaves band row 8 without values in A and H.
  report.TemplSheet.clear();
  const auto wb = ReadWorkbook(report.Build());
  EXPECT_EQ(wb.Text("Hız Kestirimi", "A6"), "Nokta No");
  EXPECT_FALSE(wb.Has("Hız Kestirimi", "A8"));
  EXPECT_FALSE(wb.Has("Hız Kestirimi", "H8"));
}

}  // namespace
}  // namespace revevora
