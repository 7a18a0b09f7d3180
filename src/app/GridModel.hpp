#pragma once
// What a DataGrid asks of its model beyond Qt's table model: the table's current
// row, which the grid and the table keep together, and the keys that add a row or
// drop an edit.
#include <QAbstractTableModel>

namespace revevora {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The table's current row (-1: none).
  virtual int CurrentRow() const = 0;
  // Makes `row` the table's current row (the grid's current row moved). When that
  // is refused the model reports it and tells the grid to come back with
  // CurrentRowChanged.
  virtual void SetCurrentRow(int row) = 0;
  // The down key at the last row of a grid that allows appending: adds a row to
  // fill in; false when the model adds none.
  virtual bool AppendRow() { return false; }
  // Escape: drops the pending edit of the current row; false when there is none.
  virtual bool CancelEdit() { return false; }

 signals:
  // The table's current row is `row` now (-1: no row).
  void CurrentRowChanged(int row);
};

}  // namespace revevora
