#pragma once
// A sheet's rows as the report engine's data set. The records are walked by an
// index of the adapter's own: the sheet's current row does not move and its views
// hear nothing, so a report can be built while the grid shows the rows. The
// sheets' report callbacks read the record being filled through CurrentValue.
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.hpp"
#include "reports/ReportDataSet.hpp"

namespace revevora {

class RowSource;

class RowsReportSource : public ReportDataSet {
 public:
  // `rows` must outlive the adapter and keep its rows while a report is built.
  explicit RowsReportSource(const RowSource& rows);

  std::vector<std::string> ColumnNames() const override;
  void First() override { row_ = 0; }
  void Next() override;
  bool Eof() const override;
  // Integers and floats as numbers, texts as texts, null as empty. Throws Error for
  // a name that is not a column.
  CellValue Value(std::string_view column) const override;

  // The row of the current record (the row count at the end).
  int CurrentRow() const { return row_; }
  // The current record's value of a column (ASCII letter case ignored); null at
  // the end of the set.
  revevora::Value CurrentValue(std::string_view column) const;

 private:
  int ColumnIndex(std::string_view column) const;

  const RowSource& rows_;
  int row_ = 0;
};

}  // namespace revevora
