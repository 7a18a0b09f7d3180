#pragma once
// The sheet "Jeodezik Formatlar": the widgets of the geodetic-format sheet bound to
// its operations (JeoFormatSheet). The upper part holds the import with its file
// layout, the map sheet command, the file buttons, the forms menu and the staff
// boxes; the lower part the three views of jeoFormat as tabs over one table.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "data/Value.hpp"
#include "sheets/SheetObserver.hpp"

namespace revevora {

class CommandList;
class DataGrid;
class JeoFormatSheet;
class RowsModel;

class JeoFormatView : public QWidget, public SheetObserver {
  Q_OBJECT

 public:
  // `sheet` must outlive the view.
  JeoFormatView(JeoFormatSheet& sheet, CommandList& commands, QWidget* parent = nullptr);
  ~JeoFormatView() override;

  JeoFormatSheet& sheet() { return sheet_; }

  // Commands and their buttons.
  QAction* actJeoFileOku = nullptr;
  QAction* actPaftalariHesapla = nullptr;
  QAction* actSaveJeoFormat = nullptr;
  QAction* actLoadJeoFormat = nullptr;
  QToolBar* tlbJeoFormat = nullptr;
  QToolButton* btnJeoFileOku = nullptr;
  QToolButton* btnPaftaHesapla = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnLoad = nullptr;
  QToolButton* btnPrintReport = nullptr;
  QLabel* lblFile = nullptr;

  // The menu "Jeodezik Formatlar" and its items.
  QMenu* puJeoFormat = nullptr;
  QAction* miHGK = nullptr;
  QAction* miTKGM = nullptr;
  QMenu* miTKGMA4 = nullptr;
  QAction* miTumNoktalar = nullptr;
  QAction* miSirali = nullptr;

  // Staff boxes, in the order of JeoFormatSheet::kStaffColumns.
  QLineEdit* staffEdits[6] = {};

  // The three views.
  QTabBar* tabGorunum = nullptr;
  QStackedWidget* stkGorunum = nullptr;
  DataGrid* grids[3] = {nullptr, nullptr, nullptr};
  RowsModel* models[3] = {nullptr, nullptr, nullptr};
  // The navigator of the HGK grid: a new row to fill in, and dropping it.
  QToolBar* navJeoFormat = nullptr;
  QAction* actInsert = nullptr;
  QAction* actCancel = nullptr;

  // Fits every grid's columns to their texts and band captions.
  void FitColumns();
  // Rebuilds the 1:50 000 items of "TKGM - A4" (puJeoFormatPopup).
  void puJeoFormatPopup();
  // The column filter of the HGK and TKGM views, acting on the sheet's rows: the
  // rows whose `field` holds `value` (null matches empty cells); an empty field
  // name switches the filter off.
  void FilterColumn(const std::string& field, const Value& value = {});

  // SheetObserver
  void RowsReset() override;
  void RowChanged(int row) override;
  void CurrentRowChanged(int row) override;
  void AvailabilityChanged() override;

 private:
  void BuildActions(CommandList& commands);
  QWidget* BuildTop();
  QWidget* BuildStaff();
  QWidget* BuildViews();
  void BuildNavigator(QWidget* page);
  void ShowValues();
  void ShowStaff();
  void ColumnFilterMenu(int view, int logicalIndex, const QPoint& at);

  JeoFormatSheet& sheet_;
  CommandList* commandsForNavigator_ = nullptr;
};

}  // namespace revevora
