// revevora-cli and the window program's data file: `--version` names the data.abs
// the window would use, and a copy of the tool in a program folder the user cannot
// write (as installed) reads the user's data.abs and writes nothing in either place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/ProgramDatabase.hpp"
#include "sheets/Program.hpp"
#include "support/OrdinaryUser.hpp"

namespace fs = std::filesystem;

namespace revevora {
namespace {

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CliVersionTest, NamesTheVersionAndTheDataFileOfTheBuildFolder) {
  const fs::path out =
      fs::temp_directory_path() / ("revevora-cli-version-" + std::to_string(::getpid()));
  const std::string command =
      "'" REVEVORA_PROGRAM_DIR "/revevora-cli' --version > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = Slurp(out);
  fs::remove(out);
  // The build folder can be written: the data file is the one beside the program.
  const fs::path dataFile = fs::path(REVEVORA_PROGRAM_DIR) / "data.abs";
  // substr(9) drops the first nine characters of the product line, which the last check pins as
  // the product name and a space, leaving only the version.
  const std::string expected = "revevora-cli " + std::string(Program::kProductLine).substr(9) +
                               "\nLisans: GPL-3.0-or-later (GNU Genel Kamu Lisansı, sürüm 3 ya "
                               "da daha sonraki bir sürüm)\n" +
                               Program::HakkindaDataFileLine(dataFile) +
                               (fs::exists(dataFile) ? "" : " (henüz yok)") +
                               "\nProgram klasörü: " REVEVORA_PROGRAM_DIR "\n";
  EXPECT_EQ(text, expected);
  // Guards the substr(9) above: if the product line stopped beginning with those nine characters,
  // the expected version line would go wrong.
  EXPECT_EQ("Revevora " + std::string(Program::kProductLine).substr(9), Program::kProductLine);
}

// Builds an installed-like layout under one root: a program folder nobody can write, an empty home
// used as HOME, and a work folder for inputs and outputs.
class InstalledCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared by every test of the fixture in this process; with the process id it gives each test
    // a root of its own.
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() / ("revevora-cli-installed-" + std::to_string(::getpid()) +
                                        "-" + std::to_string(counter++));
    program = root / "program";
    home = root / "home";
    work = root / "work";
    fs::remove_all(root);
    fs::create_directories(program);
    fs::create_directories(home);
    fs::create_directories(work);
    const fs::path built = REVEVORA_PROGRAM_DIR;
    fs::copy_file(built / "revevora-cli", program / "revevora-cli");
    fs::copy(built / "SQL", program / "SQL");
    fs::copy_file(built / "TutgaEpokKaydir.xlsx", program / "TutgaEpokKaydir.xlsx");
    fs::copy_file(built / "GRID_KART_COG.xlsx", program / "GRID_KART_COG.xlsx");
    fs::copy_file(fs::path(REVEVORA_TEST_DATA_DIR) / "points.txt", work / "points.txt");
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Removing owner write from SQL and from the program folder leaves both unwritable, as an
    // installed program folder is; TearDown gives it back.
    for (const fs::path& folder : {program / "SQL", program})
      fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    test::GiveToOrdinaryUser(home);
    test::GiveToOrdinaryUser(work);
  }
  // Write is restored first because entries cannot be removed from a folder without it; the
  // error_code overloads keep a half-built setup from throwing here.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(program, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::permissions(program / "SQL", fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  // Runs the copied tool as an ordinary user with HOME = the home folder; standard
  // output and error go to files in the work folder. Returns the exit status.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), (program / "revevora-cli").string());
    // Under the XDG rules an empty XDG_DATA_HOME counts as unset, so the tool falls back to
    // HOME/.local/share, where the test looks for data.abs.
    return test::RunAsOrdinaryUser(
        [&] {
          // 122 marks a failed redirect; 123 is reached only if execv returns, which it does only
          // on failure.
          if (!std::freopen((work / "stdout").c_str(), "w", stdout) ||
              !std::freopen((work / "stderr").c_str(), "w", stderr))
            return 122;
          std::vector<char*> argv;
          for (std::string& a : args) argv.push_back(a.data());
          argv.push_back(nullptr);
          ::execv(argv[0], argv.data());
          return 123;
        },
        {{"HOME", home.string()}, {"XDG_DATA_HOME", ""}});
  }
  std::string Out() const { return Slurp(work / "stdout"); }
  std::string Err() const { return Slurp(work / "stderr"); }

  fs::path root, program, home, work;
};

TEST_F(InstalledCliTest, ReadsTheUsersDataFileAndWritesNothingThereOrInTheProgramFolder) {
  const fs::path dataFolder = home / ".local" / "share" / "Revevora";
  const auto programBefore = test::Snapshot(program);

  // No data file yet: the line carries the not-yet suffix, and an empty home shows --version
  // created nothing.
  ASSERT_EQ(Run({"--version"}), 0) << Err();
  EXPECT_NE(Out().find(Program::HakkindaDataFileLine(dataFolder / "data.abs") + " (henüz yok)\n"),
            std::string::npos)
      << Out();
  EXPECT_TRUE(fs::is_empty(home));

  // The window's file in the user's data folder, with an ellipsoid the user added.
  {
    ProgramDatabase window;
    window.DbFilecontrol(REVEVORA_PROGRAM_DIR, dataFolder);
    // Copies GRS80's values under a new name, so the epoch run can use that name only if it reads
    // this very file.
    window.db.ExecSQL(
        "INSERT INTO Elipsoid (ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, "
        "Eksantrisite_2) SELECT 'Kullanici 2026', Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, "
        "Eksantrisite_1, Eksantrisite_2 FROM Elipsoid WHERE ADI = 'GRS80'");
  }
  // The file was just created by the test's own user; handing home over again lets the ordinary
  // user read it.
  test::GiveToOrdinaryUser(home);
  const auto dataBefore = test::Snapshot(dataFolder);

  ASSERT_EQ(Run({"--version"}), 0) << Err();
  EXPECT_NE(Out().find(Program::HakkindaDataFileLine(dataFolder / "data.abs") + "\n"),
            std::string::npos)
      << Out();
  // The user's ellipsoid by name: success and ANKR in the output show the user's data file was
  // read.
  ASSERT_EQ(Run({"epoch", "--points", (work / "points.txt").string(), "--date", "2008-05-15",
                 "--base-epoch", "2005", "--ellipsoid", "Kullanici 2026", "--shift", "--compute",
                 "--out", (work / "grid.csv").string(), "--view", "grid"}),
            0)
      << Err();
  EXPECT_NE(Out().find("ANKR"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(work / "grid.csv"));

  // Equal snapshots: the runs wrote nothing in the program folder or in the user's data folder.
  EXPECT_EQ(test::Snapshot(program), programBefore);
  EXPECT_EQ(test::Snapshot(dataFolder), dataBefore);
}

}  // namespace
}  // namespace revevora
