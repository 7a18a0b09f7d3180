// The program's start as an installed program meets it: a program folder the user
// cannot write and an empty home folder. data.abs is then created in the user's
// data folder with the standard tables and nothing is written to the program
// folder; a program folder the user can write keeps data.abs beside the program.
//
// The start runs in a child process as an ordinary user (see OrdinaryUser.hpp), so
// that the read-only folder is read-only also when the tests run as root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>

#include "data/DataFolder.hpp"
#include "data/FolderAccess.hpp"
#include "data/Query.hpp"
#include "sheets/Program.hpp"
#include "support/OrdinaryUser.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/ScriptedUi.hpp"

namespace fs = std::filesystem;

namespace revevora {
namespace {

// The window's start sequence with its choice of the data folder. (The window
// names the user's data folder through Qt; a window test holds that name equal to
// UserAppDataFolder's.)
void StartAsTheWindowDoes(Program& program, const fs::path& programFolder) {
  program.SetProgramFolder(programFolder);
  program.SetDataFolder(DataFolderFor(programFolder, UserAppDataFolder(kApplicationName)));
  program.DbFilecontrol();
  program.CreateAndOpenTables();
  program.IlkAyarlamalar();
  program.CreateEstimationMatrices();
}

class InstalledStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("revevora-installed-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    program = root / "program";
    home = root / "home";
    fs::remove_all(root);
    fs::create_directories(home);
    fs::create_directories(program);
    fs::copy(fs::path(REVEVORA_PROGRAM_DIR) / "SQL", program / "SQL");
    // Every user must reach the folders: the program's user and root both.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    test::GiveToOrdinaryUser(home);
  }
  void TearDown() override {
    std::error_code ec;
    MakeWritable(program, true);
    fs::remove_all(root, ec);
  }

  // Mode 0755 or 0555 for the program folder and SQL/, as a package installs them.
  void MakeWritable(const fs::path& folder, bool writable) {
    const auto mode = (writable ? fs::perms::owner_write : fs::perms::none) |
                      fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    std::error_code ec;
    fs::permissions(folder / "SQL", mode, ec);
    fs::permissions(folder, mode, ec);
  }

  // Starts the program in the child as an ordinary user with HOME = the empty home
  // folder; the child reports a failure on standard error and in its result.
  int StartAsOrdinaryUser(const fs::path& expectedDataFile) {
    return test::RunAsOrdinaryUser(
        [&] {
          test::ScriptedUi ui;
          Program p{ui};
          StartAsTheWindowDoes(p, program);
          if (p.DataFile() != expectedDataFile) {
            std::fprintf(stderr, "data file %s\n", p.DataFile().c_str());
            return 2;
          }
          if (!p.Db().tbElipsoid.Locate("ADI", Value{std::string("GRS80")})) return 3;
          return 0;
        },
        {{"HOME", home.string()}, {"XDG_DATA_HOME", ""}});
  }

  static std::int64_t Count(Database& db, const std::string& sql) {
    Query q(db);
    q.SetSQL(sql);
    q.Open();
    return q.AsInteger(q.FieldName(0));
  }

  fs::path root, program, home;
};

TEST_F(InstalledStartTest, ReadOnlyProgramFolderGetsNothingAndTheDataFileGoesToTheUser) {
  MakeWritable(program, false);
  const fs::path dataFile = home / ".local" / "share" / "Revevora" / "data.abs";
  const auto before = test::Snapshot(program);
  // The first start creates the file, the second finds it.
  for (int start = 1; start <= 2; ++start) {
    ASSERT_EQ(StartAsOrdinaryUser(dataFile), 0) << "start " << start;
    EXPECT_EQ(test::Snapshot(program), before) << "start " << start;
  }
  ASSERT_TRUE(fs::is_regular_file(dataFile));
  Database db;
  db.SetFileName(dataFile);
  db.Connect();
  for (const char* table : {"Elipsoid", "jeoFormat", "GOREVLILER", "HELMERT2D", "HELMERTSONUC2D",
                            "CompareParamTb", "SonDonusum"})
    EXPECT_TRUE(db.TableExists(table)) << table;
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Elipsoid WHERE ADI = 'GRS80'"), 1);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Elipsoid"), 10);
  // The home folder holds the data folder and nothing else.
  std::vector<fs::path> inHome;
  for (const auto& entry : fs::recursive_directory_iterator(home)) inHome.push_back(entry.path());
  std::sort(inHome.begin(), inHome.end());
  EXPECT_EQ(inHome, (std::vector<fs::path>{home / ".local", home / ".local" / "share",
                                           home / ".local" / "share" / "Revevora", dataFile}));
}

TEST_F(InstalledStartTest, WritableProgramFolderKeepsTheDataFileAsBefore) {
  test::GiveToOrdinaryUser(program);
  ASSERT_EQ(StartAsOrdinaryUser(program / "data.abs"), 0);
  EXPECT_TRUE(fs::is_regular_file(program / "data.abs"));
  EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(InstalledStartTest, PackageMarkerSendsTheDataFileToTheUserEvenWhereRootCouldWrite) {
  std::ofstream(program / kInstalledMarkerName) << "paket";
  MakeWritable(program, false);  // as installed; root would still write there
  const auto before = test::Snapshot(program);
  // In this process: where the tests run as root, root could write the folder, and
  // the marker must decide.
  test::ScopedEnvironment env;
  env.Set("HOME", home.c_str());
  env.Set("XDG_DATA_HOME", nullptr);
  test::ScriptedUi ui;
  Program p{ui};
  StartAsTheWindowDoes(p, program);
  EXPECT_EQ(p.DataFile(), home / ".local" / "share" / "Revevora" / "data.abs");
  EXPECT_TRUE(fs::is_regular_file(p.DataFile()));
  EXPECT_EQ(test::Snapshot(program), before);
}

}  // namespace
}  // namespace revevora
