#pragma once
// The grid model over a revevora::Table: the pattern every sheet view follows.
//
// The model is a thin adapter. It reads rows through the table's random access
// (no cursor move), shows a column's text through the field's display event or
// pattern, shows booleans as check boxes, and writes an edited cell through the
// table's edit buffer on the row being edited. The view chooses when an edit is
// stored (EditMode): when the row is left, or at once. A new row that nobody
// filled in is dropped, not stored, when the row is left. While the table
// suspends its views it tells the model nothing; resuming sends one reset.
#include <QString>
#include <string>
#include <vector>

#include "app/GridModel.hpp"
#include "data/Table.hpp"

namespace revevora {

// One grid column: which field, its caption, whether the view lets the user edit
// it. The caption may be changed later (SetCaption) when a sheet's mode renames it.
struct ColumnSpec {
  std::string fieldName;
  QString caption;
  bool editable = false;
};

// When a grid stores an edited row.
enum class EditMode {
  // On leaving the row, so that a row's fields are checked and stored together
  // (the ellipsoid grid: its parameters depend on each other). Escape cancels.
  PostOnRowExit,
  // As soon as a cell changes: check boxes and grids whose every change stands on
  // its own.
  PostAtOnce,
};

class TableModel : public GridModel, public TableListener {
  Q_OBJECT

 public:
  TableModel(Table& table, std::vector<ColumnSpec> columns, QObject* parent = nullptr);
  ~TableModel() override;

  Table& table() const { return table_; }
  const ColumnSpec& Column(int column) const { return columns_.at(std::size_t(column)); }
  void SetCaption(int column, const QString& caption);
  // The model column that shows `fieldName` (case-insensitive), or -1.
  int ColumnOf(const std::string& fieldName) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  void SetEditMode(EditMode mode) { editMode_ = mode; }
  EditMode GetEditMode() const { return editMode_; }

  // Moves the table's cursor to `row` (the grid's current row). Leaving a row
  // posts its edit, or cancels a new row with no field assigned since it was
  // added; a post that fails is reported and the cursor stays, and the model then
  // tells the view to come back with CurrentRowChanged.
  void SetCurrentRow(int row) override;
  int CurrentRow() const override { return table_.Active() ? table_.RecNo() : -1; }
  bool AppendRow() override;
  bool CancelEdit() override;

  // TableListener
  void TableReset(Table& table) override;
  void RowChanged(Table& table, int row) override;
  void CurrentChanged(Table& table) override;
  void StateChanged(Table& table) override;

 private:
  void ResolveFields();
  int FieldIndex(int column) const { return fieldIndexes_[std::size_t(column)]; }
  bool IsBoolean(int column) const;
  bool IsNumber(int column) const;
  // Brings the model's row count to the table's, as an insert or removal of one row
  // where that is what happened, else as a reset.
  void FollowRowCount();
  // SetCurrentRow without reporting; returns where `row` sits now (a cancelled new
  // row before it moves it up by one).
  int MoveToRow(int row);

  Table& table_;
  std::vector<ColumnSpec> columns_;
  std::vector<int> fieldIndexes_;  // -1 until the table's fields are known
  int rows_ = 0;
  int insertRow_ = -1;  // where the pending row of an Insert/Append sits
  EditMode editMode_ = EditMode::PostOnRowExit;
};

}  // namespace revevora
