// The SQL dialect translation over arbitrary statement text, in the main schema
// and "on XX". What it produces is handed to SQLite's parser (prepared, never
// run), so a translation that breaks a statement's structure shows up as well.
#include <sqlite3.h>

#include <set>

#include "FuzzSupport.hpp"
#include "common/Error.hpp"
#include "data/Dialect.hpp"

using namespace revevora;

namespace {

sqlite3* Connection() {
  static sqlite3* db = [] {
    sqlite3* raw = nullptr;
    if (sqlite3_open(":memory:", &raw) != SQLITE_OK) std::abort();
    sqlite3_exec(raw,
                 "ATTACH ':memory:' AS MEMORY; ATTACH ':memory:' AS XX;"
                 "CREATE TABLE MEMORY.NOKTA (NO TEXT, X1 FLOAT, EPOK1 FLOAT);"
                 "CREATE TABLE TUTGA (NO TEXT, X FLOAT); CREATE TABLE XX.H (ID INTEGER)",
                 nullptr, nullptr, nullptr);
    RegisterDialectFunctions(raw);
    return raw;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  DialectContext context;
  if (data[0] & 1) context.defaultSchema = "XX";
  context.tableName = [](const std::string& param, const std::string&) {
    static const std::set<std::string> known = {"TABLO", "NOKTA", "H"};
    if (!known.contains(param)) throw Error("Tablo bulunamadı: " + param);
    return QuoteIdentifier(param);
  };
  const std::string_view sql(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string translated;
  try {
    translated = TranslateDialect(sql, context);
  } catch (const Error&) {
    return 0;
  }
  const char* tail = translated.c_str();
  const char* end = tail + translated.size();
  while (tail < end) {
    sqlite3_stmt* statement = nullptr;
    const char* next = nullptr;
    const int rc =
        sqlite3_prepare_v2(Connection(), tail, static_cast<int>(end - tail), &statement, &next);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK || next == nullptr || next <= tail) break;
    tail = next;
  }
  return 0;
}
