#pragma once
// What the window tests share: one application object for the test program and the
// main window on a program folder of its own with a scripted user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RevevoraApplication.hpp"
#include "app/TfrmMain.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"

namespace revevora::test {

// The application, created on first use. Errors that reach the event loop's box
// fail the running test unless the test expects them (ExpectLoopErrors).
RevevoraApplication& App();
std::vector<std::string>& LoopErrors();

// The main window on a program folder of the test's own, with a scripted user. An
// error that reaches the event loop's box fails the test.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the availability rules as an idle moment does, then pending events.
  void Idle();

  ProgramFolder folder;
  ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
};

}  // namespace revevora::test
