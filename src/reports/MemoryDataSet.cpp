/*
 * Holds a report's data as rows of values in memory, walked by one cursor index that Value reads
 * for the current row.
 */
#include "reports/MemoryDataSet.hpp"

#include <utility>

#include "common/Error.hpp"

namespace revevora {

MemoryDataSet::MemoryDataSet(std::vector<std::string> columns) : columns_(std::move(columns)) {}

void MemoryDataSet::AddRow(std::vector<CellValue> values) {
  if (values.size() != columns_.size()) {
    throw RangeError("Kayıttaki değer sayısı sütun sayısına eşit değil!");
  }
  rows_.push_back(std::move(values));
}

CellValue MemoryDataSet::Value(std::string_view column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == column) {
      // A cursor at RowCount() yields an empty value, but an unknown column throws even then.
      return current_ < rows_.size() ? rows_[current_][i] : CellValue{};
    }
  }
  throw RangeError("\"" + std::string(column) + "\" sütunu veri kümesinde yok!");
}

}  // namespace revevora
