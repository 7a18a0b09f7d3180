#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "pointfiles/PointFile.hpp"

namespace revevora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PointFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("revevora_pointfiles_") + info->name() + "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& bytes) {
    const fs::path file = dir_ / ("f" + std::to_string(count_++) + ".txt");
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path dir_;
  int count_ = 0;
};

TEST_F(PointFileTest, SplitsLinesAtLfCrAndCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"mixed, LF CR is two endings", "a\r\nb\rc\n\rd", {"a", "b", "c", "", "d"}},
      {"last line without ending", "a\nb", {"a", "b"}},
      {"empty lines count", "\n\na\n", {"", "", "a"}},
      {"lone CR at the end", "a\r", {"a"}},
      {"empty file", "", {}},
      {"zero byte ends the text", std::string("a\nb\0c\nd\n", 8), {"a", "b"}},
      {"zero byte first", std::string("\0a\n", 3), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLines(Write(c.bytes)), c.lines);
  }
}

TEST_F(PointFileTest, DecodesWindows1254WhenNotUtf8) {
  // "ĞİŞğış Çöü" in Windows-1254, with 0x80 (euro) and undefined 0x81.
  const std::string cp1254 = "\xD0\xDD\xDE\xF0\xFD\xFE \xC7\xF6\xFC \x80\x81";
  EXPECT_EQ(ReadLines(Write("P1 " + cp1254 + "\r\n")), Lines{"P1 ĞİŞğış Çöü €\xC2\x81"});
}

TEST_F(PointFileTest, FilesForWindowsAreWindows1254WhereEveryCharacterFits) {
  struct Case {
    const char* name;
    std::string text, bytes;
  };
  const Case cases[] = {
      {"ascii", "P1 1.5\r\n", "P1 1.5\r\n"},
      {"turkish letters", "ĞİŞğış Çöü €", "\xD0\xDD\xDE\xF0\xFD\xFE \xC7\xF6\xFC \x80"},
      {"a letter the code page lacks", "Əli ğ", "Əli ğ"},
      // C3 87 in Windows-1254 is also "Ç" in UTF-8: such bytes would read back as
      // other text, so the text stays UTF-8.
      {"code-page bytes that form UTF-8", "Ã‡", "Ã‡"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowsTextBytes(c.text), c.bytes);
    EXPECT_EQ(DecodeText(WindowsTextBytes(c.text)), c.text);
  }
}

TEST_F(PointFileTest, KeepsValidUtf8AndDropsItsByteOrderMark) {
  EXPECT_EQ(ReadLines(Write("\xEF\xBB\xBFŞİŞLİ 1\nÇANKAYA 2\n")), (Lines{"ŞİŞLİ 1", "ÇANKAYA 2"}));
}

TEST_F(PointFileTest, DecodesTheWholeTextOneWay) {
  // One invalid byte anywhere makes the whole file Windows-1254, also the lines
  // before it that would be valid UTF-8 on their own ("Ç" = C3 87).
  EXPECT_EQ(ReadLines(Write("\xC3\x87\n\xDE\n")), (Lines{"Ã‡", "Ş"}));
}

TEST_F(PointFileTest, UnreadableFileRaisesTheProgramsMessage) {
  for (const fs::path& file : {dir_ / "missing.txt", dir_}) {
    SCOPED_TRACE(file.string());
    try {
      ReadLines(file);
      FAIL() << "no error";
    } catch (const FileReadError& e) {
      EXPECT_STREQ(e.what(), "Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!");
    }
  }
}

// Reading is bounded: a line past kMaxLineBytes is refused naming its line (LF,
// CR and CR LF each end one), a stream past the size bound is refused once it
// passes it, and a zero byte ends the reading at once.
TEST_F(PointFileTest, ReadingIsBoundedByLineLengthFileSizeAndTheFirstZeroByte) {
  const std::string longLine(kMaxLineBytes + 1, 'a');
  struct Case {
    std::string bytes;
    const char* message;
  };
  for (const Case& c :
       {Case{"P1\r\nP2\r" + longLine, "Dosyanın 3. satırı 64 KiB'tan uzun"},
        Case{"P1\n\n" + longLine + "\n", "Dosyanın 3. satırı 64 KiB'tan uzun"}}) {
    try {
      ReadLines(Write(c.bytes));
      ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ReadLines(Write(std::string(kMaxLineBytes, 'b') + "\r\n" + "P")).size(), 2u);

#ifndef _WIN32  // pipes named by /dev/fd and /dev/zero are POSIX files
  // An endless stream of point lines, as `yes` writes them.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([in = ends[1]] {
    const std::string line = "P1 4121000 2652000 4069000\n";
    while (::write(in, line.data(), line.size()) > 0) {
    }
    ::close(in);
  });
  try {
    ReadTextBytes("/dev/fd/" + std::to_string(ends[0]), std::size_t{1} << 20);
    ADD_FAILURE() << "an endless stream was read";
  } catch (const FileReadError& e) {
    EXPECT_NE(std::string(e.what()).find("1 MiB'tan büyük"), std::string::npos) << e.what();
  }
  ::close(ends[0]);
  writer.join();
  EXPECT_EQ(ReadTextBytes("/dev/zero"), std::string(1, '\0'));
  EXPECT_TRUE(ReadLines("/dev/zero").empty());
#endif
}

}  // namespace
}  // namespace revevora
