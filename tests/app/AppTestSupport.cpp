#include "app/AppTestSupport.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>

// Qt's libraries (fontconfig, the platform plugin) keep memory until the process
// ends, which LeakSanitizer would report as leaks of every window test. The test's
// ENV setting says the same; this also holds when the program is run by hand.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace revevora::test {

RevevoraApplication& App() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "revevora_app_tests";
  static char* argv[] = {name, nullptr};
  // Left alive to the end of the process: destroying it among the exit-time
  // destructors would run after parts of Qt it needs are gone.
  static RevevoraApplication& app = *new RevevoraApplication(argc, argv);
  static const bool handlerSet = [] {
    RevevoraApplication::SetErrorHandler(
        [](const std::string& text) { LoopErrors().push_back(text); });
    return true;
  }();
  (void)handlerSet;
  return app;
}

std::vector<std::string>& LoopErrors() {
  static std::vector<std::string> errors;
  return errors;
}

ProgramFolder::ProgramFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("revevora-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::copy(std::filesystem::path(REVEVORA_PROGRAM_DIR) / "SQL", path_ / "SQL",
                        std::filesystem::copy_options::recursive);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace revevora::test
