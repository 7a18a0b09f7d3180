#pragma once
// The two grids of the transformation sheet.
//
// TransformPointsModel: HELMERT2D with the consistency colours of the sheet (light
// green consistent, light red not, black text). After a solution by hand the
// common points it left out show as check points: "Kontrol" in the consistency
// column, their differences in the correction columns and their transformed
// coordinates in the tooltip, in blue italics, apart from the points of the
// solution; the table keeps them empty.
//
// TransformResultsModel: HELMERTSONUC2D grouped by point count, one group row per
// count in the order the counts first appear, the solutions under it. A search
// writes up to millions of rows with the table's views suspended; AppendNewRows
// then groups only the rows that came since the last call, so the grid can be
// repainted every thousand rows without regrouping what it already holds.
//
// Sorting by a column orders the solutions within each group (numbers by value,
// also m0 and the scale, which the table holds as text; texts after numbers),
// and the groups themselves when the column is the point count. Column -1 puts
// back the order of the table; a reset of the table does too. The table itself is
// never reordered: the view only shows its rows in another order.
#include <QAbstractItemModel>
#include <QColor>
#include <functional>
#include <vector>

#include "app/TableModel.hpp"
#include "data/Table.hpp"
#include "sheets/TransformSheet.hpp"

namespace revevora {


class TransformPointsModel : public TableModel {
  Q_OBJECT

 public:
  TransformPointsModel(TransformSheet& sheet, std::vector<ColumnSpec> columns,
                       QObject* parent = nullptr);
  static QColor Consistent() { return QColor(176, 240, 155); }
  static QColor Inconsistent() { return QColor(254, 164, 158); }
  static QColor CheckPointText() { return QColor(0, 0, 160); }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QVariant CheckPointData(const TransformSheet::CheckPoint& check, const std::string& field,
                          int role) const;
  TransformSheet& sheet_;
};

class TransformResultsModel : public QAbstractItemModel, public TableListener {
  Q_OBJECT

 public:
  // Columns: fields shown with their display texts under these captions.
  TransformResultsModel(Table& table, std::vector<ColumnSpec> columns, QObject* parent = nullptr);
  ~TransformResultsModel() override;

  void SetCaption(int column, const QString& caption);
  // Groups the table rows added since the last grouping.
  void AppendNewRows();
  // The table row of an index (-1 for a group row) and the index of a table row.
  int TableRow(const QModelIndex& index) const;
  QModelIndex IndexOfRow(int tableRow) const;
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  int GroupedRows() const { return grouped_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int SortColumn() const { return sortColumn_; }

  // TableListener
  void TableReset(Table& table) override;
  void RowChanged(Table& table, int row) override;
  void CurrentChanged(Table& table) override;
  void StateChanged(Table&) override {}

 signals:
  void CurrentRowChanged(int tableRow);
  void RowsGrouped();

 private:
  struct Group {
    std::int64_t count = 0;  // the point count
    std::vector<int> rows;   // table rows
  };
  void Rebuild();
  int GroupOf(std::int64_t count);
  // posInGroup_ and groupOfRow_ after the groups' rows were reordered.
  void Reindex();

  Table& table_;
  std::vector<ColumnSpec> columns_;
  std::vector<int> fieldIndexes_;
  int countField_ = -1;
  std::vector<Group> groups_;
  std::vector<int> groupOfRow_;  // by table row
  std::vector<int> posInGroup_;  // by table row
  int grouped_ = 0;
  int sortColumn_ = -1;
};

}  // namespace revevora
