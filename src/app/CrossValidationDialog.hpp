#pragma once
// The window "Çapraz Doğrulama" of the velocity sheet: the two methods' leave-one-
// out results over the ticked references side by side (the per-station table with
// a band per method), each method's summary, and which has the smaller horizontal
// RMS. It only shows a finished result; the sheet computes it.
#include <QDialog>
#include <QLabel>
#include <QTableView>
#include <array>

#include "common/Separators.hpp"
#include "estimation/CrossValidation.hpp"

namespace revevora {

class CrossValidationModel;

class CrossValidationDialog : public QDialog {
  Q_OBJECT

 public:
  CrossValidationDialog(std::array<TCrossValidation, 2> result, const Separators& separators,
                        QWidget* parent = nullptr);

  QTableView* grdCaprazDogrulama = nullptr;
  CrossValidationModel* model = nullptr;
  QLabel* lblAgirlikliOzet = nullptr;
  QLabel* lblPolinomOzet = nullptr;
  QLabel* lblYontem = nullptr;
};

}  // namespace revevora
