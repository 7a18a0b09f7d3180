// Saves killed at random moments. A child process saves the same target again
// and again, each save a new version, and reports every version it finished
// through a pipe; the parent kills it (SIGKILL) after a random delay and then
// reads the target: it must be whole and hold the last version reported or the
// one being saved at the kill, never a mixture. Covered: coordinate files
// (EpochSheet), workbooks (XlsxPackage::Write), copies of a workbook
// (CopyFileByStream) and ellipsoid edits posted into data.abs, which must also
// pass SQLite's integrity check.
//
// The number of kills per save path is REVEVORA_KILLS (default 300); a path stops
// early after 60 seconds on a very slow machine, and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "EpochTestSupport.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "pointfiles/Words.hpp"
#include "reports/ReportFiles.hpp"
#include "reports/XlsxPackage.hpp"

namespace revevora::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int KillsWanted() {
  const char* text = std::getenv("REVEVORA_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 300;
}

// Bytes that do not compress, so that a workbook's save takes a while.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

struct KillReport {
  int kills = 0;
  int finishedSaves = 0;  // kills after which the child had finished at least one save
  int partialFilesLeft = 0;
};

// Runs `save(version)` in forked children that are killed at random moments.
// `version()` reads the target (nullopt when it is not whole); before the first
// kill the target holds `initial`.
KillReport KillWhileSaving(const fs::path& target, std::uint64_t initial,
                           const std::function<void(std::uint64_t)>& save,
                           const std::function<std::optional<std::uint64_t>()>& version) {
  KillReport report;
  // The length of a whole child's life with one save sets the range of delays.
  const auto started = Clock::now();
  std::fflush(nullptr);
  const pid_t probe = ::fork();
  if (probe == 0) {
    try {
      save(1);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(probe, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  std::uint64_t previous = version().value_or(0);
  EXPECT_EQ(previous, 1u);
  (void)initial;

  std::mt19937_64 random(std::random_device{}());
  std::uniform_int_distribution<long> delay(0, static_cast<long>(cycle.count()) * 5 / 4);
  const int wanted = KillsWanted();
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  for (int k = 0; k < wanted; ++k) {
    if (Clock::now() > deadline) {
      std::cout << "[ time box ] " << target.filename() << ": " << k << " of " << wanted
                << " kills in 60 s\n";
      break;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
    const std::uint64_t base = static_cast<std::uint64_t>(k + 2) * 1'000'000;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      try {
        for (std::uint64_t v = base + 1;; ++v) {
          save(v);
          if (::write(pipe[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(1);
        }
      } catch (...) {
        ::_exit(3);  // never back into the test program
      }
    }
    ::close(pipe[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    std::optional<std::uint64_t> reported;
    std::uint64_t v = 0;
    while (::read(pipe[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported = v;
    ::close(pipe[0]);

    const std::optional<std::uint64_t> now = version();
    if (!now) {
      ADD_FAILURE() << target << " is not whole after kill " << k;
      return report;
    }
    const std::uint64_t last = reported.value_or(previous);
    const std::uint64_t next = reported ? *reported + 1 : base + 1;
    EXPECT_TRUE(*now == last || *now == next)
        << "kill " << k << ": " << *now << ", expected " << last << " or " << next;
    previous = *now;
    ++report.kills;
    if (reported) ++report.finishedSaves;
  }
  for (const auto& entry : fs::directory_iterator(target.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("." + target.filename().string() + ".") && name.ends_with(".yaziliyor"))
      ++report.partialFilesLeft;
  }
  std::cout << "[ kills    ] " << target.filename() << ": " << report.kills << " kills, "
            << report.finishedSaves << " after at least one finished save, "
            << report.partialFilesLeft << " partial files left, one cycle " << cycle.count()
            << " us\n";
  return report;
}

class CrashSafeSaveTest : public EpochSheetFixture {};

TEST_F(CrashSafeSaveTest, CoordinateFile) {
  // 1000 points, so that a save takes long enough to be caught half-way.
  std::string points;
  for (int i = 0; i < 1000; ++i)
    points += "P" + std::to_string(i) + " 4121948.5 2652187.9 4069023.8 -0.02 0.008 0.01\n";
  Sheet().ReadPointFile(Write("noktalar.txt", points));
  Sheet().edDayanakRefEpokChange(2005.0);
  Sheet().edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
      std::chrono::year(2008), std::chrono::month(5), std::chrono::day(15)});
  Sheet().actOteleExecute();
  const fs::path target = folder / "kayit" / "koordinat.txt";
  fs::create_directories(target.parent_path());
  const auto save = [&](std::uint64_t v) {
    std::vector<NoktaRow> rows = Sheet().NoktaRows();
    rows.front().X2 = static_cast<double>(v);
    Sheet().ReplaceNoktaRows(std::move(rows));
    Sheet().WriteCoordinateFile(target, EpochSheet::kEpokKaydirma);
  };
  save(0);
  const std::string rest = Slurp(target).substr(Slurp(target).find('\n'));
  const auto version = [&]() -> std::optional<std::uint64_t> {
    const std::string text = Slurp(target);
    const auto end = text.find('\n');
    if (end == std::string::npos || text.substr(end) != rest) return std::nullopt;
    const std::vector<std::string> words = SplitWords(text.substr(0, end));
    if (words.size() != 4 || words[0] != "P0") return std::nullopt;
    return static_cast<std::uint64_t>(std::stod(words[1]));
  };
  const KillReport r = KillWhileSaving(target, 0, save, version);
  EXPECT_GE(r.kills, 50);
}

TEST_F(CrashSafeSaveTest, Workbook) {
  XlsxPackage package = XlsxPackage::Read(folder / "GRID_KART_COG.xlsx");
  package.SetPart("xl/media/noise.bin", Noise(256 * 1024, 7));
  const fs::path target = folder / "kayit" / "rapor.xlsx";
  fs::create_directories(target.parent_path());
  const auto save = [&](std::uint64_t v) {
    package.SetPart("docProps/version.txt", std::to_string(v));
    package.Write(target);
  };
  save(0);
  const auto version = [&]() -> std::optional<std::uint64_t> {
    try {
      const XlsxPackage read = XlsxPackage::Read(target);
      if (read.Part("xl/media/noise.bin") != package.Part("xl/media/noise.bin"))
        return std::nullopt;
      return std::stoull(read.Part("docProps/version.txt"));
    } catch (const Error&) {
      return std::nullopt;
    }
  };
  const KillReport r = KillWhileSaving(target, 0, save, version);
  EXPECT_GE(r.kills, 50);
}

TEST_F(CrashSafeSaveTest, WorkbookCopy) {
  // A copy has no version of its own: the copies alternate between two sources,
  // and the target must be one of them whole, the last one reported or the next.
  const fs::path a = folder / "a.xlsx", b = folder / "b.xlsx";
  std::ofstream(a, std::ios::binary) << Noise(256 * 1024, 1);
  std::ofstream(b, std::ios::binary) << Noise(256 * 1024, 2);
  const std::string bytesA = Slurp(a), bytesB = Slurp(b);
  const fs::path target = folder / "kayit" / "kopya.xlsx";
  fs::create_directories(target.parent_path());
  const auto save = [&](std::uint64_t v) { CopyFileByStream(v % 2 ? a : b, target); };
  const auto version = [&]() -> std::optional<std::uint64_t> {
    const std::string bytes = Slurp(target);
    if (bytes != bytesA && bytes != bytesB) return std::nullopt;
    return bytes == bytesA ? 1 : 0;
  };
  KillReport report;
  const int wanted = KillsWanted();
  std::mt19937_64 random(std::random_device{}());
  const auto started = Clock::now();
  save(1);
  const auto cycle =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count() + 2000;
  std::uniform_int_distribution<long> delay(0, cycle * 5 / 4);
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  int previous = 1;
  for (int k = 0; k < wanted && Clock::now() < deadline; ++k) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      try {
        for (std::uint64_t v = 2;; ++v) {
          save(v);
          if (::write(pipe[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(1);
        }
      } catch (...) {
        ::_exit(3);
      }
    }
    ::close(pipe[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    std::optional<std::uint64_t> reported;
    std::uint64_t v = 0;
    while (::read(pipe[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported = v;
    ::close(pipe[0]);
    const auto now = version();
    ASSERT_TRUE(now.has_value()) << "not whole after kill " << k;
    // Copies go b, a, b, a ... from version 2; the target holds the last reported
    // copy or the next one.
    const int last = reported ? static_cast<int>(*reported % 2) : previous;
    const int next = reported ? static_cast<int>((*reported + 1) % 2) : 0;
    EXPECT_TRUE(static_cast<int>(*now) == last || static_cast<int>(*now) == next) << k;
    previous = static_cast<int>(*now);
    ++report.kills;
  }
  std::cout << "[ kills    ] kopya.xlsx: " << report.kills << " kills\n";
  EXPECT_GE(report.kills, 50);
}

TEST(CrashSafeDatabaseTest, EllipsoidEditsInDataAbs) {
  test::ProgramFolder programFolder;
  const fs::path folder = programFolder.path();
  std::size_t rows = 0;
  {
    ProgramDatabase created;
    created.DbFilecontrol(folder);
    created.tbElipsoid.Open();
    rows = static_cast<std::size_t>(created.tbElipsoid.RecordCount());
  }
  ASSERT_GT(rows, 0u);
  // Each save posts the first ellipsoid's semi-major axis: one committed
  // transaction, the version in the number.
  const auto save = [&](std::uint64_t v) {
    static std::optional<ProgramDatabase> program;  // the child's own connection
    if (!program) {
      program.emplace();
      program->DbFilecontrol(folder);
      program->tbElipsoid.Open();
    }
    Table& t = program->tbElipsoid;
    t.First();
    t.Edit();
    t.FieldByName("Byk_Eksen_a").SetFloat(static_cast<double>(v));
    t.Post();
  };
  // The check opens the file as the program does (rolling back a journal left
  // by the kill), runs the integrity check and reads the version.
  const auto version = [&]() -> std::optional<std::uint64_t> {
    try {
      ProgramDatabase program;
      program.DbFilecontrol(folder);
      Query check(program.db);
      check.SetSQL("PRAGMA integrity_check");
      check.Open();
      if (check.Eof() || ValueAsString(check.FieldValue(0)) != "ok") return std::nullopt;
      program.tbElipsoid.Open();
      if (static_cast<std::size_t>(program.tbElipsoid.RecordCount()) != rows) return std::nullopt;
      program.tbElipsoid.First();
      return static_cast<std::uint64_t>(program.tbElipsoid.FieldByName("Byk_Eksen_a").AsFloat());
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
      return std::nullopt;
    }
  };
  const KillReport r = KillWhileSaving(folder / "data.abs", 0, save, version);
  EXPECT_GE(r.kills, 50);
}

}  // namespace
}  // namespace revevora::testing
