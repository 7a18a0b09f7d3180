/*
 * Serves the cross-validation table from two TCrossValidation results kept by value, with the
 * separators used for every number. The rows, station numbers and known velocities come from the
 * first result. Each method's four columns read the record at the same row of that method's own
 * result, so both methods' residuals for one station stand on one row. Only the display, tool tip
 * and alignment roles carry data, and headers give only the horizontal display texts.
 */
#include "app/CrossValidationModel.hpp"

#include <cmath>

#include "app/ViewSupport.hpp"
#include "geodesy/DisplayPattern.hpp"

namespace revevora {

CrossValidationModel::CrossValidationModel(std::array<TCrossValidation, 2> result,
                                           Separators separators, QObject* parent)
    : QAbstractTableModel(parent), result_(std::move(result)), separators_(separators) {}

int CrossValidationModel::rowCount(const QModelIndex& parent) const {
  // The count comes from the first result only. data() reads the second result's records by the
  // same row index, so both results must hold the same stations in the same order.
  return parent.isValid() ? 0 : static_cast<int>(result_[0].Records.size());
}

int CrossValidationModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant CrossValidationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int column = index.column();
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::TextAlignmentRole)
    return column == kNo ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const TCrossValidationRecord& known = result_[0].Records[row];
  if (column == kNo) return role == Qt::DisplayRole ? Q(known.NO) : QVariant();
  if (column < kFirstMethod) {
    if (role != Qt::DisplayRole) return {};
    return Q(FormatFixed(known.Known[static_cast<std::size_t>(column - kVx)], 4, separators_));
  }
  // With kFirstMethod 4 and kPerMethod 4, column 9 gives method (9-4)/4 = 1 and part (9-4)%4 = 1,
  // which is the second method's dE.
  const int method = (column - kFirstMethod) / kPerMethod;
  const int part = (column - kFirstMethod) % kPerMethod;
  const TCrossValidationRecord& r = result_[static_cast<std::size_t>(method)].Records[row];
  // A refused station shows its text only in the first cell of that method's block, but the reason
  // is the tool tip of all four cells.
  if (!r.Estimated) {
    if (role == Qt::ToolTipRole) return Q(r.Refusal);
    return part == 0 ? QStringLiteral("kestirilemedi") : QString();
  }
  if (role != Qt::DisplayRole) return {};
  const long double values[kPerMethod] = {r.dN, r.dE, r.dU, r.Horizontal()};
  return Q(FormatFixed(values[part], 2, separators_));
}

QVariant CrossValidationModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const fixed[] = {"Nokta No", "Vx", "Vy", "Vz"};
  static const char* const perMethod[] = {"dN", "dE", "dU", "Yatay"};
  if (section < 0 || section >= kColumnCount) return {};
  if (section < kFirstMethod) return QString::fromUtf8(fixed[section]);
  return QString::fromUtf8(perMethod[(section - kFirstMethod) % kPerMethod]);
}

}  // namespace revevora
