#include "app/VelocityTableModel.hpp"

#include "app/ViewSupport.hpp"
#include "geodesy/DisplayPattern.hpp"

namespace revevora {

VelocityTableModel::VelocityTableModel(Table& table, std::vector<ColumnSpec> columns,
                                       std::function<bool(int row)> isReferenceRow, QObject* parent)
    : TableModel(table, std::move(columns), parent), isReferenceRow_(std::move(isReferenceRow)) {}

void VelocityTableModel::SetStanding(
    std::function<std::optional<TPointStanding>(int row)> standing, Separators separators) {
  beginResetModel();
  standing_ = std::move(standing);
  separators_ = separators;
  endResetModel();
}

int VelocityTableModel::StandingColumn() const {
  return standing_ ? TableModel::columnCount() : -1;
}

int VelocityTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return TableModel::columnCount() + (standing_ ? 1 : 0);
}

QVariant VelocityTableModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
  if (orientation == Qt::Horizontal && section == StandingColumn() && section >= 0)
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("En Yakın Ref. (km)")) : QVariant();
  return TableModel::headerData(section, orientation, role);
}

Qt::ItemFlags VelocityTableModel::flags(const QModelIndex& index) const {
  if (index.isValid() && index.column() == StandingColumn())
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return TableModel::flags(index);
}

QVariant VelocityTableModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && index.column() == StandingColumn()) {
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
      if (isReferenceRow_ && isReferenceRow_(index.row()))
        return role == Qt::ForegroundRole ? ReferenceText() : ReferenceBackground();
      return {};
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const std::optional<TPointStanding> s = standing_(index.row());
    if (!s) return {};
    if (role == Qt::ToolTipRole)
      return Q("En yakın referans: " + s->NearestNO +
               (s->OutsideOutline ? ". Nokta seçili referansların çevrelediği alanın dışında."
                                  : "."));
    return Q(FormatFixed(s->NearestDistanceKm, 3, separators_) +
             (s->OutsideOutline ? " (dışarıda)" : ""));
  }
  if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
      isReferenceRow_ && isReferenceRow_(index.row()))
    return role == Qt::ForegroundRole ? ReferenceText() : ReferenceBackground();
  return TableModel::data(index, role);
}

}  // namespace revevora
