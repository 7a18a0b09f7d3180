#pragma once
// The grid model over a sheet's rows: the pattern every sheet view follows.
//
// The model reads the sheet's rows where they are (no copy) and formats only the
// cells it is asked to paint, so a grid of a million rows scrolls at once. An edit
// goes to the sheet (RowSource::SetTextAt), which checks it, stores it and
// recomputes what it changes; a refused value is shown to the user and the cell
// keeps its value. The view tells the model what the sheet told it (Reset,
// RowChanged, CurrentRowChanged).
#include <QString>
#include <string>
#include <vector>

#include "app/GridModel.hpp"

namespace revevora {

class RowSource;

// One grid column: which column of the rows, its caption, whether the user may
// edit it (and the rows allow it). The caption may change later (SetCaption) when
// a sheet's mode renames it.
struct GridColumn {
  std::string name;
  QString caption;
  bool editable = false;
};

class RowsModel : public GridModel {
  Q_OBJECT

 public:
  // `rows` must outlive the model.
  RowsModel(RowSource& rows, std::vector<GridColumn> columns, QObject* parent = nullptr);

  RowSource& Rows() const { return rows_; }
  const GridColumn& Column(int column) const { return columns_.at(std::size_t(column)); }
  void SetCaption(int column, const QString& caption);
  // The model column that shows `name` (ASCII letter case ignored), or -1.
  int ColumnOf(const std::string& name) const;
  // The column of the rows that model column `column` shows (-1: none).
  int SourceColumn(int column) const { return sourceColumns_.at(std::size_t(column)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  int CurrentRow() const override;
  void SetCurrentRow(int row) override;

  // What the sheet told the view.
  void Reset();
  void RowChanged(int row);
  void CurrentRowMoved(int row);
  // Repaints every cell (a change of what the cells' colours or fonts say).
  void Repaint(const QList<int>& roles);

 private:
  bool IsBoolean(int column) const;
  bool IsNumber(int column) const;

  RowSource& rows_;
  std::vector<GridColumn> columns_;
  std::vector<int> sourceColumns_;
  int rowCount_ = 0;
};

}  // namespace revevora
