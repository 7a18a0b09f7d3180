#pragma once
// The report grid's model of SONUC: a reference row (UsedRef "REFERANS") is painted
// red on light blue-grey, RGB (194, 222, 228); estimated rows keep the grid's colours.
// After the table's columns comes one the view alone shows, "En Yakın Ref. (km)":
// for an estimated row, the distance to its nearest selected reference and, when it
// lies outside their outline, "(dışarıda)". It is neither stored in SONUC nor
// written to the workbook, whose layout stays the agency's.
#include <QColor>
#include <functional>
#include <optional>

#include "common/Separators.hpp"
#include "estimation/CrossValidation.hpp"

#include "app/TableModel.hpp"

namespace revevora {

class VelocityTableModel : public TableModel {
  Q_OBJECT

 public:
  VelocityTableModel(Table& table, std::vector<ColumnSpec> columns,
                     std::function<bool(int row)> isReferenceRow, QObject* parent = nullptr);

  static QColor ReferenceBackground() { return QColor(194, 222, 228); }
  static QColor ReferenceText() { return QColor(Qt::red); }

  // The standing of a row for the view-only column, with the separators its
  // distance is written with; without it the column is not there.
  void SetStanding(std::function<std::optional<TPointStanding>(int row)> standing,
                   Separators separators);
  // The model column of the standing, or -1.
  int StandingColumn() const;

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::function<bool(int row)> isReferenceRow_;
  std::function<std::optional<TPointStanding>(int row)> standing_;
  Separators separators_;
};

}  // namespace revevora
