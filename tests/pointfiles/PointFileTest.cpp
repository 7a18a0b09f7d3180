#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

}  // namespace
}  // namespace revevora
