#pragma once
// Internal to the data layer: prepared statements as owned handles, value
// binding and reading, and the runner that executes a text of statements.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/Value.hpp"

namespace revevora {

struct StatementDeleter {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Prepares one statement of plain SQLite text (no dialect); raises on failure.
StatementHandle Prepare(const Database& db, const std::string& sql);

void BindValue(const Database& db, sqlite3_stmt* stmt, int index, const Value& value);
Value ColumnValue(sqlite3_stmt* stmt, int column);

// Binds every parameter the statement uses from `params` (names compared without
// ':' and case-insensitively); a parameter without a value is an error.
void BindParams(const Database& db, sqlite3_stmt* stmt, const Params& params,
                const std::string& sql);

struct StatementResult {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
  int changes = 0;
};

// The whole text of an SQL file (a script beside the program, a saved
// geodetic-format file), decoded as point files are: UTF-8 when valid, else the
// Turkish Windows code page, since files written on Windows come in it. Raises
// DatabaseError naming the file when it cannot be read.
std::string ReadSqlFile(const std::filesystem::path& file);

// Translates `text` from the program's dialect and runs each of its statements in
// order; the rows of the last statement that yields columns are returned when
// `keepRows`. A failing statement raises; the ones before it stay done. A zero
// byte ends the text.
StatementResult RunSql(Database& db, const std::string& text, const Params& params,
                       const std::string& schema, bool keepRows);

}  // namespace revevora
