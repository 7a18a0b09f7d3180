#pragma once
// The grid model of NOKTA in the epoch sheet: a RowsModel that draws the three
// coordinate cells of the chosen source side in dark blue on salmon (left side) or
// on light blue (right side).
#include <QColor>
#include <functional>

#include "app/RowsModel.hpp"

namespace revevora {

class EpochTableModel : public RowsModel {
  Q_OBJECT

 public:
  EpochTableModel(RowSource& rows, std::vector<GridColumn> columns,
                  std::function<int()> sourceSide, QObject* parent = nullptr);

  static QColor SourceText() { return QColor(49, 60, 134); }
  static QColor LeftBackground() { return QColor(252, 157, 143); }
  static QColor RightBackground() { return QColor(164, 196, 235); }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Column widths hold the widest text a column shows ("00° 00' 00.00000\" N",
  // "-0000000.0000"), so that fitting the columns while a column is still empty
  // (the geographic view before the computation) leaves room for its values.
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Repaints after a change of the source side or of what is stale.
  void SourceSideChanged();


  // Whether a column's values are stale (they belong to an older date, epoch,
  // ellipsoid …): such values are drawn grey and in italics, with a tooltip that
  // says what to run again.
  std::function<bool(const std::string& fieldName)> IsStale;
  static QColor StaleText() { return QColor(128, 128, 128); }

 private:
  // 0 or 1 when the column is a coordinate of that side, else -1.
  int SideOfColumn(int column) const;

  std::function<int()> sourceSide_;
};

}  // namespace revevora
