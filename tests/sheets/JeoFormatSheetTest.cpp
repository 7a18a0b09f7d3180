// The geodetic-format sheet: the import and its word counts, the field rules, the
// map sheet command, the agency forms read back with openpyxl, the staff row and
// the geodetic-format files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "data/Query.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/JdfFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/RowsReportSource.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"
#include "support/WorkbookReadBack.hpp"

namespace revevora::testing {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Three points, X Y Z on GRS80 computed by hand (closed form, 0.1 mm) from the
// latitudes, longitudes and heights in the comments, none near a sheet edge. The
// map sheets were worked out by hand from the naming rules.
// 39°55'12"N 32°51'20"E h 900 m: I29-b1, 1:5000 I29-b-08-d.
constexpr const char* kAnkara = "4115446.9784 2657875.9033 4071754.5839";
// 40°10'20"N 33°20'40"E h 100 m: H30-c1.
constexpr const char* kNorth = "4077053.0739 2682652.7988 4092680.5885";
// 38°05'30"N 27°11'10"E h 10 m: L18-d3, 1:5000 L18-d-19-b.
constexpr const char* kIzmir = "4470911.6331 2296366.6104 3913462.9407";

// Fixture that starts a Program in a fresh program folder, with a scripted user interface. The
// members are declared in an order that matters: folder is a reference to programFolder's path, so
// programFolder must come first, and program is built from ui, so ui must come before program.
class JeoFormatFixture : public ::testing::Test {
 protected:
  // Every test begins with the fixture's program already started, so its data file and tables
  // exist before the first sheet call.
  void SetUp() override { Start(program); }

  // Takes any Program, not only the fixture's own. The restart test uses it to start a second
  // Program over the same folder with the same steps in the same order.
  void Start(Program& p) {
    p.SetProgramFolder(folder);
    p.DbFilecontrol();
    p.CreateAndOpenTables();
    p.IlkAyarlamalar();
  }

  JeoFormatSheet& Sheet() { return program.JeoFormat(); }
  // The sheet's row source as the grid sees it. Row indexes and RowCount follow any filter that is
  // set, so row 0 is the first shown row, not always the first stored one.
  const RowSource& Jeo() { return Sheet().JeoFormat(); }

  // The bytes are written in binary mode so "\r\n" and the other bytes reach the file exactly as
  // given. An existing file of the same name is truncated, which lets tests reuse names such as
  // "bad.Jdf" and "empty.Jdf".
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Reads the whole file as raw bytes, so saved files can be compared byte for byte and searched
  // for encoded text.
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Looks the column up by name on every call and reads the value from the shown row.
  Value At(int row, const std::string& column) {
    return Jeo().ValueAt(row, Jeo().ColumnIndex(column));
  }
  // The text the grid displays. It follows the program's separators and the sheet's active view,
  // which the import and locale tests switch.
  std::string Display(int row, const std::string& column) {
    return Jeo().TextAt(row, Jeo().ColumnIndex(column), true);
  }
  // The grid's edit of one column through the sheet's setter.
  void Set(int row, const std::string& column, const Value& value) {
    // Goes through the sheet's SetValue by column name, so the sheet's field rules run as they do
    // for a grid edit. LoadJdf, by contrast, stores values as the file gives them.
    Sheet().SetValue(row, column, value);
  }
  // A null becomes NaN, so it never compares equal to an expected number in EXPECT_DOUBLE_EQ.
  double Num(int row, const std::string& column) {
    const Value& v = At(row, column);
    return IsNullValue(v) ? std::nan("") : ValueAsFloat(v);
  }
  std::string Text(int row, const std::string& column) { return ValueAsString(At(row, column)); }
  bool Null(int row, const std::string& column) { return IsNullValue(At(row, column)); }

  // Imports points numbered N1, N2 … at the three places in turn.
  void ImportPoints(int count, const std::string& extra = " 0.01 0.02 0.03 2005.0") {
    // All lines go into one text that is written to points.txt, replacing the file from any
    // earlier call.
    std::string text;
    // Point i takes places[i % 3]: N1 Ankara, N2 north, N3 Izmir, N4 Ankara again. Later tests
    // rely on this to know each row's zone and map sheet.
    const char* places[] = {kAnkara, kNorth, kIzmir};
    // Coordinates written with the separator the extra words use.
    const bool comma = extra.find(',') != std::string::npos;
    for (int i = 0; i < count; ++i) {
      std::string xyz = places[i % 3];
      // With a comma in the extra words, "4115446.9784" becomes "4115446,9784", so the coordinates
      // and the extra words share one decimal separator.
      if (comma) std::replace(xyz.begin(), xyz.end(), '.', ',');
      // The default extra words make 8 words per line: the name, X Y Z, three velocities and the
      // epoch. By the word-count test, that fills vx, vy, vz and bas_epoğu but no sigmas.
      text += "N" + std::to_string(i + 1) + " " + xyz + extra + "\r\n";
    }
    Sheet().ReadPointFile(Write("points.txt", text));
    // An ASSERT in this void helper ends only the helper when it fails. The calling test goes on
    // running.
    ASSERT_EQ(Jeo().RowCount(), count);
  }

  void SetText(int row, const std::string& column, const std::string& text) {
    Set(row, column, Value{text});
  }

  test::ProgramFolder programFolder;
  const std::filesystem::path& folder = programFolder.path();
  test::ScriptedUi ui;
  Program program{ui};
};

// --- Import ----------------------------------------------------------------------

TEST_F(JeoFormatFixture, WordCountsDecideWhichColumnsAreFilled) {
  // Every row shares these X, Y and Z values, so x is the same in every row of the table.
  const std::string xyz = kAnkara;
  // words: 3 (dropped), 4, 5, 7, 8, 11, 12, 13, 14, 15 (dropped)
  const std::string text = "A " + std::string("4115446.9784 2657875.9033") + "\n" +     //
                           "P4 " + xyz + "\n" +                                         //
                           "P5 " + xyz + " 0.01\n" +                                    //
                           "P7 " + xyz + " 0.01 0.02 0.03\n" +                          //
                           "P8 " + xyz + " 0.01 0.02 0.03 2005.5\n" +                   //
                           "P11 " + xyz + " 0.01 0.02 0.03 2005.5 0.1 0.2 0.3\n" +      //
                           "P12 " + xyz + " 0.01 0.02 0.03 2005.5 0.1 0.2 0.3 7\n" +    //
                           "P13 " + xyz + " 0.01 0.02 0.03 2005.5 0.1 0.2 0.3 7 8\n" +  //
                           "P14 " + xyz + " 0.01 0.02 0.03 2005.5 0.1 0.2 0.3 7 8 9\n" + "P15 " +
                           xyz + " 0.01 0.02 0.03 2005.5 0.1 0.2 0.3 7 8 9 10\n";
  // Ten lines go in and eight rows come out: the 3-word line and the 15-word line are both
  // dropped.
  Sheet().ReadPointFile(Write("words.txt", text));
  ASSERT_EQ(Jeo().RowCount(), 8);

  struct Case {
    const char* no;
    bool vx, vy, epoch, sigmas, xyzSigmas;
  };
  // One flag per column group. The vy flag covers vy and vz together, which appear from 7 words
  // on. The epoch appears from 8 words, yuks_sig from 11, and zsig only at 14.
  const Case cases[] = {
      {"P4", false, false, false, false, false}, {"P5", true, false, false, false, false},
      {"P7", true, true, false, false, false},   {"P8", true, true, true, false, false},
      {"P11", true, true, true, true, false},    {"P12", true, true, true, true, false},
      {"P13", true, true, true, true, false},    {"P14", true, true, true, true, true}};
  // Rows keep file order once the dropped lines are gone: row 0 is P4, row 4 is P11 and row 7 is
  // P14.
  for (int row = 0; row < 8; ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.no);
    EXPECT_EQ(Text(row, "sklnok_no"), c.no);
    EXPECT_DOUBLE_EQ(Num(row, "x"), 4115446.9784);
    EXPECT_EQ(!Null(row, "vx"), c.vx);
    EXPECT_EQ(!Null(row, "vy"), c.vy);
    // vz is checked against the vy flag because the two are filled at the same word count.
    EXPECT_EQ(!Null(row, "vz"), c.vy);
    EXPECT_EQ(!Null(row, "bas_epoğu"), c.epoch);
    EXPECT_EQ(!Null(row, "yuks_sig"), c.sigmas);
    EXPECT_EQ(!Null(row, "zsig"), c.xyzSigmas);
    // Everything derived is there whatever the count.
    for (const char* derived : {"enlem_wgs84", "boylam_wgs84", "elp_yuk", "dom3", "saga3_wgs84",
                                "yu6_wgs84", "pafta25000", "pafta5000"})
      EXPECT_FALSE(Null(row, derived)) << derived;
  }
  // Row 7 is P14, whose 14th word is 9 (name, three coordinates, three velocities, epoch, three
  // values, then 7, 8, 9), so zsig holds 9.
  EXPECT_DOUBLE_EQ(Num(7, "zsig"), 9.0);
  // Row 5 is P12. Its 11th word, 0.3, is the value held in yuks_sig.
  EXPECT_DOUBLE_EQ(Num(5, "yuks_sig"), 0.3);
  // Reading through ReadPointFile leaves the file label at "...".
  EXPECT_EQ(Sheet().lblFile(), "...");
}

TEST_F(JeoFormatFixture, ImportDerivesAnglesZonesGridAndMapSheets) {
  ImportPoints(3);
  // Each case holds a row's latitude and longitude as degrees, minutes and seconds, its
  // ellipsoidal height, its 6° and 3° zones, and its map sheet name parts.
  struct Case {
    int row;
    long long d1, m1;
    double s1;
    long long d2, m2;
    double s2, h;
    int dom6, dom3;
    const char *paf100, *paf50, *paf25, *p25, *p5;
  };
  // The north point's 1:5000 name is given only as "H30-c-", because the check below compares just
  // that many leading characters.
  const Case cases[] = {
      {0, 39, 55, 12, 32, 51, 20, 900, 33, 33, "I29", "b", "1", "I29-b1", "I29-b-08-d"},
      {1, 40, 10, 20, 33, 20, 40, 100, 33, 33, "H30", "c", "1", "H30-c1", "H30-c-"},
      {2, 38, 5, 30, 27, 11, 10, 10, 27, 27, "L18", "d", "3", "L18-d3", "L18-d-19-b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // llround is used because the degree and minute parts are read back as floating values.
    EXPECT_EQ(std::llround(Num(c.row, "enlder_wgs84")), c.d1);
    EXPECT_EQ(std::llround(Num(c.row, "enldak_wgs84")), c.m1);
    EXPECT_NEAR(Num(c.row, "enl_san_wgs84"), c.s1, 2e-5);  // 0.1 mm in X, Y, Z
    EXPECT_EQ(std::llround(Num(c.row, "boyder_wgs84")), c.d2);
    EXPECT_EQ(std::llround(Num(c.row, "boydak_wgs84")), c.m2);
    EXPECT_NEAR(Num(c.row, "boy_san_wgs84"), c.s2, 2e-5);
    EXPECT_NEAR(Num(c.row, "elp_yuk"), c.h, 1e-3);
    EXPECT_EQ(std::llround(Num(c.row, "dom6")), c.dom6);
    EXPECT_EQ(std::llround(Num(c.row, "dom3")), c.dom3);
    EXPECT_EQ(Text(c.row, "paf100"), c.paf100);
    EXPECT_EQ(Text(c.row, "paf50"), c.paf50);
    EXPECT_EQ(Text(c.row, "paf25"), c.paf25);
    EXPECT_EQ(Text(c.row, "pafta25000"), c.p25);
    // This compares a prefix of the length of p5. For "H30-c-" that is six characters, so the rest
    // of that point's 1:5000 name goes unchecked.
    EXPECT_EQ(Text(c.row, "pafta5000").substr(0, std::string(c.p5).size()), c.p5);
  }
  // Radians in the table, degrees on screen.
  EXPECT_NEAR(Num(0, "enlem_wgs84"), (39 + 55 / 60.0 + 12 / 3600.0) * kRad, 1e-10);
  // 32°51'20" is 32.8555… degrees. The default view shows decimal degrees, so the first 11
  // characters are "32.85555555".
  EXPECT_EQ(Display(0, "boylam_wgs84").substr(0, 11), "32.85555555");
  // The kTkgm view shows the same angle as degrees, minutes and seconds with five decimals and a
  // trailing space, while x keeps its plain text.
  Sheet().SetActiveView(JeoFormatSheet::kTkgm);
  EXPECT_EQ(Display(0, "boylam_wgs84"), "32° 51' 20.00000\" ");
  EXPECT_EQ(Display(0, "x"), "4115446.9784");
}

TEST_F(JeoFormatFixture, ImportReplacesRowsAndLeavesTableForEmptyOrUnreadableFiles) {
  ImportPoints(3);
  // Ankara and north lie in zone 33 and Izmir in 27, so this filter keeps 2 of the 3 rows.
  Sheet().SetFilter("dom3", Value{std::int64_t{33}});
  ASSERT_EQ(Jeo().RowCount(), 2);
  // A filter left from the grids does not hide the new points.
  Sheet().ReadPointFile(Write("second.txt", std::string("S1 ") + kIzmir + "\n"));
  EXPECT_FALSE(Sheet().Filtered());
  ASSERT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Text(0, "sklnok_no"), "S1");

  Sheet().SaveJdf(folder / "keep.Jdf");
  // The label is taken after the save, so the checks below compare against whatever label the save
  // left.
  const std::string label = Sheet().lblFile();
  // An empty file throws NoPointLineError and leaves both the table's rows and the label
  // untouched.
  EXPECT_THROW(Sheet().ReadPointFile(Write("empty.txt", "")), NoPointLineError);
  EXPECT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Sheet().lblFile(), label);
  // A text note gives no point either: the table and its file label stay, and the
  // user reads which line was refused.
  ui.files.push_back(Write("note.txt", "Koordinatlar yarın gelecek\n").string());
  Sheet().btnJeoFileOkuClick();
  EXPECT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Sheet().lblFile(), label);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find("(1. satır): \"Koordinatlar yarın gelecek\""),
            std::string::npos);

  // A missing file goes to errors, not to information, and the table still keeps its one row.
  ui.files.push_back((folder / "missing.txt").string());
  Sheet().btnJeoFileOkuClick();
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!");
  EXPECT_EQ(Jeo().RowCount(), 1);
  // Each prompt is recorded as title, filters and mode, joined with "|". Here the dialog opens a
  // file.
  EXPECT_EQ(ui.prompts.back(), "Nokta Koordinat ve Hız Bilgilerini oku|*.*|Tüm Dosyalar|*.*|open");
}

// Under the Turkish separators a comma is the decimal mark. The C1 line is read, while the P1 line
// with decimal points is refused.
TEST_F(JeoFormatFixture, ImportReadsNumbersWithTheLocaleSeparator) {
  program.SetSeparators(kTurkishSeparators);
  Sheet().ReadPointFile(Write("comma.txt",
                              "C1 4115446,9784 2657875,9033 4071754,5839 0,01\n"
                              "P1 4115446.9784 2657875.9033 4071754.5839\n"));
  ASSERT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Text(0, "sklnok_no"), "C1");
  EXPECT_DOUBLE_EQ(Num(0, "vx"), 0.01);
  // The display follows the locale, so 32.8555… shows as "32,85555555".
  EXPECT_EQ(Display(0, "boylam_wgs84").substr(0, 11), "32,85555555");
}

// Of the two lines only the long-named point remains.
TEST_F(JeoFormatFixture, PointOutsideTheMapSeriesIsDroppedAndLongNumbersCut) {
  // 34°N lies south of the series' last row.
  Sheet().ReadPointFile(
      Write("south.txt", std::string("SOUTH 4439299.9742 2882915.1117 3546446.5637\n") +
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ " + kAnkara + "\n"));
  ASSERT_EQ(Jeo().RowCount(), 1);
  // The 26-letter name is cut to its first 20 characters, A through T.
  EXPECT_EQ(Text(0, "sklnok_no"), "ABCDEFGHIJKLMNOPQRST");
}

// --- Field rules and the map sheet command --------------------------------------------

TEST_F(JeoFormatFixture, FieldRulesRecomputeTheirColumnsOnly) {
  ImportPoints(1);
  // The values from before the edits are kept so each field rule can be seen to touch only its own
  // columns.
  const double north33 = Num(0, "yu3_wgs84"), east33 = Num(0, "saga3_wgs84");
  const double lat = Num(0, "enlem_wgs84");

  // Another zone: grid from X, Y, Z for that meridian; angles and sheets stay.
  Set(0, "dom3", Value{std::int64_t{30}});
  EXPECT_NE(Num(0, "saga3_wgs84"), east33);
  // The point's longitude is 32°51', which is 2°51' east of the 30° meridian. That puts its
  // easting well above 700000.
  EXPECT_GT(Num(0, "saga3_wgs84"), 700000.0);  // 2°51' east of 30°
  EXPECT_NE(Num(0, "yu3_wgs84"), north33);
  EXPECT_DOUBLE_EQ(Num(0, "enlem_wgs84"), lat);
  EXPECT_EQ(Text(0, "pafta5000"), "I29-b-08-d");
  // Going back to zone 33 gives the first easting again to within 1e-6, because the grid is
  // recomputed from X, Y and Z each time.
  Set(0, "dom3", Value{std::int64_t{33}});
  EXPECT_NEAR(Num(0, "saga3_wgs84"), east33, 1e-6);

  // A new latitude: its parts follow, the map sheets wait for the command.
  Set(0, "enlem_wgs84", Value{(40 + 20.5 / 60) * kRad});
  EXPECT_EQ(std::llround(Num(0, "enlder_wgs84")), 40);
  EXPECT_EQ(std::llround(Num(0, "enldak_wgs84")), 20);
  EXPECT_EQ(Text(0, "paf100"), "I29");
  Sheet().actPaftalariHesaplaExecute();
  EXPECT_EQ(Text(0, "paf100"), "H29");
  EXPECT_EQ(Text(0, "pafta25000"), "H29-b4");

  // paf50 typed while paf25 is empty leaves the 1:25000 name as it was.
  Set(0, "paf25", Value{});
  Set(0, "paf50", Value{std::string("a")});
  EXPECT_EQ(Text(0, "pafta25000"), "H29-b4");
  Set(0, "paf25", Value{std::string("2")});
  EXPECT_EQ(Text(0, "pafta25000"), "H29-a2");
}

TEST_F(JeoFormatFixture, MapSheetCommandRefusesAPointOutsideTheSeriesAndChangesNothing) {
  ImportPoints(2);
  // "X1" marks row 0, so any change the refused command made to it would show.
  SetText(0, "paf100", "X1");
  // 34.5°N lies south of the series, so the command cannot name a sheet for N2.
  Set(1, "enlem_wgs84", Value{34.5 * kRad});  // south of the series
  try {
    Sheet().actPaftalariHesaplaExecute();
    FAIL() << "no error";
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("'N2' noktasının paftası hesaplanamadı"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Text(0, "paf100"), "X1");
  // This passes unless the command is enabled while a new row waits, so the refusal leaves no
  // pending row behind.
  EXPECT_FALSE(Sheet().actPaftalariHesaplaUpdate() && Sheet().NewRowPending());
}

// --- Forms -----------------------------------------------------------------------------

TEST_F(JeoFormatFixture, FormsAnswerKeysFromTheRecordBeingFilled) {
  ImportPoints(3);
  // The project name and the 1:250000 sheet are set on row 0 only. DBEdit1Exit then stores the
  // staff text, as it does when the user leaves the box.
  SetText(0, "proje_adi", "KUZEY");
  SetText(0, "paf250", "NJ 36-5");
  Sheet().SetStaffText("DUZENLEYEN", "Ayşe Yılmaz");
  Sheet().DBEdit1Exit();

  // Each form command leaves one workbook path in ui.workbooks. The tests read it back and then
  // delete the file.
  Sheet().miHGKClick(JeoFormatSheet::kFormTkgm);
  ASSERT_EQ(ui.workbooks.size(), 1u);
  const auto tkgm = test::ReadWorkbook(ui.workbooks[0]);
  std::filesystem::remove(ui.workbooks[0]);
  const std::string s = tkgm.sheets.at(0);
  // Scans every text cell of one sheet for an exact match.
  const auto hasText = [](const test::ReadBack& wb, const std::string& sheet,
                          const std::string& wanted) {
    for (const auto& [cell, text] : wb.text.at(sheet))
      if (text == wanted) return true;
    return false;
  };
  // Each row its own point: the degree texts of all three rows are there.
  EXPECT_TRUE(hasText(tkgm, s, "39° 55' 12.00000\" "));
  EXPECT_TRUE(hasText(tkgm, s, "40° 10' 20.00000\" "));
  EXPECT_TRUE(hasText(tkgm, s, "38° 05' 30.00000\" "));
  EXPECT_TRUE(hasText(tkgm, s, "TKGM FORMATI - KUZEY PROJESİ SIKLAŞTIRMA NOKTALARI"));

  // The HGK form writes latitudes as numbers in decimal degrees, so each point is searched among
  // the numeric cells within 1e-8.
  Sheet().miHGKClick(JeoFormatSheet::kFormHgk);
  ASSERT_EQ(ui.workbooks.size(), 2u);
  const auto hgk = test::ReadWorkbook(ui.workbooks[1]);
  std::filesystem::remove(ui.workbooks[1]);
  const std::string h = hgk.sheets.at(0);
  for (const double degrees :
       {39 + 55 / 60.0 + 12 / 3600.0, 40 + 10 / 60.0 + 20 / 3600.0, 38 + 5 / 60.0 + 30 / 3600.0}) {
    bool found = false;
    for (const auto& [cell, value] : hgk.number.at(h))
      if (std::fabs(value - degrees) < 1e-8) found = true;
    EXPECT_TRUE(found) << degrees;
  }
  EXPECT_TRUE(hasText(hgk, h, "Ayşe Yılmaz"));
  EXPECT_TRUE(hasText(hgk, h, "Proje : KUZEY"));

  // For the ordered form the test checks only that a workbook is produced.
  Sheet().miHGKClick(JeoFormatSheet::kFormSirali);
  ASSERT_EQ(ui.workbooks.size(), 3u);
  std::filesystem::remove(ui.workbooks[2]);
}

TEST_F(JeoFormatFixture, CommonKeysOfAReportOverJeoFormatReadTheRecordBeingFilled) {
  ImportPoints(3);
  SetText(1, "proje_adi", "KUZEY");
  SetText(1, "paf250", "NJ 36-5");
  // Report keys must read the row the report is at, not the grid's current row, so the current row
  // is held on row 0 to keep the two apart.
  Sheet().SetCurrentRow(0);  // the current row stays on the first row throughout
  RowsReportSource source(Sheet().JeoFormat());
  // Hands CommonReportKey the shown row at the source's position as the record, or nullptr once
  // the source is past the last row. The call returns true when it knows the key and fills v.
  const auto key = [&](const std::string& name) {
    CellValue v;
    const JeoFormatRow* record =
        source.CurrentRow() < Jeo().RowCount() ? &Sheet().ShownRow(source.CurrentRow()) : nullptr;
    EXPECT_TRUE(CommonReportKey(program, kPointSeparators, name, v, record)) << name;
    return v;
  };
  struct Row {
    const char *proje, *ellibinlik, *cogenlem;
    double enlem;
  };
  // An empty project shows as ".......". ELLIBINLIK joins paf250, a space and paf100-paf50, so a
  // row without paf250 gives " I29-b" and row 1 gives "NJ 36-5 H30-c".
  const Row rows[] = {
      {".......", " I29-b", "39° 55' 12.00000\" ", 39 + 55 / 60.0 + 12 / 3600.0},
      {"KUZEY", "NJ 36-5 H30-c", "40° 10' 20.00000\" ", 40 + 10 / 60.0 + 20 / 3600.0},
      {".......", " L18-d", "38° 05' 30.00000\" ", 38 + 5 / 60.0 + 30 / 3600.0}};
  source.First();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.proje);
    ASSERT_FALSE(source.Eof());
    EXPECT_EQ(std::get<std::string>(key("PROJE")), r.proje);
    EXPECT_EQ(std::get<std::string>(key("ELLIBINLIK")), r.ellibinlik);
    EXPECT_EQ(std::get<std::string>(key("COGENLEM")), r.cogenlem);
    EXPECT_NEAR(std::get<double>(key("enlemwgs84")), r.enlem, 1e-8);
    source.Next();
  }
  // Walking the report source leaves the sheet's current row where it was.
  EXPECT_EQ(Sheet().CurrentRow(), 0);
}

TEST_F(JeoFormatFixture, TwentyFivePointsGiveThreeTkgmA4PagesAndTheFilterGoesAfterwards) {
  ImportPoints(25);
  // Rows 20 to 24 are N21 to N25, which fill the third page.
  for (int row = 20; row < 25; ++row) SetText(row, "proje_adi", "GÜNEY");
  Sheet().SetStaffText("KONTMUH", "Ece Kaya");
  Sheet().DBEdit1Exit();

  const auto book = Sheet().BuildTkgmA4Workbook();
  ASSERT_TRUE(book);
  const auto wb = test::ReadWorkbook(*book);
  std::filesystem::remove(*book);
  // Pages hold 10 points each, so 25 points make 10, 10 and 5, with the sheets listed last page
  // first.
  ASSERT_EQ(wb.sheets, (std::vector<std::string>{"ITRF-Sayfa3", "ITRF-Sayfa2", "ITRF-Sayfa1"}));
  struct Page {
    const char* sheet;
    int first, count;
    const char *title, *zone, *sheet50;
  };
  // Points cycle Ankara (33°), north (33°), Izmir (27°): page 2 starts at N11
  // (north), page 3 at N21 (Izmir), whose zone must not repeat the pages before.
  for (const Page& p : {Page{"ITRF-Sayfa1", 1, 10, "", "33 - 3", " I29-b"},
                        Page{"ITRF-Sayfa2", 11, 10, "", "33 - 3", " H30-c"},
                        Page{"ITRF-Sayfa3", 21, 5, "GÜNEY", "27 - 3", " L18-d"}}) {
    SCOPED_TRACE(p.sheet);
    EXPECT_EQ(wb.Text(p.sheet, "A5"),
              std::string(p.title) + "  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ");
    EXPECT_EQ(wb.Text(p.sheet, "M9"),
              std::string("Dilim Orta Meridyeni ve Genişliği  :  ") + p.zone);
    EXPECT_EQ(wb.Text(p.sheet, "D7"), p.sheet50);
    EXPECT_EQ(wb.Text(p.sheet, "N39"), "Ece Kaya");
    // Each point appears twice on a page, in rows 13 to 22 and again in rows 26 to 35. Slots past
    // the page's count hold no cell at all.
    for (int k = 0; k < 10; ++k) {
      const std::string upper = std::to_string(13 + k), lower = std::to_string(26 + k);
      if (k < p.count) {
        const int i = p.first + k;
        EXPECT_EQ(wb.Text(p.sheet, "A" + upper), "N" + std::to_string(i));
        EXPECT_EQ(wb.Text(p.sheet, "A" + lower), "N" + std::to_string(i));
        // Column K of the lower block holds vx as text, which is 0.01 from the import.
        EXPECT_EQ(wb.Text(p.sheet, "K" + lower), "0.01");
      } else {
        EXPECT_FALSE(wb.Has(p.sheet, "A" + upper)) << upper;
        EXPECT_FALSE(wb.Has(p.sheet, "E" + upper)) << upper;
        EXPECT_FALSE(wb.Has(p.sheet, "A" + lower)) << lower;
      }
    }
  }
  // Values as plain text: the degree text, the grid in general format.
  EXPECT_EQ(wb.Text("ITRF-Sayfa1", "E13"), "39° 55' 12.00000\" ");
  EXPECT_EQ(wb.Text("ITRF-Sayfa1", "E26"), "4115446.9784");
  EXPECT_EQ(wb.Text("ITRF-Sayfa1", "M13"), FormatGeneral(Num(0, "saga3_wgs84"), kPointSeparators));

  // The list holds each distinct 1:50000 sheet once, in sorted order.
  EXPECT_EQ(Sheet().Sheet50List(), (std::vector<std::string>{"H30-c", "I29-b", "L18-d"}));
  // Izmir points are N3, N6, … N24, eight in all, so they fit on one page from A13 to A20 and A21
  // stays empty. The table is left unfiltered afterwards.
  const auto izmir = Sheet().BuildTkgmA4Workbook(std::string("L18-d"));
  ASSERT_TRUE(izmir);
  EXPECT_FALSE(Sheet().Filtered());
  EXPECT_EQ(Jeo().RowCount(), 25);
  const auto one = test::ReadWorkbook(*izmir);
  std::filesystem::remove(*izmir);
  ASSERT_EQ(one.sheets, (std::vector<std::string>{"ITRF-Sayfa1"}));
  EXPECT_EQ(one.Text("ITRF-Sayfa1", "M9"), "Dilim Orta Meridyeni ve Genişliği  :  27 - 3");
  EXPECT_EQ(one.Text("ITRF-Sayfa1", "A13"), "N3");
  EXPECT_EQ(one.Text("ITRF-Sayfa1", "A20"), "N24");
  EXPECT_FALSE(one.Has("ITRF-Sayfa1", "A21"));

  // A sheet name that is no value of the table gives an empty page, not an error.
  const auto none = Sheet().BuildTkgmA4Workbook(std::string("L18-d\" OR 1=1 --"));
  ASSERT_TRUE(none);
  const auto empty = test::ReadWorkbook(*none);
  std::filesystem::remove(*none);
  EXPECT_FALSE(empty.Has("ITRF-Sayfa1", "A13"));
  EXPECT_EQ(Jeo().RowCount(), 25);
}

TEST_F(JeoFormatFixture, MissingTkgmA4TemplateIsReported) {
  ImportPoints(1);
  // With the template file gone the command reports kTkgmA4Missing and writes no workbook.
  std::filesystem::remove(folder / "JeodezikFormatlar" / JeoFormatSheet::kTemplateTkgmA4);
  Sheet().miHGKClick(JeoFormatSheet::kFormTkgmA4All);
  EXPECT_TRUE(ui.workbooks.empty());
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], JeoFormatSheet::kTkgmA4Missing);
}

TEST_F(JeoFormatFixture, StaffNamesAreStoredWhenABoxIsLeft) {
  Sheet().SetStaffText("PROJEMUD", "Can Demir");
  Sheet().SetStaffText("FIRMASI", "Ölçü Ltd.");
  // Leaving the box stores the staff texts in GOREVLILER as a single row, and StaffText reads them
  // back.
  Sheet().DBEdit1Exit();
  Query q(program.Db().db);
  q.SetSQL("SELECT PROJEMUD, FIRMASI FROM GOREVLILER");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(ValueAsString(q.FieldValue(0)), "Can Demir");
  EXPECT_EQ(ValueAsString(q.FieldValue(1)), "Ölçü Ltd.");
  EXPECT_EQ(Sheet().StaffText("FIRMASI"), "Ölçü Ltd.");
}

// --- Geodetic-format files ------------------------------------------------------------

TEST_F(JeoFormatFixture, JdfLineIsWrittenAsTheFormatSaysAndRoundTrips) {
  // AppendRow gives an empty row 0 to fill in, since the table starts without rows.
  ASSERT_TRUE(Sheet().AppendRow());
  Set(0, "sklnok_no", Value{std::string("N1")});
  // The apostrophe comes back doubled in the file, as 'O''Neil'.
  Set(0, "proje_adi", Value{std::string("O'Neil")});
  // The file keeps 15 significant digits, so 4208830.123456789 is written as 4208830.12345679.
  Set(0, "x", Value{4208830.123456789});
  Set(0, "bas_epoğu", Value{2005.0});
  Set(0, "k", Value{std::string("ğüşiöçĞÜŞİÖÇ")});
  const auto file = folder / "one.Jdf";
  Sheet().SaveJdf(file);
  const std::string bytes = Slurp(file);

  EXPECT_EQ(bytes.substr(0, 52), "INSERT INTO jeoFormat (sklnok_no, proje_adi, sklnok_");
  EXPECT_NE(bytes.find("bas_epo\xF0u, datum_wgs84"), std::string::npos);  // Windows-1254
  // Every column of the table is listed in the statement, and each unset column is written as NULL
  // in that order.
  EXPECT_NE(bytes.find(") values ('N1', 'O''Neil', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                       "NULL, 4208830.12345679, NULL"),
            std::string::npos);
  // The epoch 2005.0 is written without a fraction, as 2005.
  EXPECT_NE(bytes.find(", 2005, NULL"), std::string::npos);
  EXPECT_NE(bytes.find("'\xF0\xFC\xFEi\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7'"), std::string::npos);
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), ");\r\n\r\n");
  // Two newlines in the file mean exactly one statement, ended by ");" and a blank CRLF line.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);

  // Unlike a point import, loading an empty JDF file empties the table without an error.
  Sheet().LoadJdf(Write("empty.Jdf", ""));
  ASSERT_EQ(Jeo().RowCount(), 0);
  Sheet().LoadJdf(file);
  ASSERT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Text(0, "proje_adi"), "O'Neil");
  EXPECT_EQ(Text(0, "k"), "ğüşiöçĞÜŞİÖÇ");
  EXPECT_DOUBLE_EQ(Num(0, "x"), 4208830.12345679);
  EXPECT_TRUE(Null(0, "sklnok_adi"));
  // After a load the label holds the loaded file's path.
  EXPECT_EQ(Sheet().lblFile(), file.string());

  // Saving what was loaded is the fixed point.
  Sheet().SaveJdf(folder / "again.Jdf");
  EXPECT_EQ(Slurp(folder / "again.Jdf"), bytes);
}

TEST_F(JeoFormatFixture, JdfTextOutsideWindows1254IsWrittenInUtf8AndLosesNothing) {
  ASSERT_TRUE(Sheet().AppendRow());
  Set(0, "sklnok_no", Value{std::string("Ω1")});
  Set(0, "proje_adi", Value{std::string("Öğe → Ω")});
  const auto file = folder / "utf8.Jdf";
  Sheet().SaveJdf(file);
  const std::string bytes = Slurp(file);
  // One character outside Windows-1254 makes the whole file UTF-8, the column names included.
  EXPECT_NE(bytes.find("bas_epoğu"), std::string::npos);  // UTF-8, whole
  EXPECT_NE(bytes.find("'Öğe → Ω'"), std::string::npos);
  Sheet().LoadJdf(Write("empty.Jdf", ""));
  ASSERT_EQ(Jeo().RowCount(), 0);
  Sheet().LoadJdf(file);
  ASSERT_EQ(Jeo().RowCount(), 1);
  EXPECT_EQ(Text(0, "sklnok_no"), "Ω1");
  EXPECT_EQ(Text(0, "proje_adi"), "Öğe → Ω");
  Sheet().SaveJdf(folder / "again.Jdf");
  EXPECT_EQ(Slurp(folder / "again.Jdf"), bytes);
}

TEST_F(JeoFormatFixture, JdfKeepsPointsUnderACommaLocaleAndAcrossARestart) {
  program.SetSeparators(kTurkishSeparators);
  ImportPoints(4, " 0,01 0,02 0,03 2005,25");
  const auto file = folder / "project.Jdf";
  Sheet().SaveJdf(file);
  const std::string bytes = Slurp(file);
  // Numbers in the file always use a decimal point, whatever the locale's separator.
  EXPECT_NE(bytes.find(", 4115446.9784, 2657875.9033, 4071754.5839, "), std::string::npos);
  EXPECT_NE(bytes.find(", 2005.25, "), std::string::npos);
  EXPECT_EQ(bytes.find("0,01"), std::string::npos);

  // A new run on the same data file starts with an empty table.
  std::vector<std::vector<Value>> before;
  for (int row = 0; row < 4; ++row) {
    before.emplace_back();
    for (int c = 0; c < Jeo().ColumnCount(); ++c) before.back().push_back(Jeo().ValueAt(row, c));
  }
  test::ScriptedUi ui2;
  // A second Program with its own scripted ui starts over the same folder. Its jeoFormat table
  // starts empty until the file is loaded.
  auto restarted = std::make_unique<Program>(ui2);
  Start(*restarted);
  restarted->SetSeparators(kTurkishSeparators);
  const RowSource& jeo = restarted->JeoFormat().JeoFormat();
  ASSERT_EQ(jeo.RowCount(), 0);
  restarted->JeoFormat().LoadJdf(file);
  ASSERT_EQ(jeo.RowCount(), 4);
  // The file carries 15 significant digits: computed values come back to those.
  const auto same = [](const Value& a, const Value& b) {
    if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b))
      return JdfNumberText(std::get<double>(a)) == JdfNumberText(std::get<double>(b));
    return a == b;
  };
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < jeo.ColumnCount(); ++c)
      EXPECT_TRUE(same(jeo.ValueAt(row, c), before[row][c])) << row << " " << jeo.ColumnAt(c).name;
  EXPECT_DOUBLE_EQ(ValueAsFloat(jeo.ValueAt(0, jeo.ColumnIndex("x"))), 4115446.9784);
  EXPECT_EQ(restarted->JeoFormat().CurrentRow(), 0);
  // After the reload vx shows with four decimals and the locale's comma.
  EXPECT_EQ(jeo.TextAt(0, jeo.ColumnIndex("vx"), true), "0,0100");
}

TEST_F(JeoFormatFixture, JdfHoldingOtherSqlIsRefusedAndChangesNothing) {
  ImportPoints(2);
  const std::string good = "INSERT INTO jeoFormat (sklnok_no, x) values ('A', 1.5);\r\n";
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  // Each case gives the file's text, the line that must be refused and a piece of text the message
  // must hold.
  const Case cases[] = {
      {"drop", good + "DROP TABLE jeoFormat;\r\n", 2, "DROP TABLE"},
      // The reason in a surveyor's words, not in the file's statement syntax.
      {"not a point", good + "DROP TABLE jeoFormat;\r\n", 2,
       "(bir nokta kaydı değil; her satır bir noktanın sütun adlarını ve değerlerini taşır)"},
      {"update", good + good + "UPDATE jeoFormat SET x = 0;\r\n", 3, "UPDATE"},
      {"other table", "INSERT INTO GOREVLILER (KONTMUH) values ('x');\r\n", 1, "GOREVLILER"},
      {"other table's reason", "INSERT INTO GOREVLILER (KONTMUH) values ('x');\r\n", 1,
       "(başka bir tablonun kaydı; yalnız jeodezik format noktaları okunur)"},
      {"unknown column", "INSERT INTO jeoFormat (sklnok_no, rowid) values ('A', 1);\r\n", 1,
       "'rowid' jeoFormat tablosunun bir sütunu değil"},
      {"text for a number", "INSERT INTO jeoFormat (x) values ('1.5');\r\n", 1, "sayı sütunu"},
      {"select in a value", "INSERT INTO jeoFormat (x) values ((SELECT 1));\r\n", 1, "x"},
      {"two statements on a line",
       "INSERT INTO jeoFormat (x) values (1); DELETE FROM jeoFormat;\r\n", 1, "DELETE"},
      {"unclosed quote", "INSERT INTO jeoFormat (sklnok_no) values ('A);\r\n", 1, "tırnak"},
      {"missing end", "INSERT INTO jeoFormat (x) values (1)\r\n", 1, "';'"},
      {"fewer values", "INSERT INTO jeoFormat (x, y) values (1);\r\n", 1, "az"},
      {"comment", "INSERT INTO jeoFormat (x) values (1); -- x\r\n", 1, "--"},
      {"text in double quotes", "INSERT INTO jeoFormat (sklnok_no) values (\"A\");\r\n", 1,
       "'\"A\");' bir değer değil"},
      // Shown, never obeyed: a terminal would clear itself and ring.
      {"control characters", "INSERT INTO jeoFormat (x) values (1);\x1b[2J\x07\xC2\x9B\r\n", 1,
       "(1);\\x1b[2J\\x07\\x9b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites bad.Jdf and queues it for the file dialog.
    const auto file = Write("bad.Jdf", c.text);
    ui.files.push_back(file.string());
    try {
      Sheet().actLoadJeoFormatExecute();
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      const std::string what = e.what();
      // rfind with position 0 tests whether the message starts with this header, which names the
      // refused line.
      EXPECT_EQ(what.rfind("Dosya açılırken bir hata oluştu!\n" + std::to_string(c.line) +
                               ". satır kabul edilmedi",
                           0),
                0u)
          << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      // The ESC and BEL bytes are shown escaped in the message, as in "\\x1b", and never appear
      // raw.
      EXPECT_EQ(what.find_first_of("\x1b\x07"), std::string::npos) << what;
    }
    // Even where the earlier lines of the file are good, the table keeps its two imported rows: a
    // refused file loads nothing.
    ASSERT_EQ(Jeo().RowCount(), 2);
    EXPECT_EQ(Text(0, "sklnok_no"), "N1");
  }
  // The DROP case leaves the table in place.
  EXPECT_TRUE(program.Db().db.TableExists("jeoFormat"));
  EXPECT_EQ(Sheet().lblFile(), "...");
}

TEST_F(JeoFormatFixture, JdfAcceptsTheStatementsInAnyLayoutAndFillsUnnamedColumnsWithNull) {
  // Keywords and the table name in any case, newlines, tabs, spaces around values, an exponent
  // number and a last statement without a newline are all accepted.
  const auto file = Write("loose.Jdf",
                          "insert into JEOFORMAT\n(SKLNOK_NO,x ,dom3)\tVALUES ( 'B' ,-1.5E+2,33 ) ;"
                          "\n\n INSERT INTO jeoFormat (sklnok_no) values ('C');");
  Sheet().LoadJdf(file);
  ASSERT_EQ(Jeo().RowCount(), 2);
  EXPECT_EQ(Text(0, "sklnok_no"), "B");
  EXPECT_DOUBLE_EQ(Num(0, "x"), -150.0);
  EXPECT_EQ(std::llround(Num(0, "dom3")), 33);
  // saga3_wgs84 stays null although x and dom3 are given, because loading runs no field rule.
  EXPECT_TRUE(Null(0, "saga3_wgs84"));  // stored as given: no rule runs
  EXPECT_EQ(Text(1, "sklnok_no"), "C");
}

// A text column keeps an empty text apart from no value, and an INTEGER column a
// file's fraction: both come back from a save as the file gave them.
TEST_F(JeoFormatFixture, JdfKeepsEmptyTextsAndFractionsOfIntegerColumns) {
  // An empty text ('') is kept apart from NULL, the INTEGER column dom3 keeps 12.5 as a double,
  // and 7.0 in enlder_wgs84 becomes the integer 7.
  Sheet().LoadJdf(Write("kinds.Jdf",
                        "INSERT INTO jeoFormat (sklnok_no, proje_adi, dom3, enlder_wgs84) "
                        "values ('A', '', 12.5, 7.0);\r\n"));
  ASSERT_EQ(Jeo().RowCount(), 1);
  const auto check = [&] {
    EXPECT_EQ(At(0, "proje_adi"), Value{std::string()});
    EXPECT_TRUE(Null(0, "sklnok_adi"));
    EXPECT_EQ(At(0, "dom3"), Value{12.5});
    EXPECT_EQ(At(0, "enlder_wgs84"), Value{std::int64_t{7}});
  };
  check();
  Sheet().SaveJdf(folder / "kinds-saved.Jdf");
  const std::string bytes = Slurp(folder / "kinds-saved.Jdf");
  // The empty text is written as '' and the column after it as NULL, so a save keeps them apart.
  EXPECT_NE(bytes.find("values ('A', '', NULL, "), std::string::npos);
  Sheet().LoadJdf(folder / "kinds-saved.Jdf");
  check();
  Sheet().SaveJdf(folder / "kinds-again.Jdf");
  EXPECT_EQ(Slurp(folder / "kinds-again.Jdf"), bytes);
}

// A row appended to fill in is kept once a value is set in it and never stored
// empty; under a filter, a grid edit reaches the row the grid shows.
TEST_F(JeoFormatFixture, NewRowsAreKeptOnlyWhenFilledAndFilteredEditsReachTheirRow) {
  ImportPoints(3);
  ASSERT_TRUE(Sheet().AppendRow());
  // Only one new row may wait at a time, so a second AppendRow returns false.
  EXPECT_FALSE(Sheet().AppendRow());  // one waits already
  EXPECT_EQ(Jeo().RowCount(), 4);
  // Moving away from a new row left empty removes it again.
  Sheet().SetCurrentRow(0);  // left empty
  EXPECT_EQ(Jeo().RowCount(), 3);
  EXPECT_FALSE(Sheet().NewRowPending());
  ASSERT_TRUE(Sheet().AppendRow());
  // A save with an empty new row waiting leaves the table at its three rows.
  Sheet().SaveJdf(folder / "three.Jdf");
  EXPECT_EQ(Jeo().RowCount(), 3);
  ASSERT_TRUE(Sheet().AppendRow());
  // Once a value is set, the new row stays when the current row moves away.
  Sheet().JeoFormat().SetTextAt(3, Jeo().ColumnIndex("sklnok_no"), "N4");
  Sheet().SetCurrentRow(0);
  ASSERT_EQ(Jeo().RowCount(), 4);
  EXPECT_EQ(Text(3, "sklnok_no"), "N4");

  // Only N3, stored as row 2, lies in zone 27, so shown row 0 is stored row 2.
  Sheet().SetFilter("dom3", Value{std::int64_t{27}});
  ASSERT_EQ(Jeo().RowCount(), 1);
  Sheet().JeoFormat().SetTextAt(0, Jeo().ColumnIndex("proje_adi"), "BATI");
  // Text that is no number in the numeric x column throws Error, and x keeps its imported value.
  EXPECT_THROW(Sheet().JeoFormat().SetTextAt(0, Jeo().ColumnIndex("x"), "abc"), Error);
  Sheet().ClearFilter();
  EXPECT_EQ(Text(2, "proje_adi"), "BATI");
  EXPECT_DOUBLE_EQ(Num(2, "x"), 4470911.6331);
  // Stored row 0 was never touched by the filtered edits.
  EXPECT_TRUE(Null(0, "proje_adi"));
}

TEST_F(JeoFormatFixture, SaveAndLoadAskTheirFilesAndFollowTheirRules) {
  // With no rows, saving is disabled while loading stays enabled.
  EXPECT_FALSE(Sheet().actSaveJeoFormatUpdate());
  EXPECT_TRUE(Sheet().actLoadJeoFormatUpdate());
  ImportPoints(1);
  EXPECT_TRUE(Sheet().actSaveJeoFormatUpdate());
  // A new row waiting to be filled in.
  ASSERT_TRUE(Sheet().AppendRow());
  // A waiting new row disables save, load and the print report. CancelNewRow returns true when it
  // drops one.
  EXPECT_FALSE(Sheet().actSaveJeoFormatUpdate());
  EXPECT_FALSE(Sheet().actLoadJeoFormatUpdate());
  EXPECT_FALSE(Sheet().btnPrintReportEnabled());
  ASSERT_TRUE(Sheet().CancelNewRow());

  const auto file = folder / "asked.Jdf";
  // The queued name answers the save dialog, and the prompt records its title, filters and mode.
  ui.files.push_back(file.string());
  Sheet().actSaveJeoFormatExecute();
  EXPECT_EQ(ui.prompts.back(),
            "Jeodezik Format Dosyası Kaydet|*.Jdf|Jeodezik Format Dosyası (*.Jdf)|*.Jdf|save");
  ui.files.push_back(file.string());
  Sheet().actLoadJeoFormatExecute();
  EXPECT_EQ(ui.prompts.back(),
            "Jeodezik Format Dosyası Oku|*.Jdf|Jeodezik Format Dosyası (*.Jdf)|*.Jdf|open");
  EXPECT_EQ(Jeo().RowCount(), 1);

  // A save into a folder that is not there reports and leaves nothing behind.
  ui.files.push_back((folder / "nofolder" / "x.Jdf").string());
  EXPECT_THROW(Sheet().actSaveJeoFormatExecute(), Error);
  EXPECT_FALSE(std::filesystem::exists(folder / "nofolder"));
}

}  // namespace
}  // namespace revevora::testing
