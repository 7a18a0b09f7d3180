#pragma once
// What the window tests share: one application object for the test program, a
// program folder in a temporary directory with the SQL scripts copied in, and a
// user interface with scripted answers that records what it was asked.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/RevevoraApplication.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora::test {

// The application, created on first use. Errors that reach the event loop's box
// fail the running test unless the test expects them (ExpectLoopErrors).
RevevoraApplication& App();
std::vector<std::string>& LoopErrors();

class ScriptedUi : public UserInterface {
 public:
  bool DosyadanOkuSor(const std::string& title, std::string& fileName, const std::string&,
                      const std::string&, bool) override {
    prompts.push_back(title);
    if (files.empty()) return false;
    fileName = files.front();
    files.pop_front();
    return true;
  }
  void ShowErrorMessage(const std::string& text) override { errors.push_back(text); }
  void ShowInformation(const std::string& text) override { information.push_back(text); }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    questions.push_back(caption + "|" + text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void OpenWorkbook(const std::filesystem::path& file) override { workbooks.push_back(file); }

  std::deque<bool> answers;
  std::deque<std::string> files;
  std::vector<std::string> prompts, errors, information, questions;
  std::vector<std::filesystem::path> workbooks;
};

// A fresh program folder with SQL/ copied from the build's program folder; removed
// at the end of the test.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace revevora::test
