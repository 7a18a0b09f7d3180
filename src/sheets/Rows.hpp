#pragma once
// How a sheet's table is described and read outside the sheet.
//
// A sheet keeps a table as a vector of its own row struct, the columns as typed
// members. One list of column descriptors per row type names the columns once:
// the table's column names (the CSV header, the workbook's record fields, the
// backup's columns), their kinds and display patterns. Readers outside the sheet
// (grid models, the CSV writer, the report engine) see the table through
// RowSource, by column index; only the sheet touches the row struct.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Separators.hpp"
#include "data/CellText.hpp"
#include "data/ColumnDef.hpp"
#include "data/Value.hpp"

namespace revevora {

// A number that may be empty, in the space of one double: a table's numbers are
// always finite, so the quiet NaN is free to mean "no value". Half the size of
// std::optional<double>, which counts for a million points held at once.
class OptionalNumber {
 public:
  constexpr OptionalNumber() = default;
  constexpr OptionalNumber(std::nullopt_t) {}
  constexpr OptionalNumber(double value) : value_(value) {}
  OptionalNumber(const std::optional<double>& value)
      : value_(value ? *value : std::numeric_limits<double>::quiet_NaN()) {}

  bool has_value() const { return !std::isnan(value_); }
  explicit operator bool() const { return has_value(); }
  double operator*() const { return value_; }
  double value_or(double other) const { return has_value() ? value_ : other; }
  void reset() { value_ = std::numeric_limits<double>::quiet_NaN(); }
  std::optional<double> Optional() const {
    return has_value() ? std::optional<double>(value_) : std::nullopt;
  }
  friend bool operator==(const OptionalNumber& a, const OptionalNumber& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || a.value_ == b.value_);
  }

 private:
  double value_ = std::numeric_limits<double>::quiet_NaN();
};

// One column of a table, as readers outside the sheet know it.
struct ColumnInfo {
  const char* name;
  FieldType type;
  int size = 0;                   // length in characters of a Text column
  const char* pattern = "";       // display pattern of a number ("#######0.0000")
  const char* editPattern = "";   // pattern of the text an edit opens with; "" = pattern
};

// A column descriptor of row type `Row`: the column and the member that holds it.
// A column without a member is carried by the table's layout (its name is in the
// CSV header and the backup) and is always empty.
template <class Row>
struct Column {
  using Member = std::variant<std::monostate, OptionalNumber Row::*,
                              std::optional<std::int64_t> Row::*, std::string Row::*, bool Row::*>;
  ColumnInfo info;
  Member member{};

  Value Get(const Row& row) const {
    return std::visit(
        [&](auto m) -> Value {
          using M = decltype(m);
          if constexpr (std::is_same_v<M, std::monostate>) {
            return {};
          } else if constexpr (std::is_same_v<M, OptionalNumber Row::*>) {
            const OptionalNumber& v = row.*m;
            return v ? Value{*v} : Value{};
          } else if constexpr (std::is_same_v<M, std::optional<std::int64_t> Row::*>) {
            const auto& v = row.*m;
            return v ? Value{*v} : Value{};
          } else if constexpr (std::is_same_v<M, bool Row::*>) {
            return Value{std::int64_t{row.*m ? 1 : 0}};
          } else {
            return Value{row.*m};
          }
        },
        member);
  }
};

// The shorthand of a row type's column list.
template <class Row>
constexpr Column<Row> NumberColumn(const char* name, OptionalNumber Row::*member,
                                   const char* pattern = "", const char* editPattern = "") {
  return {{name, FieldType::Float, 0, pattern, editPattern}, member};
}
template <class Row>
constexpr Column<Row> IntegerColumn(const char* name, std::optional<std::int64_t> Row::*member) {
  return {{name, FieldType::Integer}, member};
}
template <class Row>
constexpr Column<Row> TextColumn(const char* name, int size, std::string Row::*member) {
  return {{name, FieldType::Text, size}, member};
}
template <class Row>
constexpr Column<Row> BooleanColumn(const char* name, bool Row::*member) {
  return {{name, FieldType::Boolean}, member};
}
// The row number from 1, as a table that rows are only added to numbers its rows.
template <class Row>
constexpr Column<Row> RowNumberColumn(const char* name) {
  return {{name, FieldType::AutoInc}, std::monostate{}};
}
// A column the layout carries without a value.
template <class Row>
constexpr Column<Row> CarriedColumn(const char* name, FieldType type) {
  return {{name, type}, std::monostate{}};
}

// A sheet's table as grids, files and reports read it: rows and columns by index.
// The const functions only read, so that a file of a million rows may be made on
// several threads at once.
class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual std::string_view TableName() const = 0;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual const ColumnInfo& ColumnAt(int column) const = 0;
  virtual Value ValueAt(int row, int column) const = 0;
  // The text a cell shows (`display`) or opens an edit with. By default the
  // column's pattern with the sheet's separators; a sheet answers itself for
  // columns shown otherwise (an angle in degrees, an ID by its name).
  virtual std::string TextAt(int row, int column, bool display) const;
  virtual const Separators& NumberSeparators() const = 0;

  // The current row, on which the sheet's commands act (-1: none), and moving it
  // (the grid's current row moved); the sheet tells its views.
  virtual int CurrentRow() const { return -1; }
  virtual void SetCurrentRow(int /*row*/) {}

  // Whether the user may edit the cells of `column`.
  virtual bool Editable(int /*column*/) const { return false; }
  // Stores the text the user typed, checked and with what it changes recomputed;
  // throws Error, with the message for the user, for a value that is refused (the
  // row is then unchanged).
  virtual void SetTextAt(int row, int column, const std::string& text);

  // The column named `name` (ASCII letter case ignored), or -1.
  int ColumnIndex(std::string_view name) const;
};

// RowSource over a vector of rows and its descriptors; the sheet derives from it
// for the texts and edits of its own.
template <class Row>
class TypedRows : public RowSource {
 public:
  TypedRows(const char* tableName, const std::vector<Row>& rows,
            const std::vector<Column<Row>>& columns, const Separators& separators)
      : tableName_(tableName), rows_(rows), columns_(columns), separators_(separators) {}

  std::string_view TableName() const override { return tableName_; }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  const ColumnInfo& ColumnAt(int column) const override {
    return columns_.at(static_cast<std::size_t>(column)).info;
  }
  Value ValueAt(int row, int column) const override {
    const Column<Row>& c = columns_.at(static_cast<std::size_t>(column));
    if (c.info.type == FieldType::AutoInc) return Value{std::int64_t{row} + 1};
    return c.Get(rows_.at(static_cast<std::size_t>(row)));
  }
  const Separators& NumberSeparators() const override { return separators_; }

 private:
  const char* tableName_;
  const std::vector<Row>& rows_;
  const std::vector<Column<Row>>& columns_;
  const Separators& separators_;
};

}  // namespace revevora
