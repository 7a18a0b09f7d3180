#pragma once
// What the report engine asks of a table: its column names, a cursor that walks
// the records first to last, and the current record's value of a column. The
// sheets layer adapts its database tables to this; MemoryDataSet serves tests
// and small in-memory reports.
#include <string>
#include <string_view>
#include <vector>

#include "reports/CellValue.hpp"

namespace revevora {

class ReportDataSet {
 public:
  virtual ~ReportDataSet() = default;

  // The names a template may use as placeholders; the engine matches them
  // ignoring ASCII letter case, as the database does.
  virtual std::vector<std::string> ColumnNames() const = 0;

  // Moves to the first record (Eof() is true at once for an empty set).
  virtual void First() = 0;
  // Moves to the next record; after the last one Eof() becomes true.
  virtual void Next() = 0;
  virtual bool Eof() const = 0;

  // The current record's value of `column`, one of ColumnNames() as spelled
  // there; a null value is an empty CellValue, and so is every value while
  // Eof() is true (a template may name columns outside its band).
  virtual CellValue Value(std::string_view column) const = 0;
};

}  // namespace revevora
