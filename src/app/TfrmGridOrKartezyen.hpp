#pragma once
// The coordinate-type dialog "Koordinat Türü", asked before new points are read:
// Cartesian "No X Y Z" or grid "No Sağa Yukarı h"; for grid the zone must be
// chosen, and "Tamam" refuses to close without one.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "sheets/UserInterface.hpp"

namespace revevora {

class TfrmGridOrKartezyen : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmGridOrKartezyen(QWidget* parent = nullptr);

  // The selected type, and the zone entry while the zone list is enabled (-1
  // otherwise).
  CoordinateType Answer() const;

  QRadioButton* rgKoordSystemItems[2] = {nullptr, nullptr};
  QLabel* Label1 = nullptr;
  QComboBox* cbDOM = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  void rgKoordSystemChanging(int NewIndex);
  void RzDialogButtons1ClickOk();
};

}  // namespace revevora
