/*
 * Presents a Table as a grid, listening to it for the model's whole life. Columns are bound to
 * field indexes whenever the table is active; `rows_` is the row count the view knows, kept in
 * step by FollowRowCount, which turns a growth of one row while inserting into a row insert, the
 * loss of the pending insert row into a row removal, and any other change into a full reset. An
 * edit moves the table to the edited row, puts it in edit state if browsing, sets the field and,
 * in PostAtOnce mode, posts. The vertical header shows whether the current row is new (*), being
 * edited (✎) or just current (▶).
 */
#include "app/TableModel.hpp"

#include <QBrush>
#include <QPalette>
#include <algorithm>
#include <exception>

#include "app/RevevoraApplication.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"

namespace revevora {

TableModel::TableModel(Table& table, std::vector<ColumnSpec> columns, QObject* parent)
    : GridModel(parent),
      table_(table),
      columns_(std::move(columns)),
      fieldIndexes_(columns_.size(), -1) {
  // The destructor removes this listener again, so the table must outlive the model.
  table_.AddListener(this);
  ResolveFields();
  // An inactive table shows no rows.
  rows_ = table_.Active() ? table_.RecordCount() : 0;
}

TableModel::~TableModel() { table_.RemoveListener(this); }

void TableModel::SetCaption(int column, const QString& caption) {
  columns_.at(std::size_t(column)).caption = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

int TableModel::ColumnOf(const std::string& fieldName) const {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (SameIgnoringAsciiCase(columns_[c].fieldName, fieldName)) return int(c);
  }
  return -1;
}

void TableModel::ResolveFields() {
  // While the table is inactive the previous indexes stay; every column starts at -1, which
  // StateChanged takes as fields not yet resolved.
  if (!table_.Active()) return;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    Field* field = table_.FindField(columns_[c].fieldName);
    // A field the table lacks leaves the column at -1: its cells show nothing and refuse edits.
    fieldIndexes_[c] = field ? field->Index() : -1;
  }
}

bool TableModel::IsBoolean(int column) const {
  const int f = FieldIndex(column);
  return f >= 0 && table_.Fields(f).Type() == FieldType::Boolean;
}

bool TableModel::IsNumber(int column) const {
  const int f = FieldIndex(column);
  if (f < 0) return false;
  const FieldType t = table_.Fields(f).Type();
  return t == FieldType::Float || t == FieldType::Integer || t == FieldType::AutoInc;
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !table_.Active()) return {};
  const int row = index.row();
  const int f = FieldIndex(index.column());
  // While a loop has the table's views suspended the grid may still be painted;
  // rows that are gone by then show nothing.
  if (f < 0 || row >= table_.RecordCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      if (IsBoolean(index.column())) return {};
      return QString::fromStdString(table_.DisplayTextAt(row, f));
    case Qt::EditRole:
      if (IsBoolean(index.column()))
        return !IsNullValue(table_.ValueAt(row, f)) &&
               table_.ValueAt(row, f) != Value{std::int64_t{0}};
      return QString::fromStdString(table_.EditTextAt(row, f));
    case Qt::CheckStateRole:
      if (!IsBoolean(index.column())) return {};
      {
        const Value& v = table_.ValueAt(row, f);
        // Null, integer zero and double zero are unticked; anything else shows a tick.
        const bool on = !IsNullValue(v) && v != Value{std::int64_t{0}} && v != Value{0.0};
        return on ? Qt::Checked : Qt::Unchecked;
      }
    case Qt::TextAlignmentRole:
      if (IsBoolean(index.column())) return int(Qt::AlignCenter);
      return int((IsNumber(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
      return {};
  }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !table_.Active()) return false;
  const int column = index.column();
  const int f = FieldIndex(column);
  if (f < 0 || !columns_[std::size_t(column)].editable) return false;
  const bool check = role == Qt::CheckStateRole && IsBoolean(column);
  if (!check && !(role == Qt::EditRole && !IsBoolean(column))) return false;
  // A refused value (text that is not a number, a post that fails on leaving the
  // previous row) is the user's mistake: show it and keep the cell as it was.
  int row = index.row();
  try {
    // MoveToRow may return the row one lower when an untouched pending insert above it is
    // cancelled; if the table still is not on that row, the edit is dropped.
    if (table_.RecNo() != row) row = MoveToRow(row);
    if (table_.RecNo() != row) return false;
    // Only a browsing table is switched to edit state; in insert or edit state the value goes into
    // the current edit buffer.
    if (table_.State() == TableState::Browse) table_.Edit();
    Field& field = table_.Fields(f);
    if (check) {
      field.SetBoolean(value.toInt() == Qt::Checked);
    } else {
      field.SetText(value.toString().toStdString());
    }
  } catch (const std::exception& e) {
    RevevoraApplication::ReportError(e.what());
    return false;
  }
  // A row beyond those the view knows gets no repaint signal.
  if (row < rows_) emit dataChanged(this->index(row, column), this->index(row, column));
  // In any other mode the value stays pending until the row is left or the edit is posted
  // elsewhere.
  if (editMode_ == EditMode::PostAtOnce) {
    // The value is in the edit buffer either way; a refused post is reported and
    // the edit stays pending, as when leaving the row fails (Escape drops it).
    try {
      table_.Post();
    } catch (const std::exception& e) {
      RevevoraApplication::ReportError(e.what());
    }
  }
  return true;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (columns_[std::size_t(index.column())].editable) {
    flags |= IsBoolean(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return flags;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || std::size_t(section) >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[std::size_t(section)].caption;
    return {};
  }
  if (role == Qt::DisplayRole) {
    // Which row is new, being edited or current: the user sees what leaving it will do.
    if (section == insertRow_ && table_.State() == TableState::Insert) return QStringLiteral("*");
    if (section == table_.RecNo() && table_.State() == TableState::Edit) return QStringLiteral("✎");
    if (section == table_.RecNo()) return QStringLiteral("▶");
    return QString();
  }
  return {};
}

int TableModel::MoveToRow(int row) {
  // An inactive table, a row out of range or the current row causes no move, and the row comes
  // back unchanged.
  if (!table_.Active() || row < 0 || row >= table_.RecordCount() || row == table_.RecNo())
    return row;
  // Example: an untouched new row pending at 3, user clicks row 5: Cancel removes row 3, old row 5
  // becomes 4, so the table moves to 4; a click on row 2 keeps 2.
  if (table_.State() == TableState::Insert && !table_.Modified()) {
    // Storing it would leave an empty row the user never asked for (and, in a
    // table of choices, a blank choice).
    const int pending = table_.RecNo();
    table_.Cancel();
    if (row > pending) --row;
    if (row == table_.RecNo()) return row;
  }
  table_.MoveTo(row);
  return row;
}

void TableModel::SetCurrentRow(int row) {
  try {
    MoveToRow(row);
  } catch (const std::exception& e) {
    RevevoraApplication::ReportError(e.what());
    // The view is told the row that stayed current, so its selection can follow.
    emit CurrentRowChanged(table_.RecNo());
  }
}

bool TableModel::AppendRow() {
  // A second append is refused while a new row is still pending.
  if (!table_.Active() || table_.State() == TableState::Insert) return false;
  table_.Append();
  return true;
}

bool TableModel::CancelEdit() {
  if (!table_.Active() ||
      (table_.State() != TableState::Edit && table_.State() != TableState::Insert))
    return false;
  table_.Cancel();
  return true;
}

void TableModel::TableReset(Table&) {
  beginResetModel();
  ResolveFields();
  rows_ = table_.Active() ? table_.RecordCount() : 0;
  // The pending row is taken from the table's state, since a reset forgets the one known before.
  insertRow_ = table_.State() == TableState::Insert ? table_.RecNo() : -1;
  endResetModel();
  emit CurrentRowChanged(table_.Active() ? table_.RecNo() : -1);
}

void TableModel::FollowRowCount() {
  const int count = table_.Active() ? table_.RecordCount() : 0;
  if (count == rows_) return;
  // Example: `rows_` is 10, the table now has 11 records and is inserting at record 4: the view
  // gets one row inserted at 4.
  if (count == rows_ + 1 && table_.State() == TableState::Insert && table_.RecNo() >= 0) {
    insertRow_ = table_.RecNo();
    beginInsertRows({}, insertRow_, insertRow_);
    rows_ = count;
    endInsertRows();
    return;
  }
  // One row fewer while a pending row is known: that row is the one removed, even if no longer
  // inserting.
  if (count == rows_ - 1 && insertRow_ >= 0 && insertRow_ < rows_) {
    // The pending row was cancelled.
    const int gone = insertRow_;
    insertRow_ = -1;
    beginRemoveRows({}, gone, gone);
    rows_ = count;
    endRemoveRows();
    return;
  }
  // Any other change of count, such as several rows at once, rebuilds the whole view.
  TableReset(table_);
}

void TableModel::RowChanged(Table&, int row) {
  FollowRowCount();
  if (row >= 0 && row < rows_ && !columns_.empty()) {
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
  }
  // Every row header is repainted, since the *, ✎ and ▶ marks follow the table's state as well as
  // the row.
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void TableModel::CurrentChanged(Table&) {
  FollowRowCount();
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  emit CurrentRowChanged(table_.RecNo());
}

void TableModel::StateChanged(Table&) {
  // A column still at -1 means the fields have not been resolved, for example because the table
  // was opened after the model was made; a reset resolves them. A column naming a field the table
  // lacks keeps -1, so each state change then resets.
  const bool opened =
      std::find(fieldIndexes_.begin(), fieldIndexes_.end(), -1) != fieldIndexes_.end();
  if (table_.State() == TableState::Inactive || opened) {
    TableReset(table_);
    return;
  }
  FollowRowCount();
  // Once the table leaves insert state no row counts as pending, so the * mark and the removal
  // case of FollowRowCount no longer apply.
  if (table_.State() != TableState::Insert) insertRow_ = -1;
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

}  // namespace revevora
