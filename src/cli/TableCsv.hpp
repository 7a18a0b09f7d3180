#pragma once
// A table as CSV for other programs: a header of the column names, then one line
// per row. Numbers are written locale-free with '.' and the shortest text that
// reads back to the same 64-bit value; integers as integers; texts quoted only
// when they hold a comma, a quote or a line break (RFC 4180); null as nothing.
// Lines end with LF. A number that is not finite (NaN, infinity) throws
// ArithmeticError before anything is written.
#include <ostream>
#include <string>
#include <string_view>

namespace revevora {

class RowSource;
class Table;

void WriteRowsCsv(const RowSource& rows, std::ostream& out);
void WriteTableCsv(Table& table, std::ostream& out);

// One field of such a line: a text, quoted as above; a finite number, shortest.
void WriteCsvText(const std::string& text, std::ostream& out);
void WriteCsvNumber(double value, std::ostream& out);
// The same, appended to a line being made.
void AppendCsvText(std::string_view text, std::string& line);
void AppendCsvNumber(double value, std::string& line);

}  // namespace revevora
