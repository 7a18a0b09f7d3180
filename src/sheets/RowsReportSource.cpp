/*
 * Walks a RowSource for the report engine using its own row index. First sets the index to 0 and
 * Next advances it up to RowCount. Value reads the current row through the RowSource and converts
 * it with ToCellValue.
 */
#include "sheets/RowsReportSource.hpp"

#include "common/Error.hpp"
#include "sheets/Rows.hpp"
#include "sheets/TableReportSource.hpp"

namespace revevora {

RowsReportSource::RowsReportSource(const RowSource& rows) : rows_(rows) {}

std::vector<std::string> RowsReportSource::ColumnNames() const {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(rows_.ColumnCount()));
  for (int c = 0; c < rows_.ColumnCount(); ++c) names.emplace_back(rows_.ColumnAt(c).name);
  return names;
}

void RowsReportSource::Next() {
  // The index is capped at RowCount, so calling Next past the end keeps Eof true and row_ equal to
  // the row count.
  if (row_ < rows_.RowCount()) ++row_;
}

bool RowsReportSource::Eof() const { return row_ >= rows_.RowCount(); }

int RowsReportSource::ColumnIndex(std::string_view column) const {
  const int index = rows_.ColumnIndex(column);
  if (index < 0)
    throw Error("'" + std::string(rows_.TableName()) + "' tablosunda '" + std::string(column) +
                "' alanı bulunamadı");
  return index;
}

revevora::Value RowsReportSource::CurrentValue(std::string_view column) const {
  // The name is resolved before the end check, so an unknown column throws even when the set is at
  // its end.
  const int index = ColumnIndex(column);
  if (Eof()) return {};
  return rows_.ValueAt(row_, index);
}

CellValue RowsReportSource::Value(std::string_view column) const {
  return ToCellValue(CurrentValue(column));
}

}  // namespace revevora
