#pragma once
// One SQLite connection holding every database the program addresses by name:
//   "main"   the program's file ("MYDB", data.abs) or, with no file name set, an
//            in-memory database (tests);
//   MEMORY   an in-memory schema attached at Connect, for the working tables that
//            vanish at exit;
//   any name given to Attach ("XX" for a transformation backup).
// SQL handed to ExecSQL, Query and Table filters is written in the program's own
// dialect and translated first (Dialect.hpp). Values are always bound, never
// pasted into SQL text. Engine errors are raised as DatabaseError carrying the
// engine's text and the statement.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Error.hpp"
#include "data/ColumnDef.hpp"
#include "data/Value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace revevora {

class DatabaseError : public Error {
 public:
  using Error::Error;
};

// The file is locked by another program (a second window, a backup tool) beyond
// the wait of kBusyTimeoutMs: in use, not damaged.
class DatabaseBusyError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// How long a statement waits for another program's lock on a file before it is
// reported as in use.
inline constexpr int kBusyTimeoutMs = 3000;

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The file of the main schema. An empty name means an in-memory main schema.
  void SetFileName(const std::filesystem::path& file);
  const std::filesystem::path& FileName() const { return fileName_; }
  bool FileExists() const;

  // Creates a new, empty database file under FileName(). Refuses an existing file.
  void CreateDatabase();

  // Opens FileName() read and write and attaches MEMORY. An existing file is first
  // checked in a read-only open (header and page structure); a file that is not a
  // SQLite database, or is damaged, raises DatabaseError and is never written to.
  void Connect();
  void Disconnect();
  bool Connected() const { return db_ != nullptr; }

  // Attaches a second database file under `schema` (letters, digits, '_'). A
  // missing file is created; an existing one is checked as in Connect.
  void Attach(const std::filesystem::path& file, const std::string& schema);

  // Attaches an existing file that comes from outside (a backup) under `schema`,
  // read-only and immutable: no journal beside it is rolled back into it, nothing
  // beside it is created or changed, and the file is never written. It is first
  // checked as CheckDatabaseFile does for such a file.
  void AttachFromOutside(const std::filesystem::path& file, const std::string& schema);

  // Checks a table of a file from outside against the columns the program writes
  // to it: every one is there, declared as the program declares it, and each value
  // fits its column (an integer within 32 bits, a truth value 0 or 1, a finite
  // number, a text within its length, NULL). Columns the program does not write
  // are ignored. Raises DatabaseError naming the table and the column.
  void CheckTableFromOutside(const std::string& name, const std::vector<ColumnDef>& columns,
                             const std::string& schema) const;
  void Detach(const std::string& schema);

  // Whether `schema` ("main", "MEMORY", "XX"; case-insensitive) has a table `name`
  // (case-insensitive, as SQLite compares names).
  bool TableExists(const std::string& name, const std::string& schema = "main") const;
  std::vector<std::string> TableNames(const std::string& schema = "main") const;

  // Transactions span every attached schema. Commit returns with the data on disk
  // (synchronous writes). A transaction started while a batch of table posts is
  // open (see BeginBatch) takes that batch over.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Whole-table loops post row by row; each post as its own transaction costs a
  // journal round per row. Tables open a batch while their controls are disabled:
  // the first batch opens a transaction when none is open, the last one to close
  // commits it. Counted, so nesting works.
  void BeginBatch();
  void EndBatch();

  // Open Query and Table objects on this connection.
  bool AnyDataSetOpen() const { return openDataSets_ > 0; }

  // Runs a text of one or more statements separated by ";". Unqualified table
  // names resolve in `schema` (for a backup file: "XX").
  void ExecSQL(const std::string& text, const Params& params = {},
               const std::string& schema = "main");

  // Runs one statement once for each set of values in `rows`, translated and
  // prepared once: for loading many rows, where preparing a statement per row
  // would cost most of the time. A failing row raises; the rows before it stay
  // done (run it in a transaction to have all or none).
  void ExecSQLForEach(const std::string& text, const std::vector<Params>& rows,
                      const std::string& schema = "main");

  // Loads a whole text file (UTF-8, or else the Turkish Windows code page) and runs
  // it as ExecSQL does. A missing or unreadable file raises DatabaseError naming
  // the file; nothing is run then.
  void ExecScriptFile(const std::filesystem::path& file, const std::string& schema = "main");

  // Drops and creates MEMORY.name with these columns, empty.
  void CreateMemoryTable(const std::string& name, const std::vector<ColumnDef>& columns);

  // The columns of a table as declared, in table order. Raises when it is missing.
  std::vector<ColumnDef> TableColumns(const std::string& name,
                                      const std::string& schema = "main") const;

  // For Query and Table.
  sqlite3* Handle() const;
  void DataSetOpened() { ++openDataSets_; }
  void DataSetClosed() { --openDataSets_; }
  [[noreturn]] void RaiseEngineError(const std::string& sql) const;

 private:
  void AttachUri(const std::string& uri, const std::string& schema);

  sqlite3* db_ = nullptr;  // owned; closed in Disconnect
  std::filesystem::path fileName_;
  int openDataSets_ = 0;
  int batchDepth_ = 0;
  bool batchOwnsTransaction_ = false;
};

// Starts a transaction; rolls it back at the end of its scope unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

// Checks that `file` is a readable, undamaged SQLite database without writing to
// it; raises DatabaseError with a Turkish message otherwise, DatabaseBusyError when
// another program holds it locked. A file from outside is opened immutable and is
// refused when a table of it is virtual or has computed (generated) columns, which
// reading it would run; the page check never evaluates them.
void CheckDatabaseFile(const std::filesystem::path& file, bool fromOutside = false);

// The URI by which SQLite opens `file` (every byte that is not a letter, digit,
// "-._~/" percent-escaped, so that "?", "#" and "%" in a name are the name's),
// read-only and immutable with `immutable`.
std::string SqliteFileUri(const std::filesystem::path& file, bool immutable);

}  // namespace revevora
