#pragma once
// The sheet "Epok Kaydırma İşlemleri": the widgets of the epoch sheet bound to its
// operations (EpochSheet). The controls carry the names and
// texts of the sheet; the grid grdEpokKaydir has its three views as tabs over one
// table, NOKTA.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "app/OptionalDateEdit.hpp"
#include "sheets/SheetObserver.hpp"

namespace revevora {

class TableWatch;
class BandHeaderView;
class CommandList;
class DataGrid;
class EllipsoidSheet;
class EpochSheet;
class EpochTableModel;

class EpochView : public QWidget, public SheetObserver {
  Q_OBJECT

 public:
  // `sheet` and `ellipsoids` must outlive the view.
  EpochView(EpochSheet& sheet, const EllipsoidSheet& ellipsoids, CommandList& commands,
            QWidget* parent = nullptr);
  ~EpochView() override;

  EpochSheet& sheet() { return sheet_; }

  // SheetObserver
  void RowsReset() override;
  void RowChanged(int row) override;
  void CurrentRowChanged(int row) override;
  void AvailabilityChanged() override { ShowValues(); }

  // Toolbar.
  QToolBar* tlbEpokKaydir = nullptr;
  QToolButton* btnDosyadanOku = nullptr;
  QToolButton* btnDosyaFrmtHelp = nullptr;
  QToolButton* btnSendToExcel = nullptr;
  QToolButton* btnSaveNokta = nullptr;

  // Commands.
  QAction* actNoktaOku = nullptr;
  QAction* actOtele = nullptr;
  QAction* actCalculateCogAndGridCoordinates = nullptr;
  QAction* actSaveNokta = nullptr;
  QAction* actSendToExcel = nullptr;

  // Shift mode, date and epochs.
  QGroupBox* grpKaydirmaTipi = nullptr;
  QRadioButton* grpKaydirmaTipiItems[2] = {nullptr, nullptr};
  QLabel* lblOlcuTarihi = nullptr;
  OptionalDateEdit* edOlcuTarihi = nullptr;
  QToolButton* btnBugun = nullptr;
  QToolButton* btnSil = nullptr;
  QLabel* lbSonucOlcuTarih = nullptr;
  QLabel* lblArsivRefEpok = nullptr;
  QLineEdit* edArsivRefEpok = nullptr;
  QLabel* lblDayanakRefEpok = nullptr;
  QLineEdit* edDayanakRefEpok = nullptr;
  QPushButton* btnOtele = nullptr;

  // Ellipsoid, zone, source side.
  QComboBox* cbElipsoidSec = nullptr;
  QComboBox* edDOM = nullptr;
  QGroupBox* rgCografiGridSecim = nullptr;
  QRadioButton* rgCografiGridSecimItems[2] = {nullptr, nullptr};
  QPushButton* btnCografiGridHesapla = nullptr;

  // The grid: the view tabs (tags 1 to 3) over one grid per view.
  QTabBar* tabGorunum = nullptr;
  QStackedWidget* grdEpokKaydir = nullptr;
  DataGrid* grids[3] = {nullptr, nullptr, nullptr};
  EpochTableModel* models[3] = {nullptr, nullptr, nullptr};

  // The date edit's empty date (shown blank).
  static QDate EmptyDate() { return OptionalDateEdit::EmptyDate(); }

 private:
  QWidget* BuildControls();
  QWidget* BuildGrid();
  void BuildActions(CommandList& commands);
  // Brings the controls to the sheet's values (without running their handlers).
  void ShowValues();
  void ShowCurrentEllipsoid();
  void FillEllipsoidList();
  void DateChanged(const QDate& date);
  void ClearDerivedSoon();

  EpochSheet& sheet_;
  const EllipsoidSheet& ellipsoids_;
  std::unique_ptr<TableWatch> elipsoidWatch_;
  bool clearPending_ = false;
};

}  // namespace revevora
