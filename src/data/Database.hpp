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
// it; raises DatabaseError with a Turkish message otherwise.
void CheckDatabaseFile(const std::filesystem::path& file);

}  // namespace revevora
