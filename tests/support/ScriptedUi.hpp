#pragma once
// The user, scripted: answers come from queues, and everything the program shows
// or asks is recorded for the test to check. An empty queue cancels a prompt and
// answers No; a question nobody scripted is also recorded in `unexpected`.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sheets/UserInterface.hpp"

namespace revevora::test {

class ScriptedUi : public UserInterface {
 public:
  bool DosyadanOkuSor(const std::string& title, std::string& fileName,
                      const std::string& defaultExt, const std::string& filter,
                      bool openMode) override {
    prompts.push_back(title + "|" + defaultExt + "|" + filter + "|" + (openMode ? "open" : "save"));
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
      unexpected.push_back(text);
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool OpenWorkbook(const std::filesystem::path& file) override {
    workbooks.push_back(file);
    return workbookOpens;
  }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  std::optional<CoordinateType> AskCoordinateType() override {
    questions.push_back(CoordinateTypeTexts::kCaption);
    if (coordinateTypes.empty()) return std::nullopt;
    const auto answer = coordinateTypes.front();
    coordinateTypes.pop_front();
    return answer;
  }
  void ShowSheet(SheetId sheet) override { shownSheets.push_back(sheet); }
  void SetBusy(bool busy) override {
    busyDepth += busy ? 1 : -1;
    if (busy) ++busyCount;
  }
  bool PlotStaysOnTop() override { return plotOnTop; }

  // Answers.
  std::deque<std::string> files;
  std::deque<bool> answers;
  std::deque<std::optional<CoordinateType>> coordinateTypes;
  bool plotOnTop = false;
  bool workbookOpens = true;  // whether a spreadsheet program takes the workbook

  // What was shown or asked.
  std::vector<std::string> prompts;  // "title|default extension|filter|open or save"
  std::vector<std::string> errors, information, questions, unexpected, statuses;
  std::vector<std::filesystem::path> workbooks;
  std::vector<SheetId> shownSheets;
  int busyDepth = 0;  // 0 again once every busy cursor has ended
  int busyCount = 0;
};

}  // namespace revevora::test
