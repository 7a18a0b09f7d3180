#pragma once
// Test helper: reads a workbook back through an independent reader (openpyxl,
// via read_workbook.py and the system Python) and keeps what it reports.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace revevora::test {

struct ReadBack {
  std::vector<std::string> sheets;
  std::string active;
  std::map<std::string, int> zoom;                                 // sheet -> percent
  std::map<std::string, std::map<std::string, std::string>> text;  // sheet -> A1 -> text
  std::map<std::string, std::map<std::string, double>> number;     // sheet -> A1 -> value
  std::map<std::string, std::map<int, double>> height;             // sheet -> row -> points
  std::map<std::string, std::map<std::string, double>> width;      // sheet -> letter -> chars
  std::set<std::string> bold;                                      // "sheet!A1"
  std::map<std::string, std::string> font;        // "sheet!A1" -> "name|size|fmt|border"
  std::set<std::string> merges;                   // "sheet!A1:B2"
  std::map<std::string, std::string> names;       // "scope!name" -> formula
  std::map<std::string, std::string> conditions;  // "sheet!ranges" -> rule formula

  bool Has(const std::string& sheet, const std::string& cell) const;
  // The text of a text cell, "" when absent or a number.
  std::string Text(const std::string& sheet, const std::string& cell) const;
  double Number(const std::string& sheet, const std::string& cell) const;
  bool IsNumber(const std::string& sheet, const std::string& cell) const;
  double Height(const std::string& sheet, int row) const;  // 15 when not set
};

// Throws std::runtime_error with the reader's output when it fails.
ReadBack ReadWorkbook(const std::filesystem::path& file);

}  // namespace revevora::test
