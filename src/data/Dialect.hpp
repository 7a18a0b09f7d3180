#pragma once
// The program's SQL dialect turned into SQLite's, one token stream, one pass.
//
//   MEMORY name                      -> MEMORY.name (also "MEMORY :TABLO")
//   "text"                           -> 'text'  (double quotes are text literals
//                                       in this dialect; SQLite would read them
//                                       as names)
//   (SELECT ...) UNION (SELECT ...)  -> SELECT ... UNION SELECT ...
//   INSERT INTO t (SELECT ...)       -> INSERT INTO t SELECT ...
//   :TABLO in a table position       -> the checked, quoted table name
//   unqualified table names          -> qualified with the default schema when it
//                                       is not "main" (statements run "on XX")
// Everything else ("x NOT NULL", "WHERE SEC", "[NO]", "||", aliases with or
// without AS, CASE, DISTINCT ...) SQLite reads as written. SQR, and SQRT, ATAN
// and the other math functions where the SQLite build lacks them, are registered
// by RegisterDialectFunctions.
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace revevora {

struct DialectContext {
  // Where unqualified table names resolve; "main" leaves them unqualified.
  std::string defaultSchema = "main";
  // The SQL text for a table-name parameter (name without ':') used with
  // `schema`; throws when the parameter names no existing table.
  std::function<std::string(const std::string& param, const std::string& schema)> tableName;
};

std::string TranslateDialect(std::string_view sql, const DialectContext& context);

// SQR(x) = x*x and, when missing, SQRT, ATAN, and friends. Null in, null out;
// a square root of a negative number is null, as SQLite's own functions do.
void RegisterDialectFunctions(sqlite3* db);

// `name` quoted as an SQLite identifier ("a""b").
std::string QuoteIdentifier(std::string_view name);

}  // namespace revevora
