// The program-wide state, its start steps and the ellipsoid sheet, without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/Query.hpp"
#include "platform/FileLock.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/ScriptedUi.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

// Fixture for tests that build a Program without a window. Each test makes its own Program on the
// shared scripted ui and passes it to Start, so no program state carries between tests.
class ProgramTest : public ::testing::Test {
 protected:

  // Runs the start steps in the order a running program needs. The folder is set first because
  // DbFilecontrol reads the SQL scripts under it, and the last test shows that a failure there
  // stops the chain before the tables open or Donusum exists.
  void Start(Program& program) {
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
    program.CreateEstimationMatrices();
  }
  // Returns false when no row named GRS80 exists, so callers ASSERT on it before reading that
  // row's fields.
  static bool LocateGrs80(Table& t) { return t.Locate("ADI", Value{std::string("GRS80")}); }

  test::ProgramFolder programFolder;
  // Binds a reference to programFolder's path; this is valid only because programFolder is
  // declared first, and members are initialised in declaration order.
  const std::filesystem::path& folder = programFolder.path();
  test::ScriptedUi ui;
};

// Checks fixed positions in the about text: the title at 0, blanks at 1 to 10, the thanks at 11, a
// blank at 12, and blanks at the third and second lines from the end. The licence line may appear
// anywhere.
TEST(ProgramAboutTest, AboutLinesInOrder) {
  const auto lines = Program::HakkindaCreate();
  ASSERT_GE(lines.size(), 17u);
  EXPECT_EQ(lines[0], "Revevora 3.1");
  for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(lines[i], "") << i;  // blank, 8 blank, blank
  EXPECT_EQ(lines[11], "Teşekkürler...");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Lisans: GPL-3.0-or-later (GNU Genel Kamu Lisansı, sürüm 3 ya da daha "
                      "sonraki bir sürüm)"),
            lines.end());
}

TEST_F(ProgramTest, StartStepsBuildTheRunState) {
  Program program{ui};
  EXPECT_EQ(program.Donusum(), nullptr);
  // Given a nonzero value before Start, so the assertion after it can see that a start resets the
  // epoch to 0.
  program.MeasurementEpoch = 2005.5L;
  Start(program);
  EXPECT_EQ(program.ProgramFolder(), folder);
  EXPECT_EQ(program.FormatsFolder(), folder / "JeodezikFormatlar");
  EXPECT_EQ(program.MeasurementEpoch, 0.0L);
  ASSERT_NE(program.Donusum(), nullptr);
  EXPECT_EQ(program.Donusum()->PointCount(), 0);
  EXPECT_TRUE(program.Db().tbElipsoid.Active());
}

TEST_F(ProgramTest, EccentricitiesShowNineteenDecimalsWithTheUsersSeparator) {
  // Uses a fresh Program for each separator set, because SetSeparators is applied before Start
  // builds the tables.
  for (const Separators sep : {kPointSeparators, kTurkishSeparators}) {
    SCOPED_TRACE(sep.decimal);
    Program program{ui};
    program.SetSeparators(sep);
    Start(program);
    Table& t = program.Db().tbElipsoid;
    ASSERT_TRUE(LocateGrs80(t));
    // The display is "0", the decimal separator and 19 decimals, for 1 + 1 + 19 = 21 characters;
    // only the leading digits of GRS80's first eccentricity are compared.
    const std::string prefix = std::string("0") + sep.decimal + "0818191910428";
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").DisplayText().substr(0, prefix.size()), prefix);
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").DisplayText().size(), 21u);
    t.Edit();
    // A cleared field displays as nineteen zeros, yet its edit Text is empty, so display and edit
    // text follow different rules for empty values.
    t.FieldByName("Eksantrisite_2").Clear();
    EXPECT_EQ(t.FieldByName("Eksantrisite_2").DisplayText(),
              std::string("0") + sep.decimal + "0000000000000000000");
    EXPECT_EQ(t.FieldByName("Eksantrisite_2").Text(), "");
    t.Cancel();
    // The first eccentricity's 19-decimal edit text reads back to the stored value.
    const double e = t.FieldByName("Eksantrisite_1").AsFloat();
    t.Edit();
    // Writing the edit text back must reproduce the same double, which requires the edit text to
    // carry enough digits for an exact round trip.
    t.FieldByName("Eksantrisite_1").SetText(t.FieldByName("Eksantrisite_1").Text());
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").AsFloat(), e);
    t.Cancel();
  }
}

TEST_F(ProgramTest, StandardParametersAskFirstAndRestoreOnYes) {
  Program program{ui};
  Start(program);
  Table& t = program.Db().tbElipsoid;
  ASSERT_TRUE(LocateGrs80(t));
  const double a = t.FieldByName("Byk_Eksen_a").AsFloat();
  t.Edit();
  t.FieldByName("Byk_Eksen_a").SetFloat(1.0);
  t.Post();

  // Each click consumes one answer. With "no", the first click leaves a = 1.0 stored; with "yes",
  // the second click restores the standard values.
  ui.answers = {false, true};
  program.Ellipsoids().btnDefaltAyarlarClick();
  ASSERT_TRUE(LocateGrs80(t));
  EXPECT_EQ(t.FieldByName("Byk_Eksen_a").AsFloat(), 1.0);

  t.Edit();
  // Left unposted, so the test shows that the restore ends the pending edit and returns the table
  // to Browse without storing b = 2.0.
  t.FieldByName("Kck_Eksen_b").SetFloat(2.0);  // unposted
  program.Ellipsoids().btnDefaltAyarlarClick();
  EXPECT_EQ(t.State(), TableState::Browse);
  ASSERT_TRUE(LocateGrs80(t));
  EXPECT_EQ(t.FieldByName("Byk_Eksen_a").AsFloat(), a);
  EXPECT_NE(t.FieldByName("Kck_Eksen_b").AsFloat(), 2.0);
  // One question per click, each with "Onayla|" in front of the sheet's question text.
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[0], std::string("Onayla|") + EllipsoidSheet::kDefaultParamsQuestion);
}

// The ellipsoid look-ups read stored rows: a computation in another sheet neither
// moves the ellipsoid grid's cursor nor posts or drops an edit pending there.
TEST_F(ProgramTest, EllipsoidLookUpsNeverMoveTheTablesCursor) {
  Program program{ui};
  Start(program);
  Table& t = program.Db().tbElipsoid;
  // Moves to the last row and opens an edit there, so any cursor move, post or cancel done by a
  // look-up would show in the three checks after the look-ups.
  t.Last();
  const int row = t.RecNo();
  t.Edit();
  t.FieldByName("Byk_Eksen_a").SetFloat(7.0);  // pending in the grid

  const EllipsoidSheet& e = program.Ellipsoids();
  const auto grs80 = e.FindEllipsoidId("GRS80");
  ASSERT_TRUE(grs80.has_value());
  EXPECT_EQ(e.EllipsoidName(*grs80), "GRS80");
  const TEllipsoidParams p = e.GetElipsoidParams(*grs80);
  EXPECT_DOUBLE_EQ(static_cast<double>(p.a), 6378137.0);
  EXPECT_NEAR(static_cast<double>(1.0L / p.f), 298.257222101, 1e-9);
  // The started table holds 10 rows, with GRS80 first in Choices.
  EXPECT_EQ(e.Choices().size(), 10u);
  EXPECT_EQ(e.Choices().front().name, "GRS80");
  EXPECT_FALSE(e.EllipsoidName(999).has_value());
  // The lowercase name is not found, so name matching is case-sensitive.
  EXPECT_FALSE(e.FindEllipsoidId("grs80").has_value());
  try {
    // An unknown ID raises Error rather than returning an empty value, unlike EllipsoidName, which
    // returns an empty optional.
    e.GetElipsoidParams(999);
    ADD_FAILURE() << "an unknown ID was found";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Elipsoid Bulunamadı");
  }

  EXPECT_EQ(t.RecNo(), row);
  EXPECT_EQ(t.State(), TableState::Edit);
  EXPECT_EQ(t.FieldByName("Byk_Eksen_a").AsFloat(), 7.0);
  t.Cancel();

  // A posted change reaches the next look-up and the list.
  t.Append();
  t.FieldByName("ADI").SetText("Deneme");
  t.FieldByName("Byk_Eksen_a").SetFloat(6378000.0);
  t.FieldByName("BasiklikTersi").SetFloat(300.0);
  t.Post();
  const auto added = e.FindEllipsoidId("Deneme");
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(e.Choices().size(), 11u);
  EXPECT_DOUBLE_EQ(static_cast<double>(e.GetElipsoidParams(*added).a), 6378000.0);
}

// A row no ellipsoid can have is refused where it is edited: the post fails naming
// the column, the edit stays open and the stored row is as it was.
TEST_F(ProgramTest, AnEllipsoidEditThatCannotBeIsRefused) {
  Program program{ui};
  Start(program);
  Table& t = program.Db().tbElipsoid;
  ASSERT_TRUE(LocateGrs80(t));
  const auto grs80 = program.Ellipsoids().FindEllipsoidId("GRS80");
  ASSERT_TRUE(grs80.has_value());
  struct Case {
    const char* column;
    double value;
  };
  // Each case is refused: a semi-major axis of zero or below, an inverse flattening of 1 or 0.5,
  // or a first eccentricity of 1.
  for (const Case& c :
       {Case{"Byk_Eksen_a", 0.0}, Case{"Byk_Eksen_a", -6378137.0}, Case{"BasiklikTersi", 1.0},
        Case{"BasiklikTersi", 0.5}, Case{"Eksantrisite_1", 1.0}}) {
    SCOPED_TRACE(std::string(c.column) + " = " + std::to_string(c.value));
    t.Edit();
    t.FieldByName(c.column).SetFloat(c.value);
    try {
      t.Post();
      ADD_FAILURE() << "posted";
    } catch (const ArithmeticError& error) {
      // The message must name the failing column, so a user can tell which field caused the
      // refusal.
      EXPECT_NE(std::string(error.what()).find(c.column), std::string::npos) << error.what();
    }
    EXPECT_EQ(t.State(), TableState::Edit);
    t.Cancel();
    // After the cancel, the stored GRS80 row still reads back a = 6378137 and 1/f ≈ 298.257222101.
    const TEllipsoidParams stored = program.Ellipsoids().GetElipsoidParams(*grs80);
    EXPECT_EQ(stored.a, 6378137.0L);
    EXPECT_NEAR(static_cast<double>(1.0L / stored.f), 298.257222101, 1e-9);
  }
  // A new row with a and 1/f only is an ellipsoid.
  t.Append();
  t.FieldByName("ADI").SetText("Yeni");
  t.FieldByName("Byk_Eksen_a").SetFloat(6378000.0);
  t.FieldByName("BasiklikTersi").SetFloat(300.0);
  EXPECT_NO_THROW(t.Post());
}

// A backup save killed in the middle leaves its work files in the temporary
// folder; the next start removes them, and only them: not what a running save
// holds locked, not a file a save may have just created, not other names (the
// workbooks handed to the spreadsheet program stay).
TEST_F(ProgramTest, AStartRemovesWhatAKilledBackupSaveLeft) {
  namespace fs = std::filesystem;
  // The start looks for leftover work files in the folder named by TMPDIR, so TMPDIR is pointed at
  // a folder inside the test folder.
  const fs::path temp = folder / "gecici";
  fs::create_directories(temp);
  test::ScopedEnvironment environment;
  environment.Set("TMPDIR", PathText(temp).c_str());
  // Writes one byte to each file. Files marked old are backdated two minutes, while the fresh
  // ~JUSTMADE.DYD keeps the current time and must survive as a save that may have just begun.
  const auto make = [&](const std::string& name, bool old) {
    std::ofstream(temp / name) << "x";
    if (old)
      fs::last_write_time(temp / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  };
  // Killed-save leftovers: the .DYD file with its .db and .db-journal companions, and a .db whose
  // .DYD is already gone.
  const std::vector<std::string> removed = {"~KILLED01.DYD", "~KILLED01.DYD.db",
                                            "~KILLED01.DYD.db-journal", "~ORPHAN01.DYD.db"};
  // Names that must survive: locked files, an .xlsx, a lowercase name, a seven-letter stem, a .bak
  // suffix and a name without the tilde.
  const std::vector<std::string> kept = {"~RUNNING1.DYD",    "~RUNNING1.DYD.db", "~ABCDEFGH.xlsx",
                                         "~abcdefgh.DYD",    "~ABCDEFG.DYD",     "yedek.DYD",
                                         "~ABCDEFGH.DYD.bak"};
  for (const std::string& name : removed) make(name, true);
  for (const std::string& name : kept) make(name, true);
  make("~JUSTMADE.DYD", false);
  // The lock stays held until the test ends. This keeps ~RUNNING1.DYD and its .db beside it, even
  // though both are old.
  const std::optional<FileLock> running = FileLock::TryLock(temp / "~RUNNING1.DYD");
  ASSERT_TRUE(running.has_value());

  Program program{ui};
  Start(program);
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(temp / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(temp / name)) << name;
  EXPECT_TRUE(fs::exists(temp / "~JUSTMADE.DYD"));
}

TEST_F(ProgramTest, TheOwnerHoldsEverySheetOnItsTables) {
  Program program{ui};
  Start(program);
  // The sheet works on the very table object held by Db, not a copy, so edits made in either are
  // seen by the other.
  EXPECT_EQ(&program.Ellipsoids().Elipsoid(), &program.Db().tbElipsoid);
  EXPECT_FALSE(program.Transform().SearchRunning());
}

TEST_F(ProgramTest, AFailingStepRaisesAndLeavesTheEarlierState) {
  // Without this script, DbFilecontrol throws, and neither Donusum nor the ellipsoid table is
  // created.
  std::filesystem::remove(folder / "SQL" / "ElipsoidTbCreate.SQL");
  Program program{ui};
  program.SetProgramFolder(folder);
  EXPECT_THROW(program.DbFilecontrol(), Error);
  EXPECT_EQ(program.Donusum(), nullptr);
  EXPECT_FALSE(program.Db().tbElipsoid.Active());
}

}  // namespace
}  // namespace revevora
