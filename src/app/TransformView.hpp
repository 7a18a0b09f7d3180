#pragma once
// The sheet "Dönüşüm Testi": the kind, the calculation type and the commands on
// top; on the left the points grid above the results grid, grouped by point
// count; on the right the plot panel `pnlGrafik` (where the plot window docks)
// beside the criteria group in one column; the status bar `DurumCubugu` with
// the progress bar and the two stop buttons, shown only while a search runs. Widgets only: every
// control runs an operation of TransformSheet and shows the sheet's values.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <map>
#include <string>

namespace revevora {

class CommandList;
class DataGrid;
class TransformPointsModel;
class TransformResultsModel;
class TransformSheet;

class TransformView : public QWidget {
  Q_OBJECT

 public:
  TransformView(TransformSheet& sheet, CommandList& commands, QWidget* parent = nullptr);
  ~TransformView() override;

  // Commands.
  QAction* actLoadHelmertSys1 = nullptr;
  QAction* actLoadHelmertSys2 = nullptr;
  QAction* actLoadAllFromFile = nullptr;
  QAction* actCalculateDonusumGeneral = nullptr;
  QAction* actSendHelmert2DToExcel = nullptr;
  QAction* actSaveAllDonusum2File = nullptr;
  QAction* actLoadAllDonusumResults = nullptr;
  QAction* actDNSKaydet = nullptr;
  QAction* actDNSTersKaydet = nullptr;
  QAction* actDeleteHelmertRow = nullptr;

  // Top controls.
  QWidget* pnlUst = nullptr;
  QComboBox* cbDonusumTuru = nullptr;
  QToolButton* btnIslemler = nullptr;
  QMenu* puIslemler = nullptr;
  QGroupBox* rgHesapTuru = nullptr;
  QButtonGroup* rgHesapTuruButtons = nullptr;
  QPushButton* btnCalcHelmert2D = nullptr;
  QPushButton* btnSendHelmertToExcel = nullptr;

  // Grids and the plot panel.
  QWidget* pnlGrids = nullptr;
  DataGrid* grdHelmert = nullptr;
  TransformPointsModel* helmertModel = nullptr;
  QTreeView* grdSonucHelmert = nullptr;
  TransformResultsModel* sonucModel = nullptr;
  QLabel* lblToplamSonuc = nullptr;
  QWidget* pnlGrafik = nullptr;

  // The criteria group: every control by its name.
  QGroupBox* gbHesapParams = nullptr;
  std::map<std::string, QWidget*> criteriaControls;
  QListWidget* chkZorunluList = nullptr;
  QComboBox* cbHesapSirasi = nullptr;

  // The search status bar.
  QStatusBar* DurumCubugu = nullptr;
  QProgressBar* pbHesap = nullptr;
  QLabel* lblHesapDurumu = nullptr;  // combinations done, results, time left
  QPushButton* btnStopCalc = nullptr;
  QPushButton* btnYaridaKes = nullptr;

  // Shows the sheet's values in the controls.
  void ShowValues();
  // The grid columns that depend on the kind.
  void ShowKindColumns();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions(CommandList& commands);
  QWidget* BuildTop();
  QWidget* BuildPoints();
  QWidget* BuildCriteria();
  QWidget* BuildResults();
  void BuildStatusBar();
  void SearchShown(bool running);
  void FillZorunluList();

  TransformSheet& sheet_;
  std::map<std::string, QString> refusedText_;  // the last text of an edit refused on leaving
};

}  // namespace revevora
