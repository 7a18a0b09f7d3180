#pragma once
// The per-station table of the cross-validation window: one row per reference
// station, its known velocity (m/year, four decimals), then for each method the
// residuals north, east, up and horizontal (mm/year, two decimals), side by side.
// A station a method refused shows "kestirilemedi" with the reason as tool tip.
#include <QAbstractTableModel>
#include <array>

#include "common/Separators.hpp"
#include "estimation/CrossValidation.hpp"

namespace revevora {

class CrossValidationModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    kNo,
    kVx,
    kVy,
    kVz,
    kFirstMethod,  // dN, dE, dU, horizontal per method
    kPerMethod = 4,
    kColumnCount = kFirstMethod + 2 * kPerMethod,
  };

  CrossValidationModel(std::array<TCrossValidation, 2> result, Separators separators,
                       QObject* parent = nullptr);

  const std::array<TCrossValidation, 2>& Result() const { return result_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::array<TCrossValidation, 2> result_;
  Separators separators_;
};

}  // namespace revevora
