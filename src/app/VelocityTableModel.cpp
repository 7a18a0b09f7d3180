#include "app/VelocityTableModel.hpp"

namespace revevora {

VelocityTableModel::VelocityTableModel(Table& table, std::vector<ColumnSpec> columns,
                                       std::function<bool(int row)> isReferenceRow, QObject* parent)
    : TableModel(table, std::move(columns), parent), isReferenceRow_(std::move(isReferenceRow)) {}

QVariant VelocityTableModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && Column(index.column()).fieldName == kMethodColumn) {
    if (role == Qt::DisplayRole && MethodText) return MethodText(index.row());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
      isReferenceRow_ && isReferenceRow_(index.row()))
    return role == Qt::ForegroundRole ? ReferenceText() : ReferenceBackground();
  return TableModel::data(index, role);
}

}  // namespace revevora
