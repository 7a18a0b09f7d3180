#pragma once
// Column definitions of the tables and how they are declared to SQLite.
//
// The declared SQL type carries what SQLite itself does not keep: the field kind
// and the text length. Tables opened later read it back from the declaration, so
// the same spelling is used in the SQL scripts:
//   AutoInc  "INTEGER PRIMARY KEY"  (the row id; null on insert gives max + 1)
//   Integer  "INTEGER"
//   Float    "FLOAT"                (64-bit IEEE)
//   Boolean  "BOOLEAN"              (stored as 0 or 1)
//   Text     "VARCHAR(n)"           (n = the length in characters)
//   Memo     "TEXT"                 (text of any length)
#include <string>
#include <vector>

namespace revevora {

enum class FieldType { Integer, AutoInc, Float, Text, Boolean, Memo };

struct ColumnDef {
  std::string name;
  FieldType type = FieldType::Float;
  int size = 0;  // length in characters of a Text column; 0 for the others
};

// The declaration of one column as written in CREATE TABLE ("NO VARCHAR(20)").
std::string ColumnDeclaration(const ColumnDef& column);

// The field kind and text length read back from a declared type; `primaryKey` is
// the column's place in the primary key as SQLite reports it (0 when none).
ColumnDef ColumnFromDeclaration(const std::string& name, const std::string& declaredType,
                                int primaryKey);

}  // namespace revevora
