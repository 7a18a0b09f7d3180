#pragma once
// The user-interface services for the command-line tool: nothing is asked (every
// file comes from an option), messages go to standard error in the program's
// wording.
#include <ostream>

#include "sheets/UserInterface.hpp"

namespace revevora {

class CliUserInterface : public UserInterface {
 public:
  explicit CliUserInterface(std::ostream& messages) : messages_(messages) {}

  // Never asked: the tool names its files by options. Answers as a cancel.
  bool DosyadanOkuSor(const std::string&, std::string&, const std::string&, const std::string&,
                      bool) override {
    return false;
  }
  void ShowErrorMessage(const std::string& text) override { messages_ << "Hata: " << text << '\n'; }
  void ShowInformation(const std::string& text) override { messages_ << text << '\n'; }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  // The tool copies a finished workbook to the file its option names instead.
  bool OpenWorkbook(const std::filesystem::path&) override { return true; }
  // The tool names what it wrote by its options; a passing note would only add
  // lines to standard error.
  void ShowStatus(const std::string&) override {}
  // The coordinate type comes from an option; asked, it answers as a cancel.
  std::optional<CoordinateType> AskCoordinateType() override { return std::nullopt; }
  // There is no window: no sheet to show, no cursor, no plot window.
  void ShowSheet(SheetId) override {}
  void SetBusy(bool) override {}
  bool PlotStaysOnTop() override { return false; }

 private:
  std::ostream& messages_;
};

}  // namespace revevora
