#pragma once
// The sheet "Hız Kestirimi": the new points above and the reference points below on
// the left, the report on the right. Widgets only: every command runs an operation
// of VelocitySheet, and the controls show the sheet's values.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "sheets/SheetObserver.hpp"

namespace revevora {

class CommandList;
class CrossValidationDialog;
class DataGrid;
class RowsModel;
class TableModel;
class VelocitySheet;
class VelocityTableModel;

class VelocityView : public QWidget, public SheetObserver {
  Q_OBJECT

 public:
  VelocityView(VelocitySheet& sheet, CommandList& commands, QWidget* parent = nullptr);
  ~VelocityView() override;

  // Commands.
  QAction* actTutgaOku = nullptr;
  QAction* actHizKestirYeniNoktaOku = nullptr;
  QAction* actNoktaKestir = nullptr;
  QAction* actClearHizRaporTable = nullptr;
  QAction* actHizRaporToExcel = nullptr;
  QAction* actHiziKestirilenleriAktar = nullptr;
  QAction* actShowGrafikFrm = nullptr;
  QAction* actCaprazDogrulama = nullptr;

  // New points (upper left).
  QToolBar* tlbYeniNokta = nullptr;
  QToolButton* btnOlcuNokOku = nullptr;
  QToolButton* btnHizNokFrmtHelp = nullptr;
  QComboBox* cbDOM = nullptr;
  QToolButton* btnGrafikEkran = nullptr;
  QLineEdit* edOlcuEpok = nullptr;
  DataGrid* grdHizYeniNokta = nullptr;
  RowsModel* yeniNoktaModel = nullptr;
  QMenu* puHizKestirNokta = nullptr;
  QAction* miCheckAll = nullptr;
  QAction* miUncheckAll = nullptr;
  QAction* miReverseAll = nullptr;

  // Reference points (lower left).
  QToolBar* tlbTutga = nullptr;
  QToolButton* btnTutgaOku = nullptr;
  QToolButton* btnTutgaFrmtHelp = nullptr;
  QLineEdit* edTutgaRefEpok = nullptr;
  DataGrid* grdTutga = nullptr;
  QMenu* puTutga = nullptr;  // tick all, untick all, reverse
  TableModel* tutgaModel = nullptr;

  // The report (right).
  QToolBar* tlbRapor = nullptr;
  QToolButton* btnClear = nullptr;
  QToolButton* btnNoktaKestir = nullptr;
  QToolButton* btnHizRaporToExcel = nullptr;
  QToolButton* btnHesaplananlariAktar = nullptr;
  QComboBox* cbKestirmeYontemi = nullptr;
  QToolButton* btnCaprazDogrulama = nullptr;
  // The window of the last cross-validation, while it is open.
  QPointer<CrossValidationDialog> frmCaprazDogrulama;
  DataGrid* grdHizKestirSonuc = nullptr;
  VelocityTableModel* sonucModel = nullptr;

  // Shows the sheet's values in the controls.
  void ShowValues();

  // SheetObserver: the sheet's values.
  void AvailabilityChanged() override { ShowValues(); }

 signals:
  // A format help button was clicked: 1 the new-point file, 2 the reference file.
  void FormatHelpRequested(int format);

 public:
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions(CommandList& commands);
  QWidget* BuildNewPoints();
  QWidget* BuildReferences();
  QWidget* BuildReport();
  QLineEdit* EpochEdit(const char* name);
  void EpochEdited(QLineEdit* edit);
  // Runs a read command and fits `grid` to its rows when the read replaced them.
  void FitAfterRead(DataGrid* grid, const std::function<void()>& read);

  // Follows one table's rows into the model of its grid.
  class GridFollower : public SheetObserver {
   public:
    void RowsReset() override;
    void RowChanged(int row) override;
    void CurrentRowChanged(int row) override;
    RowsModel* model = nullptr;
  };

  VelocitySheet& sheet_;
  GridFollower sonucFollower_;
  GridFollower yeniNoktaFollower_;
};

}  // namespace revevora
