/*
 * Serves the transformation sheet's two grids from their tables. TransformPointsModel adds to the
 * generic table model the sheet's cell tints and the check points' own texts, colour and font, and
 * asks the sheet for both each time a cell is drawn. TransformResultsModel keeps its own index
 * over the result table: groups_ holds each point count with its table rows in shown order, while
 * groupOfRow_ and posInGroup_ map a table row back to its place. Rebuild fills all three,
 * AppendNewRows extends them, sort and Reindex reorder them, and index, parent and rowCount read
 * only them. The table's listener calls drive these updates, so the table must outlive the model.
 */
#include "app/TransformTableModel.hpp"

#include <algorithm>
#include <cstdlib>

#include <QFont>

#include "data/Field.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "data/Query.hpp"
#include "sheets/TransformSheet.hpp"

namespace revevora {

// The points grid is always HELMERT2D; the sheet is kept for the check points and the tints.
TransformPointsModel::TransformPointsModel(TransformSheet& sheet, std::vector<ColumnSpec> columns,
                                           QObject* parent)
    : TableModel(sheet.Helmert(), std::move(columns), parent), sheet_(sheet) {}

QVariant TransformPointsModel::data(const QModelIndex& index, int role) const {
  if (index.isValid()) {
    // A check point's row answers first. Any role or column it leaves invalid falls through to the
    // ordinary handling below, so its coordinates still show from the table and its background
    // still takes the sheet's tint.
    if (const auto check = sheet_.CheckPointAt(index.row())) {
      const QVariant shown = CheckPointData(*check, Column(index.column()).fieldName, role);
      if (shown.isValid()) return shown;
    }
  }
  // The sheet's tints are light, so the text is forced black rather than left to the palette.
  if (index.isValid() && role == Qt::ForegroundRole) return QColor(Qt::black);
  // Consistency reads as a word ("Uyuşumlu" / "Uyuşumsuz"), not as a check box.
  if (index.isValid() && Column(index.column()).fieldName == "UYUSUMLU") {
    // Returning nothing for the check-state role is what removes the check box from a column the
    // base model would draw as boolean.
    if (role == Qt::CheckStateRole) return {};
    if (role == Qt::DisplayRole) {
      // The field is looked up again on each call. Rows past the record count, such as one the
      // grid is about to append, get no text here and fall through to the base model.
      const Field* f = table().FindField("UYUSUMLU");
      if (f && index.row() < table().RecordCount())
        return QString::fromStdString(table().DisplayTextAt(index.row(), f->Index()));
    }
  }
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

QVariant TransformPointsModel::CheckPointData(const TransformSheet::CheckPoint& check,
                                              const std::string& field, int role) const {
  const Separators& sep = sheet_.GetSeparators();
  // Colour and italic font apply to every column of a check point's row, so the whole row stands
  // apart from the solution's points.
  if (role == Qt::ForegroundRole) return CheckPointText();
  if (role == Qt::FontRole) {
    QFont font;
    font.setItalic(true);
    return font;
  }
  // Uses the sheet's own separators. For example, x = 4512345.6789 with a comma decimal separator
  // shows as "4512345,679": the pattern keeps three decimals and has no thousands grouping.
  if (role == Qt::ToolTipRole)
    return QStringLiteral("Kontrol noktası, çözüme katılmadı. Dönüştürülmüş X = %1, Y = %2")
        .arg(QString::fromStdString(FormatPattern("###0.000", check.x, sep)),
             QString::fromStdString(FormatPattern("###0.000", check.y, sep)));
  // Roles other than display (check state, alignment and so on) are left to the caller's fallback.
  if (role != Qt::DisplayRole) return {};
  if (field == "VX") return QString::fromStdString(FormatPattern("###0.000", check.vx, sep));
  if (field == "VY") return QString::fromStdString(FormatPattern("###0.000", check.vy, sep));
  if (field == "UYUSUMLU") return QStringLiteral("Kontrol");
  // Other columns of a check point show the stored table values.
  return {};
}

// Group rows carry internalId 0; solution rows the 1-based number of their group.
TransformResultsModel::TransformResultsModel(Table& table, std::vector<ColumnSpec> columns,
                                             QObject* parent)
    : QAbstractItemModel(parent), table_(table), columns_(std::move(columns)) {
  // Registers before the first Rebuild so no change of the table is missed. The destructor removes
  // the registration, so the table must still exist when the model is destroyed.
  table_.AddListener(this);
  Rebuild();
}

TransformResultsModel::~TransformResultsModel() { table_.RemoveListener(this); }

void TransformResultsModel::SetCaption(int column, const QString& caption) {
  // `at` throws for a column outside the list instead of writing past its end.
  columns_.at(std::size_t(column)).caption = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

namespace {

// The rows stored: a row being appended joins its group once it is posted.
int StoredRows(const Table& table) {
  // A row in Insert state is counted by the table but not yet posted, so it stays out of the
  // groups. It joins them when AppendNewRows next runs after it is posted.
  return table.RecordCount() - (table.State() == TableState::Insert ? 1 : 0);
}

}  // namespace

// A linear search over the groups; there is one group per distinct point count, so the list stays
// short. Returns -1 when the count has not been seen yet.
int TransformResultsModel::GroupOf(std::int64_t count) {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    if (groups_[g].count == count) return static_cast<int>(g);
  return -1;
}

// Regroups from scratch inside a model reset. Any sort is dropped, so the table's order shows
// again.
void TransformResultsModel::Rebuild() {
  beginResetModel();
  sortColumn_ = -1;
  groups_.clear();
  groupOfRow_.clear();
  posInGroup_.clear();
  grouped_ = 0;
  fieldIndexes_.clear();
  // Without a NoktaSayisi field every row gets count 0, and so all rows fall into a single group.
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
      // Consecutive rows usually share a count, so the previous row's group is tried before the
      // search. Example: counts 3,3,4,3 make group 0 = {3: rows 0,1,3} and group 1 = {4: row 2},
      // with posInGroup_ 0,1,0,2.
      int g = last >= 0 && groups_[std::size_t(last)].count == count ? last : GroupOf(count);
      if (g < 0) {
        groups_.push_back({count, {}});
        g = static_cast<int>(groups_.size()) - 1;
      }
      // The position is taken before the push, so it is the row's zero-based place in the group.
      posInGroup_.push_back(static_cast<int>(groups_[std::size_t(g)].rows.size()));
      groupOfRow_.push_back(g);
      groups_[std::size_t(g)].rows.push_back(r);
      last = g;
    }
    grouped_ = n;
  }
  endResetModel();
  // Sent after the reset ends, so listeners see the finished tree.
  emit RowsGrouped();
}

void TransformResultsModel::AppendNewRows() {
  if (!table_.Active()) return;
  const int n = StoredRows(table_);
  // Fewer stored rows than grouped ones means rows were removed. Appending cannot express that, so
  // the whole index is rebuilt.
  if (n < grouped_) {
    Rebuild();
    return;
  }
  int r = grouped_;
  // Each pass takes the longest run of equal counts starting at r, so a search that writes many
  // rows of one count costs one insert notification instead of one per row.
  while (r < n) {
    // The run of new rows with the same count goes in with one insert.
    const std::int64_t count = ValueAsInteger(table_.ValueAt(r, countField_));
    int end = r + 1;
    while (end < n && ValueAsInteger(table_.ValueAt(end, countField_)) == count) ++end;
    int g = GroupOf(count);
    // An unseen count first gets its group row at the top level, so the child insert below has a
    // valid parent index.
    if (g < 0) {
      beginInsertRows({}, GroupCount(), GroupCount());
      groups_.push_back({count, {}});
      endInsertRows();
      g = GroupCount() - 1;
    }
    Group& group = groups_[std::size_t(g)];
    const int first = static_cast<int>(group.rows.size());
    // New solutions are appended at the end of their group whatever the current sort. Their
    // positions are first to first + (end - r) - 1 under the group row.
    beginInsertRows(createIndex(g, 0, quintptr(0)), first, first + (end - r) - 1);
    for (int row = r; row < end; ++row) {
      // groupOfRow_ and posInGroup_ are indexed by table row. They hold exactly grouped_ entries,
      // and r starts at grouped_, so push_back lands on the right slot.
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

namespace {

// A cell's value as the sort compares it: a number, or a text that reads as none
// (the "---" of a solution by hand, the ".." of affine), or nothing.
struct SortKey {
  // The kind orders first: nulls, then numbers, then texts.
  int kind = 0;  // 0 null, 1 number, 2 text
  double number = 0;
  QString text;
};

SortKey KeyOf(const Value& v) {
  SortKey k;
  if (IsNullValue(v)) return k;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    k.kind = 1;
    k.number = double(*i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    k.kind = 1;
    k.number = *d;
  } else {
    // m0 and the scale are held as the engine's text with the user's decimal
    // separator, without thousands grouping.
    std::string text = ValueAsString(v);
    // Commas become dots so strtod reads the user's decimal comma. For example "0,512" reads as
    // 0.512 and "---" stays text.
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    char* end = nullptr;
    const double number = dotted.empty() ? 0 : std::strtod(dotted.c_str(), &end);
    // The text counts as a number only if strtod consumes all of it, so "12 cm" stays text. An
    // empty string is kept as an empty text.
    if (!dotted.empty() && end == dotted.c_str() + dotted.size()) {
      k.kind = 1;
      k.number = number;
    } else {
      k.kind = 2;
      k.text = QString::fromStdString(text);
    }
  }
  return k;
}

// Two nulls compare equal, so a stable sort keeps them in their existing order.
bool Less(const SortKey& a, const SortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.kind == 1) return a.number < b.number;
  if (a.kind == 2) return QString::localeAwareCompare(a.text, b.text) < 0;
  return false;
}

}  // namespace

// The group index and the position of every row must follow the new order. IndexOfRow reads them,
// and so does the persistent-index mapping in sort.
void TransformResultsModel::Reindex() {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    for (std::size_t i = 0; i < groups_[g].rows.size(); ++i) {
      const std::size_t row = std::size_t(groups_[g].rows[i]);
      groupOfRow_[row] = int(g);
      posInGroup_[row] = int(i);
    }
}

void TransformResultsModel::sort(int column, Qt::SortOrder order) {
  // Column -1 is "no sort". When the order is already the table's, there is nothing to undo.
  if (column >= columnCount() || (column < 0 && sortColumn_ < 0)) return;
  // No field indexes means the table was inactive at the last Rebuild, so there are no values to
  // sort by.
  if (column >= 0 && fieldIndexes_.empty()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Persistent indexes (the current row, the selection) follow what they show.
  const QModelIndexList before = persistentIndexList();
  // A group row is remembered by its count and a solution by its table row. Both survive the
  // reorder, whereas positions do not.
  std::vector<std::pair<std::int64_t, int>> shown;  // group count, or table row
  shown.reserve(std::size_t(before.size()));
  for (const QModelIndex& i : before)
    shown.emplace_back(i.internalId() == 0 ? groups_[std::size_t(i.row())].count : 0,
                       TableRow(i));

  const int field = column >= 0 ? fieldIndexes_[std::size_t(column)] : -1;
  const bool descending = column >= 0 && order == Qt::DescendingOrder;
  if (column < 0) {
    // The table's order: rows ascending, groups by their first row.
    for (Group& g : groups_) std::sort(g.rows.begin(), g.rows.end());
    // Rows are sorted first, so front() is each group's smallest table row. Ordering groups by it
    // gives back the order in which Rebuild created them, by first appearance. Empty groups go
    // last.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
      return a.rows.empty() ? false : b.rows.empty() || a.rows.front() < b.rows.front();
    });
  } else if (field >= 0) {
    for (Group& g : groups_) {
      std::vector<std::pair<SortKey, int>> keyed;
      keyed.reserve(g.rows.size());
      for (const int r : g.rows) keyed.emplace_back(KeyOf(table_.ValueAt(r, field)), r);
      // Descending swaps the arguments instead of reversing the result, so equal keys keep their
      // current order in both directions.
      std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? Less(b.first, a.first) : Less(a.first, b.first);
      });
      for (std::size_t i = 0; i < keyed.size(); ++i) g.rows[i] = keyed[i].second;
    }
    // Inside a group every row has the same count, so the row sort above leaves the groups
    // unchanged. Only the groups themselves move.
    if (field == countField_)
      std::stable_sort(groups_.begin(), groups_.end(), [descending](const Group& a, const Group& b) {
        return descending ? b.count < a.count : a.count < b.count;
      });
  }
  Reindex();
  sortColumn_ = column;

  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    const auto& [count, row] = shown[std::size_t(i)];
    const int col = before[i].column();
    if (row >= 0) {
      // Each solution goes back to its table row's new place, in the same column it had before.
      after.push_back(IndexOfRow(row).siblingAtColumn(col));
    } else {
      const int g = GroupOf(count);
      // A group found again by its count. If the count is gone, the persistent index becomes
      // invalid.
      after.push_back(g >= 0 ? createIndex(g, col, quintptr(0)) : QModelIndex());
    }
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TransformResultsModel::TableRow(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == 0) return -1;
  // A solution's internal id is its group's index plus one. Zero is reserved for group rows.
  const Group& g = groups_[std::size_t(index.internalId() - 1)];
  return index.row() < static_cast<int>(g.rows.size()) ? g.rows[std::size_t(index.row())] : -1;
}

QModelIndex TransformResultsModel::IndexOfRow(int tableRow) const {
  // Rows not yet grouped, for example during a search before the next AppendNewRows, have no
  // index.
  if (tableRow < 0 || tableRow >= grouped_) return {};
  const int g = groupOfRow_[std::size_t(tableRow)];
  return createIndex(posInGroup_[std::size_t(tableRow)], 0, quintptr(g + 1));
}

QModelIndex TransformResultsModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  if (!parent.isValid())
    return row < GroupCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
  // Solutions have no children, so the tree is exactly two levels deep.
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
  // Only column 0 of a group row carries children, as a tree view expects.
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
      // Shows the count and the number of solutions in the group. For example, count 5 with 12
      // solutions reads "Nokta Sayısı : 5 (12)".
      return QStringLiteral("Nokta Sayısı : %1 (%2)").arg(g.count).arg(g.rows.size());
    }
    return {};
  }
  const int row = TableRow(index);
  const int field = fieldIndexes_.empty() ? -1 : fieldIndexes_[std::size_t(index.column())];
  // Also guards against a table that shrank before the model caught up.
  if (row < 0 || field < 0 || row >= table_.RecordCount()) return {};
  // The point numbers of a large solution outgrow any column: the tooltip shows
  // them whole.
  if (role == Qt::DisplayRole ||
      (role == Qt::ToolTipRole && columns_[std::size_t(index.column())].fieldName == "Noktalar"))
    return QString::fromStdString(table_.DisplayTextAt(row, field));
  // Numbers are right-aligned. The point list is left at the default alignment.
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

// A row past the grouped ones is new, so it is grouped rather than repainted. Otherwise every
// column of the row is repainted.
void TransformResultsModel::RowChanged(Table&, int row) {
  if (row >= grouped_) {
    AppendNewRows();
    return;
  }
  const QModelIndex at = IndexOfRow(row);
  if (at.isValid()) emit dataChanged(at, at.siblingAtColumn(columnCount() - 1));
}

// Carries the table cursor to the view, which selects the matching row.
void TransformResultsModel::CurrentChanged(Table& table) { emit CurrentRowChanged(table.RecNo()); }

}  // namespace revevora
