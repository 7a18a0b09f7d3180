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

#include "data/Field.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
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

  test::ProgramFolder programFolder;
  const std::filesystem::path& folder = programFolder.path();
  ScriptedUi ui;
  Program program{ui};
};

}  // namespace revevora::testing
