#include "app/AppTestSupport.hpp"

#include <QApplication>

#include "app/CommandList.hpp"

// Qt's libraries (fontconfig, the platform plugin) keep memory until the process
// ends, which LeakSanitizer would report as leaks of every window test. The test's
// ENV setting says the same; this also holds when the program is run by hand.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace revevora::test {

RevevoraApplication& App() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "app_tests";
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

void WindowTest::SetUp() {
  App();
  LoopErrors().clear();
  window = std::make_unique<TfrmMain>(folder.path(), &ui);
}

void WindowTest::TearDown() {
  EXPECT_TRUE(LoopErrors().empty()) << LoopErrors().front();
  LoopErrors().clear();
  window.reset();
}

void WindowTest::Idle() {
  window->commands().UpdateAll();
  QApplication::processEvents();
}

}  // namespace revevora::test
