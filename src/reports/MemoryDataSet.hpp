#pragma once
// A report data set held in memory: named columns and rows of values.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportDataSet.hpp"

namespace revevora {

class MemoryDataSet : public ReportDataSet {
 public:
  explicit MemoryDataSet(std::vector<std::string> columns);

  // Appends a record; `values` holds one value per column, in column order.
  // Throws RangeError when the count differs.
  void AddRow(std::vector<CellValue> values);
  std::size_t RowCount() const { return rows_.size(); }
  // The index of the current record (RowCount() at the end).
  std::size_t CurrentIndex() const { return current_; }

  std::vector<std::string> ColumnNames() const override { return columns_; }
  void First() override { current_ = 0; }
  void Next() override {
    if (current_ < rows_.size()) ++current_;
  }
  bool Eof() const override { return current_ >= rows_.size(); }
  // Empty at the end of the set; throws RangeError for an unknown column.
  CellValue Value(std::string_view column) const override;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<CellValue>> rows_;
  std::size_t current_ = 0;
};

}  // namespace revevora
