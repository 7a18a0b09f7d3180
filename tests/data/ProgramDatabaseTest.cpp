// The program's database file and start-up tables, on temporary program folders
// holding copies of the scripts that ship with the program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "data/ProgramDatabase.hpp"
#include "common/Text.hpp"
#include "data/Query.hpp"
#include "data/RememberedFolder.hpp"
#include "data/Schema.hpp"

namespace fs = std::filesystem;

namespace revevora {
namespace {

// The five scripts copied into each test folder. Some tests delete some of them to prove that a
// later start never runs them.
const char* const kScripts[] = {"ElipsoidTbCreate.SQL", "ElipsoidTbDefParams.SQL",
                                "JeoFrmtCreate.SQL", "HelmertTbCreate.SQL", "GorevliTbCreate.SQL"};

// Reads in binary, so the comparisons below see the exact bytes, \r\n included.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and writes the exact bytes, which is how the damaged files below are planted.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Each test gets its own folder named after the test, emptied before and removed after, so one
// test's data.abs never reaches another.
class ProgramDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("revevora-data-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder / "SQL");
    for (const char* script : kScripts)
      fs::copy_file(fs::path(REVEVORA_SOURCE_DIR) / "resources" / "SQL" / script,
                    folder / "SQL" / script);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Returns the first column of the first row, so the query must give at least one row.
  std::int64_t Count(Database& db, const std::string& sql) {
    Query q(db);
    q.SetSQL(sql);
    q.Open();
    return q.AsInteger(q.FieldName(0));
  }

  fs::path folder;
};

// The file prompts' folder lasts from run to run in the data file, and a data
// file without the table of saved states has none, quietly.
TEST_F(ProgramDatabaseTest, RememberedFolderLastsBetweenRuns) {
  {
    ProgramDatabase p;
    // This is a first start in a new folder, so there is no saved folder yet.
    p.DbFilecontrol(folder);
    EXPECT_FALSE(ReadRememberedFolder(p.db).has_value());
    EXPECT_TRUE(WriteRememberedFolder(p.db, "/home/harita/Ölçüler/eski"));
    EXPECT_TRUE(WriteRememberedFolder(p.db, "/home/harita/Ölçüler/2026 ağ"));
    // The second write replaces the first: the table keeps exactly one row.
    EXPECT_EQ(Count(p.db, "SELECT COUNT(*) FROM CompareParamTb"), 1) << "one row, replaced";
  }
  ProgramDatabase again;
  // A new ProgramDatabase on the same folder reads the file written by the first, so the value
  // outlives the object.
  again.DbFilecontrol(folder);
  EXPECT_EQ(ReadRememberedFolder(again.db), std::optional<std::string>("/home/harita/Ölçüler/2026 ağ"));

  Database bare;  // in memory, no tables
  bare.Connect();
  // A database without CompareParamTb gives no value on read and false on write, instead of
  // throwing.
  EXPECT_FALSE(ReadRememberedFolder(bare).has_value());
  EXPECT_FALSE(WriteRememberedFolder(bare, "/tmp"));
}

TEST_F(ProgramDatabaseTest, FirstStartCreatesTheFileWithEveryTable) {
  ProgramDatabase p;
  p.DbFilecontrol(folder);
  p.CreateAndOpenTables();
  EXPECT_TRUE(fs::exists(folder / "data.abs"));

  std::set<std::string> names;
  // Collects every ellipsoid name, so the check below does not depend on row order.
  for (p.tbElipsoid.First(); !p.tbElipsoid.Eof(); p.tbElipsoid.Next())
    names.insert(p.tbElipsoid.FieldByName("ADI").AsString());
  for (const char* wanted : {"GRS80", "WGS84", "International 1924 (Hayford)", "Bessel 1841",
                             "Clarke 1880 (RGS)", "Krassovsky 1940"})
    EXPECT_TRUE(names.count(wanted)) << wanted;
  EXPECT_TRUE(p.tbElipsoid.Locate("ADI", std::string("GRS80")));
  // ADI is declared as 30 characters, and Size reports that declared length.
  EXPECT_EQ(p.tbElipsoid.FieldByName("ADI").Size(), 30);

  EXPECT_TRUE(p.tbJeoFormat.IsEmpty());
  EXPECT_EQ(p.tbJeoFormat.FieldCount(), 78);
  EXPECT_EQ(p.tbJeoFormat.Fields(40).Name(), "bas_epoğu");
  EXPECT_EQ(p.tbJeoFormat.Fields(63).Name(), "son_keşif_trh");
  EXPECT_EQ(p.tbJeoFormat.FieldByName("ilçesi").Size(), 20);
  // FieldByName folds only the ASCII letters: "KöYü" finds "köyü" because only K and Y differ in
  // case.
  EXPECT_EQ(p.tbJeoFormat.FieldByName("KöYü").Name(), "köyü");
  // The same lookup with capital Ö and Ü finds nothing, since those letters are not folded.
  EXPECT_EQ(p.tbJeoFormat.FindField("KÖYÜ"), nullptr) << "names fold ASCII letters only";
  EXPECT_EQ(p.tbJeoFormat.FieldByName("proje_adi").Size(), 100);
  EXPECT_EQ(p.tbJeoFormat.FieldByName("dom6").Type(), FieldType::Integer);
  EXPECT_TRUE(p.tbGorevliler.IsEmpty());
  EXPECT_EQ(p.tbGorevliler.FieldCount(), 7);

  for (const char* table : {"HELMERT2D", "HELMERTSONUC2D", "CompareParamTb"})
    EXPECT_TRUE(p.db.TableExists(table)) << table;
  // SonDonusum starts with exactly one row, which the backup's UPDATE later changes.
  EXPECT_EQ(Count(p.db, "SELECT COUNT(*) FROM SonDonusum"), 1);

  // The backup copies the working tables with SELECT *: same columns, same order.
  for (const char* table : {"HELMERT2D", "HELMERTSONUC2D"}) {
    const auto file = p.db.TableColumns(table, "main");
    const auto memory = p.db.TableColumns(table, "MEMORY");
    ASSERT_EQ(file.size(), memory.size()) << table;
    for (std::size_t i = 0; i < file.size(); ++i) {
      EXPECT_EQ(file[i].name, memory[i].name);
      EXPECT_EQ(file[i].type, memory[i].type) << file[i].name;
      EXPECT_EQ(file[i].size, memory[i].size) << file[i].name;
    }
  }
  EXPECT_EQ(p.tbTutga.FieldByName("NO").Size(), 8);
  EXPECT_EQ(p.tbSonucHelmert.FieldByName("Noktalar").Type(), FieldType::Memo);
}

TEST_F(ProgramDatabaseTest, LaterStartRunsOnlyTheStaffScriptAndEmptiesJeoFormat) {
  {
    // The first run leaves a jeoFormat row, an edited GRS80 and no staff table. This lets the
    // second start show what it rebuilds and what it keeps.
    ProgramDatabase p;
    p.DbFilecontrol(folder);
    p.CreateAndOpenTables();
    p.tbJeoFormat.Append();
    p.tbJeoFormat.FieldByName("sklnok_no").SetString("S1");
    p.tbJeoFormat.FieldByName("bas_epoğu").SetFloat(2005.0);
    p.tbJeoFormat.Post();
    ASSERT_TRUE(p.tbElipsoid.Locate("ADI", std::string("GRS80")));
    p.tbElipsoid.Edit();
    p.tbElipsoid.FieldByName("Byk_Eksen_a").SetFloat(1.0);
    p.tbElipsoid.Post();
    // The open table is closed before its table is dropped.
    p.tbGorevliler.Close();
    p.db.ExecSQL("DROP TABLE GOREVLILER");
  }
  // Any other script run now would fail: only the staff script is left.
  for (const char* script : kScripts)
    if (std::string(script) != "GorevliTbCreate.SQL") fs::remove(folder / "SQL" / script);

  // With only the staff script present, this start must recreate GOREVLILER, empty jeoFormat and
  // leave the ellipsoids as edited.
  ProgramDatabase p;
  p.DbFilecontrol(folder);
  p.CreateAndOpenTables();
  EXPECT_TRUE(p.tbJeoFormat.IsEmpty());
  EXPECT_TRUE(p.tbGorevliler.Active());
  ASSERT_TRUE(p.tbElipsoid.Locate("ADI", std::string("GRS80")));
  EXPECT_EQ(p.tbElipsoid.FieldByName("Byk_Eksen_a").AsFloat(), 1.0) << "no defaults rerun";
}

TEST_F(ProgramDatabaseTest, MissingScriptStopsTheStartNamingTheFile) {
  // With one script gone, DbFilecontrol itself must throw, and its message must name the missing
  // file.
  fs::remove(folder / "SQL" / "JeoFrmtCreate.SQL");
  ProgramDatabase p;
  try {
    p.DbFilecontrol(folder);
    FAIL() << "the start went on without its script";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("JeoFrmtCreate.SQL"), std::string::npos) << e.what();
  }
}

TEST_F(ProgramDatabaseTest, FileThatIsNotASoundDatabaseIsRefusedAndLeftAsItWas) {
  std::string sound;
  {
    ProgramDatabase p;
    p.DbFilecontrol(folder);
    p.CreateAndOpenTables();
  }
  sound = ReadBytes(folder / "data.abs");
  // The original must be a sizeable file for the cut cases to differ. The 60-byte cut ends inside
  // SQLite's 100-byte header, while the half-plus-100 cut keeps the header and loses later data.
  ASSERT_GT(sound.size(), 8192u);
  const std::pair<const char*, std::string> cases[] = {
      {"text file", "NO X Y Z\r\nP1 1 2 3\r\n"},
      {"empty file", ""},
      {"header cut", sound.substr(0, 60)},
      {"truncated mid-file", sound.substr(0, sound.size() / 2 + 100)},
  };
  // Each damaged file is tried with a fresh ProgramDatabase. The error must call the file invalid
  // and advise a restart.
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteBytes(folder / "data.abs", bytes);
    ProgramDatabase p;
    try {
      p.DbFilecontrol(folder);
      p.CreateAndOpenTables();
      FAIL() << "accepted";
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("geçerli bir veritabanı dosyası değil"),
                std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find("programı yeniden başlatın"), std::string::npos);
    }
    // Refusal must not change the bytes or leave a journal beside the file.
    EXPECT_EQ(ReadBytes(folder / "data.abs"), bytes) << "the file was written to";
    EXPECT_FALSE(fs::exists(folder / "data.abs-journal"));
  }
}

// A backup file is attached rather than opened as data.abs. It gets the same invalid-file wording,
// but no restart advice.
TEST_F(ProgramDatabaseTest, BackupFileThatIsNotADatabaseIsRefusedAndLeftAsItWas) {
  ProgramDatabase p;
  p.DbFilecontrol(folder);
  const fs::path backup = folder / "notlar.DYD";
  const std::string text = "P1 4512345.123 512345.678\r\n";
  WriteBytes(backup, text);
  try {
    p.db.Attach(backup, "XX");
    FAIL() << "accepted";
  } catch (const DatabaseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("geçerli bir veritabanı dosyası değil"), std::string::npos) << message;
    EXPECT_EQ(message.find("programı yeniden başlatın"), std::string::npos)
        << "restarting does nothing for a backup file: " << message;
  }
  EXPECT_EQ(ReadBytes(backup), text);
}

TEST_F(ProgramDatabaseTest, FileLeftMidTransactionByACrashIsRecoveredNotRefused) {
  const fs::path crashed = folder / "crashed";
  fs::create_directories(crashed / "SQL");
  for (const char* script : kScripts)
    fs::copy_file(folder / "SQL" / script, crashed / "SQL" / script);
  {
    ProgramDatabase p;
    p.DbFilecontrol(folder);
    // A one-page cache makes SQLite write changed pages to data.abs before commit. With 300 rows
    // of 25 letters, that leaves a journal needed for rollback.
    p.db.ExecSQL("PRAGMA cache_size = 1");
    p.db.StartTransaction();
    for (int i = 0; i < 300; ++i)
      p.db.ExecSQL("INSERT INTO GOREVLILER (KONTMUH) VALUES (:K)",
                   {{"K", std::string(25, 'a' + i % 26)}});
    // The files as a crash at this moment leaves them: pages written, journal hot.
    ASSERT_TRUE(fs::exists(folder / "data.abs-journal"));
    // Both files are copied while the transaction is open, so the copy holds written pages and a
    // live journal, as a crash would leave them.
    fs::copy_file(folder / "data.abs", crashed / "data.abs");
    fs::copy_file(folder / "data.abs-journal", crashed / "data.abs-journal");
    // Rolling back leaves the original folder unchanged. Only the copy carries the unfinished
    // state.
    p.db.Rollback();
  }
  ProgramDatabase p;
  // Opening the copy must roll the journal back: the 300 rows disappear and the tables stay
  // usable.
  p.DbFilecontrol(crashed);
  p.CreateAndOpenTables();
  EXPECT_TRUE(p.tbGorevliler.IsEmpty()) << "the unfinished transaction was rolled back";
  EXPECT_TRUE(p.tbElipsoid.Locate("ADI", std::string("GRS80")));
}

// A data.abs that another program holds locked (a second window, a backup tool) is
// in use, not damaged: the start waits for the lock, says so when the wait runs
// out, and leaves the file as it was; a lock let go within the wait is waited for.
TEST_F(ProgramDatabaseTest, LockedFileIsInUseNotDamaged) {
  {
    ProgramDatabase p;
    p.DbFilecontrol(folder);
    p.CreateAndOpenTables();
  }
  const std::string bytes = ReadBytes(folder / "data.abs");
  sqlite3* other = nullptr;
  // A second, raw SQLite connection on the same file stands in for the other program.
  ASSERT_EQ(sqlite3_open(PathText(folder / "data.abs").c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps the lock held until COMMIT.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    ProgramDatabase p;
    p.DbFilecontrol(folder);
    p.CreateAndOpenTables();
    ADD_FAILURE() << "opened a locked file";
  } catch (const DatabaseBusyError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("başka bir program tarafından kullanılıyor"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("geçerli bir veritabanı dosyası değil"), std::string::npos) << message;
    EXPECT_EQ(message.find("taşıyıp"), std::string::npos) << message;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not reported as in use: " << e.what();
  }
  // The failed start must leave the file byte for byte as it was.
  EXPECT_EQ(ReadBytes(folder / "data.abs"), bytes);

  // The lock is released after 300 ms, within the start's wait, so the next start must succeed
  // without an error.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  ProgramDatabase p;
  EXPECT_NO_THROW({
    p.DbFilecontrol(folder);
    p.CreateAndOpenTables();
  });
  // The thread is joined before the connection it uses is closed.
  release.join();
  sqlite3_close(other);
  EXPECT_TRUE(p.tbElipsoid.Locate("ADI", std::string("GRS80")));
}

TEST_F(ProgramDatabaseTest, StandardEllipsoidsAreConsistentAndRestoredInPlace) {
  ProgramDatabase p;
  p.DbFilecontrol(folder);
  p.CreateAndOpenTables();
  Table& e = p.tbElipsoid;
  const int standard = e.RecordCount();
  EXPECT_GE(standard, 6);
  for (e.First(); !e.Eof(); e.Next()) {
    SCOPED_TRACE(e.FieldByName("ADI").AsString());
    const long double a = e.FieldByName("Byk_Eksen_a").AsFloat();
    // f is one over the stored inverse flattening. From it, b = a(1 - f), e² = 2f - f² and e'² =
    // e² / (1 - e²). Each stored column is checked against these.
    const long double f = 1.0L / e.FieldByName("BasiklikTersi").AsFloat();
    const long double e2 = 2 * f - f * f;
    EXPECT_NEAR(e.FieldByName("Kck_Eksen_b").AsFloat(), a * (1 - f), 1e-6);  // metres
    EXPECT_NEAR(e.FieldByName("Eksantrisite_1").AsFloat(), std::sqrt(e2), 1e-16);
    EXPECT_NEAR(e.FieldByName("Eksantrisite_2").AsFloat(), std::sqrt(e2 / (1 - e2)), 1e-16);
  }
  // Published semi-minor axes of GRS80 and WGS84 (metres).
  ASSERT_TRUE(e.Locate("ADI", std::string("GRS80")));
  EXPECT_NEAR(e.FieldByName("Kck_Eksen_b").AsFloat(), 6356752.314140, 1e-6);
  // GRS80's ID is kept so the same row can be found again after its name or values change.
  const auto grs80 = e.FieldByName("ID").AsInteger();
  ASSERT_TRUE(e.Locate("ADI", std::string("WGS84")));
  EXPECT_NEAR(e.FieldByName("Kck_Eksen_b").AsFloat(), 6356752.314245, 1e-6);

  // A user's row and an edited standard row, then an unposted edit.
  e.Append();
  e.FieldByName("ADI").SetString("Yerel");
  e.FieldByName("Byk_Eksen_a").SetFloat(6378000);
  e.Post();
  ASSERT_TRUE(e.Locate("ID", grs80));
  e.Edit();
  e.FieldByName("Byk_Eksen_a").SetFloat(1);
  e.Post();
  e.Edit();
  e.FieldByName("BasiklikTersi").SetFloat(2);
  // Called twice: the second call must not add rows. Afterwards the table is in Browse, and the
  // pending edit of BasiklikTersi to 2 does not survive.
  p.DefaultElipsoidParams();
  p.DefaultElipsoidParams();
  EXPECT_EQ(e.State(), TableState::Browse);
  EXPECT_EQ(e.RecordCount(), standard + 1) << "rows replaced, not added; the user's row kept";
  ASSERT_TRUE(e.Locate("ID", grs80));
  EXPECT_EQ(e.FieldByName("ADI").AsString(), "GRS80");
  EXPECT_EQ(e.FieldByName("Byk_Eksen_a").AsFloat(), 6378137.0);
  EXPECT_EQ(e.FieldByName("BasiklikTersi").AsFloat(), 298.257222101);
  EXPECT_TRUE(e.Locate("ADI", std::string("Yerel")));
}

TEST_F(ProgramDatabaseTest, BackupFileRoundTripThroughAttachedSchema) {
  ProgramDatabase p;
  p.DbFilecontrol(folder);
  p.CreateAndOpenTables();
  p.tbHelmert.Append();
  p.tbHelmert.FieldByName("NOKNO").SetString("P1");
  p.tbHelmert.FieldByName("X1").SetFloat(4500000.125);
  p.tbHelmert.FieldByName("SEC").SetBoolean(true);
  p.tbHelmert.Post();
  p.tbSonucHelmert.Append();
  p.tbSonucHelmert.FieldByName("ID").SetInteger(-1);
  p.tbSonucHelmert.FieldByName("Noktalar").SetString("---");
  p.tbSonucHelmert.Post();

  const fs::path backup = folder / "yedek.DYD";
  // The first pass creates yedek.DYD. The second attaches the existing file, and CreateTbHelmert
  // must accept tables already there.
  for (int save = 0; save < 2; ++save) {  // the second save goes into an existing file
    p.db.Attach(backup, "XX");
    {
      // The schema creation, the UPDATE and the copy are done in one transaction, committed before
      // the schema is detached.
      Transaction t(p.db);
      p.CreateTbHelmert("XX");
      // The Query's schema is XX, so the unqualified SonDonusum resolves to the backup's table and
      // not to main's.
      Query q(p.db, "XX");
      q.SetSQL("UPDATE SonDonusum SET Tur = :DonusumTuru");
      q.SetInteger("DonusumTuru", 1);
      q.Exec();
      // With schema XX, the unqualified HELMERT2D and HELMERTSONUC2D mean the backup's tables,
      // while the MEMORY ones are named outright.
      p.db.ExecSQL(
          "DELETE FROM HELMERT2D;INSERT INTO HELMERT2D (SELECT * FROM MEMORY HELMERT2D);"
          "DELETE FROM HELMERTSONUC2D;INSERT INTO HELMERTSONUC2D (SELECT * FROM MEMORY "
          "HELMERTSONUC2D);",
          {}, "XX");
      t.Commit();
    }
    p.db.Detach("XX");
  }
  // The working tables are emptied, so the rows seen after loading can only have come from the
  // backup.
  p.tbHelmert.EmptyTable();
  p.tbSonucHelmert.EmptyTable();

  p.db.Attach(backup, "XX");
  EXPECT_EQ(Count(p.db, "SELECT COUNT(*) FROM XX.SonDonusum"), 1);
  Query q(p.db, "XX");
  q.SetSQL("SELECT Tur FROM SonDonusum;");
  q.Open();
  EXPECT_EQ(q.AsInteger("Tur"), 1);
  q.Close();
  p.db.ExecSQL(
      "DELETE FROM MEMORY HELMERT2D;INSERT INTO MEMORY HELMERT2D (SELECT * FROM HELMERT2D);"
      "DELETE FROM MEMORY HELMERTSONUC2D;INSERT INTO MEMORY HELMERTSONUC2D (SELECT * FROM "
      "HELMERTSONUC2D);",
      {}, "XX");
  p.db.Detach("XX");
  // The rows were changed by SQL behind the Table objects, so Refresh rereads them before they are
  // checked.
  p.tbHelmert.Refresh();
  p.tbSonucHelmert.Refresh();
  ASSERT_EQ(p.tbHelmert.RecordCount(), 1);
  EXPECT_EQ(p.tbHelmert.FieldByName("NOKNO").AsString(), "P1");
  EXPECT_EQ(p.tbHelmert.FieldByName("X1").AsFloat(), 4500000.125);
  EXPECT_TRUE(p.tbHelmert.FieldByName("SEC").AsBoolean());
  EXPECT_EQ(p.tbSonucHelmert.FieldByName("ID").AsInteger(), -1);
  // Writing to and reading from XX must not have touched main's own HELMERT2D.
  EXPECT_TRUE(p.db.TableExists("HELMERT2D", "main")) << "the program's own copy untouched";
}

}  // namespace
}  // namespace revevora
