#pragma once
// A database table as the report engine's data set. The records are walked by an
// index of the adapter's own, read through the table's random access: the table's
// cursor does not move and its views hear nothing, so a report can be built while
// the grid shows the table. The sheets' report callbacks read the record being
// filled through CurrentValue.
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.hpp"
#include "reports/ReportDataSet.hpp"

namespace revevora {

class Table;

class TableReportSource : public ReportDataSet {
 public:
  // `table` must be open and outlive the adapter.
  explicit TableReportSource(Table& table);

  std::vector<std::string> ColumnNames() const override;
  void First() override { row_ = 0; }
  void Next() override;
  bool Eof() const override;
  // Integers and floats as numbers, texts as texts, null as empty. Throws Error for
  // a name that is not a column.
  CellValue Value(std::string_view column) const override;

  Table& SourceTable() const { return table_; }
  // The table row of the current record (RecordCount() at the end).
  int CurrentRow() const { return row_; }
  // The current record's value of a column (ASCII letter case ignored); null at
  // the end of the set.
  const revevora::Value& CurrentValue(std::string_view column) const;

 private:
  int ColumnIndex(std::string_view column) const;

  Table& table_;
  std::vector<std::string> names_;
  int row_ = 0;
};

// A table value as a cell value: integers and floats as numbers, null as empty.
CellValue ToCellValue(const Value& value);

}  // namespace revevora
