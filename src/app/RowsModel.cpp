/*
 * Maps a fixed list of grid columns onto a RowSource: each column's name is resolved once, in the
 * constructor, to a column of the rows (-1 when the rows have none), and cells are formatted only
 * when the view asks for them. Boolean columns are shown as check boxes without text; edits are
 * turned into text and handed to RowSource::SetTextAt after the edited row is made current.
 * `rowCount_` is a snapshot of the row count that only Reset refreshes, so the view learns of
 * added or removed rows through Reset, or through RowChanged noticing the count moved.
 */
#include "app/RowsModel.hpp"

#include <exception>

#include "app/RevevoraApplication.hpp"
#include "common/Text.hpp"
#include "sheets/Rows.hpp"

namespace revevora {
namespace {

// A nonzero integer or double is ticked; any other kind of value counts as unticked.
bool ValueAsTick(const Value& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i != 0;
  if (const auto* d = std::get_if<double>(&value)) return *d != 0.0;
  return false;
}

}  // namespace

RowsModel::RowsModel(RowSource& rows, std::vector<GridColumn> columns, QObject* parent)
    : GridModel(parent), rows_(rows), columns_(std::move(columns)) {
  // `sourceColumns_` is filled only here, in the same order as `columns_`.
  for (const GridColumn& column : columns_) sourceColumns_.push_back(rows_.ColumnIndex(column.name));
  rowCount_ = rows_.RowCount();
}

void RowsModel::SetCaption(int column, const QString& caption) {
  columns_.at(std::size_t(column)).caption = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

int RowsModel::ColumnOf(const std::string& name) const {
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (SameIgnoringAsciiCase(columns_[c].name, name)) return int(c);
  return -1;
}

bool RowsModel::IsBoolean(int column) const {
  const int source = SourceColumn(column);
  return source >= 0 && rows_.ColumnAt(source).type == FieldType::Boolean;
}

bool RowsModel::IsNumber(int column) const {
  const int source = SourceColumn(column);
  if (source < 0) return false;
  const FieldType type = rows_.ColumnAt(source).type;
  return type == FieldType::Float || type == FieldType::Integer || type == FieldType::AutoInc;
}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_; }

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int source = SourceColumn(index.column());
  // The row is checked against the rows' live count, not `rowCount_`, so a row gone before the
  // next Reset paints empty.
  if (source < 0 || row >= rows_.RowCount()) return {};
  const bool boolean = IsBoolean(index.column());
  switch (role) {
    case Qt::DisplayRole:
      if (boolean) return {};
      // Display and edit text differ only in the last argument passed to TextAt.
      return QString::fromStdString(rows_.TextAt(row, source, true));
    case Qt::EditRole:
      if (boolean) return ValueAsTick(rows_.ValueAt(row, source));
      return QString::fromStdString(rows_.TextAt(row, source, false));
    case Qt::CheckStateRole:
      if (!boolean) return {};
      return ValueAsTick(rows_.ValueAt(row, source)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      if (boolean) return int(Qt::AlignCenter);
      return int((IsNumber(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
      return {};
  }
}

bool RowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const int column = index.column();
  const int source = SourceColumn(column);
  // Both the grid column and the rows must allow editing; a column with no source column never
  // takes a value.
  if (source < 0 || !columns_[std::size_t(column)].editable || !rows_.Editable(source)) return false;
  const bool boolean = IsBoolean(column);
  const bool check = role == Qt::CheckStateRole && boolean;
  // Only two pairs are accepted: a check state on a boolean column, and edit text on any other
  // column.
  if (!check && !(role == Qt::EditRole && !boolean)) return false;
  // A refused value is the user's mistake: show it and keep the cell as it was.
  try {
    // The edited row is made current first; a failure to move there is reported like a refused
    // value.
    if (rows_.CurrentRow() != index.row()) rows_.SetCurrentRow(index.row());
    // A check box becomes the text "True" or "False", so boolean cells go through the same text
    // path as the others.
    const std::string text = check ? (value.toInt() == Qt::Checked ? "True" : "False")
                                   : value.toString().toStdString();
    rows_.SetTextAt(index.row(), source, text);
  } catch (const std::exception& e) {
    RevevoraApplication::ReportError(e.what());
    return false;
  }
  return true;
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const int source = SourceColumn(index.column());
  if (columns_[std::size_t(index.column())].editable && source >= 0 && rows_.Editable(source))
    flags |= IsBoolean(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return flags;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || std::size_t(section) >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[std::size_t(section)].caption;
    return {};
  }
  // The vertical header marks only the current row, with ▶.
  if (role == Qt::DisplayRole) return section == rows_.CurrentRow() ? QStringLiteral("▶") : QString();
  return {};
}

int RowsModel::CurrentRow() const { return rows_.CurrentRow(); }

void RowsModel::SetCurrentRow(int row) {
  try {
    rows_.SetCurrentRow(row);
  } catch (const std::exception& e) {
    RevevoraApplication::ReportError(e.what());
    // After a refused move the view is told the row that stayed current, so its selection can
    // return there.
    emit CurrentRowChanged(rows_.CurrentRow());
  }
}

void RowsModel::Reset() {
  beginResetModel();
  rowCount_ = rows_.RowCount();
  endResetModel();
  emit CurrentRowChanged(rows_.CurrentRow());
}

void RowsModel::RowChanged(int row) {
  // A different row count means rows were added or removed; only a full reset brings the snapshot
  // and the view back in step.
  if (rows_.RowCount() != rowCount_) {
    Reset();
    return;
  }
  if (row >= 0 && row < rowCount_ && !columns_.empty())
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

void RowsModel::CurrentRowMoved(int row) {
  // Every row header is repainted, since both the old and the new current row change their ▶ mark.
  if (rowCount_ > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount_ - 1);
  emit CurrentRowChanged(row);
}

void RowsModel::Repaint(const QList<int>& roles) {
  // With no rows or no columns there is no valid range to repaint, so nothing is emitted.
  if (rowCount_ > 0 && !columns_.empty())
    emit dataChanged(index(0, 0), index(rowCount_ - 1, int(columns_.size()) - 1), roles);
}

}  // namespace revevora
