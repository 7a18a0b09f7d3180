#pragma once
// A program folder of its own for one test: the SQL scripts and the report
// templates copied from the build's program folder into a fresh temporary folder,
// which goes at the end of the test with whatever the program wrote into it.
#include <filesystem>

namespace revevora::test {

class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace revevora::test
