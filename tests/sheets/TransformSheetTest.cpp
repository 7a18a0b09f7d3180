// The transformation sheet: its tables kept in step with the engine through loads,
// row edits, both calculations and the stop buttons; the criteria group; the
// backup; the NetCAD files; the workbook read back with openpyxl. Numbers of the
// hand calculation are worked out on paper (a square with one point off by 4 cm).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <numbers>

#include "data/Field.hpp"
#include "common/Text.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "support/CodePageReadBack.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"
#include "support/WorkbookReadBack.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora::testing {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;

// Formats with "%.10g", so whole values carry no decimals and up to ten significant digits
// survive; for example 4400110.04 prints as "4400110.04" and 500000 as "500000". This keeps the
// text files the tests write exact to the centimetre.
std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// Binary mode keeps "\n" as a single byte on every platform, so the loads see exactly the text
// each test spells out.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Reads in binary mode so the byte-for-byte comparisons of backups, journals and NetCAD files see
// every byte, including each CR.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on CR LF only, so a bare LF stays inside a line. An empty text gives no lines. Text after
// the last CR LF is not returned, and the check below fails the test for it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each search starts just past the previous CR LF, two bytes after the match.
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Fields follow the order of a common-file line: number, then Y and X of system 1, then Y and X of
// system 2.
struct Pt {
  std::string no;
  double y1, x1, y2, x2;
};

// Writes one LF-ended line of five space-separated words per point, which is the shape
// LoadAllFromFile accepts (see the five-field test below).
std::string CommonText(const std::vector<Pt>& pts) {
  std::string s;
  for (const Pt& p : pts)
    s += p.no + " " + Num(p.y1) + " " + Num(p.x1) + " " + Num(p.y2) + " " + Num(p.x2) + "\n";
  return s;
}

// The square of the hand calculation: corners ±100 m around (X 4400000, Y 500000),
// system 2 shifted by X +10, Y +20, point A off by +4 cm in X.
std::vector<Pt> Square() {
  // A gets X2 = X + 110.04 rather than X + 110, which gives the 4 cm error the hand-calculation
  // test traces.
  const double X = 4400000, Y = 500000;
  return {{"A", Y + 100, X + 100, Y + 120, X + 110.04},
          {"B", Y - 100, X + 100, Y - 80, X + 110},
          {"C", Y - 100, X - 100, Y - 80, X - 90},
          {"D", Y + 100, X - 100, Y + 120, X - 90}};
}

// n points on a ring with errors of a few centimetres, deterministic.
std::vector<Pt> Ring(int n) {
  // Points lie on a 1000 m circle. Each system-2 coordinate is the system-1 value shifted (Y +20,
  // X +10), scaled by 5 ppm of its offset from the centre (at most 5 mm), plus a small error.
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    // The 0.1 × (i % 3) term nudges the angles, so the points are not evenly spaced.
    const double a = 2 * std::numbers::pi * i / n + 0.1 * (i % 3);
    const double x = 4400000 + 1000 * std::cos(a), y = 500000 + 1000 * std::sin(a);
    // (i*7)%5 and (i*3)%5 run from 0 to 4, so each error lies between −0.02 and +0.02 m. For
    // example, i = 2 gives ex = 0.01 × (14 % 5 − 2) = +0.02 and ey = 0.01 × (6 % 5 − 2) = −0.01.
    const double ex = 0.01 * ((i * 7) % 5 - 2), ey = 0.01 * ((i * 3) % 5 - 2);
    pts.push_back({"P" + std::to_string(i + 1), y, x, y + 20 + 0.000005 * (y - 500000) + ey,
                   x + 10 + 0.000005 * (x - 4400000) + ex});
  }
  return pts;
}

// Each test gets a fresh program folder and database, so tables, engine and criteria start from
// their defaults.
class TransformSheetTest : public ::testing::Test {
 protected:
  // The program is prepared in this order: folder, database file, tables, initial settings,
  // estimation matrices. The engine is then held to a single thread for every test.
  void SetUp() override {
    program.SetProgramFolder(folder.path());
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
    program.CreateEstimationMatrices();
    program.Donusum()->SetThreadCount(1);
  }
  TransformSheet& Sheet() { return program.Transform(); }
  TDonusum2D& Engine() { return *program.Donusum(); }
  // H is the table of point rows the sheet shows; S is its table of result rows.
  Table& H() { return program.Db().tbHelmert; }
  Table& S() { return program.Db().tbSonucHelmert; }
  fs::path File(const std::string& name) { return folder.path() / name; }
  // Overwrites the same common.txt and loads it through the sheet, so the rows and engine points
  // are replaced by the given points.
  void LoadCommon(const std::vector<Pt>& pts) {
    WriteText(File("common.txt"), CommonText(pts));
    Sheet().LoadAllFromFile(File("common.txt"));
  }
  // Cell, Number and IsNull read a column of any row by name without moving the table's cursor.
  std::string Cell(Table& t, int row, const char* column) {
    return ValueAsString(t.ValueAt(row, t.FieldByName(column).Index()));
  }
  double Number(Table& t, int row, const char* column) {
    return ValueAsFloat(t.ValueAt(row, t.FieldByName(column).Index()));
  }
  bool IsNull(Table& t, int row, const char* column) {
    return IsNullValue(t.ValueAt(row, t.FieldByName(column).Index()));
  }
  // Goes through Edit and Post like a user would; the post is what carries the tick to the engine
  // point, as the row-post test shows.
  void SetSec(int row, bool sec) {
    H().MoveTo(row);
    H().Edit();
    H().FieldByName("SEC").SetBoolean(sec);
    H().Post();
  }
  void SelectAllRows() {
    for (int r = 0; r < H().RecordCount(); ++r) SetSec(r, true);
  }
  // Only the point-count criteria: every combination is accepted.
  void AcceptEverything() {
    for (const char* box : {"cbParamM0", "cbParamMaxDuzeltme", "cbTumuUyusumlu"})
      Sheet().SetChecked(box, false);
  }

  test::ProgramFolder folder;
  ScriptedUi ui;
  // Declared after ui because the program keeps a reference to it, and members are built in
  // declaration order.
  Program program{ui};
};

// --- Loads ---------------------------------------------------------------------------------

TEST_F(TransformSheetTest, SystemFilesFillTableAndEngineAndSystemTwoExtrasGetNoRow) {
  // Only the first three words (number, Y, X) count: the P8 line keeps its row despite the extra
  // words, and the two-word line gives none.
  WriteText(File("s1.txt"), "P7 501.5 4402.25\nP8 600 4500 extra words\nshort 1\n");
  WriteText(File("s2.txt"), "P7 521.5 4412.25\nP9 1 2\n");
  Sheet().LoadHelmertSys1(File("s1.txt"));
  ASSERT_EQ(H().RecordCount(), 2);
  EXPECT_EQ(Cell(H(), 0, "NOKNO"), "P7");
  EXPECT_DOUBLE_EQ(Number(H(), 0, "Y1"), 501.5);  // number, Y, X
  EXPECT_DOUBLE_EQ(Number(H(), 0, "X1"), 4402.25);
  Sheet().LoadHelmertSys2(File("s2.txt"));
  // P9 exists only in system 2, so it becomes an engine point but not a row.
  EXPECT_EQ(H().RecordCount(), 2) << "P9 has no row";
  EXPECT_DOUBLE_EQ(Number(H(), 0, "Y2"), 521.5);
  EXPECT_DOUBLE_EQ(Number(H(), 1, "Y2"), 0) << "an engine point without system 2";
  // P7, P8 and P9, so the engine holds every point of either file.
  EXPECT_EQ(Engine().PointCount(), 3);
  ASSERT_EQ(Sheet().ZorunluList().size(), 3u);
  EXPECT_EQ(Sheet().ZorunluList()[2].text, "P9");
  // The maximum point count follows the engine's three points.
  EXPECT_EQ(Sheet().EditText("edParamMaxNok"), "3");
}

TEST_F(TransformSheetTest, CommonFileTakesFiveFieldLinesOnly) {
  // Only P1 and P5 give five words. P3 has four and P4 has six, so both are left out.
  WriteText(File("c.txt"),
            "P1, 500, 4400, 520, 4410,\n"  // five words once the commas go
            "P2,500,4400,520,4410,\n"      // one word
            "P3 1 2 3\n"
            "P4 1 2 3 4 5\n"
            "P5 501 4401 521 4411\n");
  Sheet().LoadAllFromFile(File("c.txt"));
  ASSERT_EQ(H().RecordCount(), 2);
  EXPECT_EQ(Cell(H(), 0, "NOKNO"), "P1");
  EXPECT_DOUBLE_EQ(Number(H(), 0, "X2"), 4410);
  EXPECT_EQ(Cell(H(), 1, "NOKNO"), "P5");
}

TEST_F(TransformSheetTest, RefusedFileLeavesTablesAndEngineAsTheyWere) {
  // A hand result is made first, so each refusal can be checked to leave the result row in place
  // too.
  LoadCommon(Square());
  SelectAllRows();
  Sheet().rgHesapTuruChanging(1);
  Sheet().actCalculateDonusumGeneralExecute();
  ASSERT_EQ(S().RecordCount(), 1);
  // The first line is valid and the second is not. Even so, nothing from the file may reach the
  // table or engine.
  WriteText(File("bad.txt"), "Q1 1 2\nQ2 1 x2\n");
  WriteText(File("empty.txt"), "\n\n");
  // Once the commas go, the last field still holds a letter.
  WriteText(File("badcommon.txt"), "Q1 1 2 3 4,5x\n");
  // Longer than NOKNO holds: cut in the table, it would no longer name its point.
  WriteText(File("longnumber.txt"), "Q1 1 2 3 4\nNUMBER-OF-21-LETTERSX 1 2 3 4\n");
  // Each case pairs a file with the sheet's load member it is given to, called through a member
  // pointer below.
  const struct {
    const char* file;
    void (TransformSheet::*load)(const fs::path&);
  } cases[] = {{"bad.txt", &TransformSheet::LoadHelmertSys1},
               {"bad.txt", &TransformSheet::LoadHelmertSys2},
               {"empty.txt", &TransformSheet::LoadHelmertSys1},
               {"empty.txt", &TransformSheet::LoadAllFromFile},
               {"badcommon.txt", &TransformSheet::LoadAllFromFile},
               {"longnumber.txt", &TransformSheet::LoadAllFromFile},
               {"missing.txt", &TransformSheet::LoadHelmertSys1}};
  // After every refusal the square is still the state, so the cases do not depend on one another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_THROW((Sheet().*c.load)(File(c.file)), Error);
    EXPECT_EQ(H().RecordCount(), 4);
    EXPECT_EQ(Engine().PointCount(), 4);
    EXPECT_EQ(S().RecordCount(), 1) << "the result stays";
    EXPECT_EQ(Cell(H(), 0, "NOKNO"), "A");
  }
}

// --- Row edit and delete -------------------------------------------------------------------

TEST_F(TransformSheetTest, RowPostsReachTheEngineFromAnyCaller) {
  // Engine points are numbered from 1 and row r is point r + 1. This is why row 3 is GetPoint(4)
  // and row 1 is GetPoint(2) below.
  LoadCommon(Square());
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  EXPECT_EQ(Engine().SelectedCount(), 4);
  Sheet().actCalculateDonusumGeneralExecute();
  ASSERT_EQ(S().RecordCount(), 1);
  // Unticking one row (as the plot does) drops every result.
  SetSec(3, false);
  EXPECT_FALSE(Engine().GetPoint(4).Sec);
  EXPECT_EQ(Engine().SelectedCount(), 3);
  // Both calculations' results are dropped by the untick, not just the one that used the point.
  EXPECT_EQ(S().RecordCount(), 0);
  // A coordinate edit goes into the engine.
  H().MoveTo(1);
  H().Edit();
  H().FieldByName("X2").SetFloat(123.5);
  H().Post();
  EXPECT_DOUBLE_EQ(static_cast<double>(Engine().GetPoint(2).X2), 123.5);
  // An appended row becomes an engine point.
  H().Append();
  H().FieldByName("NOKNO").SetString("E");
  H().FieldByName("X1").SetFloat(1);
  H().Post();
  ASSERT_EQ(Engine().PointCount(), 5);
  EXPECT_EQ(Engine().GetPoint(5).NokNo, "E");
  // The list of points for the mandatory criterion follows the engine's points.
  EXPECT_EQ(Sheet().ZorunluList().size(), 5u);
  // A deleted row takes its engine point along.
  H().MoveTo(0);
  H().Delete();
  EXPECT_EQ(Engine().PointCount(), 4);
  int index = 0;
  EXPECT_FALSE(Engine().FindPoint("A", index));
  EXPECT_EQ(Sheet().ZorunluList().size(), 4u);
}

// A row's number must name an existing engine point, because the post is matched to the engine by
// that number.
TEST_F(TransformSheetTest, RenamingARowToNoEnginePointIsRefusedAndNotStored) {
  LoadCommon(Square());
  H().MoveTo(2);
  H().Edit();
  H().FieldByName("NOKNO").SetString("ZZ");
  try {
    H().Post();
    FAIL() << "the post was taken";
  } catch (const Error& e) {
    // The message names the refused number, so the user can see which row failed.
    EXPECT_NE(std::string(e.what()).find("\"ZZ\" numaralı nokta"), std::string::npos);
  }
  // Cancel throws away the refused edit before the table is read again; the row and engine point
  // keep "C".
  H().Cancel();
  EXPECT_EQ(Cell(H(), 2, "NOKNO"), "C");
  EXPECT_EQ(Engine().GetPoint(3).NokNo, "C");
}

// --- Calculation by hand ---------------------------------------------------------------------

TEST_F(TransformSheetTest, HandSolutionOfTheSquareMatchesThePaperCalculation) {
  LoadCommon(Square());
  // Index 1 picks the calculation that solves with the ticked rows alone and writes one result
  // row.
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  Sheet().actCalculateDonusumGeneralExecute();
  ASSERT_EQ(S().RecordCount(), 1);
  // A hand result is marked with ID −1 and has no point list. IDs from 0 up belong to search
  // combinations (see the search test).
  EXPECT_EQ(Number(S(), 0, "ID"), -1);
  EXPECT_EQ(Number(S(), 0, "NoktaSayisi"), 4);
  EXPECT_EQ(Cell(S(), 0, "Noktalar"), "---");
  EXPECT_TRUE(IsNull(S(), 0, "NoktalarIDList"));
  // The residuals below give Σv² = (0.0004 + 0.0001 + 0.0001) in X plus (0.0001 + 0.0001) in Y =
  // 0.0008 m². Divided by 4, that is 0.0002, and √0.0002 = 0.01414 m, which is stored as "0.014".
  EXPECT_EQ(Cell(S(), 0, "m0"), "0.014");  // √(0.0008 / 4)
  // The grid shows m0 in centimetres: 0.014 m × 100 = 1.4.
  EXPECT_EQ(S().DisplayTextAt(0, S().FieldByName("m0").Index()), "1.4");
  // This fits (√(ka² + kb²) − 1) × 10⁶ = (√1.000100005 − 1) × 10⁶ ≈ 50.0012, rounded to three
  // decimals.
  EXPECT_EQ(Cell(S(), 0, "Olcek"), "50.001");  // ka = 1.00005, kb = −0.00005
  // VxMax and VyMax are stored in centimetres: A's −0.02 m gives 2.0, and B's or D's 0.01 m gives
  // 1.0.
  EXPECT_NEAR(Number(S(), 0, "VxMax"), 2.0, 1e-6);
  EXPECT_NEAR(Number(S(), 0, "VyMax"), 1.0, 1e-6);
  const double vx[] = {-0.02, 0.01, 0.0, 0.01}, vy[] = {0.0, -0.01, 0.0, 0.01};
  for (int r = 0; r < 4; ++r) {
    EXPECT_NEAR(Number(H(), r, "VX"), vx[r], 1e-7) << r;
    EXPECT_NEAR(Number(H(), r, "VY"), vy[r], 1e-7) << r;
    // C is the same on all four rows, so it comes from the solution and not from the single point.
    EXPECT_NEAR(Number(H(), r, "C"), std::sqrt(1.975), 1e-12);
    EXPECT_FALSE(IsNull(H(), r, "UYUSUMLU"));
  }
  EXPECT_EQ(Sheet().ResultsFooter(), "Toplam Sonuç : 1");
}

TEST_F(TransformSheetTest, ThreeTickedPointsShowTheEngineMessageAndKeepTheResults) {
  LoadCommon(Square());
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  Sheet().actCalculateDonusumGeneralExecute();
  // Unticked in the engine only, so that the result row stays to be kept.
  Engine().SelectAll(false);
  for (int i = 1; i <= 3; ++i) {
    TPointRec2D p = Engine().GetPoint(i);
    p.Sec = true;
    Engine().SetPoint(i, p);
  }
  try {
    // The engine's own exception passes through the sheet unchanged; the check comes before any
    // result is touched.
    Sheet().actCalculateDonusumManuelExecute();
    FAIL();
  } catch (const EDonusum2DException& e) {
    EXPECT_STREQ(e.what(), "Ortak nokta sayısı minimum 4 olmalıdır !");
  }
  EXPECT_EQ(S().RecordCount(), 1);
  EXPECT_NEAR(Number(H(), 0, "VX"), -0.02, 1e-7);
}

TEST_F(TransformSheetTest, GridColoursFollowSecAndConsistency) {
  LoadCommon(Square());
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  // Unticking and ticking again leaves all four selected, with the results cleared before the
  // calculation.
  SetSec(3, false);
  SetSec(3, true);
  Sheet().actCalculateDonusumGeneralExecute();
  using T = TransformSheet::CellTint;
  const bool consistent = Cell(H(), 0, "UYUSUMLU") == "1";
  EXPECT_EQ(Sheet().CellColour(0, "X1"), consistent ? T::Consistent : T::Inconsistent);
  // The SEC column is never tinted, whatever the row's state.
  EXPECT_EQ(Sheet().CellColour(0, "SEC"), T::None);
  EXPECT_EQ(H().DisplayTextAt(0, H().FieldByName("UYUSUMLU").Index()),
            consistent ? "Uyuşumlu" : "Uyuşumsuz");
  // The untick also clears the result, so row 1 loses its tint.
  SetSec(1, false);  // not selected any more
  EXPECT_EQ(Sheet().CellColour(1, "X1"), T::None);
}

// --- The search ------------------------------------------------------------------------------

TEST_F(TransformSheetTest, SearchWritesEveryAcceptedCombinationAndShowsTheLast) {
  // With six points and at least four per combination, the search tries C(6,6) + C(6,5) + C(6,4) =
  // 1 + 6 + 15 = 22 combinations. With the other criteria off, all 22 are accepted.
  LoadCommon(Ring(6));
  AcceptEverything();
  Sheet().SetEditText("edParamMaxNok", "6");
  Sheet().actCalculateDonusumGeneralExecute();
  ASSERT_EQ(ui.information.size(), 1u);
  // A single information message, made of the count followed by the sheet's message text.
  EXPECT_EQ(ui.information[0], std::string("22") + TransformSheet::kCountMessage);
  ASSERT_EQ(S().RecordCount(), 22);
  EXPECT_EQ(Engine().Results().size(), 22u);
  EXPECT_EQ(Cell(S(), 0, "NoktalarIDList"), "1,2,3,4,5,6");
  EXPECT_EQ(Cell(S(), 0, "Noktalar"), "P1-P2-P3-P4-P5-P6");
  // The order is by size, largest first, then by point numbers: ID 0 is all six, ID 1 is 1–5, and
  // ID 21 is 3–6, the last of the four-point sets.
  EXPECT_EQ(Cell(S(), 21, "NoktalarIDList"), "3,4,5,6");
  EXPECT_EQ(Cell(S(), 21, "Noktalar"), "P3-P4-P5-P6");
  for (int r = 0; r < 22; ++r) EXPECT_EQ(Number(S(), r, "ID"), r);
  EXPECT_EQ(S().RecNo(), 21);
  // The last combination is on screen.
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Cell(H(), r, "SEC"), r >= 2 ? "1" : "0") << r;
  EXPECT_FALSE(Sheet().SearchRunning());
  // Scrolling to another row shows that solution.
  S().MoveTo(1);
  EXPECT_EQ(Cell(S(), 1, "NoktalarIDList"), "1,2,3,4,5");
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Cell(H(), r, "SEC"), r < 5 ? "1" : "0") << r;
  // The result row keeps VxMax in centimetres: the engine's value in metres times 100.
  EXPECT_NEAR(Number(S(), 1, "VxMax"), std::fabs(Engine().VxMax()) * 100, 1e-9);
  EXPECT_EQ(Cell(S(), 1, "m0"), Engine().M0Text(kPointSeparators));
}

TEST_F(TransformSheetTest, StopButtonsDuringTheSearch) {
  // Twelve points with four to twelve per combination give 2¹² − 1 − 12 − 66 − 220 = 3797
  // combinations. The search is long enough for the fifth event call to come while it still runs.
  LoadCommon(Ring(12));
  AcceptEverything();
  Sheet().SetEditText("edParamMaxNok", "12");
  struct Case {
    const char* name;
    int button;  // 1 İptal, 2 Yarıda Kes
  } cases[] = {{"İptal", 1}, {"Yarıda Kes", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    bool runningSeen = false;
    // The search calls this hook while it works. The fifth call presses the case's button from
    // inside the running search.
    Sheet().ProcessPendingEvents = [&] {
      runningSeen = runningSeen || Sheet().SearchRunning();
      if (++calls == 5) c.button == 1 ? Sheet().btnStopCalcClick() : Sheet().btnYaridaKesClick();
    };
    Sheet().actCalculateDonusumGeneralExecute();
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(Sheet().SearchRunning());
    if (c.button == 1) {
      // İptal drops every result found so far.
      EXPECT_EQ(S().RecordCount(), 0);
    } else {
      ASSERT_GT(S().RecordCount(), 0);
      // Yarıda Kes keeps the results found before the stop, which are fewer than all 3797.
      EXPECT_LT(S().RecordCount(), 3797);
      const std::string last = Cell(S(), S().RecordCount() - 1, "NoktalarIDList");
      std::string selected;
      // The ticks in the engine are rebuilt as a comma list of 1-based point numbers, so they can
      // be compared with the last row's NoktalarIDList.
      for (int i = 1; i <= Engine().PointCount(); ++i)
        if (Engine().GetPoint(i).Sec) selected += (selected.empty() ? "" : ",") + std::to_string(i);
      EXPECT_EQ(selected, last);
    }
  }
  // The hook captures locals of the loop body by reference, so it is cleared before those locals
  // are gone.
  Sheet().ProcessPendingEvents = nullptr;
}

TEST_F(TransformSheetTest, SearchWithoutCriteriaIsRefusedBeforeAnythingIsShown) {
  LoadCommon(Ring(6));
  for (const char* box :
       {"cbParamM0", "cbParamMaxDuzeltme", "cbTumuUyusumlu", "cbParamMaxNok", "cbParamMinNok"})
    Sheet().SetChecked(box, false);
  // Index 1 changes the order of calculation.
  Sheet().cbHesapSirasiChange(1);  // the order is a flag too
  // The refusal comes from the engine, before any progress or count message and before the search
  // is marked running.
  EXPECT_THROW(Sheet().actCalculateDonusumAutoExecute(), EDonusum2DException);
  EXPECT_TRUE(ui.information.empty());
  EXPECT_FALSE(Sheet().SearchRunning());
}

// --- Criteria --------------------------------------------------------------------------------

TEST_F(TransformSheetTest, CriteriaDefaultsAndClickRules) {
  struct {
    const char* box;
    bool checked;
    std::vector<const char*> dependants;
  } defaults[] = {{"cbParamM0", true, {"edParamM0", "Label45", "Label7"}},
                  {"cbParamOlcek", false, {"edParamOlcek", "Label46", "Label14"}},
                  {"cbParamMaxDuzeltme", true, {"edParamDuzeltme", "Label47", "Label44"}},
                  {"cbParamMaxNok", true, {"edParamMaxNok", "Label48"}},
                  {"cbParamMinNok", true, {"edParamMinNok", "Label49"}},
                  {"cbParamZorunlu", false, {"Label50", "Label51"}},
                  {"cbTumuUyusumlu", true, {"Label43"}}};
  // Each box is flipped after its check, and the boxes stay flipped. The edit texts checked after
  // the loop keep their values whether their box is on or off.
  for (const auto& d : defaults) {
    SCOPED_TRACE(d.box);
    EXPECT_EQ(Sheet().Checked(d.box), d.checked);
    for (const char* c : d.dependants) EXPECT_EQ(Sheet().Enabled(c), d.checked) << c;
    Sheet().SetChecked(d.box, !d.checked);
    for (const char* c : d.dependants) EXPECT_EQ(Sheet().Enabled(c), !d.checked) << c;
  }
  EXPECT_EQ(Sheet().EditText("edParamM0"), "9");
  EXPECT_EQ(Sheet().EditText("edParamDuzeltme"), "14");
  EXPECT_EQ(Sheet().EditText("edParamOlcek"), "3");
  // A comma decimal is refused as the text is set, not later.
  EXPECT_THROW(Sheet().SetEditText("edParamM0", "1,5"), RangeError);
  // No points are loaded, so whatever its enabled state, the mandatory list has nothing in it.
  EXPECT_FALSE(Sheet().ZorunluListEnabled() && Sheet().ZorunluList().empty() == false);
  Sheet().rgHesapTuruChanging(1);
  // Index 1, the calculation on ticked rows, disables the whole criteria group.
  EXPECT_FALSE(Sheet().CriteriaGroupEnabled());
}

TEST_F(TransformSheetTest, MandatoryTicksRaiseTheMinimumPointCount) {
  // The mandatory criterion is turned on first, so the list ticks count toward the minimum.
  LoadCommon(Ring(8));
  Sheet().SetChecked("cbParamZorunlu", true);
  for (int ticked : {3, 5}) {
    SCOPED_TRACE(ticked);
    Sheet().SetEditText("edParamMinNok", "4");
    // Ticks the first `ticked` entries and unticks the rest.
    for (int i = 0; i < 8; ++i) Sheet().chkZorunluListChange(i, i < ticked);
    Sheet().SetMaxMinNokAdedi();
    // The minimum becomes the larger of the edit and the ticked count: 3 ticks leave 4, and 5
    // ticks raise it to 5.
    EXPECT_EQ(Sheet().EditText("edParamMinNok"), ticked == 3 ? "4" : "5");
  }
  // A tick in the list marks the row, not the engine point.
  EXPECT_EQ(Cell(H(), 0, "SEC"), "1");
  EXPECT_FALSE(Engine().GetPoint(1).Sec);
  // Only this call hands the ticked points and the mandatory flag to the engine.
  Sheet().SetComPareParams();
  EXPECT_EQ(Engine().Mandatory().size(), 5u);
  EXPECT_TRUE(Engine().Criteria().Contains(crZorunlu));
}

// The point-count edits take 4 to 60 (blank counts as 3); a value outside is
// refused where the user leaves the edit and at the start of a search, and stays
// in the edit to be corrected.
TEST_F(TransformSheetTest, PointCountEditsTakeFourToSixty) {
  LoadCommon(Ring(12));
  // The edit refuses a three-digit text as it is typed.
  EXPECT_THROW(Sheet().SetEditText("edParamMaxNok", "100"), RangeError);  // no third digit
  struct Case {
    const char* edit;
    const char* text;
    bool taken;
  } cases[] = {{"edParamMaxNok", "61", false}, {"edParamMaxNok", "99", false},
               {"edParamMinNok", "3", false},  {"edParamMinNok", "0", false},
               {"edParamMaxNok", "60", true},  {"edParamMinNok", "4", true},
               {"edParamMaxNok", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " '" + c.text + "'");
    // Each case starts from max 10 and min 5, committed by the exit, so the engine's values to
    // compare against are known.
    Sheet().SetEditText("edParamMaxNok", "10");
    Sheet().SetEditText("edParamMinNok", "5");
    Sheet().edParamMaxNokExit();
    Sheet().SetEditText(c.edit, c.text);
    if (c.taken) {
      EXPECT_NO_THROW(Sheet().edParamMaxNokExit());
      continue;
    }
    try {
      Sheet().edParamMaxNokExit();
      ADD_FAILURE() << "taken";
    } catch (const RangeError& e) {
      // "edParamMaxNok"[8] is 'a' and "edParamMinNok"[8] is 'i', so the message prefix is picked
      // from the edit's name.
      EXPECT_EQ(std::string(e.what()),
                std::string(c.edit[8] == 'a' ? "Max" : "Min") +
                    " Nokta 4 ile 60 arasında bir tam sayı olmalıdır (boş bırakılırsa 3 "
                    "sayılır): '" + c.text + "'");
    }
    EXPECT_EQ(Sheet().EditText(c.edit), c.text);
    // A refused exit leaves the engine with the last accepted pair.
    EXPECT_EQ(Engine().CompareParams().MaxNok, 10) << "nothing computed from the refused value";
    EXPECT_EQ(Engine().CompareParams().MinNok, 5);
    // The same refusal happens at the start of a search, so the text in the edit cannot slip
    // through.
    EXPECT_THROW(Sheet().SetComPareParams(), RangeError);
  }
  // The sheet's own values may lie outside: three points make the most three.
  LoadCommon(Square());
  Sheet().SetEditText("edParamMaxNok", "15");
  Sheet().edParamMaxNokExit();
  // With four points loaded, the 15 entered is cut down to the point count.
  EXPECT_EQ(Sheet().EditText("edParamMaxNok"), "4");
  LoadCommon(Ring(3));
  // The load of three points sets the maximum to 3, below the edit's floor of 4, and the search
  // start still accepts it.
  EXPECT_EQ(Sheet().EditText("edParamMaxNok"), "3");
  EXPECT_NO_THROW(Sheet().SetComPareParams());
}

// The results of a search are hours of work: a load over them asks first, until
// they are in a backup.
TEST_F(TransformSheetTest, LoadsAskBeforeDroppingUnsavedSearchResults) {
  LoadCommon(Ring(6));
  AcceptEverything();
  Sheet().actCalculateDonusumGeneralExecute();
  const int results = S().RecordCount();
  ASSERT_GT(results, 0);
  WriteText(File("other.txt"), CommonText(Ring(5)));
  const auto question = std::string(TransformSheet::kDeleteCaption) + "|" +
                        TransformSheet::kUnsavedQuestion;
  // No: nothing changes.
  ui.files.push_back(File("other.txt").string());
  ui.answers.push_back(false);
  Sheet().actLoadAllFromFileExecute();
  // The question is recorded as caption and text joined by "|".
  EXPECT_EQ(ui.questions, std::vector<std::string>{question});
  EXPECT_EQ(S().RecordCount(), results);
  EXPECT_EQ(H().RecordCount(), 6);
  // Saved: the load goes on without a question.
  Sheet().SaveBackup(File("kayit.DYD"));
  ui.files.push_back(File("other.txt").string());
  Sheet().actLoadAllFromFileExecute();
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(H().RecordCount(), 5);
  // Restoring a backup over a new search asks too; Yes restores.
  Sheet().actCalculateDonusumGeneralExecute();
  ui.files.push_back(File("kayit.DYD").string());
  ui.answers.push_back(true);
  Sheet().actLoadAllDonusumResultsExecute();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(H().RecordCount(), 6);
  EXPECT_EQ(S().RecordCount(), results);
  // Any prompt the script did not expect would be listed here.
  EXPECT_TRUE(ui.unexpected.empty());
}

TEST(SearchProgressTextTest, CombinationsResultsAndTheTimeLeftAtThePaceSoFar) {
  struct Case {
    std::int64_t done, total, results;
    double elapsed;
    Separators sep;
    const char* text;
  } cases[] = {
      {0, 1048576, 0, 0, kPointSeparators, "0 / 1,048,576 birleşim, 0 sonuç, kalan süre: hesaplanıyor"},
      {262144, 1048576, 1234, 20, kTurkishSeparators,
       "262.144 / 1.048.576 birleşim, 1.234 sonuç, kalan süre: yaklaşık 1 dk 0 sn"},
      {500, 1000, 7, 0.2, kPointSeparators, "500 / 1,000 birleşim, 7 sonuç, kalan süre: yaklaşık 1 sn'den az"},
      {1000, 1000000, 0, 36, kPointSeparators,
       "1,000 / 1,000,000 birleşim, 0 sonuç, kalan süre: yaklaşık 9 sa 59 dk"},
      // The count may fall short of the combinations: no time below zero.
      {1001, 1000, 3, 5, kPointSeparators, "1,001 / 1,000 birleşim, 3 sonuç, kalan süre: yaklaşık 1 sn'den az"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TransformSheet::SearchProgressText(c.done, c.total, c.results, c.elapsed, c.sep),
              c.text);
  }
}

TEST_F(TransformSheetTest, KindChangeAsksAboveFiveThousandResults) {
  LoadCommon(Square());
  // 5000 is the largest result count that still changes the kind without a question. The first
  // pass also clears the rows, so the 5001 pass starts empty.
  for (int rows : {5000, 5001}) {
    SCOPED_TRACE(rows);
    ui.questions.clear();
    {
      S().DisableControls();
      for (int i = 0; i < rows; ++i) {
        S().Append();
        S().FieldByName("ID").SetInteger(i);
        S().Post();
      }
      S().EnableControls();
    }
    if (rows == 5001) ui.answers = {false};
    // The return value says whether the change went through; a refused change leaves the sheet and
    // engine on the old kind.
    const bool changed = Sheet().cbDonusumTuruChange(1);
    if (rows == 5000) {
      EXPECT_TRUE(ui.questions.empty());
      EXPECT_TRUE(changed);
      EXPECT_EQ(S().RecordCount(), 0);
      // Kind 1 disables the scale criterion, shows the Ty column and renames the T column to Tx.
      EXPECT_FALSE(Sheet().Enabled("cbParamOlcek"));
      EXPECT_TRUE(Sheet().TyColumnVisible());
      EXPECT_STREQ(Sheet().TColumnCaption(), "Tx");
      // The kind is set back to 0 so the next pass starts from Helmert.
      Sheet().cbDonusumTuruChange(0);
    } else {
      ASSERT_EQ(ui.questions.size(), 1u);
      EXPECT_EQ(ui.questions[0], std::string(TransformSheet::kDeleteCaption) + "|" +
                                     TransformSheet::kDeleteQuestion);
      EXPECT_FALSE(changed);
      EXPECT_EQ(S().RecordCount(), 5001);
      EXPECT_EQ(Sheet().DonusumTuruIndex(), 0);
      EXPECT_EQ(Engine().DonusumTuru(), dtHelmert);
    }
  }
}

// --- Backups ---------------------------------------------------------------------------------

TEST_F(TransformSheetTest, BackupBringsBackPointsResultsKindAndCriteria) {
  LoadCommon(Ring(6));
  AcceptEverything();
  // M0 is set to 12 and toggled off and on, so the saved text must survive the box being turned
  // off.
  Sheet().SetChecked("cbParamM0", true);
  Sheet().SetEditText("edParamM0", "12");
  Sheet().SetChecked("cbParamM0", false);
  Sheet().SetChecked("cbParamM0", true);
  Sheet().SetEditText("edParamMaxNok", "6");
  Sheet().actCalculateDonusumGeneralExecute();
  const int results = S().RecordCount();
  ASSERT_GT(results, 0);
  ui.files = {File("b.DYD").string()};
  Sheet().actSaveAllDonusum2FileExecute();
  ASSERT_TRUE(fs::exists(File("b.DYD")));
  // Change everything, then load.
  Sheet().SetChecked("cbParamM0", false);
  LoadCommon(Square());
  Sheet().cbDonusumTuruChange(1);
  ui.files = {File("b.DYD").string()};
  Sheet().actLoadAllDonusumResultsExecute();
  EXPECT_TRUE(Sheet().Checked("cbParamM0"));
  EXPECT_EQ(Sheet().EditText("edParamM0"), "12");
  EXPECT_TRUE(Sheet().Enabled("edParamM0"));
  EXPECT_EQ(Sheet().EditText("edParamMaxNok"), "6");
  EXPECT_EQ(Sheet().DonusumTuruIndex(), 0);
  EXPECT_EQ(Engine().DonusumTuru(), dtHelmert);
  EXPECT_EQ(H().RecordCount(), 6);
  EXPECT_EQ(S().RecordCount(), results);
  EXPECT_EQ(Engine().PointCount(), 6);
  EXPECT_EQ(Engine().Results().size(), static_cast<std::size_t>(results));
  // The edit's 12 is in centimetres; the engine's limit is 0.12 m.
  EXPECT_NEAR(Engine().CompareParams().M0Limit, 0.12, 1e-12);
  // The current result (the first) is on screen.
  EXPECT_EQ(Engine().SelectedCount(), 6);
  EXPECT_EQ(ui.prompts.back(),
            "Dönüşüm Yedek Dosyası Yükle|*.DYD|Dönüşüm Sonuç Yedeği (*.DYD)|*.DYD|open");
}

TEST_F(TransformSheetTest, BackupOfAHandSolutionRestoresItsFlagsAndCoefficients) {
  LoadCommon(Square());
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  Sheet().actCalculateDonusumGeneralExecute();
  // kb is negated here just as in the other DnsText calls. The string of the coefficients makes
  // the before-and-after comparison exact.
  const std::string dns = Sheet().DnsText(Engine().ka(), -Engine().kb(), Engine().kc(),
                                          Engine().kd(), Engine().X0(), Engine().Y0());
  Sheet().SaveBackup(File("hand.DYD"));
  LoadCommon(Ring(6));
  Sheet().LoadBackup(File("hand.DYD"));
  ASSERT_EQ(S().RecordCount(), 1);
  // The hand result's ID −1 comes back, so it is not taken for a search combination.
  EXPECT_EQ(Number(S(), 0, "ID"), -1);
  EXPECT_EQ(Engine().SelectedCount(), 4);
  EXPECT_NEAR(Number(H(), 0, "VX"), -0.02, 1e-7);
  EXPECT_EQ(Sheet().DnsText(Engine().ka(), -Engine().kb(), Engine().kc(), Engine().kd(),
                            Engine().X0(), Engine().Y0()),
            dns);
}

TEST_F(TransformSheetTest, RefusedBackupsChangeNothing) {
  LoadCommon(Square());
  // The first file is plain text; the next two are real databases that do not match the backup the
  // sheet writes.
  WriteText(File("text.DYD"), "not a database");
  {  // a backup whose kind is unknown
    Sheet().SaveBackup(File("kind.DYD"));
    Database other;
    other.SetFileName(File("kind.DYD"));
    other.Connect();
    // Only the kind in SonDonusum is changed. The rest is a valid backup of the square, and it is
    // still refused.
    other.ExecSQL("UPDATE SonDonusum SET Tur = 7");
    other.Disconnect();
  }
  {  // a database without the tables
    Database other;
    other.SetFileName(File("other.DYD"));
    other.CreateDatabase();
    other.Connect();
    other.ExecSQL("CREATE TABLE HELMERT2D (ID INTEGER)");
    other.Disconnect();
  }
  for (const char* name : {"missing.DYD", "text.DYD", "kind.DYD", "other.DYD"}) {
    SCOPED_TRACE(name);
    // Every backup here was saved with the M0 box on, its default. Unticking it first shows
    // whether anything was read.
    Sheet().SetChecked("cbParamM0", false);
    EXPECT_THROW(Sheet().LoadBackup(File(name)), Error);
    EXPECT_EQ(H().RecordCount(), 4);
    EXPECT_EQ(Engine().PointCount(), 4);
    EXPECT_FALSE(Sheet().Checked("cbParamM0"));
  }
}

// A backup is read as an untrusted file: a computed column (whose expression
// every read would run), an ID beyond 32 bits or a text in a number column refuses
// it before anything changes; a column, view or trigger the save never writes is
// not read; the file and a journal beside it stay byte for byte as they were; and
// what was saved comes back exactly, under a name holding "?", "#" and "%".
TEST_F(TransformSheetTest, BackupIsReadAsAnUntrustedFile) {
  LoadCommon(Ring(6));
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  Sheet().actCalculateDonusumGeneralExecute();
  // Collects every cell of both tables as text, in row and column order, so whole states can be
  // compared.
  const auto snapshot = [this] {
    std::vector<std::string> cells;
    for (Table* t : {&H(), &S()})
      for (int r = 0; r < t->RecordCount(); ++r)
        for (int c = 0; c < t->FieldCount(); ++c) cells.push_back(ValueAsString(t->ValueAt(r, c)));
    return cells;
  };
  const std::vector<std::string> saved = snapshot();
  // "?", "#" and "%" mean something in an SQLite URI filename, so the name checks that the path is
  // used as written.
  const fs::path good = File("yedek?a#b%41 c.DYD");
  Sheet().SaveBackup(good);
  // Copies the good backup and changes the copy through raw SQLite, so each refused file differs
  // from a valid one in just one way.
  const auto edited = [&](const std::string& name, const std::string& sql) {
    fs::copy_file(good, File(name));
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(PathText(File(name)).c_str(), &raw), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
    return File(name);
  };
  // The column list the rebuilt table gets, so the copy keeps every saved value while adding the
  // generated T column.
  const std::string columns = "ID, SEC, NOKNO, X1, Y1, X2, Y2, UYUSUMLU, VX, VY, C, y22, x22, Ty";
  const struct {
    fs::path file;
    const char* message;
  } refused[] = {
      {edited("hesaplanan.DYD",
              "ALTER TABLE HELMERT2D RENAME TO eski; CREATE TABLE HELMERT2D (ID INTEGER PRIMARY "
              "KEY, SEC BOOLEAN, NOKNO VARCHAR(20), X1 FLOAT, Y1 FLOAT, X2 FLOAT, Y2 FLOAT, "
              "UYUSUMLU BOOLEAN, VX FLOAT, VY FLOAT, T FLOAT GENERATED ALWAYS AS "
              "(length(replace(hex(zeroblob(1000000)), '0', 'ab'))) VIRTUAL, C FLOAT, y22 FLOAT, x22 FLOAT, Ty FLOAT); "
              "INSERT INTO HELMERT2D (" + columns + ") SELECT " + columns +
                  " FROM eski; DROP TABLE eski;"),
       "hesaplanan (generated) sütun"},
      {edited("kimlik.DYD", "UPDATE HELMERTSONUC2D SET ID = ID + 4294967296"),
       "'HELMERTSONUC2D' tablosunun 'ID' sütunu uygun olmayan bir değer tutuyor"},
      {edited("metin.DYD", "UPDATE HELMERT2D SET X1 = 'on iki' WHERE ID = 1"),
       "'HELMERT2D' tablosunun 'X1' sütunu uygun olmayan bir değer tutuyor"},
      {edited("tur.DYD", "ALTER TABLE HELMERT2D RENAME COLUMN NOKNO TO NOKTA"),
       "'HELMERT2D' tablosunun 'NOKNO' sütunu yok"},
  };
  // The square is loaded after all files are built, so every refusal must leave exactly its
  // snapshot.
  LoadCommon(Square());
  const std::vector<std::string> square = snapshot();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file.filename().string());
    const std::string bytes = ReadText(c.file);
    try {
      Sheet().LoadBackup(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), square);
    EXPECT_EQ(Engine().PointCount(), 4);
    // Even a refused read leaves the file's bytes unchanged.
    EXPECT_EQ(ReadText(c.file), bytes);
  }

  // A column, a view and a trigger the save never writes. The trigger would abort any delete from
  // HELMERT2D if it were run.
  const fs::path extras = edited(
      "fazlasi.DYD",
      "ALTER TABLE HELMERT2D ADD COLUMN fazla TEXT; UPDATE HELMERT2D SET fazla = 'x';"
      "CREATE VIEW gorunum AS SELECT * FROM HELMERT2D;"
      "CREATE TRIGGER tetik BEFORE DELETE ON HELMERT2D BEGIN SELECT RAISE(ABORT, 'x'); END;");
  for (const fs::path& file : {good, extras}) {
    SCOPED_TRACE(file.filename().string());
    // A file named like SQLite's rollback journal for the backup, filled with junk.
    fs::path journal = file;
    journal += "-journal";
    WriteText(journal, std::string(2048, 'j'));
    // The backup is made read-only, so reading it must need no write access to the file.
    fs::permissions(file, fs::perms(0444));
    const std::string bytes = ReadText(file);
    LoadCommon(Square());
    Sheet().LoadBackup(file);
    // The restore gives back every cell as saved, even with the extras and the journal present.
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(ReadText(file), bytes);
    EXPECT_EQ(ReadText(journal), std::string(2048, 'j'));
  }
}

TEST_F(TransformSheetTest, FailedBackupSaveIsReportedAndLeavesNoFile) {
  LoadCommon(Square());
  // A save into a missing folder throws and leaves no partial file.
  EXPECT_THROW(Sheet().SaveBackup(File("no-such-folder") / "b.DYD"), Error);
  EXPECT_FALSE(fs::exists(File("no-such-folder") / "b.DYD"));
  // An existing backup is replaced whole or not at all.
  Sheet().SaveBackup(File("keep.DYD"));
  const std::string before = ReadText(File("keep.DYD"));
  // Removing the create script from the program folder's SQL folder makes the next save fail.
  fs::remove(folder.path() / "SQL" / "HelmertTbCreate.SQL");
  EXPECT_THROW(Sheet().SaveBackup(File("keep.DYD")), Error);
  // The failed save leaves the earlier backup byte for byte as it was.
  EXPECT_EQ(ReadText(File("keep.DYD")), before);
}

// --- NetCAD files ----------------------------------------------------------------------------

TEST_F(TransformSheetTest, DnsFileLayout) {
  std::vector<Pt> pts = Square();
  pts[0].no = "P1";
  // A whole number is written with no decimal separator.
  pts[0].y1 = 500100;  // whole: no separator
  // A name longer than the ten-character column is not cut; it pushes the rest of its line to the
  // right.
  pts[1].no = "LONGNUMBER12";
  LoadCommon(pts);
  Sheet().rgHesapTuruChanging(1);
  SelectAllRows();
  Sheet().actCalculateDonusumGeneralExecute();
  const std::vector<std::string> lines = Lines(Sheet().DnsText(0.5, -12.5, 0, 1, 2, 3));
  // $AMAT, the coefficient line and $NOK, then 400 point lines, then $SON: 3 + 400 + 1 = 404. The
  // four points are followed by filler lines.
  ASSERT_EQ(lines.size(), 404u);
  EXPECT_EQ(lines[0], "$AMAT");
  // The arguments (0.5, −12.5, 0, 1, 2, 3) come out as 0.5, −12.5, 3, 2, 0, 1: the last two
  // arguments before the third and fourth, each with a four-digit exponent.
  EXPECT_EQ(lines[1],
            " 5.00000000000000E-0001 -1.25000000000000E+0001 3.00000000000000E+0000 "
            "2.00000000000000E+0000 0.00000000000000E+0000 1.00000000000000E+0000");
  EXPECT_EQ(lines[2], "$NOK");
  EXPECT_EQ(lines[3], "        P1,        500100,       4400100,        500120,    4400110.04,");
  EXPECT_EQ(lines[4].substr(0, 13), "LONGNUMBER12,");
  // A filler line is an empty name with four zero coordinates.
  EXPECT_EQ(lines[7], "          ,         0.000,         0.000,         0.000,         0.000,");
  EXPECT_EQ(lines[403], "$SON");
  // With a decimal comma the numbers take it.
  program.SetSeparators(kTurkishSeparators);
  // Only the decimal separator changes; the field commas and widths stay the same.
  const std::vector<std::string> comma = Lines(Sheet().DnsText(0.5, 0, 0, 0, 0, 0));
  EXPECT_EQ(comma[1].substr(0, 23), " 5,00000000000000E-0001");
  EXPECT_EQ(comma[3], "        P1,        500100,       4400100,        500120,    4400110,04,");
}

TEST_F(TransformSheetTest, DnsPointNamesReachAWindows1254ReaderInTheirColumns) {
  std::vector<Pt> pts = Ring(5);
  // Eight letters, each a single byte in Windows-1254, so the name is padded to ten like an ASCII
  // name.
  pts[0].no = "Iğdır_Şİ";
  LoadCommon(pts);
  Engine().SelectAll(true);
  Sheet().SaveDns(File("f.DNS"));
  const std::vector<std::string> lines = Lines(test::DecodeCp1254(File("f.DNS")));
  EXPECT_TRUE(lines.at(3).starts_with("  Iğdır_Şİ,")) << lines.at(3);
  // One byte a letter: the number columns stand where they stand for ASCII names.
  const std::vector<std::string> bytes = Lines(ReadText(File("f.DNS")));
  // Counted in bytes, the comma after the name is at position 10, just as for "P2" on the next
  // line.
  EXPECT_EQ(bytes.at(3).find(','), 10u);
  EXPECT_EQ(bytes.at(3).size(), bytes.at(4).size());
}

TEST_F(TransformSheetTest, DnsFileOfManyPointsHasNoFiller) {
  // 400 points fill the file exactly, and 401 give one line more, so filler only pads up to 400.
  for (int n : {400, 401}) {
    SCOPED_TRACE(n);
    LoadCommon(Ring(n));
    Engine().SelectAll(true);
    EXPECT_EQ(Lines(Sheet().DnsText(1, 0, 0, 1, 0, 0)).size(), n == 400 ? 404u : 405u);
  }
}

TEST_F(TransformSheetTest, ForwardAndReverseFilesReadBackAndReverseSolvesItself) {
  LoadCommon(Ring(6));
  Sheet().rgHesapTuruChanging(1);
  // Five of the six rows are ticked, so the saved files and the reverse solution use five points.
  for (int r = 0; r < 5; ++r) SetSec(r, true);
  Sheet().actCalculateDonusumGeneralExecute();
  const long double ka = Engine().ka(), x0 = Engine().X0();
  ui.files = {File("f.DNS").string(), File("r.DNS").string()};
  Sheet().actDNSKaydetExecute();
  Sheet().actDNSTersKaydetExecute();
  // The scripted file names are used in order: forward first, then reverse.
  EXPECT_EQ(ui.prompts[0], "DNS Dosyası Adı|*.DNS|NetCAD Dönüşüm Dosyası *.DNS|*.DNS|save");
  // The forward solution is back.
  EXPECT_EQ(Engine().ka(), ka);
  EXPECT_EQ(Engine().X0(), x0);
  // The reverse coefficients are those of solving system 2 → system 1.
  TDonusum2D reverse;
  // Solves an independent engine with system 2 and system 1 swapped on the same ticked points. Its
  // coefficient line must equal the reverse file's.
  for (const TPointRec2D& p : Engine().Points()) {
    if (!p.Sec) continue;
    // AddPoint appends an empty point, which is then filled at the new last 1-based index.
    reverse.AddPoint();
    TPointRec2D rec;
    rec.NokNo = p.NokNo;
    rec.X1 = p.X2;
    rec.Y1 = p.Y2;
    rec.X2 = p.X1;
    rec.Y2 = p.Y1;
    rec.Sec = true;
    reverse.SetPoint(reverse.PointCount(), rec);
  }
  reverse.Solve();
  const std::vector<std::string> lines = Lines(ReadText(File("r.DNS")));
  const std::string expected = Sheet().DnsText(reverse.ka(), -reverse.kb(), reverse.kc(),
                                               reverse.kd(), reverse.X0(), reverse.Y0());
  EXPECT_EQ(lines[1], Lines(expected)[1]);
  // Both files read back by the single-file load: the selected points only.
  Sheet().LoadAllFromFile(File("f.DNS"));
  ASSERT_EQ(H().RecordCount(), 5);
  EXPECT_EQ(Cell(H(), 0, "NOKNO"), "P1");
  EXPECT_NEAR(Number(H(), 0, "X2"), Ring(6)[0].x2, 1e-6);
  Sheet().LoadAllFromFile(File("r.DNS"));
  ASSERT_EQ(H().RecordCount(), 5);
  // In the reverse file the systems are swapped, so the row's X1 is the point's system-2 X.
  EXPECT_NEAR(Number(H(), 0, "X1"), Ring(6)[0].x2, 1e-6);
  EXPECT_NEAR(Number(H(), 0, "X2"), Ring(6)[0].x1, 1e-6);
}

TEST_F(TransformSheetTest, FailedReverseWriteLeavesThePointsAsTheyWere) {
  LoadCommon(Ring(6));
  Engine().SelectAll(true);
  Engine().Solve();
  // The engine is solved directly without the sheet, so only the failed write can change these
  // points.
  const TPoint2DList before = Engine().Points();
  const long double ka = Engine().ka();
  EXPECT_THROW(Sheet().SaveDnsReverse(File("no-such-folder") / "r.DNS"), Error);
  ASSERT_EQ(Engine().PointCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Engine().Points()[i].X1, before[i].X1);
    EXPECT_EQ(Engine().Points()[i].X2, before[i].X2);
    // The coordinates and T of each point, and ka, are unchanged after the failed write.
    EXPECT_EQ(Engine().Points()[i].T, before[i].T);
  }
  EXPECT_EQ(Engine().ka(), ka);
}

// --- Workbook --------------------------------------------------------------------------------

TEST_F(TransformSheetTest, WorkbookListsTheSelectedPointsWithTheSolutionKeys) {
  LoadCommon(Square());
  std::vector<Pt> five = Square();
  five.push_back({"E", 500000, 4400000, 500020.01, 4400010});
  // The five-point load replaces the square; with no search results, it asks nothing.
  LoadCommon(five);
  Sheet().rgHesapTuruChanging(1);
  // Only the square's four rows are ticked; E, a fifth point close to the centre, is left out.
  for (int r = 0; r < 4; ++r) SetSec(r, true);
  Sheet().actCalculateDonusumGeneralExecute();
  Sheet().actSendHelmert2DToExcelExecute();
  ASSERT_EQ(ui.workbooks.size(), 1u);
  const test::ReadBack wb = test::ReadWorkbook(ui.workbooks[0]);
  fs::remove(ui.workbooks[0]);
  const std::string sheet = "Uyuşum";
  // The selected points are listed from row 15 on, one row each, in table order.
  EXPECT_EQ(wb.Text(sheet, "A15"), "A");
  EXPECT_EQ(wb.Text(sheet, "A18"), "D");
  EXPECT_FALSE(wb.Has(sheet, "A19")) << "E is not selected";
  EXPECT_NEAR(wb.Number(sheet, "F15"), -0.02, 1e-7);
  EXPECT_NEAR(wb.Number(sheet, "C6"), 1.00005, 1e-9);  // ka
  EXPECT_EQ(wb.Text(sheet, "H6"), "0.014 m.");         // m0
  // After the export the table is left unfiltered, with all five rows.
  EXPECT_FALSE(H().Filtered());
  EXPECT_EQ(H().RecordCount(), 5);
}

}  // namespace
}  // namespace revevora::testing
