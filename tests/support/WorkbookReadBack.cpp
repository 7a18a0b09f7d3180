/*
 * Runs a Python script over a workbook and parses what it prints into a ReadBack. Each printed
 * line holds tab-separated fields: the first names the kind of record, and backslash escapes stand
 * for tabs and newlines inside values. ReadWorkbook files each record by sheet and then cell, or
 * under a "sheet!cell" key for bold, fonts, merges, names and conditions. The accessors look up
 * the sheet, then the cell, and return a default when either is absent.
 */
#include "support/WorkbookReadBack.hpp"

#include "support/RunPython.hpp"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace revevora::test {
namespace {

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      // A backslash followed by t or n becomes a tab or a newline, and any other escaped character
      // stands for itself, so two backslashes give one. A lone trailing backslash is kept.
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(Unescape(field));
  return fields;
}

}  // namespace

bool ReadBack::Has(const std::string& sheet, const std::string& cell) const {
  auto t = text.find(sheet);
  auto n = number.find(sheet);
  return (t != text.end() && t->second.count(cell)) || (n != number.end() && n->second.count(cell));
}

std::string ReadBack::Text(const std::string& sheet, const std::string& cell) const {
  auto t = text.find(sheet);
  if (t == text.end()) return {};
  auto c = t->second.find(cell);
  return c == t->second.end() ? std::string() : c->second;
}

bool ReadBack::IsNumber(const std::string& sheet, const std::string& cell) const {
  auto n = number.find(sheet);
  return n != number.end() && n->second.count(cell) > 0;
}

double ReadBack::Number(const std::string& sheet, const std::string& cell) const {
  auto n = number.find(sheet);
  // -1e300 marks a missing number, so comparing it with an expected value fails.
  if (n == number.end() || !n->second.count(cell)) return -1e300;
  return n->second.at(cell);
}

double ReadBack::Height(const std::string& sheet, int row) const {
  auto h = height.find(sheet);
  // Rows with no recorded height count as 15.0.
  if (h == height.end() || !h->second.count(row)) return 15.0;
  return h->second.at(row);
}

ReadBack ReadWorkbook(const std::filesystem::path& file) {
  const std::string script = std::string(REVEVORA_SOURCE_DIR) + "/tests/support/read_workbook.py";
  const std::string output = RunPython(ShellQuoted(script) + " " + ShellQuoted(file.string()),
                                       "openpyxl could not read the workbook");

  ReadBack r;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> f = Split(line);
    if (f.empty()) continue;
    const std::string& kind = f[0];
    // A line of unknown kind, or one with too few fields, matches no branch and is ignored.
    if (kind == "SHEETS") {
      r.sheets.assign(f.begin() + 1, f.end());
    } else if (kind == "ACTIVE" && f.size() > 1) {
      r.active = f[1];
    } else if (kind == "ZOOM" && f.size() > 2) {
      // std::stoi and std::stod throw on a field that isn't a number.
      r.zoom[f[1]] = std::stoi(f[2]);
    } else if (kind == "CELL" && f.size() > 4) {
      // Field 3 gives the cell type: "n" cells go to number and every other type goes to text.
      if (f[3] == "n") {
        r.number[f[1]][f[2]] = std::stod(f[4]);
      } else {
        r.text[f[1]][f[2]] = f[4];
      }
    } else if (kind == "HEIGHT" && f.size() > 3) {
      r.height[f[1]][std::stoi(f[2])] = std::stod(f[3]);
    } else if (kind == "WIDTH" && f.size() > 3) {
      r.width[f[1]][f[2]] = std::stod(f[3]);
    } else if (kind == "BOLD" && f.size() > 2) {
      r.bold.insert(f[1] + "!" + f[2]);
    } else if (kind == "FONT" && f.size() > 6) {
      r.font[f[1] + "!" + f[2]] = f[3] + "|" + f[4] + "|" + f[5] + "|" + f[6];
    } else if (kind == "MERGE" && f.size() > 2) {
      r.merges.insert(f[1] + "!" + f[2]);
    } else if (kind == "NAME" && f.size() > 3) {
      r.names[f[1] + "!" + f[2]] = f[3];
    } else if (kind == "COND" && f.size() > 3) {
      r.conditions[f[1] + "!" + f[2]] = f[3];
    }
  }
  return r;
}

}  // namespace revevora::test
