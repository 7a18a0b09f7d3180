#pragma once
// The report grid's model of SONUC: a reference row (UsedRef "REFERANS") is painted
// red on light blue-grey, RGB (194, 222, 228); estimated rows keep the grid's colours.
#include <QColor>
#include <functional>

#include "app/TableModel.hpp"

namespace revevora {

class VelocityTableModel : public TableModel {
  Q_OBJECT

 public:
  VelocityTableModel(Table& table, std::vector<ColumnSpec> columns,
                     std::function<bool(int row)> isReferenceRow, QObject* parent = nullptr);

  static QColor ReferenceBackground() { return QColor(194, 222, 228); }

  // The column of the method that estimated each row: no field of SONUC (the
  // report table and its workbook keep their columns), its text comes from here.
  static constexpr const char* kMethodColumn = "(Yöntem)";
  std::function<QString(int row)> MethodText;
  static QColor ReferenceText() { return QColor(Qt::red); }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::function<bool(int row)> isReferenceRow_;
};

}  // namespace revevora
