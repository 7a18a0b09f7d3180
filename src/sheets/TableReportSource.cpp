/*
 * Walks an open Table for the report engine with a private row index, read through Table::ValueAt.
 * The field names are captured once in the constructor. Also defines ToCellValue, which both
 * report adapters use to turn a Value into a CellValue.
 */
#include "sheets/TableReportSource.hpp"

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Table.hpp"

namespace revevora {

CellValue ToCellValue(const Value& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  // An integer becomes a double; for example, 7 gives 7.0. A Value that holds none of these three
  // types gives an empty CellValue.
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return CellValue{};
}

TableReportSource::TableReportSource(Table& table) : table_(table) {
  names_.reserve(static_cast<std::size_t>(table_.FieldCount()));
  // The names are read only here, so ColumnNames and ColumnIndex see the fields as they were when
  // the adapter was made.
  for (int i = 0; i < table_.FieldCount(); ++i) names_.push_back(table_.Fields(i).Name());
}

std::vector<std::string> TableReportSource::ColumnNames() const { return names_; }

void TableReportSource::Next() {
  if (row_ < table_.RecordCount()) ++row_;
}

bool TableReportSource::Eof() const { return row_ >= table_.RecordCount(); }

int TableReportSource::ColumnIndex(std::string_view column) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (SameIgnoringAsciiCase(names_[i], column)) return static_cast<int>(i);
  // This is reached only when no captured name matches, ignoring ASCII letter case.
  throw Error("'" + table_.TableName() + "' tablosunda '" + std::string(column) +
              "' alanı bulunamadı");
}

const Value& TableReportSource::CurrentValue(std::string_view column) const {
  const int col = ColumnIndex(column);
  // This is a function-local static, so the reference returned at the end of the set outlives the
  // call.
  static const revevora::Value kNull;
  if (Eof()) return kNull;
  return table_.ValueAt(row_, col);
}

CellValue TableReportSource::Value(std::string_view column) const {
  return ToCellValue(CurrentValue(column));
}

}  // namespace revevora
