#pragma once
// A started program in a folder of its own (SQL scripts and report templates
// copied from the program folder) with the epoch sheet and a scripted user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Field.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora::testing {

// Answers file prompts from a queue (an empty queue cancels) and records what the
// sheet shows.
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
  void ShowInformation(const std::string& text) override { informations.push_back(text); }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void OpenWorkbook(const std::filesystem::path& file) override { workbooks.push_back(file); }

  std::deque<std::string> files;
  std::vector<std::string> prompts, errors, informations;
  std::vector<std::filesystem::path> workbooks;
};

class EpochSheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("revevora-epoch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path programDir(REVEVORA_PROGRAM_DIR);
    std::filesystem::copy(programDir / "SQL", folder / "SQL");
    for (const char* name : {"TutgaEpokKaydir.xlsx", "C1C2EpokKaydir.xlsx", "GRID_KART_COG.xlsx"})
      if (std::filesystem::exists(programDir / name))
        std::filesystem::copy_file(programDir / name, folder / name);
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
  }
  void TearDown() override {
    sheet.reset();
    std::filesystem::remove_all(folder);
  }

  EpochSheet& Sheet() {
    if (!sheet) sheet = std::make_unique<EpochSheet>(program, ui);
    return *sheet;
  }
  Table& Nokta() { return program.Db().tbNokta; }

  static std::filesystem::path Data(const std::string& name) {
    return std::filesystem::path(REVEVORA_TEST_DATA_DIR) / name;
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The value of a column in row `row` (0-based), or NaN for null.
  double At(int row, const std::string& column) {
    const Value& v = Nokta().ValueAt(row, Nokta().FieldByName(column).Index());
    return IsNullValue(v) ? std::nan("") : ValueAsFloat(v);
  }
  bool NullAt(int row, const std::string& column) {
    return IsNullValue(Nokta().ValueAt(row, Nokta().FieldByName(column).Index()));
  }
  std::string TextAt(int row, const std::string& column) {
    return ValueAsString(Nokta().ValueAt(row, Nokta().FieldByName(column).Index()));
  }

  // Reads a file through the command, as the user would.
  void ReadThroughCommand(const std::filesystem::path& file) {
    ui.files.push_back(file.string());
    Sheet().actNoktaOkuExecute();
  }

  std::filesystem::path folder;
  Program program;
  ScriptedUi ui;
  std::unique_ptr<EpochSheet> sheet;
};

}  // namespace revevora::testing
