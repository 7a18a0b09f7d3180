// Where data.abs lives: the probe that asks the file system whether a folder can be
// written, the user's data folder, the choice between the two, and the database
// file created in a data folder apart from the program folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "data/DataFolder.hpp"
#include "data/FolderAccess.hpp"
#include "data/ProgramDatabase.hpp"
#include "support/OrdinaryUser.hpp"
#include "support/ScopedEnvironment.hpp"

namespace fs = std::filesystem;

namespace revevora {
namespace {

using test::ScopedEnvironment;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("revevora-datafolder-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "program" / "SQL");
    for (const auto& script :
         fs::directory_iterator(fs::path(REVEVORA_SOURCE_DIR) / "resources" / "SQL"))
      fs::copy_file(script.path(), root / "program" / "SQL" / script.path().filename());
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(DataFolderTest, ProbeAsksTheFileSystemAndLeavesNothingBehind) {
  const fs::path writable = root / "program";
  const auto before = test::Snapshot(writable);
  EXPECT_TRUE(CanCreateFilesIn(writable));
  // Same entries; only the folder's own time may move (the probe came and went).
  auto after = test::Snapshot(writable);
  after.erase(".");
  auto expected = before;
  expected.erase(".");
  EXPECT_EQ(after, expected);

  std::ofstream(root / "a-file") << "x";
  EXPECT_FALSE(CanCreateFilesIn(root / "missing"));
  EXPECT_FALSE(CanCreateFilesIn(root / "a-file"));
  // A file system that refuses new files whoever asks, root included: the answer is
  // the attempt's, not the permission bits'.
  EXPECT_FALSE(CanCreateFilesIn("/proc"));
}

TEST_F(DataFolderTest, UserDataFolderIsNamedAsQtNamesIt) {
  struct Case {
    const char* xdgDataHome;  // null: unset
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {nullptr, "/home/ayse", "/home/ayse/.local/share/Revevora"},
      {"", "/home/ayse", "/home/ayse/.local/share/Revevora"},
      {"/veri/xdg", "/home/ayse", "/veri/xdg/Revevora"},
      {nullptr, "", "/.local/share/Revevora"},
      {nullptr, nullptr, "/.local/share/Revevora"},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", c.xdgDataHome);
    env.Set("HOME", c.home);
    EXPECT_EQ(UserAppDataFolder(kApplicationName).lexically_normal(), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

#ifdef _WIN32
// Windows: the roaming application data folder, %APPDATA%\Revevora, as Qt names it.
TEST_F(DataFolderTest, UserDataFolderIsTheRoamingApplicationDataFolder) {
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  ASSERT_TRUE(appData && *appData);
  EXPECT_EQ(UserAppDataFolder("Revevora"), std::filesystem::path(appData) / "Revevora");
}
#endif

TEST_F(DataFolderTest, WritableProgramFolderKeepsTheDataAndAnInstalledOneSendsItToTheUser) {
  const fs::path program = root / "program";
  const fs::path user = root / "home" / ".local" / "share" / "Revevora";
  // Portable use: the program folder itself, as it stands.
  EXPECT_EQ(DataFolderFor(program, user), program);
  // A program folder that is not there (or cannot be written) gives the user's.
  EXPECT_EQ(DataFolderFor(root / "missing", user), user);
  // The user's folder in plain words, whatever spelling it came in.
  EXPECT_EQ(DataFolderFor(root / "missing", root / "home" / "x" / ".." / "Revevora"),
            root / "home" / "Revevora");
  // The package's marker counts even where the folder could be written (root).
  std::ofstream(program / kInstalledMarkerName) << "paket";
  EXPECT_EQ(DataFolderFor(program, user), user);
}

TEST_F(DataFolderTest, DatabaseFileInItsOwnFolderScriptsFromTheProgramFolder) {
  const fs::path program = root / "program";
  const fs::path data = root / "home" / ".local" / "share" / "Revevora";
  const auto before = test::Snapshot(program);
  {
    ProgramDatabase p;
    p.DbFilecontrol(program, data);
    p.CreateAndOpenTables();
    EXPECT_EQ(p.DataFile(), data / "data.abs");
    EXPECT_TRUE(p.tbElipsoid.Locate("ADI", Value{std::string("GRS80")}));
  }
  EXPECT_TRUE(fs::is_regular_file(data / "data.abs"));
  EXPECT_EQ(test::Snapshot(program), before);
  // The next start finds the file there and runs no creation script.
  fs::remove(program / "SQL" / "ElipsoidTbCreate.SQL");
  ProgramDatabase again;
  again.DbFilecontrol(program, data);
  again.CreateAndOpenTables();
  EXPECT_TRUE(again.tbElipsoid.Locate("ADI", Value{std::string("GRS80")}));
}

TEST_F(DataFolderTest, DataFolderThatCannotBeCreatedIsNamedInTheError) {
  std::ofstream(root / "home") << "a file where the home folder should be";
  ProgramDatabase p;
  try {
    p.DbFilecontrol(root / "program", root / "home" / ".local" / "share" / "Revevora");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(
        std::string(e.what()).find("Veri klasörü oluşturulamadı: '" +
                                   (root / "home" / ".local" / "share" / "Revevora").string()),
        std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(root / "program" / "data.abs"));
}

}  // namespace
}  // namespace revevora
