/*
 * Maps FieldType to and from SQL declared types. ColumnDeclaration writes one fixed spelling per
 * kind. ColumnFromDeclaration reads any declared type back by substring tests made in a fixed
 * order, so the spellings written here read back to their own kind.
 */
#include "data/ColumnDef.hpp"

#include <cstdlib>

#include "common/Text.hpp"
#include "data/Dialect.hpp"

namespace revevora {

std::string ColumnDeclaration(const ColumnDef& column) {
  std::string type;
  switch (column.type) {
    case FieldType::AutoInc:
      type = "INTEGER PRIMARY KEY";
      break;
    case FieldType::Integer:
      type = "INTEGER";
      break;
    case FieldType::Float:
      type = "FLOAT";
      break;
    case FieldType::Boolean:
      type = "BOOLEAN";
      break;
    case FieldType::Text:
      type = "VARCHAR(" + std::to_string(column.size) + ")";
      break;
    case FieldType::Memo:
      type = "TEXT";
      break;
  }
  return QuoteIdentifier(column.name) + " " + type;
}

ColumnDef ColumnFromDeclaration(const std::string& name, const std::string& declaredType,
                                int primaryKey) {
  std::string t;
  for (char c : declaredType) t += AsciiUpper(c);
  // A declaration that passes none of the tests, an empty one included, stays Memo with size 0.
  ColumnDef column{name, FieldType::Memo, 0};
  const auto has = [&](const char* word) { return t.find(word) != std::string::npos; };
  // "INT" is tested first, so "POINT" also becomes Integer. Only the exact "INTEGER" with a place
  // in the primary key becomes AutoInc; "BIGINT" as key stays Integer.
  if (has("INT")) {
    column.type = primaryKey > 0 && t == "INTEGER" ? FieldType::AutoInc : FieldType::Integer;
  } else if (has("BOOL") || has("LOGICAL")) {
    column.type = FieldType::Boolean;
  } else if (has("CHAR") || ((has("TEXT") || has("STRING")) && has("("))) {
    column.type = FieldType::Text;
    const auto open = t.find('(');
    // atoi reads the digits after "(": "VARCHAR(20)" gives 20. No number, or 0, turns the column
    // back into Memo.
    column.size = open == std::string::npos ? 0 : std::atoi(t.c_str() + open + 1);
    if (column.size <= 0) column.type = FieldType::Memo;
  } else if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) {
    column.type = FieldType::Float;
  }
  return column;
}

}  // namespace revevora
