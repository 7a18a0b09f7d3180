#pragma once
// One column of an open Table: read and written through the table's current row
// (its edit buffer while the table is in Edit or Insert state).
//
// Reading: a null reads as 0, "" or false. A text read as a float is parsed with
// the table's decimal separator; text that is not a number reads as 0.
//
// Writing is allowed only in Edit or Insert state, converts to the column's kind
// (a float written to an Integer column is rounded to nearest; a text column is
// cut to its declared length in characters, UTF-8 aware) and fires OnChange on
// every assignment, also when the value does not change.
//
// Text conversion uses the table's separators: Text() (edit text) and
// DisplayText() format with EditFormat / DisplayFormat (display patterns such as
// "#######0.0000"; an empty edit format falls back to the display format; no format
// gives the general form with up to 15 significant digits); a null gives "".
// SetText parses numbers with the decimal separator only (no thousands
// separators), refuses anything else with a Turkish message, and gives null for
// empty text.
#include <cstdint>
#include <functional>
#include <string>

#include "data/CellText.hpp"
#include "data/ColumnDef.hpp"
#include "data/TableEvent.hpp"
#include "data/Value.hpp"

namespace revevora {

class Table;

class Field {
 public:
  Field(Table& table, ColumnDef column, int index);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const std::string& Name() const { return column_.name; }
  int Index() const { return index_; }
  FieldType Type() const { return column_.type; }
  int Size() const { return column_.size; }
  Table& Owner() const { return table_; }

  const Value& AsValue() const;
  bool IsNull() const { return IsNullValue(AsValue()); }
  double AsFloat() const;
  std::int64_t AsInteger() const;
  std::string AsString() const;
  bool AsBoolean() const;

  void SetValue(Value value);
  void SetFloat(double value) { SetValue(value); }
  void SetInteger(std::int64_t value) { SetValue(value); }
  void SetString(std::string value) { SetValue(std::move(value)); }
  void SetBoolean(bool value) { SetValue(std::int64_t{value ? 1 : 0}); }
  void Clear() { SetValue(Value{}); }

  // Text of the current row.
  std::string Text() const;
  std::string DisplayText() const;
  void SetText(const std::string& text);

  // Text of a value of this column in row `row` (for views; no cursor move).
  std::string TextOf(int row, const Value& value, bool displayText) const;
  // The value that `text` gives in this column (throws Error when refused).
  Value ValueFromText(const std::string& text) const;
  // `value` converted to this column's kind and length.
  Value Coerce(Value value) const;

  std::string DisplayFormat;
  std::string EditFormat;
  TableEvent<Field&> OnChange;  // several handlers, run in the order added
  // One handler, as it produces one text. Replaces the text conversion: (field, row,
  // value, text out, displayText).
  std::function<void(const Field&, int, const Value&, std::string&, bool)> OnGetText;

 private:
  friend class Table;
  Table& table_;
  ColumnDef column_;
  int index_;
};

}  // namespace revevora
