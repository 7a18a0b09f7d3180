/*
 * Turns tables into CSV text. AppendCsvText and AppendCsvNumber build one field onto a line, the
 * Write* pair sends such a field to a stream, and AppendValue picks between them by the
 * alternative a Value holds. WriteRowsCsv and WriteTableCsv each scan every value for a non-finite
 * double before writing anything. Then they write a header of column names and one line per row.
 * WriteRowsCsv builds its lines in parallel blocks and writes them in block order.
 */
#include "cli/TableCsv.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "common/Error.hpp"
#include "common/ParallelFor.hpp"
#include "data/Table.hpp"
#include "sheets/Rows.hpp"

namespace revevora {
void AppendCsvText(std::string_view text, std::string& line) {
  // Fields without a comma, quote or line break go out bare; otherwise the whole field is quoted
  // and each inner quote doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void AppendCsvNumber(double value, std::string& line) {
  char buffer[32];
  // With no format argument std::to_chars writes the shortest text that reads back to the same
  // double, always with '.', whatever the locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

void WriteCsvText(const std::string& text, std::ostream& out) {
  std::string field;
  AppendCsvText(text, field);
  out << field;
}

void WriteCsvNumber(double value, std::ostream& out) {
  std::string field;
  AppendCsvNumber(value, field);
  out << field;
}

namespace {

// Any alternative other than double, int64 or string appends nothing, so that field stays empty
// between its commas.
void AppendValue(const Value& value, std::string& line) {
  if (const auto* d = std::get_if<double>(&value)) {
    AppendCsvNumber(*d, line);
  } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
    line += std::to_string(*i);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    AppendCsvText(*s, line);
  }
}

}  // namespace

void WriteRowsCsv(const RowSource& rows, std::ostream& out) {
  // Every value is checked before the header goes out, so a non-finite double throws with the
  // stream still untouched.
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
  std::string header;
  for (int c = 0; c < columns; ++c) {
    if (c > 0) header += ',';
    AppendCsvText(rows.ColumnAt(c).name, header);
  }
  header += '\n';
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  // A million rows of 26 fields are 26 million fields: a stretch of rows at a time
  // is made into text on every core, in blocks of its own, and written in order.
  constexpr int kStretch = 1 << 16;
  // Rows go in stretches of 65536, so at most one stretch's text is held at once; for 150000 rows
  // the stretches start at 0, 65536 and 131072, the last holding 18928 rows.
  for (int first = 0; first < rows.RowCount(); first += kStretch) {
    const int last = std::min(rows.RowCount(), first + kStretch);
    std::vector<std::string> blocks(RowBlockCount(std::size_t(last - first)));
    ForRowBlocks(std::size_t(last - first),
                 [&](std::size_t block, std::size_t begin, std::size_t end) {
                   // Each block owns its string, so no two callbacks append to the same text;
                   // begin and end count from the stretch's first row.
                   std::string& text = blocks[block];
                   for (int r = first + int(begin); r < first + int(end); ++r) {
                     for (int c = 0; c < columns; ++c) {
                       if (c > 0) text += ',';
                       AppendValue(rows.ValueAt(r, c), text);
                     }
                     text += '\n';
                   }
                 });
    // Blocks are written in index order only after the whole stretch is made, which keeps the rows
    // in table order.
    for (const std::string& text : blocks)
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
      std::string field;
      AppendValue(t.ValueAt(r, c), field);
      out << field;
    }
    out << '\n';
  }
}

}  // namespace revevora
