#pragma once
// The report grid's model of SONUC: a reference row (UsedRef "REFERANS") is painted
// red on light blue-grey, RGB (194, 222, 228); estimated rows keep the grid's colours.
// Two columns are the view's alone, named by the pseudo column names below in the
// model's column list: the method that estimated a row ("Yöntem") and, for an
// estimated row, the distance to its nearest selected reference with "(dışarıda)"
// when it lies outside their outline ("En Yakın Ref. (km)"). Neither is one of
// SONUC's columns, so the report's CSV and workbook keep their columns.
#include <QColor>

#include "app/RowsModel.hpp"

namespace revevora {

class VelocitySheet;

class VelocityTableModel : public RowsModel {
  Q_OBJECT

 public:
  // `sheet` must outlive the model.
  VelocityTableModel(VelocitySheet& sheet, std::vector<GridColumn> columns,
                     QObject* parent = nullptr);

  static QColor ReferenceBackground() { return QColor(194, 222, 228); }
  static QColor ReferenceText() { return QColor(Qt::red); }

  // The view's own columns, by their names in the column list.
  static constexpr const char* kMethodColumn = "(Yöntem)";
  static constexpr const char* kStandingColumn = "(En Yakın Ref.)";
  // The model column of the standing, or -1.
  int StandingColumn() const { return ColumnOf(kStandingColumn); }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QVariant ViewColumnData(int row, const std::string& name, int role) const;

  VelocitySheet& sheet_;
};

}  // namespace revevora
