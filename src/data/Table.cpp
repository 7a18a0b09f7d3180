/*
 * Keeps an in-memory copy of one table's rows, each with its row id, read by a SELECT in row-id
 * order and kept in step by three prepared statements built at Open. The cursor (current_, bof_,
 * eof_), the edit buffer and the state move together: Edit, Append and Insert copy a row into
 * buffer_, AssignField writes there, and Post binds it to INSERT or UPDATE and moves it back into
 * the row. Views hear of every change through the Notify methods, which are silent while controls
 * are disabled.
 */
#include "data/Table.hpp"

#include <algorithm>
#include <utility>

#include "common/Text.hpp"
#include "data/Dialect.hpp"
#include "data/Query.hpp"
#include "data/Statement.hpp"

namespace revevora {
namespace {

// Null equals only null, and two texts compare byte for byte. A text against a number compares the
// ValueAsString forms, and two integers compare exactly. Any other pair compares as floats, so int
// 2 and double 2.0 are equal.
bool ValuesEqual(const Value& a, const Value& b) {
  if (IsNullValue(a) || IsNullValue(b)) return IsNullValue(a) && IsNullValue(b);
  const bool aText = std::holds_alternative<std::string>(a);
  const bool bText = std::holds_alternative<std::string>(b);
  if (aText && bText) return std::get<std::string>(a) == std::get<std::string>(b);
  if (aText || bText) return ValueAsString(a) == ValueAsString(b);
  if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b))
    return std::get<std::int64_t>(a) == std::get<std::int64_t>(b);
  return ValueAsFloat(a) == ValueAsFloat(b);
}

}  // namespace

struct Table::Statements {
  StatementHandle insert;
  StatementHandle update;
  StatementHandle remove;
};

Table::Table(Database& db, std::string tableName, std::string schema)
    : db_(db), name_(std::move(tableName)), schema_(std::move(schema)) {}

Table::~Table() {
  // Open registered the data set with the database, so a table destroyed while open unregisters
  // it.
  if (Active()) db_.DataSetClosed();
  // Each DisableControls left a batch open, and ending them all keeps the count balanced. Errors
  // are swallowed, since a destructor must not throw.
  while (disabled_ > 0) {
    --disabled_;
    try {
      db_.EndBatch();
    } catch (...) {  // nothing to report to at destruction
    }
  }
}

void Table::EnsureFields() {
  // Existing Field objects are matched to the current columns by name, ignoring case, so their
  // settings survive a reopen even if a column moved; fields whose column is gone are dropped.
  const auto columns = db_.TableColumns(name_, schema_);
  std::vector<std::unique_ptr<Field>> fields;
  fields.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    auto old = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
      // `f &&` skips slots already moved into the new list, which are null.
      return f && SameIgnoringAsciiCase(f->Name(), columns[i].name);
    });
    if (old != fields_.end()) {
      (*old)->column_ = columns[i];
      (*old)->index_ = static_cast<int>(i);
      fields.push_back(std::move(*old));
    } else {
      fields.push_back(std::make_unique<Field>(*this, columns[i], static_cast<int>(i)));
    }
  }
  fields_ = std::move(fields);
}

void Table::LoadRows() {
  const std::string target = QuoteIdentifier(schema_) + "." + QuoteIdentifier(name_);
  // The row id is selected as column 0, so field i is read from column i + 1.
  std::string sql = "SELECT rowid";
  for (const auto& f : fields_) sql += ", " + QuoteIdentifier(f->Name());
  sql += " FROM " + target;
  if (!filter_.empty()) {
    DialectContext context;
    context.defaultSchema = schema_;
    // The filter is in the program's dialect and is translated first; its parameters are bound
    // from filterParams_ below.
    sql += " WHERE (" + TranslateDialect(filter_, context) + ")";
  }
  sql += " ORDER BY rowid";
  auto stmt = Prepare(db_, sql);
  BindParams(db_, stmt.get(), filterParams_, sql);
  std::vector<Row> rows;
  const int n = static_cast<int>(fields_.size());
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    Row row;
    row.rowid = sqlite3_column_int64(stmt.get(), 0);
    row.values.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) row.values.push_back(ColumnValue(stmt.get(), c + 1));
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) db_.RaiseEngineError(sql);
  // Rows are gathered apart and swapped in only after the step loop succeeds, so a failing read
  // leaves rows_ as it was.
  rows_ = std::move(rows);
}

void Table::Open() {
  if (Active()) return;
  EnsureFields();
  LoadRows();
  const std::string target = QuoteIdentifier(schema_) + "." + QuoteIdentifier(name_);
  auto statements = std::make_unique<Statements>();
  std::string columns, marks, sets;
  // Placeholders follow field position: with three fields the statements read VALUES (?1, ?2, ?3)
  // and SET a = ?1, b = ?2, c = ?3 WHERE rowid = ?4, as Post binds them.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string c = QuoteIdentifier(fields_[i]->Name());
    std::string mark(1, '?');
    mark += std::to_string(i + 1);
    columns += (i ? ", " : "") + c;
    marks += (i ? ", " : "") + mark;
    sets += (i ? ", " : "") + c + " = " + mark;
  }
  std::string last(1, '?');
  last += std::to_string(fields_.size() + 1);
  statements->insert =
      Prepare(db_, "INSERT INTO " + target + " (" + columns + ") VALUES (" + marks + ")");
  statements->update = Prepare(db_, "UPDATE " + target + " SET " + sets + " WHERE rowid = " + last);
  statements->remove = Prepare(db_, "DELETE FROM " + target + " WHERE rowid = ?1");
  statements_ = std::move(statements);
  db_.DataSetOpened();
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  SetState(TableState::Browse);
  NotifyReset();
  AfterOpen(*this);
  if (!rows_.empty()) AfterScroll(*this);
}

void Table::Close() {
  if (!Active()) return;
  // A pending edit is dropped unposted, along with the prepared statements.
  rows_.clear();
  buffer_.clear();
  statements_.reset();
  current_ = -1;
  bof_ = eof_ = true;
  db_.DataSetClosed();
  SetState(TableState::Inactive);
  NotifyReset();
}

void Table::EmptyTable() {
  // Cancelling first removes an unposted inserted row from rows_ rather than leaving it after the
  // DELETE.
  if (state_ == TableState::Edit || state_ == TableState::Insert) Cancel();
  const std::string target = QuoteIdentifier(schema_) + "." + QuoteIdentifier(name_);
  auto stmt = Prepare(db_, "DELETE FROM " + target);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) db_.RaiseEngineError(sqlite3_sql(stmt.get()));
  // On a closed table only the stored rows are deleted; there is no cursor to reset.
  if (!Active()) return;
  rows_.clear();
  current_ = -1;
  bof_ = eof_ = true;
  NotifyReset();
}

void Table::Refresh() {
  CheckBrowse();
  // Example: with row ids 3, 5, 9 and the cursor on 5 at position 1, if 5 is gone the rows become
  // 3, 9 and position 1 puts the cursor on 9. With one row left, the position is clamped to 0.
  const std::int64_t rowid = current_ >= 0 ? rows_[current_].rowid : 0;
  const int position = current_;
  LoadRows();
  current_ = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].rowid == rowid) current_ = static_cast<int>(i);
  if (current_ < 0 && !rows_.empty())
    current_ = std::clamp(position, 0, static_cast<int>(rows_.size()) - 1);
  bof_ = current_ <= 0;
  eof_ = rows_.empty();
  NotifyReset();
}

void Table::CheckActive() const {
  if (!Active()) throw DatabaseError("'" + name_ + "' tablosu açık değil");
}

void Table::CheckBrowse() {
  CheckActive();
  // If this Post raises, the calling move or refresh does not happen.
  if (state_ == TableState::Edit || state_ == TableState::Insert) Post();
}

void Table::SetCurrent(int row, bool scrolled) {
  const bool moved = row != current_;
  current_ = row;
  if (moved) NotifyCurrent();
  if (moved && scrolled) AfterScroll(*this);
}

void Table::First() {
  CheckBrowse();
  bof_ = true;
  eof_ = rows_.empty();
  SetCurrent(rows_.empty() ? -1 : 0, true);
}

void Table::Next() {
  CheckBrowse();
  // At the last row Next only sets eof_ and the cursor stays, which ends a `while (!Eof())` walk.
  if (current_ + 1 < RecordCount()) {
    bof_ = eof_ = false;
    SetCurrent(current_ + 1, true);
  } else {
    eof_ = true;
  }
}

void Table::Prior() {
  CheckBrowse();
  if (current_ > 0) {
    bof_ = eof_ = false;
    SetCurrent(current_ - 1, true);
  } else {
    bof_ = true;
  }
}

void Table::Last() {
  CheckBrowse();
  eof_ = true;
  bof_ = rows_.empty();
  SetCurrent(RecordCount() - 1, true);
}

void Table::MoveTo(int row) {
  CheckBrowse();
  if (row < 0 || row >= RecordCount())
    throw RangeError("'" + name_ + "' tablosunda " + std::to_string(row) + ". satır yok");
  bof_ = eof_ = false;
  SetCurrent(row, true);
}

void Table::Append() {
  CheckBrowse();
  // The new row holds one null per field and row id 0 until Post stores it.
  rows_.push_back(Row{0, std::vector<Value>(fields_.size())});
  buffer_ = rows_.back().values;
  current_ = RecordCount() - 1;
  bof_ = eof_ = false;
  SetState(TableState::Insert);
  NotifyReset();
  // modified_ is cleared after OnNewRecord, because its handlers assign defaults through
  // AssignField, which sets it.
  OnNewRecord(*this);
  modified_ = false;
}

// Taken by non-const reference because each row's values are moved into rows_.
void Table::AppendRows(std::vector<std::vector<Value>>& rows) {
  CheckBrowse();
  if (rows.empty()) return;
  sqlite3_stmt* stmt = statements_->insert.get();
  // The destructor runs both after the loop and when a row throws, so the cursor, bof_/eof_ and
  // the single TableReset reflect the rows stored so far.
  struct Notify {
    Table& table;
    sqlite3_stmt* stmt;
    ~Notify() {
      sqlite3_clear_bindings(stmt);  // the texts were bound without a copy
      table.current_ = table.RecordCount() - 1;
      table.bof_ = table.eof_ = table.rows_.empty();
      table.NotifyReset();
    }
  } notify{*this, stmt};
  for (std::vector<Value>& values : rows) {
    if (values.size() != fields_.size())
      throw DatabaseError("'" + name_ + "' tablosuna eklenen satırın sütun sayısı yanlış");
    // Every parameter is bound for every row, and the texts outlive the step:
    // SQLite need not copy them nor clear the bindings.
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      int bound = SQLITE_OK;
      if (const auto* text = std::get_if<std::string>(&values[i]))
        bound = sqlite3_bind_text(stmt, at, text->data(), static_cast<int>(text->size()),
                                  SQLITE_STATIC);
      else
        BindValue(db_, stmt, at, values[i]);
      if (bound != SQLITE_OK) db_.RaiseEngineError(sqlite3_sql(stmt));
    }
    const int rc = sqlite3_step(stmt);
    // Resetting before the check lets the statement run again after a failure, and bindings are
    // cleared then because the texts they point into may not last.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
      sqlite3_clear_bindings(stmt);
      db_.RaiseEngineError(sqlite3_sql(stmt));
    }
    Row row{sqlite3_last_insert_rowid(db_.Handle()), std::move(values)};
    // An AutoInc column left null gets the row id in the copy, e.g. row id 17 becomes ID 17.
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i]->Type() == FieldType::AutoInc && IsNullValue(row.values[i]))
        row.values[i] = row.rowid;
    rows_.push_back(std::move(row));
  }
}

void Table::Insert() {
  CheckBrowse();
  // The new row goes before the current one, or at position 0 on an empty table.
  const int at = std::max(current_, 0);
  rows_.insert(rows_.begin() + at, Row{0, std::vector<Value>(fields_.size())});
  buffer_ = rows_[at].values;
  current_ = at;
  bof_ = eof_ = false;
  SetState(TableState::Insert);
  NotifyReset();
  OnNewRecord(*this);
  modified_ = false;
}

void Table::Edit() {
  CheckActive();
  if (state_ == TableState::Edit || state_ == TableState::Insert) return;
  if (rows_.empty()) {
    Append();
    return;
  }
  buffer_ = rows_[current_].values;
  modified_ = false;
  SetState(TableState::Edit);
}

void Table::Post() {
  CheckActive();
  if (state_ != TableState::Edit && state_ != TableState::Insert) return;
  // BeforePost runs before binding, so a handler's changes to the buffer are written.
  BeforePost(*this);
  sqlite3_stmt* stmt =
      state_ == TableState::Insert ? statements_->insert.get() : statements_->update.get();
  for (std::size_t i = 0; i < buffer_.size(); ++i)
    BindValue(db_, stmt, static_cast<int>(i + 1), buffer_[i]);
  if (state_ == TableState::Edit)
    BindValue(db_, stmt, static_cast<int>(buffer_.size() + 1), rows_[current_].rowid);
  const int rc = sqlite3_step(stmt);
  // Reset and clear precede the check, so the statement stays reusable. A failed step leaves the
  // state and buffer_ untouched, so the edit can be posted again.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) db_.RaiseEngineError(sqlite3_sql(stmt));
  Row& row = rows_[current_];
  if (state_ == TableState::Insert) {
    row.rowid = sqlite3_last_insert_rowid(db_.Handle());
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i]->Type() == FieldType::AutoInc && IsNullValue(buffer_[i]))
        buffer_[i] = row.rowid;
  }
  row.values = std::move(buffer_);
  buffer_.clear();
  modified_ = false;
  SetState(TableState::Browse);
  NotifyRow(current_);
}

void Table::Cancel() {
  CheckActive();
  modified_ = false;
  if (state_ == TableState::Insert) {
    rows_.erase(rows_.begin() + current_);
    buffer_.clear();
    // Example: Append on three rows made row 3; erasing it leaves min(3, 2), row 2. On a table
    // that was empty, the cursor becomes -1.
    current_ = std::min(current_, RecordCount() - 1);
    eof_ = rows_.empty();
    SetState(TableState::Browse);
    NotifyReset();
  } else if (state_ == TableState::Edit) {
    buffer_.clear();
    SetState(TableState::Browse);
    // Views are told the row changed, so they show the stored values again.
    NotifyRow(current_);
  }
}

void Table::Delete() {
  CheckActive();
  // Deleting an unposted row only discards it; nothing reaches the database.
  if (state_ == TableState::Insert) {
    Cancel();
    return;
  }
  // Changes to a row being edited are discarded, not posted, before it is deleted.
  if (state_ == TableState::Edit) Cancel();
  if (rows_.empty()) throw DatabaseError("'" + name_ + "' tablosunda silinecek kayıt yok");
  BeforeDelete(*this);
  sqlite3_stmt* stmt = statements_->remove.get();
  BindValue(db_, stmt, 1, rows_[current_].rowid);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) db_.RaiseEngineError(sqlite3_sql(stmt));
  rows_.erase(rows_.begin() + current_);
  // The cursor keeps its index, landing on the next row or the new last one: deleting position 2
  // of three rows leaves it on 1.
  current_ = std::min(current_, RecordCount() - 1);
  eof_ = rows_.empty();
  bof_ = current_ <= 0;
  NotifyReset();
  if (!rows_.empty()) AfterScroll(*this);
}

bool Table::Locate(const std::string& fieldName, const Value& value) {
  CheckBrowse();
  const int col = FieldByName(fieldName).Index();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (ValuesEqual(rows_[i].values[col], value)) {
      bof_ = eof_ = false;
      SetCurrent(static_cast<int>(i), true);
      return true;
    }
  }
  return false;
}

Table::Bookmark Table::GetBookmark() const {
  CheckActive();
  // A row being inserted has no row id yet.
  if (current_ < 0 || state_ == TableState::Insert) return std::nullopt;
  return rows_[current_].rowid;
}

// Only rows in memory count, so a row hidden by the filter is not valid here.
bool Table::BookmarkValid(Bookmark bookmark) const {
  return bookmark && std::any_of(rows_.begin(), rows_.end(),
                                 [&](const Row& r) { return r.rowid == *bookmark; });
}

void Table::GotoBookmark(Bookmark bookmark) {
  CheckBrowse();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (bookmark && rows_[i].rowid == *bookmark) {
      bof_ = eof_ = false;
      SetCurrent(static_cast<int>(i), true);
      return;
    }
  }
  throw DatabaseError("'" + name_ + "' tablosunda işaretlenen kayıt artık yok");
}

void Table::DisableControls() {
  db_.BeginBatch();
  ++disabled_;
}

void Table::EnableControls() {
  // A surplus call returns before EndBatch, keeping the batch count balanced.
  if (disabled_ == 0) return;
  --disabled_;
  if (disabled_ == 0) {
    // Only the call that brings the count to zero tells the views, with one TableReset before the
    // batch ends.
    NotifyReset();
  }
  db_.EndBatch();
}

Field* Table::FindField(const std::string& name) {
  // A closed table has no fields yet, so its columns are read when the table exists, letting
  // fields be set up before Open.
  if (fields_.empty() && db_.Connected() && db_.TableExists(name_, schema_)) EnsureFields();
  for (auto& f : fields_)
    if (SameIgnoringAsciiCase(f->Name(), name)) return f.get();
  return nullptr;
}

Field& Table::FieldByName(const std::string& name) {
  if (Field* f = FindField(name)) return *f;
  throw DatabaseError("'" + name_ + "' tablosunda '" + name + "' alanı bulunamadı");
}

Field& Table::Fields(int i) {
  if (i < 0 || i >= FieldCount())
    throw RangeError("'" + name_ + "' tablosunda " + std::to_string(i) + ". alan yok");
  return *fields_[static_cast<std::size_t>(i)];
}

void Table::SetFilter(std::string condition, Params params) {
  // On an open table a pending edit is posted first; a closed one only stores the condition for
  // its next Open.
  if (Active()) CheckBrowse();
  std::string oldFilter = std::exchange(filter_, std::move(condition));
  Params oldParams = std::exchange(filterParams_, std::move(params));
  if (!Active()) return;
  try {
    Refresh();
  } catch (...) {  // a refused condition leaves the table as it was
    // LoadRows replaces rows_ only on success, so restoring the old condition keeps rows and
    // filter consistent.
    filter_ = std::move(oldFilter);
    filterParams_ = std::move(oldParams);
    throw;
  }
}

void Table::ClearFilter() { SetFilter({}, {}); }

const Value& Table::ValueAt(int row, int col) const {
  if (row < 0 || row >= RecordCount() || col < 0 || col >= FieldCount())
    throw RangeError("'" + name_ + "' tablosunda böyle bir hücre yok");
  if (row == current_ && (state_ == TableState::Edit || state_ == TableState::Insert))
    return buffer_[static_cast<std::size_t>(col)];
  return rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(col)];
}

std::string Table::DisplayTextAt(int row, int col) const {
  return fields_[static_cast<std::size_t>(col)]->TextOf(row, ValueAt(row, col), true);
}

std::string Table::EditTextAt(int row, int col) const {
  return fields_[static_cast<std::size_t>(col)]->TextOf(row, ValueAt(row, col), false);
}

const Value& Table::CurrentValue(int col) const {
  CheckActive();
  if (current_ < 0) {
    static const Value kNull;
    return kNull;
  }
  return ValueAt(current_, col);
}

void Table::AssignField(Field& field, Value value) {
  if (state_ != TableState::Edit && state_ != TableState::Insert)
    throw DatabaseError("'" + name_ + "' tablosu düzenleme ya da ekleme kipinde değil");
  buffer_[static_cast<std::size_t>(field.Index())] = std::move(value);
  modified_ = true;
  field.OnChange(field);
  NotifyRow(current_);
}

void Table::SetState(TableState state) {
  if (state == state_) return;
  state_ = state;
  NotifyState();
}

void Table::AddListener(TableListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Table::RemoveListener(TableListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Listeners are copied first: a view may detach itself while being told.
void Table::NotifyReset() {
  if (disabled_ > 0) return;
  for (auto* l : std::vector<TableListener*>(listeners_)) l->TableReset(*this);
}

void Table::NotifyRow(int row) {
  if (disabled_ > 0 || row < 0) return;
  for (auto* l : std::vector<TableListener*>(listeners_)) l->RowChanged(*this, row);
}

void Table::NotifyCurrent() {
  if (disabled_ > 0) return;
  for (auto* l : std::vector<TableListener*>(listeners_)) l->CurrentChanged(*this);
}

void Table::NotifyState() {
  if (disabled_ > 0) return;
  for (auto* l : std::vector<TableListener*>(listeners_)) l->StateChanged(*this);
}

}  // namespace revevora
