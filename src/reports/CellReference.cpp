/*
 * Converts between A1 cell names and 1-based row and column numbers, and rewrites the row numbers
 * inside formulas and range lists when rows move. ReadEndpoint splits one endpoint into its column
 * text and row number, and WriteEndpoint prints it back with the row shifted. ShiftArea reads one
 * reference, or a range of two endpoints, at a given position. RewriteSheetReferences hands only
 * the references behind a prefix naming `sheet` to ShiftArea. ShiftRowsInRangeList applies
 * ShiftArea across a list that has no sheet names and copies whatever it cannot read one character
 * at a time.
 */
#include "reports/CellReference.hpp"

#include <cctype>

#include "common/Error.hpp"
#include "common/Text.hpp"

namespace revevora {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One reference endpoint: optional $, letters, optional $, digits. Either part
// may be missing ("$6" row only, "$A" column only). Returns the length consumed.
struct Endpoint {
  // Holds the letters together with any leading $, and is empty when the endpoint has no column.
  std::string_view columnPart;  // with its $
  // The $ before the row digits, or empty.
  std::string_view rowDollar;
  long row = 0;  // 0 = none
  std::size_t length = 0;
};

// In the column part, any $ is given back to the row when no letters follow it. For "$B$39x" the
// result is length 5 with row 39, while "+1" gives length 0.
Endpoint ReadEndpoint(std::string_view s, std::size_t pos) {
  Endpoint e;
  std::size_t i = pos;
  std::size_t colStart = i;
  if (i < s.size() && s[i] == '$') ++i;
  std::size_t letters = i;
  while (i < s.size() && IsLetter(s[i])) ++i;
  if (i == letters) i = colStart;  // no letters: the $ (if any) belongs to the row
  e.columnPart = s.substr(colStart, i - colStart);
  std::size_t rowStart = i;
  if (i < s.size() && s[i] == '$') ++i;
  std::size_t digits = i;
  while (i < s.size() && IsDigit(s[i]) && i - digits < 8) ++i;
  if (i == digits) {
    i = rowStart;
  } else {
    e.rowDollar = s.substr(rowStart, digits - rowStart);
    e.row = std::stol(std::string(s.substr(digits, i - digits)));
  }
  e.length = i - pos;
  return e;
}

std::string WriteEndpoint(const Endpoint& e, int fromRow, int delta) {
  std::string out(e.columnPart);
  // An endpoint without a row, a whole column such as $A, is written unchanged.
  if (e.row > 0) {
    // Only rows at or after fromRow move. With fromRow 7 and delta 3, A6 stays and A7 becomes A10;
    // a $ before the row is kept and the row moves all the same.
    long row = e.row >= fromRow ? e.row + delta : e.row;
    out += e.rowDollar;
    out += std::to_string(row);
  }
  return out;
}

// Reads "A1", "A1:B2", "$6:$7" at pos; appends its shifted text to out.
std::size_t ShiftArea(std::string_view s, std::size_t pos, int fromRow, int delta,
                      std::string& out) {
  Endpoint first = ReadEndpoint(s, pos);
  // Nothing readable at pos, so the caller copies the character itself.
  if (first.length == 0) return 0;
  out += WriteEndpoint(first, fromRow, delta);
  std::size_t i = pos + first.length;
  if (i < s.size() && s[i] == ':') {
    Endpoint second = ReadEndpoint(s, i + 1);
    // A ':' with no endpoint after it is left for the caller to copy.
    if (second.length > 0) {
      out += ':';
      out += WriteEndpoint(second, fromRow, delta);
      i += 1 + second.length;
    }
  }
  return i - pos;
}

}  // namespace

int ColumnNumber(std::string_view letters) {
  // More than three letters exceeds any column, so such text is refused before the loop could grow
  // n.
  if (letters.empty() || letters.size() > 3) return 0;
  int n = 0;
  for (char c : letters) {
    if (!IsLetter(c)) return 0;
    // Base 26 with digits 1..26 and no zero: "AB" is 1*26 + 2 = 28.
    n = n * 26 + (AsciiUpper(c) - 'A' + 1);
  }
  return n <= kMaxColumn ? n : 0;
}

std::string ColumnName(int column) {
  if (!(column >= 1 && column <= kMaxColumn)) {
    throw RangeError("Geçersiz sütun numarası: " + std::to_string(column));
  }
  std::string name;
  while (column > 0) {
    // Subtracting one before each step gives the zero-less base 26. For 28, rest 1 gives 'B', then
    // 27/26 = 1 and rest 0 gives 'A', so the name is "AB".
    int rest = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + rest));
    column = (column - 1) / 26;
  }
  return name;
}

std::string CellName(int row, int column) {
  if (!(row >= 1 && row <= kMaxRow)) {
    throw RangeError("Geçersiz satır numarası: " + std::to_string(row));
  }
  return ColumnName(column) + std::to_string(row);
}

CellAddress ParseCellAddress(std::string_view text) {
  Endpoint e = ReadEndpoint(text, 0);
  std::string_view letters = e.columnPart;
  if (!letters.empty() && letters.front() == '$') letters.remove_prefix(1);
  const int column = ColumnNumber(letters);
  // The endpoint must span the whole text, so "B39x" or a range is refused. "B" alone has row 0
  // and is refused too.
  if (e.length != text.size() || column == 0 || !(e.row >= 1 && e.row <= kMaxRow)) {
    throw RangeError("Geçersiz hücre adresi: \"" + std::string(text) + "\"");
  }
  return {static_cast<int>(e.row), column};
}

std::string QuoteSheetName(std::string_view name) {
  // Only ASCII letters, digits and '_' count as plain, so non-ASCII names are quoted. "My Sheet"
  // becomes 'My Sheet', and a name with a quote has that quote doubled.
  bool plain = !name.empty() && !IsDigit(name.front());
  for (char c : name) {
    if (!(IsLetter(c) || IsDigit(c) || c == '_')) plain = false;
  }
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (char c : name) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

std::string RewriteSheetReferences(std::string_view formula, std::string_view sheet,
                                   std::string_view newSheet, int fromRow, int delta) {
  std::string out;
  std::size_t i = 0;
  while (i < formula.size()) {
    // A sheet prefix: 'quoted name'! or bare-name!
    std::size_t start = i;
    std::string name;
    bool hasName = false;
    // Each doubled quote becomes one quote in the name. The text counts as a sheet prefix only
    // when '!' follows the closing quote.
    if (formula[i] == '\'') {
      std::size_t j = i + 1;
      while (j < formula.size()) {
        if (formula[j] == '\'') {
          if (j + 1 < formula.size() && formula[j + 1] == '\'') {
            name += '\'';
            j += 2;
            continue;
          }
          break;
        }
        name += formula[j++];
      }
      // Otherwise i stays at the quote, and the quote is copied below as a single character.
      if (j + 1 < formula.size() && formula[j] == '\'' && formula[j + 1] == '!') {
        hasName = true;
        i = j + 2;
      }
    } else if (IsLetter(formula[i]) || formula[i] == '_' ||
               static_cast<unsigned char>(formula[i]) >= 0x80) {
      // The run is taken whole even without a '!' after it. A reference with no sheet prefix, such
      // as A1, is therefore copied unchanged.
      std::size_t j = i;
      while (j < formula.size() &&
             (IsLetter(formula[j]) || IsDigit(formula[j]) || formula[j] == '_' ||
              formula[j] == '.' || static_cast<unsigned char>(formula[j]) >= 0x80)) {
        ++j;
      }
      if (j < formula.size() && formula[j] == '!') {
        name = std::string(formula.substr(i, j - i));
        hasName = true;
        i = j + 1;
      } else {
        out += formula.substr(i, j - i);  // a function or defined name: no sheet
        i = j;
        continue;
      }
    }
    if (!hasName) {
      // Copy a quoted text literal whole, else one character.
      if (formula[start] == '"') {
        // An unclosed literal runs to the end of the formula; text inside double quotes is never
        // scanned for references.
        std::size_t j = formula.find('"', start + 1);
        j = (j == std::string_view::npos) ? formula.size() : j + 1;
        out += formula.substr(start, j - start);
        i = j;
      } else {
        out += formula[start];
        i = start + 1;
      }
      continue;
    }
    // A prefix naming another sheet is copied as written; the reference after it is then copied
    // piece by piece without a shift.
    if (!SameIgnoringAsciiCase(name, sheet)) {
      out += formula.substr(start, i - start);
      continue;
    }
    // A kept old name is quoted again from its decoded text, so its quoting may change: 'KART'!
    // becomes KART!.
    out += QuoteSheetName(newSheet.empty() ? std::string_view(name) : newSheet);
    out += '!';
    // ShiftArea returns 0 when no reference follows the '!', and the scan then goes on from there.
    i += ShiftArea(formula, i, fromRow, delta, out);
  }
  return out;
}

std::string ShiftRowsInRangeList(std::string_view ranges, int fromRow, int delta) {
  std::string out;
  std::size_t i = 0;
  while (i < ranges.size()) {
    // With fromRow 2 and delta 1, "A1:C3 E5" becomes "A1:C4 E6"; the blank between them is copied
    // on its own.
    std::size_t used = ShiftArea(ranges, i, fromRow, delta, out);
    if (used == 0) {
      out += ranges[i];
      ++i;
    } else {
      i += used;
    }
  }
  return out;
}

}  // namespace revevora
