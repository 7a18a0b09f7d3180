#pragma once
// A started program in a folder of its own with the epoch sheet and a scripted
// user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Query.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"

namespace revevora::testing {

using test::ScriptedUi;

class EpochSheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
  }
  EpochSheet& Sheet() { return program.Epoch(); }
  RowSource& Nokta() { return Sheet().Nokta(); }
  int Column(const std::string& column) {
    const int index = Nokta().ColumnIndex(column);
    if (index < 0) ADD_FAILURE() << "no column " << column;
    return index;
  }
  // A grid edit of `column` in `row`, the row made current first as the grid does.
  void Edit(int row, const std::string& column, std::optional<double> value) {
    Sheet().SetCurrentRow(row);
    Sheet().SetNoktaValue(row, column, value);
  }
  // Renames a point: NOKTA's rows handed to the sheet again with the new name.
  void Rename(int row, const std::string& name) {
    std::vector<NoktaRow> rows = Sheet().NoktaRows();
    rows.at(std::size_t(row)).NO = name;
    Sheet().ReplaceNoktaRows(std::move(rows));
  }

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
    const Value v = Nokta().ValueAt(row, Column(column));
    return IsNullValue(v) ? std::nan("") : ValueAsFloat(v);
  }
  bool NullAt(int row, const std::string& column) {
    return IsNullValue(Nokta().ValueAt(row, Column(column)));
  }
  std::string TextAt(int row, const std::string& column) {
    return ValueAsString(Nokta().ValueAt(row, Column(column)));
  }
  // The text a grid cell shows (`display`) or opens an edit with.
  std::string CellTextAt(int row, const std::string& column, bool display = true) {
    return Nokta().TextAt(row, Column(column), display);
  }

  // Reads a file through the command, as the user would.
  void ReadThroughCommand(const std::filesystem::path& file) {
    ui.files.push_back(file.string());
    Sheet().actNoktaOkuExecute();
  }

  test::ProgramFolder programFolder;
  const std::filesystem::path& folder = programFolder.path();
  ScriptedUi ui;
  Program program{ui};
};

}  // namespace revevora::testing
