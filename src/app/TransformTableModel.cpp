#include "app/TransformTableModel.hpp"

#include "data/Field.hpp"
#include "data/Query.hpp"
#include "sheets/TransformSheet.hpp"

namespace revevora {

TransformPointsModel::TransformPointsModel(TransformSheet& sheet, std::vector<ColumnSpec> columns,
                                           QObject* parent)
    : TableModel(sheet.Helmert(), std::move(columns), parent), sheet_(sheet) {}

QVariant TransformPointsModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && role == Qt::ForegroundRole) return QColor(Qt::black);
  if (index.isValid() && role == Qt::BackgroundRole) {
    switch (sheet_.CellColour(index.row(), Column(index.column()).fieldName)) {
      case TransformSheet::CellTint::Consistent:
        return Consistent();
      case TransformSheet::CellTint::Inconsistent:
        return Inconsistent();
      case TransformSheet::CellTint::None:
        break;
    }
  }
  return TableModel::data(index, role);
}

// Group rows carry internalId 0; solution rows the 1-based number of their group.
TransformResultsModel::TransformResultsModel(Table& table, std::vector<ColumnSpec> columns,
                                             QObject* parent)
    : QAbstractItemModel(parent), table_(table), columns_(std::move(columns)) {
  table_.AddListener(this);
  Rebuild();
}

TransformResultsModel::~TransformResultsModel() { table_.RemoveListener(this); }

void TransformResultsModel::SetCaption(int column, const QString& caption) {
  columns_.at(std::size_t(column)).caption = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

namespace {

// The rows stored: a row being appended joins its group once it is posted.
int StoredRows(const Table& table) {
  return table.RecordCount() - (table.State() == TableState::Insert ? 1 : 0);
}

}  // namespace

int TransformResultsModel::GroupOf(std::int64_t count) {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    if (groups_[g].count == count) return static_cast<int>(g);
  return -1;
}

void TransformResultsModel::Rebuild() {
  beginResetModel();
  groups_.clear();
  groupOfRow_.clear();
  posInGroup_.clear();
  grouped_ = 0;
  fieldIndexes_.clear();
  countField_ = -1;
  if (table_.Active()) {
    for (const ColumnSpec& c : columns_) {
      const Field* f = table_.FindField(c.fieldName);
      fieldIndexes_.push_back(f ? f->Index() : -1);
    }
    if (const Field* f = table_.FindField("NoktaSayisi")) countField_ = f->Index();
    const int n = StoredRows(table_);
    groupOfRow_.reserve(std::size_t(n));
    posInGroup_.reserve(std::size_t(n));
    int last = -1;
    for (int r = 0; r < n; ++r) {
      const std::int64_t count =
          countField_ >= 0 ? ValueAsInteger(table_.ValueAt(r, countField_)) : 0;
      int g = last >= 0 && groups_[std::size_t(last)].count == count ? last : GroupOf(count);
      if (g < 0) {
        groups_.push_back({count, {}});
        g = static_cast<int>(groups_.size()) - 1;
      }
      posInGroup_.push_back(static_cast<int>(groups_[std::size_t(g)].rows.size()));
      groupOfRow_.push_back(g);
      groups_[std::size_t(g)].rows.push_back(r);
      last = g;
    }
    grouped_ = n;
  }
  endResetModel();
  emit RowsGrouped();
}

void TransformResultsModel::AppendNewRows() {
  if (!table_.Active()) return;
  const int n = StoredRows(table_);
  if (n < grouped_) {
    Rebuild();
    return;
  }
  int r = grouped_;
  while (r < n) {
    // The run of new rows with the same count goes in with one insert.
    const std::int64_t count = ValueAsInteger(table_.ValueAt(r, countField_));
    int end = r + 1;
    while (end < n && ValueAsInteger(table_.ValueAt(end, countField_)) == count) ++end;
    int g = GroupOf(count);
    if (g < 0) {
      beginInsertRows({}, GroupCount(), GroupCount());
      groups_.push_back({count, {}});
      endInsertRows();
      g = GroupCount() - 1;
    }
    Group& group = groups_[std::size_t(g)];
    const int first = static_cast<int>(group.rows.size());
    beginInsertRows(createIndex(g, 0, quintptr(0)), first, first + (end - r) - 1);
    for (int row = r; row < end; ++row) {
      posInGroup_.push_back(static_cast<int>(group.rows.size()));
      groupOfRow_.push_back(g);
      group.rows.push_back(row);
    }
    endInsertRows();
    r = end;
  }
  grouped_ = n;
  emit RowsGrouped();
}

int TransformResultsModel::TableRow(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == 0) return -1;
  const Group& g = groups_[std::size_t(index.internalId() - 1)];
  return index.row() < static_cast<int>(g.rows.size()) ? g.rows[std::size_t(index.row())] : -1;
}

QModelIndex TransformResultsModel::IndexOfRow(int tableRow) const {
  if (tableRow < 0 || tableRow >= grouped_) return {};
  const int g = groupOfRow_[std::size_t(tableRow)];
  return createIndex(posInGroup_[std::size_t(tableRow)], 0, quintptr(g + 1));
}

QModelIndex TransformResultsModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  if (!parent.isValid())
    return row < GroupCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
  if (parent.internalId() != 0) return {};
  if (row >= static_cast<int>(groups_[std::size_t(parent.row())].rows.size())) return {};
  return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TransformResultsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TransformResultsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return GroupCount();
  if (parent.internalId() != 0 || parent.column() != 0) return 0;
  return static_cast<int>(groups_[std::size_t(parent.row())].rows.size());
}

int TransformResultsModel::columnCount(const QModelIndex&) const {
  return static_cast<int>(columns_.size());
}

QVariant TransformResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.internalId() == 0) {
    if (role == Qt::DisplayRole && index.column() == 0) {
      const Group& g = groups_[std::size_t(index.row())];
      return QStringLiteral("Nokta Sayısı : %1 (%2)").arg(g.count).arg(g.rows.size());
    }
    return {};
  }
  const int row = TableRow(index);
  const int field = fieldIndexes_.empty() ? -1 : fieldIndexes_[std::size_t(index.column())];
  if (row < 0 || field < 0 || row >= table_.RecordCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(table_.DisplayTextAt(row, field));
  if (role == Qt::TextAlignmentRole &&
      columns_[std::size_t(index.column())].fieldName != "Noktalar")
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TransformResultsModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columnCount())
    return columns_[std::size_t(section)].caption;
  return {};
}

void TransformResultsModel::TableReset(Table&) { Rebuild(); }

void TransformResultsModel::RowChanged(Table&, int row) {
  if (row >= grouped_) {
    AppendNewRows();
    return;
  }
  const QModelIndex at = IndexOfRow(row);
  if (at.isValid()) emit dataChanged(at, at.siblingAtColumn(columnCount() - 1));
}

void TransformResultsModel::CurrentChanged(Table& table) { emit CurrentRowChanged(table.RecNo()); }

}  // namespace revevora
