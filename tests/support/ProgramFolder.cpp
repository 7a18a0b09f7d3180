/*
 * Gives each test a fresh temporary copy of the build's SQL scripts, its .xlsx templates and, when
 * present, JeodezikFormatlar, all removed on destruction.
 */
#include "support/ProgramFolder.hpp"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace revevora::test {

ProgramFolder::ProgramFolder() {
  namespace fs = std::filesystem;
  // The process id and a counter shared by all instances keep folder names distinct.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("revevora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears a folder left behind under the same name.
  fs::remove_all(path_);
  fs::create_directories(path_);
  const fs::path programDir(REVEVORA_PROGRAM_DIR);
  fs::copy(programDir / "SQL", path_ / "SQL", fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(programDir)) {
    if (entry.path().extension() == ".xlsx") fs::copy_file(entry.path(), path_ / entry.path().filename());
  }
  std::error_code ec;
  if (fs::is_directory(programDir / "JeodezikFormatlar", ec))
    fs::copy(programDir / "JeodezikFormatlar", path_ / "JeodezikFormatlar",
             fs::copy_options::recursive);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace revevora::test
