/*
 * Moves SQL and values between Value and the SQLite connection a Database holds. Prepare compiles
 * one persistent statement, BindValue and ColumnValue convert between Value alternatives and
 * SQLite storage classes, and BindParams fills each named parameter from a Params list. RunSql
 * rewrites the text through TranslateDialect, then prepares, binds and steps one statement at a
 * time from the tail SQLite returns. Engine failures go through Database::RaiseEngineError with
 * the failing SQL.
 */
#include "data/Statement.hpp"

#include <fstream>
#include <sstream>

#include "common/Text.hpp"
#include "data/Dialect.hpp"
#include "pointfiles/PointFile.hpp"

namespace revevora {
namespace {

// A parameter's name without its leading ':', '@' or '$'.
std::string_view Bare(std::string_view name) {
  // Only one prefix character is dropped: ":ID" and "@ID" both become "ID".
  if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$')) name.remove_prefix(1);
  return name;
}

const Value* FindParam(const Params& params, const std::string& name) {
  // There is no early return, so with entries ("a", 1) and (":A", 2) a lookup of "@a" yields 2;
  // nullptr means nothing matched.
  const Value* found = nullptr;
  for (const auto& [n, v] : params)
    if (SameIgnoringAsciiCase(Bare(n), Bare(name))) found = &v;  // the last setting wins
  return found;
}

}  // namespace

StatementHandle Prepare(const Database& db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  // The persistent flag marks the statement for long reuse; only the first statement of `sql` is
  // compiled and any tail is ignored.
  if (sqlite3_prepare_v3(db.Handle(), sql.c_str(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    db.RaiseEngineError(sql);
  return StatementHandle(stmt);
}

void BindValue(const Database& db, sqlite3_stmt* stmt, int index, const Value& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value))
    rc = sqlite3_bind_null(stmt, index);
  else if (auto i = std::get_if<std::int64_t>(&value))
    rc = sqlite3_bind_int64(stmt, index, *i);
  else if (auto d = std::get_if<double>(&value))
    rc = sqlite3_bind_double(stmt, index, *d);
  else {
    const auto& s = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away once the call
    // returns.
    rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) db.RaiseEngineError(sqlite3_sql(stmt));
}

Value ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return std::int64_t{sqlite3_column_int64(stmt, column)};
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_NULL:
      return Value{};
    default: {
      // Text and blob columns both land here; the byte count, taken after the text, sets the
      // length, so zero bytes inside a value are kept.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return std::string(text ? text : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    }
  }
}

void BindParams(const Database& db, sqlite3_stmt* stmt, const Params& params,
                const std::string& sql) {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i) {
    // A plain "?" parameter has no name and cannot be matched against `params`.
    const char* name = sqlite3_bind_parameter_name(stmt, i);
    if (!name) throw DatabaseError("Adsız parametreler kullanılamaz\nSQL: " + sql);
    const Value* value = FindParam(params, name);
    if (!value)
      throw DatabaseError("'" + std::string(name) + "' parametresine değer verilmedi\nSQL: " + sql);
    BindValue(db, stmt, i, *value);
  }
}

std::string ReadSqlFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  // Passing `ec` keeps is_directory from throwing; a directory is rejected even if it opens as a
  // stream.
  if (!in || std::filesystem::is_directory(file, ec))
    throw DatabaseError("SQL dosyası bulunamadı: " + PathText(file));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw DatabaseError("SQL dosyası okunamadı: " + PathText(file));
  return DecodeText(bytes.str());
}

StatementResult RunSql(Database& db, const std::string& text, const Params& params,
                       const std::string& schema, bool keepRows) {
  DialectContext context;
  context.defaultSchema = schema;
  // The dialect calls this for a table-name parameter. The value must be text, and it is matched
  // case-insensitively against the tables of `inSchema`, so only the quoted, stored spelling of an
  // existing table reaches the SQL.
  context.tableName = [&](const std::string& param, const std::string& inSchema) {
    const Value* value = FindParam(params, param);
    const std::string* name = value ? std::get_if<std::string>(value) : nullptr;
    if (!name)
      throw DatabaseError("':" + param + "' tablo adı parametresine metin değer verilmedi");
    for (const auto& table : db.TableNames(inSchema))
      if (SameIgnoringAsciiCase(table, *name)) return QuoteIdentifier(table);
    throw DatabaseError("':" + param + "' parametresindeki '" + *name + "' adlı tablo bulunamadı");
  };
  // SQLite reads no further than a zero byte and would be handed the same empty
  // rest again and again.
  const std::string sql =
      TranslateDialect(std::string_view(text).substr(0, text.find('\0')), context);

  StatementResult result;
  const char* tail = sql.c_str();
  const char* end = sql.c_str() + sql.size();
  while (tail < end) {
    sqlite3_stmt* raw = nullptr;
    const char* start = tail;
    // prepare_v2 compiles one statement and moves `tail` past it, so each pass handles the next
    // statement.
    if (sqlite3_prepare_v2(db.Handle(), start, static_cast<int>(end - start), &raw, &tail) !=
        SQLITE_OK)
      db.RaiseEngineError(std::string(start, end));
    if (!raw) {  // blanks or a comment after the last ";"
      // If SQLite consumed nothing, the loop would never advance.
      if (tail == start) break;
      continue;
    }
    // Owning the handle finalizes the statement even when binding or stepping throws.
    StatementHandle stmt(raw);
    const std::string one(start, tail);
    BindParams(db, raw, params, one);
    const int columns = sqlite3_column_count(raw);
    // Only statements with result columns replace the kept rows: "SELECT a; DELETE ..." returns
    // a's rows, while "SELECT a; SELECT b" returns b's rows.
    const bool keep = keepRows && columns > 0;
    if (keep) {
      result.columns.clear();
      result.rows.clear();
      for (int c = 0; c < columns; ++c) result.columns.emplace_back(sqlite3_column_name(raw, c));
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (!keep) continue;
      std::vector<Value> row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(raw, c));
      result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) db.RaiseEngineError(one);
    // sqlite3_changes counts the most recently completed INSERT, UPDATE or DELETE, so a trailing
    // SELECT leaves the earlier count.
    result.changes = sqlite3_changes(db.Handle());
  }
  return result;
}

}  // namespace revevora
