#include "cli/TableCsv.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "common/Error.hpp"
#include "data/Table.hpp"
#include "sheets/Rows.hpp"

namespace revevora {
void WriteCsvText(const std::string& text, std::ostream& out) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out << text;
    return;
  }
  out << '"';
  for (char c : text) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

void WriteCsvNumber(double value, std::ostream& out) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.write(buffer, result.ptr - buffer);
}

namespace {

void WriteValue(const Value& value, std::ostream& out) {
  if (const auto* d = std::get_if<double>(&value)) {
    WriteCsvNumber(*d, out);
  } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
    out << *i;
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    WriteCsvText(*s, out);
  }
}

}  // namespace

void WriteRowsCsv(const RowSource& rows, std::ostream& out) {
  const int columns = rows.ColumnCount();
  for (int r = 0; r < rows.RowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const Value value = rows.ValueAt(r, c);
      const auto* d = std::get_if<double>(&value);
      if (d && !std::isfinite(*d))
        throw ArithmeticError("'" + std::string(rows.ColumnAt(c).name) +
                              "' alanında sonlu olmayan bir sayı var (" + std::to_string(r + 1) +
                              ". satır); tablo yazılmadı");
    }
  }
  for (int c = 0; c < columns; ++c) {
    if (c > 0) out << ',';
    WriteCsvText(rows.ColumnAt(c).name, out);
  }
  out << '\n';
  for (int r = 0; r < rows.RowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out << ',';
      WriteValue(rows.ValueAt(r, c), out);
    }
    out << '\n';
  }
}

void WriteTableCsv(Table& t, std::ostream& out) {
  // The last guard of a run that ends well: a number that is not finite is a
  // fault upstream, and nothing is printed rather than "inf" or "nan".
  for (int r = 0; r < t.RecordCount(); ++r) {
    for (int c = 0; c < t.FieldCount(); ++c) {
      const auto* d = std::get_if<double>(&t.ValueAt(r, c));
      if (d && !std::isfinite(*d))
        throw ArithmeticError("'" + t.Fields(c).Name() + "' alanında sonlu olmayan bir sayı var (" +
                              std::to_string(r + 1) + ". satır); tablo yazılmadı");
    }
  }
  for (int c = 0; c < t.FieldCount(); ++c) {
    if (c > 0) out << ',';
    WriteCsvText(t.Fields(c).Name(), out);
  }
  out << '\n';
  for (int r = 0; r < t.RecordCount(); ++r) {
    for (int c = 0; c < t.FieldCount(); ++c) {
      if (c > 0) out << ',';
      WriteValue(t.ValueAt(r, c), out);
    }
    out << '\n';
  }
}

}  // namespace revevora
