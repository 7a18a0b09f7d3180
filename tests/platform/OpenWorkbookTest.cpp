// Handing a workbook to the spreadsheet program, with stand-ins for the desktop's
// tools on a PATH of their own: the registration decides, and a machine with no
// program for workbooks is told so rather than left waiting.
// The stand-in tools are shell scripts on a PATH of their own: POSIX only.
#ifndef _WIN32
#include "platform/OpenWorkbook.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace revevora;

namespace {

class OpenWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("revevora-open-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", folder_.c_str(), 1);
    workbook_ = folder_ / "~rapor.xlsx";
    std::ofstream(workbook_) << "x";
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A stand-in program: a shell script with `body`.
  void Tool(const char* name, const std::string& body) {
    const fs::path file = folder_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  // What a stand-in wrote to `file`, once it has written a whole line.
  std::string Received(const fs::path& file) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(file);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

  fs::path folder_, workbook_;
  std::string oldPath_;
};

TEST_F(OpenWorkbookTest, NoProgramRegisteredOrFoundIsAFailure) {
  EXPECT_FALSE(OpenInSpreadsheetProgram(workbook_));  // no tools at all
  // The desktop's tools without a program for workbooks: xdg-open would answer
  // "done" and then open nothing.
  const fs::path opened = folder_ / "opened.txt";
  Tool("xdg-mime", "exit 0");
  Tool("xdg-open", "echo \"$1\" > '" + opened.string() + "'");
  EXPECT_FALSE(OpenInSpreadsheetProgram(workbook_));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(opened));
}

TEST_F(OpenWorkbookTest, TheRegisteredProgramOrLibreOfficeOnThePathOpensIt) {
  const fs::path opened = folder_ / "opened.txt";
  Tool("xdg-mime", "[ \"$1 $2 $3\" = 'query default "
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' ] && "
                   "echo libreoffice-calc.desktop");
  Tool("xdg-open", "echo \"$1\" > '" + opened.string() + "'");
  EXPECT_TRUE(OpenInSpreadsheetProgram(workbook_));
  EXPECT_EQ(Received(opened), workbook_.string());

  fs::remove(folder_ / "xdg-mime");
  fs::remove(folder_ / "xdg-open");
  const fs::path calc = folder_ / "calc.txt";
  Tool("soffice", "echo \"$1 $2\" > '" + calc.string() + "'");
  EXPECT_TRUE(OpenInSpreadsheetProgram(workbook_));
  EXPECT_EQ(Received(calc), "--calc " + workbook_.string());
}

}  // namespace

#endif  // _WIN32
