// The epoch sheet's workbooks, built from the generated templates and read back
// with openpyxl (the system Python), and the report keys common to every export.
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "EpochTestSupport.hpp"
#include "geodesy/AngleText.hpp"
#include "reports/CellValue.hpp"
#include "support/WorkbookReadBack.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/JeoFormatSheet.hpp"

namespace revevora::testing {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// The facts of the shared read-back keyed "sheet!A1" and "sheet!row", which keeps
// the checks below short.
struct ReadBack {
  std::string sheets;  // joined by ","
  // Text cell values, keyed by sheet name, "!" and cell reference, such as "GRID!A2".
  std::map<std::string, std::string> cells;
  // Numeric cell values, under the same keys as the text cells.
  std::map<std::string, double> numbers;
  // Row heights in points, keyed by sheet name, "!" and the row number in decimal, such as
  // "KART!7".
  std::map<std::string, double> heights;

  // at() throws std::out_of_range for an absent key, so a missing numeric cell fails the test
  // instead of reading as zero.
  double Number(const std::string& key) const { return numbers.at(key); }
  // True when the key is in either map; the tests use its negation to show a cell was left empty.
  bool Has(const std::string& key) const { return cells.count(key) + numbers.count(key) > 0; }
  // A row with no recorded height reads as 0.0, which the tests use for rows below the records and
  // for GRID's unchanged rows.
  double Height(const std::string& key) const {
    const auto it = heights.find(key);
    return it == heights.end() ? 0.0 : it->second;
  }
};

// Flattens the per-sheet maps of test::ReadWorkbook into flat keys; the sheet names keep their
// order, so {"GRID", "KART", "COG"} becomes "GRID,KART,COG".
ReadBack ReadWorkbook(const std::filesystem::path& file) {
  const test::ReadBack wb = test::ReadWorkbook(file);
  ReadBack r;
  for (const std::string& sheet : wb.sheets) r.sheets += (r.sheets.empty() ? "" : ",") + sheet;
  for (const auto& [sheet, cells] : wb.text)
    for (const auto& [cell, text] : cells) r.cells[sheet + "!" + cell] = text;
  for (const auto& [sheet, cells] : wb.number)
    for (const auto& [cell, value] : cells) r.numbers[sheet + "!" + cell] = value;
  for (const auto& [sheet, rows] : wb.height)
    for (const auto& [row, points] : rows) r.heights[sheet + "!" + std::to_string(row)] = points;
  return r;
}

// Each test starts from three shifted and computed points and gets its workbooks through Build,
// which records them for TearDown to delete.
class EpochExcelTest : public EpochSheetFixture {
 protected:
  void SetUp() override {
    EpochSheetFixture::SetUp();
    // A and B carry velocities (seven words), while C has only coordinates (four words), so C gets
    // no shifted coordinates.
    ReadThroughCommand(Write("p.txt",
                             "A 4121948.5 2652187.9 4069023.8 -0.02 0.01 0.01\n"
                             "B 4208830.7 2334850.2 4171267.1 -0.01 0.01 0.01\n"
                             "C 4121900 2652100 4069000\n"));
    Sheet().ElipsoidSec(1);  // GRS80
    Sheet().edDayanakRefEpokChange(2005.0);
    Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2008), month(5), day(15)});
    // The shift comes after the base epoch and the date, since it is unavailable without the base
    // epoch in mode 0.
    Sheet().actOteleExecute();
    Sheet().actCalculateCogAndGridCoordinatesExecute();
    Sheet().SetCurrentRow(0);
  }
  ReadBack Build(int view) {
    const auto file = Sheet().BuildExcelReport(view);
    built.push_back(file);
    return ReadWorkbook(file);
  }
  void TearDown() override {
    for (const auto& f : built) std::filesystem::remove(f);
    EpochSheetFixture::TearDown();
  }
  std::vector<std::filesystem::path> built;
};

// The header holds the date, its day of the year (31+29+31+30+15 = 136 in leap 2008) and the epoch
// 2008 + 136/365.25 = 2008.372…, shown as "2008.37". Records start at row 7: A, B, C.
TEST_F(EpochExcelTest, ShiftReportOfModeZero) {
  const ReadBack r = Build(EpochSheet::kEpokKaydirma);
  EXPECT_EQ(r.sheets, "Epok Kaydırma");
  const std::string s = "Epok Kaydırma!";
  EXPECT_EQ(r.cells.at(s + "C3"), "15/05/2008");
  EXPECT_EQ(r.cells.at(s + "E3"), "136");
  EXPECT_EQ(r.cells.at(s + "H3"), "2008.37");
  EXPECT_EQ(r.cells.at(s + "A7"), "A");
  EXPECT_EQ(r.cells.at(s + "A9"), "C");
  EXPECT_DOUBLE_EQ(r.Number(s + "B7"), At(0, "X1"));
  EXPECT_DOUBLE_EQ(r.Number(s + "I7"), At(0, "X2"));
  EXPECT_DOUBLE_EQ(r.Number(s + "L8"), At(1, "EPOK2"));
  EXPECT_FALSE(r.Has(s + "I9"));  // C has no shifted coordinates
  for (const char* row : {"7", "8", "9"}) EXPECT_EQ(r.Height(s + row), 21.0) << row;
  EXPECT_EQ(r.Height(s + "10"), 0.0);  // nothing below the records
}

// In mode 1, header L3 shows the archive epoch as "2005", while the record cell L7 holds the full
// 2005.4.
TEST_F(EpochExcelTest, ShiftReportOfModeOneCarriesTheArchiveEpoch) {
  Sheet().grpKaydirmaTipiChanging(1);
  Sheet().edArsivRefEpokChange(2005.4);
  const ReadBack r = Build(EpochSheet::kEpokKaydirma);
  EXPECT_EQ(r.cells.at("Epok Kaydırma!L3"), "2005");
  EXPECT_DOUBLE_EQ(r.Number("Epok Kaydırma!L7"), 2005.4);
}

TEST_F(EpochExcelTest, GridKartCogSheetsFromTheLeftSide) {
  const ReadBack r = Build(EpochSheet::kGrid);
  EXPECT_EQ(r.sheets, "GRID,KART,COG");
  EXPECT_EQ(r.cells.at("GRID!A2"), "REFERANS EPOĞU KOORDİNATLARI");
  EXPECT_EQ(r.cells.at("GRID!D4"), "0");  // archive epoch, not used in mode 0
  EXPECT_DOUBLE_EQ(r.Number("GRID!B7"), At(0, "GridY"));
  EXPECT_DOUBLE_EQ(r.Number("GRID!C9"), At(2, "GridX"));
  EXPECT_EQ(r.cells.at("KART!B3"), "0.00");
  EXPECT_DOUBLE_EQ(r.Number("KART!B7"), At(0, "X1"));
  EXPECT_DOUBLE_EQ(r.Number("KART!D9"), At(2, "Z1"));
  // COG holds text: the latitude in radians goes to degrees in long double, then to
  // degree-minute-second text with point separators.
  EXPECT_EQ(
      r.cells.at("COG!B7"),
      DegreeToDMSText(At(0, "ENLEM") * 180.0L / std::numbers::pi_v<long double>, kPointSeparators));
  EXPECT_DOUBLE_EQ(r.Number("COG!D8"), At(1, "h_Elipsoidal"));
  for (const char* row : {"7", "8", "9"}) {
    EXPECT_EQ(r.Height(std::string("KART!") + row), 21.0) << row;
    EXPECT_EQ(r.Height(std::string("COG!") + row), 21.0) << row;
    EXPECT_EQ(r.Height(std::string("GRID!") + row), 0.0) << row;  // GRID keeps its rows
  }
}

TEST_F(EpochExcelTest, RightSideGivesShiftedCartesianAndTheMeasurementEpoch) {
  Sheet().rgCografiGridSecimChanging(1);
  // The click recomputes from the shifted coordinates, so KART shows X2, and C, which has none,
  // leaves row 9 empty on KART and COG.
  Sheet().rgCografiGridSecimClick();
  const ReadBack r = Build(EpochSheet::kCografi);
  EXPECT_EQ(r.cells.at("KART!A2"), "ÖLÇÜ EPOĞU KOORDİNATLARI");
  EXPECT_DOUBLE_EQ(r.Number("KART!B7"), At(0, "X2"));
  EXPECT_FALSE(r.Has("KART!B9"));
  EXPECT_FALSE(r.Has("COG!B9"));
}

TEST_F(EpochExcelTest, CommandHandsTheWorkbookOverAndAMissingTemplateIsAnError) {
  Sheet().SetActiveView(EpochSheet::kGrid);
  ASSERT_TRUE(Sheet().actSendToExcelUpdate());
  Sheet().actSendToExcelExecute();
  ASSERT_EQ(ui.workbooks.size(), 1u);
  // The handed-over workbook goes into built so that TearDown deletes it.
  built.push_back(ui.workbooks[0]);
  EXPECT_EQ(ReadWorkbook(ui.workbooks[0]).sheets, "GRID,KART,COG");

  // With the template gone, the command throws an Error naming the template file and hands over no
  // further workbook.
  std::filesystem::remove(folder / "GRID_KART_COG.xlsx");
  try {
    Sheet().actSendToExcelExecute();
    FAIL() << "no error for a missing template";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("GRID_KART_COG.xlsx"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ui.workbooks.size(), 1u);
}

TEST_F(EpochSheetFixture, CommonReportKeysFromJeoFormatAndStaff) {
  JeoFormatSheet& jeo = program.JeoFormat();
  ASSERT_TRUE(jeo.AppendRow());
  // The table holds radians; the keys give degrees.
  jeo.SetValue(0, "enlem_wgs84", Value{39.92 * std::numbers::pi / 180.0});
  jeo.SetValue(0, "boylam_wgs84", Value{32.85 * std::numbers::pi / 180.0});
  jeo.SetValue(0, "dom3", Value{std::int64_t{33}});
  jeo.SetValue(0, "paf100", Value{std::string("I30")});
  jeo.SetValue(0, "paf50", Value{std::string("a1")});
  Table& staff = program.Db().tbGorevliler;
  staff.Append();
  staff.FieldByName("DUZENLEYEN").SetString("Ayşe Yılmaz");
  staff.Post();

  // A failed lookup records a test failure but still returns the default CellValue, so later
  // checks keep running.
  const auto key = [&](const std::string& name) {
    CellValue v;
    EXPECT_TRUE(CommonReportKey(program, kTurkishSeparators, name, v)) << name;
    return v;
  };
  // 0.92° × 60 = 55.2′, giving 55′ and 12″; the Turkish separators put a comma in the seconds, and
  // the text ends with a space.
  EXPECT_EQ(AsText(key("COGENLEM")), "39° 55' 12,00000\" ");
  EXPECT_NEAR(AsNumber(key("boylamwgs84")), 32.85, 1e-12);
  EXPECT_NEAR(AsNumber(key("enlemwgs84")), 39.92, 1e-12);
  EXPECT_EQ(AsText(key("COGBOYLAM")), "32° 51' 00,00000\" ");
  // dom3 alone gives both forms: 33 as DOM, and "33 - 3" as DOM_GENISLIK.
  EXPECT_EQ(AsText(key("DOM_GENISLIK")), "33 - 3");
  EXPECT_EQ(AsText(key("DOM")), "33");
  // The leading space stands where paf250 would come; paf100 and paf50 are joined by "-".
  EXPECT_EQ(AsText(key("ELLIBINLIK")), " I30-a1");  // empty paf250
  // An unset project reads as dots and an unset company as empty text.
  EXPECT_EQ(AsText(key("PROJE")), ".......");
  EXPECT_EQ(AsText(key("DUZENLEYEN")), "Ayşe Yılmaz");
  EXPECT_EQ(AsText(key("FIRMASI")), "");
  CellValue v;
  EXPECT_FALSE(CommonReportKey(program, kPointSeparators, "duzenleyen", v));  // exact case
}

}  // namespace
}  // namespace revevora::testing
