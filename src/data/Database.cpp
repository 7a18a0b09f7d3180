/*
 * Wraps one SQLite connection and checks every file before it is opened or attached.
 * CheckDatabaseFile gates Connect, Attach and AttachFromOutside: it tests size, header, a
 * read-only open and quick_check, and for outside files also refuses virtual tables and generated
 * columns. Connect opens by URI and attaches an in-memory schema named MEMORY. Caller transactions
 * and batches share SQLite's single transaction. batchDepth_ counts nested batches, and
 * batchOwnsTransaction_ marks a transaction begun by a batch, which InTransaction hides from
 * callers.
 */
#include "data/Database.hpp"

#include <sqlite3.h>

#include <fstream>
#include <string_view>

#include "common/Text.hpp"
#include "data/Dialect.hpp"
#include "data/Statement.hpp"

namespace revevora {
namespace {

// Only non-empty names of ASCII letters, digits and underscores pass. The name is checked before
// it is joined into SQL text, even though it is also quoted.
void CheckSchemaName(const std::string& schema) {
  bool ok = !schema.empty();
  for (char c : schema) {
    const char u = AsciiUpper(c);
    ok = ok && ((c >= '0' && c <= '9') || (u >= 'A' && u <= 'Z') || c == '_');
  }
  if (!ok) throw DatabaseError("'" + schema + "' geçerli bir veritabanı adı değil");
}

// sqlite3_exec runs every statement in the text. SQLite's own message, or the connection's when it
// gives none, is freed and thrown together with the SQL.
void ExecPlain(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw DatabaseError(text + "\nSQL: " + sql);
  }
}

std::string NotADatabase(const std::filesystem::path& file, const std::string& why) {
  return "'" + PathText(file) + "' geçerli bir veritabanı dosyası değil ya da bozuk (" + why +
         "). Dosyaya dokunulmadı.";
}

// What the user can do about a program file that is refused; a refused backup
// file needs no more than its message.
[[noreturn]] void RaiseForProgramFile(const DatabaseError& e) {
  throw DatabaseError(std::string(e.what()) +
                      " Dosyayı başka bir klasöre taşıyıp programı yeniden başlatın.");
}

// A new database file with its header written: SQLite would otherwise leave an
// empty file until the first table, and an empty file is what we refuse.
void CreateDatabaseFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Refusing an existing name keeps this from ever opening and changing a file that is already
  // there.
  if (std::filesystem::exists(file, ec))
    throw DatabaseError("'" + PathText(file) + "' dosyası zaten var");
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(PathText(file).c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The handle is closed on every exit, including a failed open, where SQLite may still hand back
  // a handle that must be closed.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw DatabaseError("'" + PathText(file) +
                        "' veritabanı dosyası oluşturulamadı: " + sqlite3_errmsg(raw));
  // Setting user_version makes SQLite write the header page, so the new file passes the non-empty
  // and header checks in CheckDatabaseFile.
  ExecPlain(raw, "PRAGMA user_version = 1");
}

// Extended result codes carry the primary code in their low byte, so for example
// SQLITE_BUSY_SNAPSHOT is also treated as busy.
bool IsBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

std::string InUse(const std::string& file) {
  return "'" + file +
         "' veritabanı dosyası başka bir program tarafından kullanılıyor (kilitli). Dosya "
         "bozuk değil ve ona dokunulmadı; onu kullanan program (ikinci bir pencere, bir "
         "yedekleme aracı) kapandıktan sonra yeniden deneyin.";
}

// A statement's failure: in use when another program holds the lock, else damaged.
[[noreturn]] void RaiseCheckFailure(sqlite3* db, int rc, const std::filesystem::path& file) {
  // A lock held elsewhere raises DatabaseBusyError, which Connect rethrows unchanged. The user
  // then gets no advice to move an undamaged file.
  if (IsBusy(rc)) throw DatabaseBusyError(InUse(PathText(file)));
  throw DatabaseError(NotADatabase(file, sqlite3_errmsg(db)));
}

// quick_check reads every page: a truncated or overwritten file fails it.
void QuickCheck(sqlite3* db, const std::filesystem::path& file) {
  sqlite3_stmt* stmt = nullptr;
  // quick_check(1) stops at the first problem, so the single row is either "ok" or that problem's
  // text.
  if (const int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
      rc != SQLITE_OK)
    RaiseCheckFailure(db, rc, file);
  StatementHandle check(stmt);
  if (const int rc = sqlite3_step(stmt); rc != SQLITE_ROW) RaiseCheckFailure(db, rc, file);
  const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  if (!answer || std::string(answer) != "ok")
    throw DatabaseError(NotADatabase(file, answer ? answer : "?"));
}

// A file from outside whose reading would run code of its own: a virtual table
// (a module's code) or a computed column (an expression evaluated on every read,
// as costly as its author likes). The program writes neither.
void RefuseActiveSchema(sqlite3* db, const std::filesystem::path& file) {
  static constexpr const char* kFinds[][2] = {
      {"SELECT 1 FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE VIRTUAL%' LIMIT 1",
       "sanal tablo içeriyor"},
      {"SELECT 1 FROM sqlite_master AS m, pragma_table_xinfo(m.name) AS c WHERE m.type = "
       "'table' AND c.hidden IN (2, 3) LIMIT 1",
       "hesaplanan (generated) sütun içeriyor"}};
  for (const auto& [sql, why] : kFinds) {
    sqlite3_stmt* stmt = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK)
      RaiseCheckFailure(db, rc, file);
    StatementHandle find(stmt);
    const int rc = sqlite3_step(stmt);
    // One matching row is enough to refuse the whole file.
    if (rc == SQLITE_ROW) throw DatabaseError(NotADatabase(file, why));
    if (rc != SQLITE_DONE) RaiseCheckFailure(db, rc, file);
  }
}

bool HasHotJournal(const std::filesystem::path& file) {
  std::error_code ec;
  // The rollback journal is the file's name with "-journal" appended. A missing or empty journal
  // has nothing to restore.
  const auto journal = std::filesystem::path(PathText(file) + "-journal");
  return std::filesystem::exists(journal, ec) && std::filesystem::file_size(journal, ec) > 0;
}

}  // namespace

// Builds a "file:" URI from the absolute path. Every byte outside letters, digits, "-._~" and "/"
// is percent-encoded, so '?' and '#' in a name can never start options. Example: "C:/a b" becomes
// "file:/C%3A/a%20b", with "/" added because the path does not start with one.
std::string SqliteFileUri(const std::filesystem::path& file, bool immutable) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  const std::u8string generic = absolute.generic_u8string();
  const std::string path(generic.begin(), generic.end());
  std::string uri = "file:";
  if (path.empty() || path.front() != '/') uri += '/';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '.' || b == '_' || b == '~' || b == '/') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 0xF];
    }
  }
  // immutable=1 makes SQLite read without locking and assume the file never changes. The
  // connection also cannot write.
  if (immutable) uri += "?mode=ro&immutable=1";
  return uri;
}

void CheckDatabaseFile(const std::filesystem::path& file, bool fromOutside) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw DatabaseError("'" + PathText(file) + "' dosyası okunamadı: " + ec.message());
  // SQLite takes an empty file for an empty database; ours never are empty.
  if (size == 0) throw DatabaseError(NotADatabase(file, "dosya boş"));
  char magic[16] = {};
  // Only the first 16 bytes are read and compared with SQLite's fixed header text.
  std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
  if (std::string(magic, sizeof magic) != std::string("SQLite format 3\0", 16))
    throw DatabaseError(NotADatabase(file, "dosya başlığı tanınmadı"));
  // After a crash a journal holds the pages to restore; only a writing open can
  // roll it back, so the page check then follows the open (Database::Connect). A
  // file from outside is read as it is: a journal beside it is not ours to apply.
  if (!fromOutside && HasHotJournal(file)) return;
  sqlite3* raw = nullptr;
  // The checking open is read-only in both cases; a file from outside is also opened immutable.
  const int rc = sqlite3_open_v2(SqliteFileUri(file, fromOutside).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) throw DatabaseError(NotADatabase(file, sqlite3_errmsg(raw)));
  // A short lock held by another program is waited out for kBusyTimeoutMs before a check reports
  // busy.
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (fromOutside) RefuseActiveSchema(raw, file);
  QuickCheck(raw, file);
}

Database::Database() = default;

Database::~Database() { Disconnect(); }

void Database::SetFileName(const std::filesystem::path& file) {
  if (Connected()) throw DatabaseError("Bağlı bir veritabanının dosyası değiştirilemez");
  fileName_ = file;
}

bool Database::FileExists() const {
  std::error_code ec;
  return !fileName_.empty() && std::filesystem::is_regular_file(fileName_, ec);
}

void Database::CreateDatabase() {
  if (fileName_.empty()) throw DatabaseError("Veritabanı dosyasının adı verilmedi");
  CreateDatabaseFile(fileName_);
}

void Database::Connect() {
  // Calling Connect again on an open connection does nothing.
  if (Connected()) return;
  // With no file name, the connection is a private in-memory database and none of the file checks
  // apply.
  std::string target = ":memory:";
  bool recovering = false;
  if (!fileName_.empty()) {
    if (!FileExists()) throw DatabaseError("Veritabanı dosyası bulunamadı: " + PathText(fileName_));
    try {
      CheckDatabaseFile(fileName_);
    } catch (const DatabaseBusyError&) {
      throw;
    } catch (const DatabaseError& e) {
      RaiseForProgramFile(e);
    }
    // Noted before opening. The check above was skipped for a hot journal, so the page check runs
    // below on the writing connection, after that connection has applied the journal.
    recovering = HasHotJournal(fileName_);
    target = SqliteFileUri(fileName_, false);
  }
  sqlite3* raw = nullptr;
  // Only the user-interface thread ever uses the connection, so SQLite's own
  // locking of every call (ten lock pairs per stored row) buys nothing. Every file
  // is named by its URI, so that no name is ever read as options.
  const int rc = sqlite3_open_v2(target.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : "bellek yetersiz";
    sqlite3_close_v2(raw);
    throw DatabaseError("'" + target + "' veritabanı açılamadı: " + message);
  }
  db_ = raw;
  // Extended codes are switched on; IsBusy reduces them to the primary code.
  sqlite3_extended_result_codes(db_, 1);
  // Double quotes are text in our dialect; SQLite must never guess.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    if (recovering) {
      try {
        QuickCheck(db_, fileName_);
      } catch (const DatabaseBusyError&) {
        throw;
      } catch (const DatabaseError& e) {
        RaiseForProgramFile(e);
      }
    }
    // FULL synchronous writing syncs at each commit. The attached ':memory:' schema named MEMORY
    // is where CreateMemoryTable puts its tables.
    ExecPlain(db_, "PRAGMA synchronous = FULL; ATTACH DATABASE ':memory:' AS MEMORY");
    RegisterDialectFunctions(db_);
  } catch (...) {
    Disconnect();
    throw;
  }
}

void Database::Disconnect() {
  if (!db_) return;
  sqlite3_close_v2(db_);  // statements still held by tables finalize later
  db_ = nullptr;
  // A new connection starts with no batch, so the batch state must not carry over.
  batchDepth_ = 0;
  batchOwnsTransaction_ = false;
}

sqlite3* Database::Handle() const {
  if (!db_) throw DatabaseError("Veritabanına bağlanılmadı");
  return db_;
}

void Database::RaiseEngineError(const std::string& sql) const {
  // A busy error names the file, or "data.abs" when the connection has no file name. Any other
  // error carries SQLite's message and the SQL.
  if (db_ && IsBusy(sqlite3_errcode(db_)))
    throw DatabaseBusyError(InUse(fileName_.empty() ? std::string("data.abs")
                                                    : PathText(fileName_)));
  throw DatabaseError(std::string(db_ ? sqlite3_errmsg(db_) : "bağlantı yok") + "\nSQL: " + sql);
}

void Database::Attach(const std::filesystem::path& file, const std::string& schema) {
  CheckSchemaName(schema);
  // Handle throws when not connected, before any file could be created.
  Handle();  // no file is created for a connection that is not there
  std::error_code ec;
  // An existing file is checked as the program's own. A missing one is created with its header
  // written, so the attach never makes an empty file.
  if (std::filesystem::exists(file, ec))
    CheckDatabaseFile(file);
  else
    CreateDatabaseFile(file);
  AttachUri(SqliteFileUri(file, false), schema);
}

void Database::AttachFromOutside(const std::filesystem::path& file, const std::string& schema) {
  CheckSchemaName(schema);
  Handle();
  std::error_code ec;
  // A file from outside must already exist as a regular file. Nothing is created, and it is
  // attached read-only and immutable.
  if (!std::filesystem::is_regular_file(file, ec))
    throw DatabaseError("'" + PathText(file) + "' dosyası bulunamadı");
  CheckDatabaseFile(file, true);
  AttachUri(SqliteFileUri(file, true), schema);
}

void Database::AttachUri(const std::string& uri, const std::string& schema) {
  // Only a transaction begun by a batch is committed and begun again around the ATTACH. A caller's
  // transaction is left open.
  const bool hadBatch = batchOwnsTransaction_;
  if (hadBatch) {  // ATTACH is refused inside a transaction
    ExecPlain(Handle(), "COMMIT");
    batchOwnsTransaction_ = false;
  }
  // The URI is bound as a parameter, so the path needs no quoting inside the SQL.
  auto stmt = Prepare(*this, "ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema));
  BindValue(*this, stmt.get(), 1, uri);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) RaiseEngineError(sqlite3_sql(stmt.get()));
  // The ATTACH statement is finalised before the batch's transaction is begun again.
  stmt.reset();
  if (hadBatch) {
    ExecPlain(db_, "BEGIN");
    batchOwnsTransaction_ = true;
  }
}

// Each expected column is looked up by name, ignoring ASCII case; the last declared match wins.
// Its kind and size must equal the program's. Then one query per column looks for any non-null
// value whose SQLite storage class or range does not fit that kind.
void Database::CheckTableFromOutside(const std::string& name,
                                     const std::vector<ColumnDef>& columns,
                                     const std::string& schema) const {
  const std::vector<ColumnDef> declared = TableColumns(name, schema);
  for (const ColumnDef& column : columns) {
    const ColumnDef* found = nullptr;
    for (const ColumnDef& d : declared)
      if (SameIgnoringAsciiCase(d.name, column.name)) found = &d;
    const std::string where = "'" + name + "' tablosunun '" + column.name + "' sütunu";
    if (!found) throw DatabaseError(where + " yok");
    if (found->type != column.type || found->size != column.size)
      throw DatabaseError(where + " programın yazdığı türde değil");
    // Which values fit, by the storage class SQLite reports, never by conversion.
    const std::string c = QuoteIdentifier(column.name);
    std::string fits;
    switch (column.type) {
      case FieldType::Integer:
      case FieldType::AutoInc:
        // Integer columns accept only whole values in the signed 32-bit range.
        fits = "typeof(" + c + ") = 'integer' AND " + c + " BETWEEN -2147483648 AND 2147483647";
        break;
      case FieldType::Boolean:
        fits = "typeof(" + c + ") = 'integer' AND " + c + " IN (0, 1)";
        break;
      case FieldType::Float:
        // Float columns accept integer or real storage up to the largest finite double, which
        // excludes infinities.
        fits = "typeof(" + c + ") IN ('integer', 'real') AND abs(" + c +
               ") <= 1.7976931348623157e308";
        break;
      case FieldType::Text:
        // length() counts characters for text values, matching the character size of a Text
        // column.
        fits = "typeof(" + c + ") = 'text' AND length(" + c + ") <= " +
               std::to_string(column.size);
        break;
      case FieldType::Memo:
        fits = "typeof(" + c + ") = 'text'";
        break;
    }
    auto stmt = Prepare(*this, "SELECT 1 FROM " + QuoteIdentifier(schema) + "." +
                                   QuoteIdentifier(name) + " WHERE NOT (" + c + " IS NULL OR (" +
                                   fits + ")) LIMIT 1");
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) throw DatabaseError(where + " uygun olmayan bir değer tutuyor");
    if (rc != SQLITE_DONE) RaiseEngineError(sqlite3_sql(stmt.get()));
  }
}

void Database::Detach(const std::string& schema) {
  CheckSchemaName(schema);
  const bool hadBatch = batchOwnsTransaction_;
  // The same commit-and-begin-again around DETACH as in AttachUri, for a transaction begun by a
  // batch.
  if (hadBatch) {
    ExecPlain(Handle(), "COMMIT");
    batchOwnsTransaction_ = false;
  }
  ExecPlain(Handle(), "DETACH DATABASE " + QuoteIdentifier(schema));
  if (hadBatch) {
    ExecPlain(db_, "BEGIN");
    batchOwnsTransaction_ = true;
  }
}

std::vector<std::string> Database::TableNames(const std::string& schema) const {
  CheckSchemaName(schema);
  auto stmt = Prepare(*this, "SELECT name FROM " + QuoteIdentifier(schema) +
                                 ".sqlite_master WHERE type = 'table' ORDER BY name");
  std::vector<std::string> names;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
  return names;
}

bool Database::TableExists(const std::string& name, const std::string& schema) const {
  CheckSchemaName(schema);
  auto stmt = Prepare(*this, "SELECT 1 FROM " + QuoteIdentifier(schema) +
                                 ".sqlite_master WHERE type = 'table' AND name = ?1 "
                                 "COLLATE NOCASE");
  BindValue(*this, stmt.get(), 1, name);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

std::vector<ColumnDef> Database::TableColumns(const std::string& name,
                                              const std::string& schema) const {
  if (!TableExists(name, schema)) throw DatabaseError("'" + name + "' tablosu bulunamadı");
  auto stmt = Prepare(*this, "SELECT name, type, pk FROM pragma_table_info(?1, ?2) ORDER BY cid");
  BindValue(*this, stmt.get(), 1, name);
  BindValue(*this, stmt.get(), 2, schema);
  std::vector<ColumnDef> columns;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
    columns.push_back(
        ColumnFromDeclaration(n ? n : "", t ? t : "", sqlite3_column_int(stmt.get(), 2)));
  }
  return columns;
}

void Database::StartTransaction() {
  // A caller starting a transaction inside a batch takes over the batch's open transaction. Once
  // the flag is cleared, InTransaction reports it, and the batch's earlier writes are committed or
  // rolled back with the caller's.
  if (batchOwnsTransaction_) {  // the open batch becomes the caller's transaction
    batchOwnsTransaction_ = false;
    return;
  }
  // Nested caller transactions are refused.
  if (InTransaction()) throw DatabaseError("Veritabanında zaten başlatılmış bir işlem var");
  ExecPlain(Handle(), "BEGIN");
}

void Database::Commit() {
  if (!InTransaction()) throw DatabaseError("Onaylanacak bir işlem başlatılmadı");
  ExecPlain(db_, "COMMIT");
  // Inside a batch, a fresh transaction is begun at once and handed back to the batch. Example:
  // BeginBatch begins one; StartTransaction takes it; Commit commits and begins another owned by
  // the batch; EndBatch commits that one.
  if (batchDepth_ > 0) {
    ExecPlain(db_, "BEGIN");
    batchOwnsTransaction_ = true;
  }
}

void Database::Rollback() {
  if (!InTransaction()) throw DatabaseError("Geri alınacak bir işlem başlatılmadı");
  ExecPlain(db_, "ROLLBACK");
  if (batchDepth_ > 0) {
    ExecPlain(db_, "BEGIN");
    batchOwnsTransaction_ = true;
  }
}

bool Database::InTransaction() const {
  // Only a caller's transaction counts here; one begun by a batch is hidden.
  return db_ && !sqlite3_get_autocommit(db_) && !batchOwnsTransaction_;
}

void Database::BeginBatch() {
  // Only the outermost BeginBatch can begin a transaction, and only when none is open. Inside a
  // caller's transaction the batch only counts depth.
  if (++batchDepth_ == 1 && db_ && sqlite3_get_autocommit(db_)) {
    ExecPlain(db_, "BEGIN");
    batchOwnsTransaction_ = true;
  }
}

void Database::EndBatch() {
  // An EndBatch without a matching BeginBatch is ignored.
  if (batchDepth_ == 0) return;
  if (--batchDepth_ == 0 && batchOwnsTransaction_) {
    batchOwnsTransaction_ = false;
    // The flag is cleared first, and COMMIT is sent only if a transaction is still open.
    if (db_ && !sqlite3_get_autocommit(db_)) ExecPlain(db_, "COMMIT");
  }
}

void Database::ExecSQL(const std::string& text, const Params& params, const std::string& schema) {
  CheckSchemaName(schema);
  RunSql(*this, text, params, schema, false);
}

void Database::ExecSQLForEach(const std::string& text, const std::vector<Params>& rows,
                              const std::string& schema) {
  CheckSchemaName(schema);
  if (rows.empty()) return;
  DialectContext context;
  context.defaultSchema = schema;
  // Table-name parameters are refused, because one statement is prepared once and then run for
  // every row.
  context.tableName = [](const std::string& param, const std::string&) -> std::string {
    throw DatabaseError("':" + param + "' tablo adı parametresi burada kullanılamaz");
  };
  const std::string sql = TranslateDialect(text, context);
  StatementHandle stmt = Prepare(*this, sql);
  // Where each of the statement's parameters sits in a row's values, found once by
  // name for rows laid out as the first one (looking names up for every row cost
  // more than running the statement).
  const int count = sqlite3_bind_parameter_count(stmt.get());
  std::vector<std::size_t> slots;
  const Params* layout = nullptr;
  const auto sameLayout = [](const Params& a, const Params& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t j = 0; j < a.size(); ++j)
      if (a[j].first != b[j].first) return false;
    return true;
  };
  for (const Params& params : rows) {
    // Bindings are cleared before each row, so a parameter a row leaves unset is NULL, not the
    // previous row's value.
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
    // Full binding by name runs on the first row and whenever a row's names or their order differ
    // from the stored layout. Example: after (:A, :B), a row with (:A, :B) binds by stored slot,
    // while (:B, :A) binds by name again.
    if (!layout || !sameLayout(*layout, params)) {
      BindParams(*this, stmt.get(), params, sql);  // checks every name, and raises
      layout = &params;
      slots.assign(static_cast<std::size_t>(count), 0);
      for (int i = 1; i <= count; ++i) {
        std::string_view name = sqlite3_bind_parameter_name(stmt.get(), i);
        if (!name.empty() && name.front() == ':') name.remove_prefix(1);
        for (std::size_t j = 0; j < params.size(); ++j) {
          std::string_view given = params[j].first;
          if (!given.empty() && given.front() == ':') given.remove_prefix(1);
          // The last setting wins, as in BindParams.
          if (SameIgnoringAsciiCase(given, name)) slots[static_cast<std::size_t>(i - 1)] = j;
        }
      }
    } else {
      for (int i = 1; i <= count; ++i)
        BindValue(*this, stmt.get(), i, params[slots[static_cast<std::size_t>(i - 1)]].second);
    }
    int rc;
    // Any rows the statement returns are stepped through and discarded.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) RaiseEngineError(sql);
  }
}

void Database::ExecScriptFile(const std::filesystem::path& file, const std::string& schema) {
  const std::string text = ReadSqlFile(file);
  // A script applies whole or not at all (and one journal round is faster than
  // one per statement); inside a caller's transaction it is part of that.
  const bool own = sqlite3_get_autocommit(Handle()) != 0;
  try {
    if (own) ExecPlain(db_, "BEGIN");
    ExecSQL(text, {}, schema);
    if (own) ExecPlain(db_, "COMMIT");
  } catch (const Error& e) {
    // Only a transaction this call began is rolled back, and a rollback failure is ignored. The
    // thrown message is prefixed with the script's path.
    if (own && !sqlite3_get_autocommit(db_))
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw DatabaseError(PathText(file) + ": " + e.what());
  }
}

void Database::CreateMemoryTable(const std::string& name, const std::vector<ColumnDef>& columns) {
  // An existing MEMORY table of the same name is dropped, so its rows and columns are replaced,
  // not merged.
  std::string sql = "DROP TABLE IF EXISTS MEMORY." + QuoteIdentifier(name) +
                    "; CREATE TABLE MEMORY." + QuoteIdentifier(name) + " (";
  for (std::size_t i = 0; i < columns.size(); ++i)
    sql += (i ? ", " : "") + ColumnDeclaration(columns[i]);
  ExecPlain(Handle(), sql + ")");
}

Transaction::Transaction(Database& db) : db_(db) { db_.StartTransaction(); }

// Rolls back only when Commit was not reached and a caller's transaction is still open. Errors are
// swallowed because a destructor must not throw.
Transaction::~Transaction() {
  if (!done_ && db_.InTransaction()) {
    try {
      db_.Rollback();
    } catch (...) {  // a destructor must not throw; the connection reports it next time
    }
  }
}

void Transaction::Commit() {
  db_.Commit();
  done_ = true;
}

}  // namespace revevora
