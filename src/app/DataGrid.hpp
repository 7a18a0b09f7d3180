#pragma once
// The data-bound grid of every sheet view: a table view over a GridModel that
// keeps the grid's current row and the table's current row together (leaving a row
// posts its edit or drops an untouched new row; the model's EditMode may post
// sooner), appends a row on the down key at the last row when the view allows
// appending, never deletes rows by key, and toggles the row's tick with the space
// bar whichever cell of the row is current.
#include <QTableView>

#include "app/GridModel.hpp"

namespace revevora {

class BandHeaderView;

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);

  void SetTableModel(GridModel* model);
  GridModel* tableModel() const { return model_; }

  // Whether the user may add rows (the navigator's insert button and the down key
  // at the last row).
  bool AllowAppend = false;

  // Shown in the middle of the grid while it has no rows; none when empty.
  QString EmptyText;

  // Replaces the horizontal header by a two-level band header and returns it.
  BandHeaderView* UseBandHeader();

  // Fits the columns to their contents once, when the grid is first on screen with
  // rows (the texts are final then: display events are bound when a table opens).
  void FitColumnsOnce();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FollowTableCursor(int row);
  // Flips the tick of `row` (the first tick column); false when there is none.
  bool ToggleTick(int row);

  GridModel* model_ = nullptr;
  bool following_ = false;
  bool fitted_ = false;
};

}  // namespace revevora
