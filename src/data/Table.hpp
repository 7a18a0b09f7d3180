#pragma once
// The data set over one table of a Database: a cursor over the table's rows, an
// edit buffer, events, a filter, and listeners for views.
//
// The rows (row id and values) are kept in memory in row-id order and read again
// on Open, Refresh and a change of filter; Post writes one prepared INSERT or
// UPDATE (by row id) and updates the copy; Delete likewise. Moving the cursor,
// Append, Insert and Refresh post a pending edit first, so that code walking the
// rows never loses an edit by moving on; Cancel and Close drop it. AfterScroll
// fires when the cursor comes to rest on another stored row (also after Open and
// Delete), not for a new row. Insert places the new row before the current one on
// screen; after a Refresh it shows in row-id order (at the end).
//
// While the table is in Insert state the pending row counts in RecordCount and
// sits at RecNo(). Views read any row without moving the cursor (ValueAt,
// DisplayTextAt, EditTextAt) and follow the table through TableListener. While
// controls are disabled no listener is told anything and the table's posts are
// batched in one transaction (Database::BeginBatch); enabling them to zero sends
// one TableReset. Events still fire while controls are disabled.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Separators.hpp"
#include "data/Database.hpp"
#include "data/Field.hpp"
#include "data/TableEvent.hpp"
#include "data/Value.hpp"

namespace revevora {

class Table;

class TableListener {
 public:
  virtual ~TableListener() = default;
  // Rows came, went or were reread: everything may have changed.
  virtual void TableReset(Table& table) = 0;
  // The values of one row changed (a post or an assignment in the edit buffer).
  virtual void RowChanged(Table& table, int row) = 0;
  // The cursor moved.
  virtual void CurrentChanged(Table& table) = 0;
  // Browse, Edit, Insert or Inactive.
  virtual void StateChanged(Table& table) = 0;
};

enum class TableState { Inactive, Browse, Edit, Insert };

class Table {
 public:
  // The row id; empty on an empty table. Every row id is a valid bookmark, also 0
  // and negative ones (HELMERTSONUC2D keys its rows from -1).
  using Bookmark = std::optional<std::int64_t>;

  // `schema` is "main" (MYDB), "MEMORY" or an attached name ("XX").
  Table(Database& db, std::string tableName, std::string schema = "main");
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& TableName() const { return name_; }
  const std::string& Schema() const { return schema_; }
  Database& Db() const { return db_; }

  void Open();
  void Close();
  bool Active() const { return state_ != TableState::Inactive; }
  TableState State() const { return state_; }
  // Deletes every row of the table (also while closed) and shows none.
  void EmptyTable();
  // Posts a pending edit, rereads the rows and stays on the same row id when it
  // still exists (else on the same position).
  void Refresh();

  void First();
  void Next();
  void Prior();
  void Last();
  void MoveTo(int row);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  int RecNo() const { return current_; }  // 0-based; -1 when empty

  void Append();
  // Appends finished rows, each its values in field order and of the column's
  // kind, with one prepared
  // INSERT per row and no per-row events (no OnNewRecord, BeforePost or field
  // OnChange): for writers that build whole rows in bulk, such as a search
  // storing its results. The cursor rests on the last row; views are told once
  // (nothing while they are suspended). A failing row raises DatabaseError; the
  // rows before it stay.
  void AppendRows(std::vector<std::vector<Value>>& rows);
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Whether a field was assigned since the row went into Edit or Insert state. The
  // values OnNewRecord gives a new row do not count: a grid drops a new row that
  // nobody filled in instead of storing it.
  bool Modified() const { return modified_; }

  // Moves to the first row whose column equals `value` exactly (text compared
  // case-sensitively, numbers by value, null matches null). False: cursor kept.
  bool Locate(const std::string& fieldName, const Value& value);

  Bookmark GetBookmark() const;
  bool BookmarkValid(Bookmark bookmark) const;
  void GotoBookmark(Bookmark bookmark);  // throws Error when the row is gone

  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

  // Fields are known once the table has been opened (or FieldByName is called on
  // a closed one whose table exists) and keep their settings across Close/Open.
  Field& FieldByName(const std::string& name);
  Field* FindField(const std::string& name);
  Field& Fields(int i);
  int FieldCount() const { return static_cast<int>(fields_.size()); }

  // A condition in the program's dialect applied as WHERE to the rows the table
  // shows; its parameters are bound. Rereads an open table.
  void SetFilter(std::string condition, Params params = {});
  void ClearFilter();
  bool Filtered() const { return !filter_.empty(); }

  void SetSeparators(Separators separators) { separators_ = separators; }
  const Separators& GetSeparators() const { return separators_; }

  // Views: any row, no cursor move. The current row in Edit/Insert state shows its
  // edit buffer.
  const Value& ValueAt(int row, int col) const;
  std::string DisplayTextAt(int row, int col) const;
  std::string EditTextAt(int row, int col) const;

  void AddListener(TableListener* listener);
  void RemoveListener(TableListener* listener);

  // Each event takes several handlers, run in the order added (see TableEvent).
  TableEvent<Table&> OnNewRecord;
  TableEvent<Table&> BeforePost;
  TableEvent<Table&> BeforeDelete;
  TableEvent<Table&> AfterScroll;
  TableEvent<Table&> AfterOpen;

 private:
  friend class Field;
  struct Row {
    std::int64_t rowid = 0;
    std::vector<Value> values;
  };
  struct Statements;

  void EnsureFields();
  void LoadRows();
  void CheckActive() const;
  void CheckBrowse();
  void SetCurrent(int row, bool scrolled);
  void SetState(TableState state);
  const Value& CurrentValue(int col) const;
  void AssignField(Field& field, Value value);
  void NotifyReset();
  void NotifyRow(int row);
  void NotifyCurrent();
  void NotifyState();

  Database& db_;
  std::string name_;
  std::string schema_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<Row> rows_;
  std::vector<Value> buffer_;
  int current_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  TableState state_ = TableState::Inactive;
  int disabled_ = 0;
  bool modified_ = false;
  std::string filter_;
  Params filterParams_;
  Separators separators_{};
  std::vector<TableListener*> listeners_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace revevora
