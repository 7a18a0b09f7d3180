#pragma once
// Shared pieces of the report tests: a private temporary folder (so that the
// files a run leaves can be counted), template paths and file bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Text.hpp"
#include "support/ScopedEnvironment.hpp"

namespace revevora::test {

inline std::filesystem::path ProgramFile(const std::string& name) {
  return std::filesystem::path(REVEVORA_PROGRAM_DIR) / name;
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points TMPDIR at a fresh folder for the test and removes it afterwards.
class TempFolderTest : public ::testing::Test {
  // The variable the system's temporary folder is taken from.
#ifdef _WIN32
  static constexpr const char* kTempVariable = "TMP";
#else
  static constexpr const char* kTempVariable = "TMPDIR";
#endif

 protected:
  void SetUp() override {
    const char* old = std::getenv(kTempVariable);
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("revevora-reports-" + std::string(info->name()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    test::SetVariable(kTempVariable, PathText(folder_).c_str());
  }
  void TearDown() override {
    test::SetVariable(kTempVariable, hadOld_ ? old_.c_str() : nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::size_t FilesInTemp() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                  std::filesystem::directory_iterator()));
  }
  std::filesystem::path folder_;

 private:
  bool hadOld_ = false;
  std::string old_;
};

}  // namespace revevora::test
