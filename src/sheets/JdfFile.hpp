#pragma once
// The geodetic-format file (.Jdf): one SQL insert statement per row of jeoFormat,
//
//   INSERT INTO jeoFormat (sklnok_no, proje_adi, …) values ('N1', NULL, 4208830.1234, …);
//
// each line ended by CR LF and one more CR LF after the last. NULL for null, text in
// single quotes with every quote doubled, numbers in general format with up to 15
// significant digits and a point whatever the locale (integers without decimals).
// Files are written in Windows-1254, which the program on Windows reads; text
// that has a character outside that code page is written in UTF-8 instead, so
// that nothing is lost. Reading takes either.
//
// A file is read as data, never run as SQL: only statements of the form above
// are accepted (keywords in any letter case, blanks and line breaks anywhere
// between the tokens), naming the table and its columns, with literals NULL,
// numbers and quoted text; a text literal in a number column is refused. Anything
// else refuses the whole file with the line it stands on.
//
// Because 15 significant digits always read back to a 64-bit value that prints
// the same 15 digits again, saving what was loaded gives the same bytes.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.hpp"
#include "data/ColumnDef.hpp"
#include "data/Value.hpp"

namespace revevora {

// A file that is not what the save writes. `Line()` is 1-based.
class JdfRefusedError : public Error {
 public:
  JdfRefusedError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// One statement read: the column indexes it names and their values, in its order.
struct JdfRow {
  std::vector<int> columns;
  std::vector<Value> values;
};

// The value of row `row`, column `column` (an index of the columns).
using JdfValueAt = std::function<Value(std::size_t row, std::size_t column)>;
// The file's bytes for `rowCount` rows read through `valueAt`. Throws
// ArithmeticError for a number that is not finite.
std::string WriteJdfBytes(const std::string& tableName, const std::vector<ColumnDef>& columns,
                          std::size_t rowCount, const JdfValueAt& valueAt);
// The same for rows held as values (in the order of `columns`).
std::string WriteJdfBytes(const std::string& tableName, const std::vector<ColumnDef>& columns,
                          const std::vector<std::vector<Value>>& rows);

// A number as the file writes it.
std::string JdfNumberText(double value);

// The rows of a file's bytes (UTF-8 or Windows-1254). A zero byte refuses the
// whole file at the line it stands on (or at an earlier line that does not read):
// it is what a crash leaves at the end of a file not yet on the disk, and the
// part before it is not loaded. Throws JdfRefusedError.
std::vector<JdfRow> ReadJdfBytes(std::string_view bytes, const std::string& tableName,
                                 const std::vector<ColumnDef>& columns);

// Told each statement read, in file order: the column indexes it names and their
// values, in its order. Both are reused for the next statement, so a reader
// keeps what it needs in rows of its own and no value outlives its statement.
using JdfRowSink = std::function<void(const std::vector<int>& columns, std::vector<Value>& values)>;
// ReadJdfBytes statement by statement. The bytes are let go once they are decoded.
// A refusal (JdfRefusedError) may come after some statements were told: the
// reader drops what it kept.
void ReadJdfRows(std::string bytes, const std::string& tableName,
                 const std::vector<ColumnDef>& columns, const JdfRowSink& sink);

}  // namespace revevora
