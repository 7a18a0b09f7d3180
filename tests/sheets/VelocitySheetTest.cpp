// The velocity sheet's operations and both estimators on small files whose results
// are known by hand: a weighted mean worked out on paper, a linear velocity field
// the polynomial must reproduce, three references it must interpolate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Schema.hpp"
#include "data/Table.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/RefusedLines.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"
#include "support/CodePageReadBack.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"
#include "support/WorkbookReadBack.hpp"

namespace revevora::testing {
namespace {

using test::ScriptedUi;

// A point of the Ankara region, Cartesian, m.
constexpr double kX0 = 4121000.0, kY0 = 2652000.0, kZ0 = 4069000.0;

// Formats with seventeen significant digits, enough for any double to read back as the same
// double, so coordinates built in a test reach the sheet unchanged through a text file.
std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// One reference station as a TUTGA line carries it: number, three Cartesian coordinates and three
// velocity components, in that order.
struct Ref {
  std::string no;
  double x, y, z, vx, vy, vz;
};

// Builds seven-word lines with no epoch word, one per station, each ending in a newline; an empty
// list gives an empty file.
std::string TutgaText(const std::vector<Ref>& refs) {
  std::string s;
  for (const Ref& r : refs)
    s += r.no + " " + Num(r.x) + " " + Num(r.y) + " " + Num(r.z) + " " + Num(r.vx) + " " +
         Num(r.vy) + " " + Num(r.vz) + "\n";
  return s;
}

// Each test gets its own program folder and a program wired to the ScriptedUi, whose queues of
// files, answers and coordinate types stand in for the user and whose lists record every prompt,
// message and shown sheet.
class VelocitySheetTest : public ::testing::Test {
 protected:
  // Runs the program's startup steps so the tables and estimation matrices exist before any test
  // touches the sheet.
  void SetUp() override {
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
    program.CreateEstimationMatrices();
  }
  VelocitySheet& Sheet() { return program.Velocity(); }
  Table& Tutga() { return program.Db().tbTutga; }
  // YENI and SONUC are row sources of the sheet rather than tables, hence the RowSource overloads
  // of At and Text below.
  const RowSource& Yeni() { return program.Velocity().YeniNokta(); }
  const RowSource& Sonuc() { return program.Velocity().Sonuc(); }

  // Binary mode writes the bytes exactly as given, with no newline translation; the temporary
  // stream is closed at the end of the statement, so the file is complete when its path is
  // returned.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Reads the whole file as raw bytes, so tests can compare line endings and single-byte encodings
  // exactly.
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A null cell comes back as NaN, so a blank value such as the epoch of a seven-word line can be
  // checked with std::isnan.
  static double At(Table& t, int row, const std::string& column) {
    const Value& v = t.ValueAt(row, t.FieldByName(column).Index());
    return IsNullValue(v) ? std::nan("") : ValueAsFloat(v);
  }
  static std::string Text(Table& t, int row, const std::string& column) {
    return ValueAsString(t.ValueAt(row, t.FieldByName(column).Index()));
  }
  static double At(const RowSource& t, int row, const std::string& column) {
    const Value v = t.ValueAt(row, t.ColumnIndex(column));
    return IsNullValue(v) ? std::nan("") : ValueAsFloat(v);
  }
  static std::string Text(const RowSource& t, int row, const std::string& column) {
    return ValueAsString(t.ValueAt(row, t.ColumnIndex(column)));
  }
  // The table supplies only the row count; the ticks always go to the reference list.
  void SelectAll(Table& t) {
    for (int row = 0; row < t.RecordCount(); ++row)
      Sheet().SetSelected(VelocitySheet::kReferencePoints, row, true);
  }
  // Likewise the row source supplies only the count, and the ticks go to the new-point list.
  void SelectAll(const RowSource& t) {
    for (int row = 0; row < t.RowCount(); ++row)
      Sheet().SetSelected(VelocitySheet::kNewPoints, row, true);
  }
  // Reads both files, selects every point and sets the epochs.
  void Load(const std::vector<Ref>& refs, const std::string& newPoints, double refEpoch = 2005.0,
            double epoch = 2005.0) {
    // Reading comes before ticking because a read leaves no row selected. The default epochs of
    // 2005 for both mean no reference is carried.
    Sheet().ReadTutgaFile(Write("tutga.txt", TutgaText(refs)));
    Sheet().ReadNewPointFile(Write("new.txt", newPoints), 0);
    SelectAll(Tutga());
    SelectAll(Yeni());
    Sheet().SetTutgaRefEpok(refEpoch);
    Sheet().SetOlcuEpok(epoch);
  }
  // The estimated rows of SONUC (not reference rows), in order.
  std::vector<int> EstimatedRows() {
    // SONUC mixes reference rows and estimated rows, so the estimates are found by asking the
    // sheet row by row.
    std::vector<int> rows;
    for (int row = 0; row < Sonuc().RowCount(); ++row)
      if (!Sheet().IsReferenceRow(row)) rows.push_back(row);
    return rows;
  }

  // The order of declaration matters: the folder reference binds to programFolder's path, and ui
  // must exist before program takes it in its constructor.
  test::ProgramFolder programFolder;
  const std::filesystem::path& folder = programFolder.path();
  ScriptedUi ui;
  Program program{ui};
};

// The typed rows' descriptors carry the point tables' layout column for column:
// names, kinds, text sizes, order and the grids' display patterns.
TEST_F(VelocitySheetTest, PointRowDescriptorsCarryTheTablesLayout) {
  // ASSERT_EQ inside a lambda only returns from the lambda, so a size mismatch ends this
  // comparison and leaves the rest of the test running.
  const auto same = [](const std::vector<ColumnDef>& layout, const auto& columns) {
    ASSERT_EQ(columns.size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
      const ColumnInfo& c = columns[i].info;
      EXPECT_EQ(layout[i].name, c.name);
      EXPECT_EQ(layout[i].type, c.type) << c.name;
      EXPECT_EQ(layout[i].size, c.size) << c.name;
    }
  };
  same(revevora::TutgaColumns(), VelocitySheet::TutgaColumns());
  same(revevora::YeniNoktaColumns(), VelocitySheet::YeniNoktaColumns());
  // Display formats are matched by field index, so the descriptors must keep the table's field
  // order.
  for (int i = 0; i < Tutga().FieldCount(); ++i)
    EXPECT_EQ(Tutga().Fields(i).DisplayFormat, VelocitySheet::TutgaColumns()[std::size_t(i)].info.pattern);
  EXPECT_STREQ(VelocitySheet::YeniNoktaColumns()[6].info.name, "GridY");
  const auto& yeni = VelocitySheet::YeniNoktaColumns();
  for (std::size_t i = 3; i < 6; ++i) EXPECT_STREQ(yeni[i].info.pattern, "######0.0000");
  for (std::size_t i = 6; i < 9; ++i) EXPECT_STREQ(yeni[i].info.pattern, "######0.000");
}

TEST_F(VelocitySheetTest, ReadsReferenceLinesOfSevenOrEightWordsAndCutsNumbersToEight) {
  // The command takes its file name from the queued path. Of the five lines, only the seven-word
  // line and the eight-word line read; the six-word line, the nine-word line and the line with a
  // non-number are refused.
  ui.files.push_back(Write("t.txt",
                           "TUTGA12345 4121948.5 2652187.9 4069023.8 0.01 0.02 0.03\n"
                           "T2\t4122000  2653000 4068000 -0.01 0 0.005 2005.5\n"
                           "six 1 2 3 4 5\n"
                           "nine 1 2 3 4 5 6 7 8\n"
                           "bad 1 2 3 4 5 x\n")
                         .string());
  Sheet().actTutgaOkuExecute();
  ASSERT_EQ(Tutga().RecordCount(), 2);
  // The ten-character number is cut to its first eight characters.
  EXPECT_EQ(Text(Tutga(), 0, "NO"), "TUTGA123");
  EXPECT_DOUBLE_EQ(At(Tutga(), 1, "EPOK"), 2005.5);
  // The first line has no eighth word, so its epoch stays blank.
  EXPECT_TRUE(std::isnan(At(Tutga(), 0, "EPOK")));
  EXPECT_EQ(Sheet().CountSelected(VelocitySheet::kReferencePoints), 0);
  // The prompt records the title, filter pairs and mode in one bar-separated string.
  EXPECT_EQ(ui.prompts.at(0), "Tutga Koordinat Dosyasından oku|*.*|Tüm Dosyalar|*.*|open");
  // The zone comes from the last point's longitude (about 32.8°: 33 → entry 3) and
  // the grid coordinates follow: ANKR lies just west of the meridian (the epoch
  // sheet's figure, checked there against GeographicLib).
  EXPECT_EQ(Sheet().DOMEntry(), 3);
  // Zone entry 3 comes from the last point read, and GridY of the first point follows from that
  // zone.
  EXPECT_NEAR(At(Tutga(), 0, "GridY"), 479341.0, 1.0);
  EXPECT_GT(At(Tutga(), 0, "GridX"), 4000000.0);

  // Lines of the wrong length only: nothing reads, so the table keeps its points.
  EXPECT_THROW(Sheet().ReadTutgaFile(Write("six.txt", "a 1 2 3 4 5\nb 1 2 3 4 5 6 7 8\n")),
               NoPointLineError);
  EXPECT_EQ(Tutga().RecordCount(), 2);
}

// A file that gives no point keeps what the table had and says why, through the
// command as the user meets it: the first refused line, and the separator when the
// file was written with the other one.
TEST_F(VelocitySheetTest, AFileThatGivesNoPointKeepsTheTableAndNamesTheFirstRefusedLine) {
  // Two references and one new point are loaded first, so the checks below can show that failed
  // reads leave both counts as they were.
  Load({{"T1", kX0, kY0, kZ0, 0.01, 0, 0}, {"T2", kX0 + 100, kY0, kZ0, 0.01, 0, 0}},
       "P1 4121500 2652000 4069000\n");
  // Decimal commas on a system that writes points.
  ui.files.push_back(
      Write("comma.txt", "No X Y Z Vx Vy Vz\nT9 4121948,5 2652187,9 4069023,8 0,01 0,02 0,03\n")
          .string());
  Sheet().actTutgaOkuExecute();
  EXPECT_EQ(Tutga().RecordCount(), 2);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find(kNoPointLineMessage), std::string::npos);
  EXPECT_NE(ui.information[0].find("(1. satır): \"No X Y Z Vx Vy Vz\""), std::string::npos);
  EXPECT_NE(ui.information[0].find("ondalık ayracı olarak \",\""), std::string::npos);
  EXPECT_TRUE(ui.errors.empty());

  // A text note in place of the new points: no separator hint, control bytes shown.
  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  ui.files.push_back(Write("note.txt", "\n  \nÖlçüm notu:\tyarın devam\n").string());
  Sheet().actHizKestirYeniNoktaOkuExecute();
  EXPECT_EQ(Yeni().RowCount(), 1);
  ASSERT_EQ(ui.information.size(), 2u);
  EXPECT_NE(ui.information[1].find("(3. satır): \"Ölçüm notu:\\tyarın devam\""),
            std::string::npos);
  EXPECT_EQ(ui.information[1].find("ayracı olarak"), std::string::npos);

  // One good line among them is enough: the table is replaced as before.
  Sheet().ReadTutgaFile(Write("one.txt", "header\nT5 1 2 3 0 0 0\n"));
  // One readable line among unreadable ones is enough for the read to replace both stations.
  EXPECT_EQ(Tutga().RecordCount(), 1);
}

TEST_F(VelocitySheetTest, UnreadableOrEmptyFileKeepsTheTables) {
  Load({{"T1", kX0, kY0, kZ0, 0.01, 0, 0}}, "P1 4121500 2652000 4069000\n");
  // A path that does not exist gives one error with the file-read message, and the reference table
  // keeps its single station.
  ui.files.push_back((folder / "missing.txt").string());
  Sheet().actTutgaOkuExecute();
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], kFileReadMessage);
  EXPECT_EQ(Tutga().RecordCount(), 1);

  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  ui.files.push_back(folder.string());  // a folder cannot be read as a file
  Sheet().actHizKestirYeniNoktaOkuExecute();
  EXPECT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(Yeni().RowCount(), 1);

  // Called directly rather than through the command, an empty file throws NoPointLineError, and
  // YENI keeps its point.
  EXPECT_THROW(Sheet().ReadNewPointFile(Write("empty.txt", ""), 0), NoPointLineError);
  EXPECT_EQ(Yeni().RowCount(), 1);
  // A cancelled coordinate-type question asks for no file.
  Sheet().actHizKestirYeniNoktaOkuExecute();
  // No coordinate type is queued, so the question counts as cancelled. The prompt count stays at
  // the two file prompts made earlier.
  EXPECT_EQ(ui.prompts.size(), 2u);
}

TEST_F(VelocitySheetTest, NewPointLinesEmptyQuotedFieldsAndFifthWord) {
  // Row P1 shows that the empty quoted field is skipped before the three coordinates. P2 keeps its
  // coordinates and drops the fifth word. P3 has too few numbers and P4 too many, so only two rows
  // are read.
  Sheet().ReadNewPointFile(Write("n.txt",
                                 "P1 \"\" 4121500 2652000 4069000\n"
                                 "P2 4121600 2652100 4069100 ignored\n"
                                 "P3 1 2\n"
                                 "P4 1 2 3 4 5\n"),
                           0);
  ASSERT_EQ(Yeni().RowCount(), 2);
  EXPECT_EQ(Text(Yeni(), 0, "NokNo"), "P1");
  EXPECT_DOUBLE_EQ(At(Yeni(), 0, "X"), 4121500.0);
  EXPECT_DOUBLE_EQ(At(Yeni(), 1, "Z"), 4069100.0);
}

TEST_F(VelocitySheetTest, GridReadGivesCartesianThatGivesTheGridBack) {
  // Cartesian read: zone detected, grid derived.
  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  ui.files.push_back(Write("c.txt", "P1 4121500 2652000 4069000\n").string());
  Sheet().actHizKestirYeniNoktaOkuExecute();
  ASSERT_EQ(Sheet().DOMEntry(), 3);
  // GridX holds the northing and GridY the easting.
  const double northing = At(Yeni(), 0, "GridX"), easting = At(Yeni(), 0, "GridY");
  ASSERT_FALSE(std::isnan(northing));

  // Grid read in the same zone: the Cartesian coordinates come back.
  Sheet().SetDOMEntry(std::nullopt);
  // The grid line gives the easting, the northing and 0 as the third value. It is read with
  // coordinate type 1 and with no zone set.
  Sheet().ReadNewPointFile(Write("g.txt", "P1 " + Num(easting) + " " + Num(northing) + " " + "0\n"),
                           1);
  // With zone 3 restored, the Cartesian coordinates are derived from the grid and the grid again
  // from them; the test expects the round trip to return the first grid within a millimetre.
  Sheet().SetDOMEntry(3);
  Sheet().NoktalaraKartezyenHesapla();
  Sheet().NoktalaraGridHesapla();
  // Within the series' own round trip (well under a millimetre).
  EXPECT_NEAR(At(Yeni(), 0, "GridX"), northing, 1e-3);
  EXPECT_NEAR(At(Yeni(), 0, "GridY"), easting, 1e-3);
  // The distance from the Earth's centre must be within 15 km of 6370 km, which shows the derived
  // Cartesian point lies near the surface.
  const double radius = std::hypot(At(Yeni(), 0, "X"), At(Yeni(), 0, "Y"), At(Yeni(), 0, "Z"));
  EXPECT_NEAR(radius, 6370000.0, 15000.0);
}

TEST_F(VelocitySheetTest, ZoneOutsideTheListSelectsNothingAndDerivesNothing) {
  // Longitude about 10°: zone 9, not in the list.
  Sheet().SetDOMEntry(2);
  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  ui.files.push_back(Write("w.txt", "P1 4300000 758000 4670000\n").string());
  Sheet().actHizKestirYeniNoktaOkuExecute();
  EXPECT_FALSE(Sheet().DOMEntry().has_value());
  EXPECT_TRUE(std::isnan(At(Yeni(), 0, "GridX")));
  // With no zone selected, the graph command is unavailable.
  EXPECT_FALSE(Sheet().actShowGrafikFrmUpdate());
}

TEST_F(VelocitySheetTest, CheckAllMenu) {
  Sheet().ReadNewPointFile(Write("n.txt", "A 1 2 3\nB 4 5 6\nC 7 8 9\n"), 0);
  // The popup is available because YENI has points.
  EXPECT_TRUE(Sheet().puHizKestirNoktaPopup());
  Sheet().SetSelected(VelocitySheet::kNewPoints, 1, true);
  // Trace: only B is ticked; reversing gives 2 of 3, reversing again gives 1, checking all gives 3
  // and unchecking all gives 0. Code 3 is none of the three choices and throws RangeError.
  Sheet().miCheckAllClick(VelocitySheet::kReverseAll);
  EXPECT_EQ(Sheet().CountSelected(VelocitySheet::kNewPoints), 2);
  Sheet().miCheckAllClick(VelocitySheet::kReverseAll);
  EXPECT_EQ(Sheet().CountSelected(VelocitySheet::kNewPoints), 1);
  Sheet().miCheckAllClick(VelocitySheet::kCheckAll);
  EXPECT_EQ(Sheet().CountSelected(VelocitySheet::kNewPoints), 3);
  Sheet().miCheckAllClick(VelocitySheet::kUncheckAll);
  EXPECT_EQ(Sheet().CountSelected(VelocitySheet::kNewPoints), 0);
  EXPECT_THROW(Sheet().miCheckAllClick(3), RangeError);
}

TEST_F(VelocitySheetTest, WeightedAverageWorkedByHand) {
  // References at d, 2d and 4d from the new point with Vx v, 2v, 4v:
  // VX = (v/d + 2v/2d + 4v/4d) / (1/d + 1/2d + 1/4d) = 3v / 1.75 = 12v/7.
  const double d = 1000.0, v = 0.01;
  // The references lie d along X, 2d along Y and 4d down Z from P1, so their distances are d, 2d
  // and 4d. Every Vz is -v and every Vy is 0, so those means are -v and 0 whatever the weights.
  Load({{"T1", kX0 + d, kY0, kZ0, v, 0.0, -v},
        {"T2", kX0, kY0 + 2 * d, kZ0, 2 * v, 0.0, -v},
        {"T3", kX0, kY0, kZ0 - 4 * d, 4 * v, 0.0, -v}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\n");
  // With three references and one new point ticked, the estimate command is available.
  ASSERT_TRUE(Sheet().actNoktaKestirUpdate());
  Sheet().actNoktaKestirExecute();
  const auto rows = EstimatedRows();
  ASSERT_EQ(rows.size(), 1u);
  // The exact comparison works because SONUC keeps four decimals of the mean.
  EXPECT_EQ(At(Sonuc(), rows[0], "VX"), 0.0171);  // 12v/7 = 0.017142…, four decimals
  EXPECT_EQ(At(Sonuc(), rows[0], "VY"), 0.0);
  EXPECT_EQ(At(Sonuc(), rows[0], "VZ"), -0.01);
  EXPECT_EQ(Text(Sonuc(), rows[0], "UsedRef"), "T1;T2;T3");
  // The estimated row is stamped with the measurement epoch.
  EXPECT_EQ(At(Sonuc(), rows[0], "EPOK"), 2005.0);
  // Zero busy depth shows the run released every busy state it entered.
  EXPECT_EQ(ui.busyDepth, 0);
}

// TUTGA keeps 8 characters of a number: two stations kept alike are both read and
// named in an information message; a run with both ticked is refused (its report
// could not tell them apart) and writes nothing; with one of them it goes ahead.
TEST_F(VelocitySheetTest, NumbersAlikeAfterTheCutAreNamedAndNotRunTogether) {
  const double d = 1000.0, v = 0.01;
  // Cut to eight characters, ANKR0001X reads as ANKR0001. Its velocity of 0.5 would spoil the mean
  // if it were used.
  Load({{"ANKR0001", kX0 + d, kY0, kZ0, v, 0.0, -v},
        {"ANKR0001X", kX0 - d, kY0, kZ0, 0.5, 0.5, 0.5},
        {"T2", kX0, kY0 + 2 * d, kZ0, 2 * v, 0.0, -v},
        {"T3", kX0, kY0, kZ0 - 4 * d, 4 * v, 0.0, -v}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\n");
  ASSERT_EQ(Tutga().RecordCount(), 4);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0],
            "TUTGA nokta numaraları 8 karakterle saklanır; şu noktalar aynı numarayla okundu: "
            "ANKR0001, ANKR0001X ('ANKR0001' olarak). Bu noktalar numaralarıyla ayırt edilemez!");
  // With both ticked, the sheet reports the shared number as the ambiguous selection.
  EXPECT_EQ(Sheet().AmbiguousTutgaSelection(), "ANKR0001");
  Sheet().actNoktaKestirExecute();
  EXPECT_EQ(ui.information.back(),
            "ANKR0001 numarası birden çok işaretli TUTGA noktasında var; raporda hangisinin "
            "kullanıldığı ayırt edilemez. Bu noktalardan yalnız birini işaretleyin!");
  EXPECT_EQ(Sonuc().RowCount(), 0);
  // The polynomial estimator refuses the same selection with an Error when called directly, and it
  // writes no row either.
  EXPECT_THROW(Sheet().EstimateBySurfacePolynomial(), Error);
  EXPECT_EQ(Sonuc().RowCount(), 0);

  // Rows follow the file order, so row 1 is the station read from ANKR0001X. Unticking it leaves
  // the three stations of the hand-worked test.
  Sheet().SetSelected(VelocitySheet::kReferencePoints, 1, false);
  Sheet().actNoktaKestirExecute();
  const auto rows = EstimatedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(At(Sonuc(), rows[0], "VX"), 0.0171);  // the hand-worked mean of the test above
}

// A station written twice would weigh twice: its first line is read, the others
// named in one notice.
TEST_F(VelocitySheetTest, AStationListedTwiceIsReadOnce) {
  // T1 appears three times. Both later lines are dropped, even the one with other coordinates and
  // another velocity, and the notice names T1 only once.
  Sheet().ReadTutgaFile(Write("t.txt",
                              "T1 4121000 2652000 4069000 0.01 0 0\n"
                              "T2 4122000 2653000 4068000 0.02 0 0\n"
                              "T1 4121000 2652000 4069000 0.01 0 0\n"
                              "T1 4121500 2652000 4069000 0.03 0 0\n"
                              "T3 4123000 2654000 4067000 0.03 0 0\n"));
  ASSERT_EQ(Tutga().RecordCount(), 3);
  EXPECT_EQ(Text(Tutga(), 0, "NO"), "T1");
  EXPECT_EQ(At(Tutga(), 0, "Vx"), 0.01);
  EXPECT_EQ(Text(Tutga(), 2, "NO"), "T3");
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0],
            "TUTGA dosyasında birden çok kez yazılmış noktalar: T1. Her birinin yalnız ilk "
            "satırı okundu.");
}

TEST_F(VelocitySheetTest, HalfAMetreIsTheReferenceItself) {
  // Two references 300 km away on either side keep T2 the nearest by far.
  const double farAway = 300000.0;
  Load({{"T1", kX0 + farAway, kY0, kZ0, 0.02, 0, 0},
        {"T2", kX0, kY0, kZ0, 0.01, 0, 0},
        {"T3", kX0 - farAway, kY0, kZ0, 0.02, 0, 0}},
       "ON " + Num(kX0 + 0.5) + " " + Num(kY0) + " " + Num(kZ0) + "\n" +  //
           "NEAR " + Num(kX0 + 0.5001) + " " + Num(kY0) + " " + Num(kZ0) + "\n");
  Sheet().actNoktaKestirExecute();
  // Only ON gets the message: its distance to T2 is exactly 0.5 m, so a distance of 0.5 m still
  // counts as being the reference, while NEAR at 0.5001 m is estimated.
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0], "ON noktası zaten TUTGA noktası. Hız hesabına gerek yok!");
  const auto rows = EstimatedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(Sonuc(), rows[0], "NO"), "NEAR");
  // Weight just below 2 against 1/300000 each for the far ones: 0.01 after rounding.
  EXPECT_EQ(At(Sonuc(), rows[0], "VX"), 0.01);
}

TEST_F(VelocitySheetTest, PolynomialReproducesALinearVelocityField) {
  // V = a·X/MX + b·Y/MY + c·Z/MZ per component, with M the references' means: the
  // fit must give it back at any point.
  std::vector<Ref> refs = {{"A", kX0, kY0, kZ0, 0, 0, 0},
                           {"B", kX0 + 40000, kY0 - 25000, kZ0 + 10000, 0, 0, 0},
                           {"C", kX0 - 30000, kY0 + 45000, kZ0 - 5000, 0, 0, 0},
                           {"D", kX0 + 15000, kY0 + 20000, kZ0 - 35000, 0, 0, 0},
                           {"E", kX0 - 20000, kY0 - 30000, kZ0 + 30000, 0, 0, 0}};
  // Each coordinate is divided by the count before it is added, giving the mean the polynomial
  // normalises by.
  double mx = 0, my = 0, mz = 0;
  for (const Ref& r : refs) {
    mx += r.x / refs.size();
    my += r.y / refs.size();
    mz += r.z / refs.size();
  }
  const auto field = [&](double x, double y, double z, double a, double b, double c) {
    return a * x / mx + b * y / my + c * z / mz;
  };
  for (Ref& r : refs) {
    r.vx = field(r.x, r.y, r.z, 0.01, -0.02, 0.03);
    r.vy = field(r.x, r.y, r.z, -0.015, 0.005, 0.02);
    r.vz = field(r.x, r.y, r.z, 0.002, 0.004, -0.001);
  }
  // The new point lies inside the spread of the references, a few kilometres from A.
  const double px = kX0 + 5000, py = kY0 - 7000, pz = kZ0 + 3000;
  Load(refs, "P " + Num(px) + " " + Num(py) + " " + Num(pz) + "\n");
  // Method 1 selects the surface polynomial; the default, 0, is the weighted mean.
  Sheet().SetKestirmeYontemi(1);
  Sheet().actNoktaKestirExecute();
  const auto rows = EstimatedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VX"), field(px, py, pz, 0.01, -0.02, 0.03), 1e-7);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VY"), field(px, py, pz, -0.015, 0.005, 0.02), 1e-7);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VZ"), field(px, py, pz, 0.002, 0.004, -0.001), 1e-7);
  // Row i of the coefficients multiplies the i-th normalised coordinate, and column 0 is VX, so
  // column 0 gives back a, b and c of the VX field.
  const TMatris& k = Sheet().Polynomial().Coefficients;
  EXPECT_NEAR(static_cast<double>(k[0][0]), 0.01, 1e-7);
  EXPECT_NEAR(static_cast<double>(k[1][0]), -0.02, 1e-7);
  EXPECT_NEAR(static_cast<double>(k[2][0]), 0.03, 1e-7);
}

TEST_F(VelocitySheetTest, PolynomialInterpolatesThreeReferencesAndShiftsThem) {
  // Reference epoch 2000, measurement 2010: the references are carried 10 years,
  // and a new point at a carried reference gets that reference's velocity.
  const std::vector<Ref> refs = {{"A", kX0, kY0, kZ0, -0.012, 0.011, 0.009},
                                 {"B", kX0 + 50000, kY0 - 20000, kZ0 + 10000, -0.02, 0.015, 0.01},
                                 {"C", kX0 - 10000, kY0 + 60000, kZ0 - 30000, -0.008, 0.02, 0.004}};
  const Ref& b = refs[1];
  // PB sits at B carried ten years, for example X = kX0 + 50000 - 0.2. With three references the
  // polynomial fits each component exactly, so PB gets B's velocity.
  Load(
      refs,
      "PB " + Num(b.x + 10 * b.vx) + " " + Num(b.y + 10 * b.vy) + " " + Num(b.z + 10 * b.vz) + "\n",
      2000.0, 2010.0);
  Sheet().SetKestirmeYontemi(1);
  Sheet().actNoktaKestirExecute();
  const auto rows = EstimatedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VX"), b.vx, 1e-8);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VY"), b.vy, 1e-8);
  EXPECT_NEAR(At(Sonuc(), rows[0], "VZ"), b.vz, 1e-8);
  EXPECT_EQ(At(Sonuc(), rows[0], "EPOK"), 2010.0);
  // The sheet keeps the carried coordinate of each reference; B's ShiftedX is its X plus ten times
  // its Vx.
  EXPECT_NEAR(static_cast<double>(Sheet().ReferencePoints()[1].ShiftedX), b.x + 10 * b.vx, 1e-6);
}

TEST_F(VelocitySheetTest, SingularOrZeroMeanEndsThePolynomialRunWithAMessage) {
  struct Case {
    const char* name;
    std::vector<Ref> refs;
    const char* message;
  };
  const Case cases[] = {
      // Every reference a multiple of one point: all normalised coordinates equal.
      {"proportional",
       {{"A", 1e6, 1e6, 1e6, 0.01, 0, 0},
        {"B", 2e6, 2e6, 2e6, 0.02, 0, 0},
        {"C", 3e6, 3e6, 3e6, 0.03, 0, 0}},
       kSingularMessage},
      {"zero mean",
       {{"A", 1000, kY0, kZ0, 0.01, 0, 0},
        {"B", -1000, kY0 + 10, kZ0, 0.02, 0, 0},
        {"C", 0, kY0, kZ0 + 10, 0.03, 0, 0}},
       kZeroMeanMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SONUC is cleared before each case, so the row-count check below sees only what that case
    // wrote.
    Sheet().actClearHizRaporTableExecute();
    Load(c.refs, "P 4121500 2652000 4069000\n");
    Sheet().SetKestirmeYontemi(1);
    // Catching ArithmeticError shows the error reaches the caller. The busy depth of zero after it
    // shows the busy state was unwound despite the throw.
    try {
      Sheet().actNoktaKestirExecute();
      ADD_FAILURE() << "no error";
    } catch (const ArithmeticError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(Sonuc().RowCount(), 0);
    EXPECT_EQ(ui.busyDepth, 0);
  }
}

TEST_F(VelocitySheetTest, EpochLimitsAreInclusive) {
  Load({{"A", kX0, kY0, kZ0, 0.01, 0, 0},
        {"B", kX0 + 5000, kY0, kZ0, 0.01, 0, 0},
        {"C", kX0, kY0 + 5000, kZ0, 0.01, 0, 0}},
       "P 4121500 2652000 4069000\n");
  struct Case {
    std::optional<double> ref, epoch;
    const char* message;  // null: accepted
  };
  // The accepted case shows both limits are inclusive and that the measurement epoch may come
  // before the reference epoch.
  const Case cases[] = {
      {2030.0, 1980.0, nullptr},
      {2030.01, 2000.0, VelocitySheet::kRefEpochRefused},
      {1979.99, 2000.0, VelocitySheet::kRefEpochRefused},
      {2000.0, 2030.01, VelocitySheet::kEpochRefused},
      {2000.0, 1979.99, VelocitySheet::kEpochRefused},
      {std::nullopt, 2000.0, VelocitySheet::kRefEpochRefused},  // blank counts as 0
      {1000.0, 1000.0, VelocitySheet::kRefEpochRefused},        // the reference first
  };
  for (const Case& c : cases) {
    ui.information.clear();
    // A refused run must leave the row count unchanged; an accepted one must add rows.
    const int before = Sonuc().RowCount();
    Sheet().SetTutgaRefEpok(c.ref);
    Sheet().SetOlcuEpok(c.epoch);
    Sheet().actNoktaKestirExecute();
    if (c.message) {
      ASSERT_EQ(ui.information.size(), 1u);
      EXPECT_EQ(ui.information[0], c.message);
      EXPECT_EQ(Sonuc().RowCount(), before);
    } else {
      EXPECT_TRUE(ui.information.empty());
      EXPECT_GT(Sonuc().RowCount(), before);
    }
  }
  // The setter itself refuses 2050.5 with RangeError; the run never sees that value.
  EXPECT_THROW(Sheet().SetOlcuEpok(2050.5), RangeError);
}

TEST_F(VelocitySheetTest, ReferenceRowsOnceAcrossRunsAndOnlySelectedUsed) {
  Sheet().ReadTutgaFile(Write("t.txt", TutgaText({{"T1", kX0, kY0, kZ0, 0.01, 0, 0},
                                                  {"T2", kX0 + 5000, kY0, kZ0, 0.02, 0, 0},
                                                  {"T3", kX0, kY0 + 5000, kZ0, 0.03, 0, 0},
                                                  {"T4", kX0, kY0, kZ0 + 5000, 0.04, 0, 0},
                                                  {"T5", kX0 + 9000, kY0, kZ0, 0.05, 0, 0}})));
  // A new point carrying a reference's number.
  Sheet().ReadNewPointFile(
      Write("n.txt", "P1 4121500 2652500 4069500\nT5 4121700 2652100 4069000\n"), 0);
  // Rows 0, 2 and 4 are T1, T3 and T5. The new point named T5 is estimated like any other, because
  // it lies away from the station T5.
  for (int row : {0, 2, 4}) Sheet().SetSelected(VelocitySheet::kReferencePoints, row, true);
  SelectAll(Yeni());
  Sheet().SetTutgaRefEpok(2005.0);
  Sheet().SetOlcuEpok(2006.0);
  Sheet().actNoktaKestirExecute();
  EXPECT_EQ(Sheet().UsedRefText(), "T1;T3;T5");
  // Five reference rows, each put at the top in turn, then two estimated rows.
  ASSERT_EQ(Sonuc().RowCount(), 7);
  // All five stations get reference rows, not only the three ticked ones. Each was put on top in
  // turn, so they appear in reverse order, followed by the estimates.
  const char* const expected[] = {"T5", "T4", "T3", "T2", "T1", "P1", "T5"};
  for (int row = 0; row < 7; ++row) EXPECT_EQ(Text(Sonuc(), row, "NO"), expected[row]);
  EXPECT_EQ(Text(Sonuc(), 0, "UsedRef"), "REFERANS");
  // The reference row keeps the coordinates as read, although the epochs are a year apart.
  EXPECT_EQ(At(Sonuc(), 0, "X"), kX0 + 9000);  // unshifted
  // A reference row is stamped with the reference epoch, not with the measurement epoch.
  EXPECT_EQ(At(Sonuc(), 0, "EPOK"), 2005.0);
  EXPECT_TRUE(Sheet().IsReferenceRow(4));
  EXPECT_FALSE(Sheet().IsReferenceRow(6));

  Sheet().actNoktaKestirExecute();
  // A second run adds only its two estimated rows: 7 + 2 = 9.
  EXPECT_EQ(Sonuc().RowCount(), 9);  // no reference row again, two estimated rows more
  EXPECT_EQ(Tutga().RecordCount(), 5);
}

TEST_F(VelocitySheetTest, HandOverFillsNoktaWithEstimatedRowsOnlyAndShowsTheEpochSheet) {
  Load({{"T1", kX0 + 1000, kY0, kZ0, 0.01, 0.02, 0.03},
        {"T2", kX0, kY0 + 2000, kZ0, 0.01, 0.02, 0.03},
        {"T3", kX0, kY0, kZ0 + 3000, 0.01, 0.02, 0.03}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\nP2 " + Num(kX0 + 10) + " " +
           Num(kY0) + " " + Num(kZ0) + "\n",
       2005.0, 2012.5);
  RowSource& nokta = program.Epoch().Nokta();
  Sheet().actNoktaKestirExecute();
  // A stale row is placed in NOKTA first, to show that the hand-over replaces the rows rather than
  // adding to them.
  NoktaRow stale;
  stale.NO = "STALE";
  program.Epoch().ReplaceNoktaRows({stale});

  ASSERT_TRUE(Sheet().actHiziKestirilenleriAktarUpdate());
  Sheet().actHiziKestirilenleriAktarExecute();
  ASSERT_EQ(ui.shownSheets.size(), 1u);
  EXPECT_EQ(ui.shownSheets[0], SheetId::kEpoch);
  ASSERT_EQ(nokta.RowCount(), 2);
  EXPECT_EQ(Text(nokta, 0, "NO"), "P1");
  EXPECT_EQ(At(nokta, 1, "X1"), kX0 + 10);
  // Every reference has Vy 0.02, so any weighting gives 0.02.
  EXPECT_EQ(At(nokta, 0, "Vy"), 0.02);
  // The first epoch of each handed row is the measurement epoch; the second position and epoch
  // stay blank.
  EXPECT_EQ(At(nokta, 0, "EPOK1"), 2012.5);
  EXPECT_TRUE(std::isnan(At(nokta, 0, "X2")));
  EXPECT_TRUE(std::isnan(At(nokta, 0, "EPOK2")));

  // A report of reference rows only leaves NOKTA empty.
  Sheet().actClearHizRaporTableExecute();
  // After clearing, the export command is unavailable.
  EXPECT_FALSE(Sheet().actHizRaporToExcelUpdate());
  // ON sits exactly on T1, so the run adds only the three reference rows and no estimate.
  Sheet().ReadNewPointFile(
      Write("on.txt", "ON " + Num(kX0 + 1000) + " " + Num(kY0) + " " + Num(kZ0) + "\n"), 0);
  SelectAll(Yeni());
  Sheet().actNoktaKestirExecute();
  ASSERT_EQ(Sonuc().RowCount(), 3);
  // Handing over with no estimated rows leaves NOKTA empty; the previous two rows do not remain.
  Sheet().actHiziKestirilenleriAktarExecute();
  EXPECT_EQ(nokta.RowCount(), 0);
}

TEST_F(VelocitySheetTest, CtrlSSavesTheSelectedReferencesReadableAgain) {
  // T1 shows the formats used on save: X is cut to four decimals (4121000.12346 becomes
  // 4121000.1235) and 1e-3 is written as 0.001.
  Sheet().ReadTutgaFile(Write("t.txt",
                              "T1 4121000.12346 2652000 4069000 0.0125 -0.5 1e-3\n"
                              "T2 4122000 2653000 4068000 0.01 0.02 0.03\n"
                              "T3 4123000 2654000 4067000 0.01 0.02 0.03\n"));
  Sheet().SetSelected(VelocitySheet::kReferencePoints, 0, true);
  Sheet().SetSelected(VelocitySheet::kReferencePoints, 2, true);
  // The key without the modifier is not handled, and neither is another key with it.
  EXPECT_FALSE(Sheet().grdTutgaDBTableViewKeyDown('S', false));
  EXPECT_FALSE(Sheet().grdTutgaDBTableViewKeyDown('A', true));
  const auto file = folder / "secili.txt";
  ui.files.push_back(file.string());
  // This key with the modifier saves the ticked rows T1 and T3 with CRLF line endings and returns
  // true.
  EXPECT_TRUE(Sheet().grdTutgaDBTableViewKeyDown(83, true));
  EXPECT_EQ(ui.prompts.back(), "Dosyaya Kaydet|||save");
  EXPECT_EQ(Slurp(file),
            "T1 4121000.1235 2652000 4069000 0.0125 -0.5 0.001\r\n"
            "T3 4123000.0000 2654000 4067000 0.01 0.02 0.03\r\n");
  ASSERT_EQ(ui.statuses.size(), 1u);
  EXPECT_EQ(ui.statuses[0], "İşaretli TUTGA noktaları kaydedildi: " + file.string());
  EXPECT_TRUE(ui.questions.empty());  // a new file is not asked about
  Sheet().ReadTutgaFile(file);
  // The saved file reads back as two stations, and that read leaves no row ticked, so the next
  // save writes an empty file.
  EXPECT_EQ(Tutga().RecordCount(), 2);

  // Nothing selected: an empty file, over the old one only when the user says so.
  ui.files.push_back(file.string());
  // Declining to overwrite keeps the old contents and adds no status; agreeing writes the empty
  // file and adds one.
  ui.answers.push_back(false);
  EXPECT_TRUE(Sheet().grdTutgaDBTableViewKeyDown(115, true));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0],
            "Dosya Var|\"" + file.string() + "\" dosyası zaten var.\nÜzerine yazılsın mı?");
  EXPECT_NE(Slurp(file), "");
  EXPECT_EQ(ui.statuses.size(), 1u);
  ui.files.push_back(file.string());
  ui.answers.push_back(true);
  EXPECT_TRUE(Sheet().grdTutgaDBTableViewKeyDown(115, true));
  EXPECT_EQ(Slurp(file), "");
  EXPECT_EQ(ui.statuses.size(), 2u);
}

// With no spreadsheet program the user learns where the workbook is and may keep a
// copy where they choose; the copy is the workbook, byte for byte.
TEST_F(VelocitySheetTest, AWorkbookNoProgramOpensCanBeSavedWhereTheUserChooses) {
  Load({{"T1", kX0 + 1000, kY0, kZ0, 0.01, 0.02, 0.03},
        {"T2", kX0, kY0 + 2000, kZ0, 0.01, 0.02, 0.03},
        {"T3", kX0, kY0, kZ0 + 3000, 0.01, 0.02, 0.03}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\n");
  Sheet().actNoktaKestirExecute();
  // ScriptedUi reports that no program opened the workbook, so the sheet offers to keep a copy,
  // and the queued yes answer accepts.
  ui.workbookOpens = false;
  ui.answers.push_back(true);
  const auto target = folder / "hiz.xlsx";
  ui.files.push_back(target.string());
  Sheet().actHizRaporToExcelExecute();
  ASSERT_EQ(ui.workbooks.size(), 1u);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].rfind("Çalışma Kitabı|", 0), 0u);
  EXPECT_NE(ui.questions[0].find(ui.workbooks[0].string()), std::string::npos);
  EXPECT_EQ(ui.prompts.back(), "Çalışma Kitabını Kaydet|*.xlsx|Excel Çalışma Kitabı (*.xlsx)|*.xlsx|save");
  // The saved copy must match the workbook byte for byte.
  EXPECT_EQ(Slurp(target), Slurp(ui.workbooks[0]));
  ASSERT_EQ(ui.statuses.size(), 1u);
  EXPECT_EQ(ui.statuses[0], "Çalışma kitabı kaydedildi: " + target.string());

  // No: nothing more is asked and nothing written.
  ui.answers.push_back(false);
  // With a no answer, the last prompt is still the earlier save prompt and no status is added.
  Sheet().actHizRaporToExcelExecute();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.prompts.back().rfind("Çalışma Kitabını Kaydet", 0), 0u);
  EXPECT_EQ(ui.statuses.size(), 1u);
  // The workbooks are written outside the program folder, so the test removes them itself.
  for (const auto& book : ui.workbooks) std::filesystem::remove(book);
  // ScriptedUi saw no call it had no answer for.
  EXPECT_TRUE(ui.unexpected.empty());
}

// Runs with both methods: the view learns each estimated row's method, and the
// hand-over asks before sending a point twice.
TEST_F(VelocitySheetTest, EachRowKnowsItsMethodAndARepeatedPointIsAskedAbout) {
  Load({{"T1", kX0 + 1000, kY0, kZ0, 0.01, 0.02, 0.03},
        {"T2", kX0, kY0 + 2000, kZ0, 0.01, 0.02, 0.03},
        {"T3", kX0, kY0, kZ0 + 3000, 0.01, 0.02, 0.03}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\nP2 " + Num(kX0 + 10) + " " +
           Num(kY0) + " " + Num(kZ0) + "\n");
  Sheet().actNoktaKestirExecute();
  EXPECT_TRUE(Sheet().RepeatedEstimatedPoints().empty());
  Sheet().SetKestirmeYontemi(1);
  Sheet().actNoktaKestirExecute();
  // Three reference rows, then P1 and P2 from the weighted mean, then P1 and P2 from the
  // polynomial.
  ASSERT_EQ(Sonuc().RowCount(), 7);  // three references, two rows of each method
  const std::optional<int> expected[] = {std::nullopt, std::nullopt, std::nullopt, 0, 0, 1, 1};
  for (int row = 0; row < 7; ++row) EXPECT_EQ(Sheet().MethodOfRow(row), expected[row]) << row;
  // The method is known through MethodOfRow only; SONUC keeps its nine columns.
  EXPECT_EQ(Sheet().Sonuc().ColumnCount(), 9);  // the table keeps its columns
  EXPECT_STREQ(Sheet().Sonuc().ColumnAt(0).name, "NO");
  EXPECT_EQ(Sheet().RepeatedEstimatedPoints(), (std::vector<std::string>{"P1", "P2"}));

  RowSource& nokta = program.Epoch().Nokta();
  // Declining the question about repeated points stops the hand-over: no sheet is shown and NOKTA
  // stays empty.
  ui.answers.push_back(false);
  Sheet().actHiziKestirilenleriAktarExecute();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("P1, P2"), std::string::npos);
  EXPECT_TRUE(ui.shownSheets.empty());
  EXPECT_EQ(nokta.RowCount(), 0);
  ui.answers.push_back(true);
  Sheet().actHiziKestirilenleriAktarExecute();
  // Agreeing sends all four estimated rows, so P1 and P2 arrive twice.
  EXPECT_EQ(nokta.RowCount(), 4);
  EXPECT_EQ(ui.shownSheets.size(), 1u);

  // New references go on top: the methods move down with their rows.
  Sheet().ReadTutgaFile(Write("t4.txt", TutgaText({{"T4", kX0 + 500, kY0, kZ0, 0, 0, 0},
                                                   {"T1", kX0 + 1000, kY0, kZ0, 0.01, 0.02, 0.03},
                                                   {"T2", kX0, kY0 + 2000, kZ0, 0.01, 0.02, 0.03},
                                                   {"T3", kX0, kY0, kZ0 + 3000, 0.01, 0.02, 0.03}})));
  SelectAll(Tutga());
  Sheet().actNoktaKestirExecute();
  ASSERT_EQ(Sonuc().RowCount(), 10);
  EXPECT_EQ(Text(Sonuc(), 0, "NO"), "T4");
  EXPECT_EQ(Sheet().MethodOfRow(0), std::nullopt);
  EXPECT_EQ(Sheet().MethodOfRow(4), 0);
  EXPECT_EQ(Sheet().MethodOfRow(9), 1);
  Sheet().actClearHizRaporTableExecute();
  // Clearing SONUC also forgets the methods.
  EXPECT_EQ(Sheet().MethodOfRow(0), std::nullopt);
}

TEST_F(VelocitySheetTest, SelectedReferencesReachAWindows1254Reader) {
  // The number holds letters outside ASCII; written in code page 1254, each letter takes one byte.
  Sheet().ReadTutgaFile(Write("t.txt",
                              "Iğdır_Şİ 4121000 2652000 4069000 0.01 0.02 0.03\n"
                              "T2 4122000 2653000 4068000 0.01 0.02 0.03\n"));
  Sheet().SetSelected(VelocitySheet::kReferencePoints, 0, true);
  const auto file = folder / "secili.txt";
  Sheet().WriteSelectedReferences(file);
  const std::string text = test::DecodeCp1254(file);
  // Decoding the file as code page 1254 gives the name back unchanged.
  EXPECT_EQ(text.substr(0, text.find(' ')), "Iğdır_Şİ");
  EXPECT_EQ(Slurp(file).substr(0, 9), "I\xF0""d\xFDr_\xDE\xDD ");  // one byte a letter
  Sheet().ReadTutgaFile(file);
  // The reader accepts the single-byte file and restores the same name.
  EXPECT_EQ(Tutga().FieldByName("NO").AsString(), "Iğdır_Şİ");
  // A letter that code page lacks keeps the whole file in UTF-8.
  Sheet().ReadTutgaFile(Write("t2.txt", "Əli 4122000 2653000 4068000 0.01 0.02 0.03\n"));
  Sheet().SetSelected(VelocitySheet::kReferencePoints, 0, true);
  Sheet().WriteSelectedReferences(file);
  EXPECT_TRUE(Slurp(file).starts_with("Əli "));
}

TEST_F(VelocitySheetTest, WorkbookHasBoldReferenceRowsAndRaisedRows) {
  Load({{"T1", kX0 + 1000, kY0, kZ0, 0.01, 0.02, 0.03},
        {"T2", kX0, kY0 + 2000, kZ0, 0.01, 0.02, 0.03},
        {"T3", kX0, kY0, kZ0 + 3000, 0.01, 0.02, 0.03}},
       "P1 " + Num(kX0) + " " + Num(kY0) + " " + Num(kZ0) + "\n");
  Sheet().actNoktaKestirExecute();
  Sheet().actHizRaporToExcelExecute();
  ASSERT_EQ(ui.workbooks.size(), 1u);
  const test::ReadBack wb = test::ReadWorkbook(ui.workbooks[0]);
  const std::string sheet = wb.sheets.at(0);
  // The three reference rows start at row 8 in SONUC's order, last read on top, and P1 follows on
  // row 11.
  EXPECT_EQ(wb.Text(sheet, "A8"), "T3");
  EXPECT_EQ(wb.Text(sheet, "H8"), "REFERANS");
  EXPECT_EQ(wb.Text(sheet, "A11"), "P1");
  EXPECT_EQ(wb.Text(sheet, "H11"), "T1;T2;T3");
  EXPECT_TRUE(wb.bold.count(sheet + "!A8"));
  EXPECT_TRUE(wb.bold.count(sheet + "!I10"));
  EXPECT_FALSE(wb.bold.count(sheet + "!A11"));
  // Row 11, the estimated row, is raised to at least 21 points.
  EXPECT_GE(wb.Height(sheet, 11), 21.0);
  std::filesystem::remove(ui.workbooks[0]);
}

}  // namespace
}  // namespace revevora::testing
