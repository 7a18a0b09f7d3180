// revevora-cli's targets that are not plain files (a FIFO, a link, a folder,
// standard output by name), commands that write several files, and standard
// output that cannot be written (a full disk, a pipe nobody reads).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/CliRun.hpp"

namespace {

namespace fs = std::filesystem;
using test::Slurp;
using Result = test::CliResult;

const std::string kShift = "epoch --points '" REVEVORA_TEST_DATA_DIR
                           "/points.txt' --date 2008-05-15 --base-epoch 2005 --shift";

std::string Ring() {
  std::string s;
  for (int i = 0; i < 6; ++i) {
    const double a = 2 * M_PI * i / 6;
    char line[200];
    std::snprintf(line, sizeof line, "P%d %.3f %.3f %.3f %.3f\n", i + 1,
                  500000 + 1000 * std::sin(a), 4400000 + 1000 * std::cos(a),
                  500020 + 1000 * std::sin(a) + i * 0.01, 4400010 + 1000 * std::cos(a));
    s += line;
  }
  return s;
}

using OutputTargetTest = test::CliFolderTest;

// A command that writes several files checks them all first: a folder named as
// its last target leaves the first ones unwritten.
TEST_F(OutputTargetTest, NoFileIsWrittenBeforeTheLastRefusal) {
  fs::create_directories(folder / "klasor");
  std::ofstream(folder / "points.txt")
      << "N1 4115446.9784 2657875.9033 4071754.5839 0.01 0.02 0.03 2005.0\n";
  std::ofstream(folder / "ring.txt") << Ring();
  const struct {
    std::string arguments, written;
  } cases[] = {
      {"jeoformat --points " + In("points.txt") + " --save-jdf " + In("a.Jdf") +
           " --form hgk --out " + In("klasor"),
       "a.Jdf"},
      {"transform --common " + In("ring.txt") + " --manual --dns " + In("a.DNS") + " --xlsx " +
           In("a.xlsx") + " --backup " + In("klasor"),
       "a.DNS"},
      {kShift + " --out " + In("a.txt") + " --xlsx " + In("klasor"), "a.txt"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find("bu adda bir klasör var"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(folder / c.written)) << c.arguments;
    EXPECT_FALSE(fs::exists(folder / "a.xlsx"));
    EXPECT_TRUE(fs::is_directory(folder / "klasor"));
  }
}

// A link is followed to its file, which keeps its bits; standard output by name
// is the stream the program was given; a FIFO is written through when read and
// refused at once when nobody reads it, and stays a FIFO either way.
TEST_F(OutputTargetTest, LinksFifosAndStandardOutputAreWrittenThrough) {
  const Result plain = Run(kShift + " --out " + In("duz.txt"));
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string expected = Slurp(folder / "duz.txt");
  ASSERT_FALSE(expected.empty());

  std::ofstream(folder / "asil.txt") << "eski";
  fs::permissions(folder / "asil.txt", fs::perms(0640));
  fs::create_symlink("asil.txt", folder / "bag.txt");
  const Result linked = Run(kShift + " --out " + In("bag.txt"));
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(fs::is_symlink(folder / "bag.txt"));
  EXPECT_EQ(Slurp(folder / "asil.txt"), expected);
  EXPECT_EQ(fs::status(folder / "asil.txt").permissions(), fs::perms(0640));

  const Result toStdout = Run(kShift + " --out /dev/stdout");
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out.substr(0, expected.size()), expected);
  EXPECT_EQ(toStdout.out.substr(expected.size()), plain.out);

  const fs::path fifo = folder / "boru";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  const Result unread = Run(kShift + " --out " + In("boru"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.err.find("okuyan bir program yok"), std::string::npos) << unread.err;
  EXPECT_EQ(unread.out, "");
  EXPECT_TRUE(fs::is_fifo(fifo));

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Result read = Run(kShift + " --out " + In("boru"));
  EXPECT_EQ(read.status, 0) << read.err;
  std::string received(1 << 16, '\0');
  const long n = ::read(reader, received.data(), received.size());
  ::close(reader);
  received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The table printed to a full disk or to a pipe whose reader has gone: a message
// and status 1, never 0 with a cut table.
TEST_F(OutputTargetTest, StandardOutputThatCannotBeWrittenFailsTheRun) {
  const std::string command = "'" REVEVORA_PROGRAM_DIR "/revevora-cli' " + kShift +
                              " >/dev/full 2>'" + (folder / "stderr").string() + "'";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
  EXPECT_NE(Slurp(folder / "stderr").find("standart çıktıya yazılamadı (diskte yer kalmadı)"),
            std::string::npos)
      << Slurp(folder / "stderr");

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // nobody will read
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ends[1], 1);
    if (!std::freopen((folder / "stderr").c_str(), "w", stderr)) ::_exit(127);
    ::execl(REVEVORA_PROGRAM_DIR "/revevora-cli", "revevora-cli", "epoch", "--points",
            REVEVORA_TEST_DATA_DIR "/points.txt", "--date", "2008-05-15", "--base-epoch", "2005",
            "--shift", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(Slurp(folder / "stderr").find("standart çıktıya yazılamadı (okuyan program kapandı)"),
            std::string::npos)
      << Slurp(folder / "stderr");
}

// An endless stream given as a point file ends the run within seconds with a
// message: the text ends at /dev/zero's first byte.
TEST_F(OutputTargetTest, EndlessInputEndsWithAMessage) {
  const Result r = Run("velocity --tutga /dev/zero --new '" REVEVORA_TEST_DATA_DIR
                       "/new.txt' --ref-epoch 2005 --epoch 2010");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Dosyada okunabilecek nokta satırı yok"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
