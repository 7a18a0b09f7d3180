/*
 * Builds the transformation sheet's widgets and ties them to TransformSheet, which holds all state
 * and logic. The constructor makes the commands first, then the top bar, both grids, the criteria
 * and the status bar, and hands the sheet callbacks that reach back into this view; the destructor
 * clears them. User input goes to the sheet, mostly through Guarded, and is usually followed by
 * ShowValues. ShowValues writes the sheet's state back into the widgets with their signals
 * blocked, so that writing back does not call the sheet again. During a search only the status bar
 * stays enabled.
 */
#include "app/TransformView.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/BandHeaderView.hpp"
#include "app/CommandList.hpp"
#include "app/DataGrid.hpp"
#include "app/TransformTableModel.hpp"
#include "app/ViewSupport.hpp"
#include "common/Error.hpp"
#include "data/Table.hpp"
#include "sheets/TransformSheet.hpp"

namespace revevora {
namespace {

// Shown by the points grid while it has no rows.
constexpr const char* kEmptyText = "<Gösterilebilecek bir veri henüz yok>";

// Columns of the points grid, in band order.
enum PointColumn { cSec, cNokNo, cX1, cY1, cX2, cY2, cUyusumlu, cVX, cVY, cT, cTy, cC };

}  // namespace

// The order matters. BuildTop and BuildPoints use the actions made in BuildActions. ShowValues and
// ShowKindColumns need the models, the criteria controls and the footer label that the Build steps
// create.
TransformView::TransformView(TransformSheet& sheet, CommandList& commands, QWidget* parent)
    : QWidget(parent), sheet_(sheet) {
  BuildActions(commands);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  pnlUst = BuildTop();
  layout->addWidget(pnlUst);
  // The grids panel holds both grids, the plot and the criteria, so the search
  // can disable them together.
  pnlGrids = new QWidget(this);
  auto* gridsLayout = new QHBoxLayout(pnlGrids);
  gridsLayout->setContentsMargins(0, 0, 0, 0);
  // Both tables on the left, one above the other, so that each shows a dozen rows
  // even on a 768-pixel screen; the plot (a fixed 500-pixel image) and the narrow
  // criteria column beside it on the right.
  auto* outer = new QSplitter(Qt::Horizontal, pnlGrids);
  outer->setObjectName(QStringLiteral("splDonusum"));
  // The points grid above the results, with equal stretch, so both share the height.
  auto* left = new QSplitter(Qt::Vertical, outer);
  left->addWidget(BuildPoints());
  left->addWidget(BuildResults());
  left->setStretchFactor(0, 1);
  left->setStretchFactor(1, 1);
  auto* right = new QWidget(outer);
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  pnlGrafik = new QWidget(right);
  pnlGrafik->setObjectName(QStringLiteral("pnlGrafik"));
  // Aligned to the top and not stretched, so the fixed-size plot keeps its size. The plot window
  // docks into this panel when its mode is 2.
  rightLayout->addWidget(pnlGrafik, 0, Qt::AlignTop);
  rightLayout->addWidget(BuildCriteria(), 1);
  outer->addWidget(left);
  outer->addWidget(right);
  // On resize only the tables grow; the plot and criteria keep their width.
  outer->setStretchFactor(0, 1);
  outer->setStretchFactor(1, 0);
  gridsLayout->addWidget(outer);
  layout->addWidget(pnlGrids, 1);
  BuildStatusBar();
  layout->addWidget(DurumCubugu);

  // Each callback captures this, which is why the destructor resets every one of them.
  sheet_.OnValuesChanged = [this] { ShowValues(); };
  sheet_.OnSearchShown = [this](bool running) { SearchShown(running); };
  sheet_.OnProgress = [this](int parts) {
    pbHesap->setValue(parts);
    lblHesapDurumu->setText(Q(sheet_.SearchProgressText()));
  };
  // Runs the Qt event loop from inside the sheet's search, so repaints and the status bar's
  // buttons are handled while the search is still running.
  sheet_.ProcessPendingEvents = [] { QApplication::processEvents(); };
  // Groups only the result rows written since the last call, without rebuilding what the grid
  // already shows.
  sheet_.RepaintResults = [this] { sonucModel->AppendNewRows(); };
  ShowValues();
  ShowKindColumns();
}

// Clears the callbacks, so a sheet that outlives the view never calls into a destroyed widget.
TransformView::~TransformView() {
  sheet_.OnValuesChanged = nullptr;
  sheet_.OnSearchShown = nullptr;
  sheet_.OnProgress = nullptr;
  sheet_.ProcessPendingEvents = nullptr;
  sheet_.RepaintResults = nullptr;
}

void TransformView::BuildActions(CommandList& commands) {
  TransformSheet& s = sheet_;
  // Loaded coordinates can be wider than the columns were, so each load command refits them
  // afterwards.
  const auto fit = [this] { grdHelmert->resizeColumnsToContents(); };
  actLoadHelmertSys1 =
      AddCommand(commands, this, "actLoadHelmertSys1", QStringLiteral("Sistem - A"), [&s, fit] {
        s.actLoadHelmertSys1Execute();
        fit();
      });
  actLoadHelmertSys2 =
      AddCommand(commands, this, "actLoadHelmertSys2", QStringLiteral("Sistem - B"), [&s, fit] {
        s.actLoadHelmertSys2Execute();
        fit();
      });
  actLoadAllFromFile = AddCommand(commands, this, "actLoadAllFromFile",
                                  QStringLiteral("Her ikisini de tek dosyadan oku"), [&s, fit] {
                                    s.actLoadAllFromFileExecute();
                                    fit();
                                  });
  // The second function is the command's update test. Calculation is also refused while a search
  // runs.
  actCalculateDonusumGeneral = AddCommand(
      commands, this, "actCalculateDonusumGeneral", QStringLiteral("Dönüşüm Hesapla"),
      [this, &s] {
        s.actCalculateDonusumGeneralExecute();
        grdHelmert->resizeColumnsToContents();
        // New results arrive grouped; expanding all shows the solutions and not just the group
        // rows.
        grdSonucHelmert->expandAll();
      },
      [&s] { return !s.SearchRunning() && s.actCalculateDonusumGeneralUpdate(); });
  actCalculateDonusumGeneral->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  actSendHelmert2DToExcel = AddCommand(
      commands, this, "actSendHelmert2DToExcel", QStringLiteral("Dönüşüm Raporu Görüntüle"),
      [&s] { s.actSendHelmert2DToExcelExecute(); },
      [&s] { return s.actSendHelmert2DToExcelUpdate(); });
  actSendHelmert2DToExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  actSaveAllDonusum2File = AddCommand(
      commands, this, "actSaveAllDonusum2File", QStringLiteral("Kaydet"),
      [this, &s] {
        s.actSaveAllDonusum2FileExecute();
        grdSonucHelmert->setFocus();
      },
      [&s] { return s.actSaveAllDonusum2FileUpdate(); });
  actLoadAllDonusumResults = AddCommand(commands, this, "actLoadAllDonusumResults",
                                        QStringLiteral("Geri Yükle"), [this, &s, fit] {
                                          s.actLoadAllDonusumResultsExecute();
                                          fit();
                                          grdSonucHelmert->expandAll();
                                          grdSonucHelmert->setFocus();
                                        });
  actDNSKaydet = AddCommand(
      commands, this, "actDNSKaydet", QStringLiteral("Dns Kaydet"),
      [&s] { s.actDNSKaydetExecute(); }, [&s] { return s.actDNSKaydetUpdate(); });
  // Uses the same update test as the forward save, so both are enabled together.
  actDNSTersKaydet = AddCommand(
      commands, this, "actDNSTersKaydet", QStringLiteral("Ters Dönüşüm Kaydet"),
      [&s] { s.actDNSTersKaydetExecute(); }, [&s] { return s.actDNSKaydetUpdate(); });
  actDeleteHelmertRow = AddCommand(
      commands, this, "actDeleteHelmertRow", QStringLiteral("Satırı Sil"),
      [&s] {
        Table& h = s.Helmert();
        // A pending insert or edit is cancelled first. If the row being appended was the only one,
        // the table is then empty and nothing is deleted.
        if (h.State() == TableState::Insert || h.State() == TableState::Edit) h.Cancel();
        if (!h.IsEmpty()) h.Delete();
      },
      [&s] { return s.Helmert().Active() && !s.Helmert().IsEmpty() && !s.SearchRunning(); });
}

QWidget* TransformView::BuildTop() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlUst"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  cbDonusumTuru = new QComboBox(panel);
  cbDonusumTuru->setObjectName(QStringLiteral("cbDonusumTuru"));
  for (const char* item : TransformSheet::kKindItems)
    cbDonusumTuru->addItem(QString::fromUtf8(item));
  // `activated` fires only on user choice. If the sheet does not report a change, the combo is put
  // back to the sheet's kind with signals blocked, so resetting it does not call the sheet again.
  connect(cbDonusumTuru, &QComboBox::activated, this, [this](int index) {
    bool changed = false;
    Guarded([&] { changed = sheet_.cbDonusumTuruChange(index); });
    if (!changed) {
      const QSignalBlocker block(cbDonusumTuru);
      cbDonusumTuru->setCurrentIndex(sheet_.DonusumTuruIndex());
    }
    // The kind decides the T caption and whether Ty and the scale columns show, so those are
    // refreshed along with the values.
    ShowKindColumns();
    ShowValues();
  });
  layout->addWidget(cbDonusumTuru);

  btnIslemler = new QToolButton(panel);
  btnIslemler->setObjectName(QStringLiteral("btnIslemler"));
  btnIslemler->setText(QStringLiteral("İşlemler"));
  // The menu opens at once on a click; the button has no action of its own.
  btnIslemler->setPopupMode(QToolButton::InstantPopup);
  puIslemler = new QMenu(btnIslemler);
  puIslemler->setObjectName(QStringLiteral("puIslemler"));
  QMenu* load = puIslemler->addMenu(QStringLiteral("Koord. Dosyadan Oku"));
  load->addAction(actLoadHelmertSys1);
  load->addAction(actLoadHelmertSys2);
  load->addAction(actLoadAllFromFile);
  puIslemler->addAction(actCalculateDonusumGeneral);
  QMenu* results = puIslemler->addMenu(QStringLiteral("Dönüşüm sonuçlarını"));
  results->addAction(actSaveAllDonusum2File);
  results->addAction(actLoadAllDonusumResults);
  puIslemler->addAction(actDNSKaydet);
  puIslemler->addAction(actDNSTersKaydet);
  btnIslemler->setMenu(puIslemler);
  layout->addWidget(btnIslemler);

  rgHesapTuru = new QGroupBox(QStringLiteral("Hesap Türü"), panel);
  rgHesapTuru->setObjectName(QStringLiteral("rgHesapTuru"));
  auto* radios = new QHBoxLayout(rgHesapTuru);
  radios->setContentsMargins(6, 0, 6, 0);
  rgHesapTuruButtons = new QButtonGroup(rgHesapTuru);
  // Button ids 0 and 1 are the indexes into kHesapTuruItems, and ShowValues checks the button
  // whose id is HesapTuru().
  for (int i = 0; i < 2; ++i) {
    auto* radio =
        new QRadioButton(QString::fromUtf8(TransformSheet::kHesapTuruItems[i]), rgHesapTuru);
    rgHesapTuruButtons->addButton(radio, i);
    radios->addWidget(radio);
  }
  // ShowValues afterwards puts the radio back if the sheet did not accept the new choice.
  connect(rgHesapTuruButtons, &QButtonGroup::idClicked, this, [this](int id) {
    Guarded([&] { sheet_.rgHesapTuruChanging(id); });
    ShowValues();
  });
  layout->addWidget(rgHesapTuru);

  btnCalcHelmert2D = new QPushButton(panel);
  btnCalcHelmert2D->setObjectName(QStringLiteral("btnCalcHelmert2D"));
  btnCalcHelmert2D->setText(actCalculateDonusumGeneral->text());
  btnCalcHelmert2D->setIcon(actCalculateDonusumGeneral->icon());
  // The button mirrors the action. A click triggers it, and the action's changed signal carries
  // its enabled state over. Text and icon are copied once, here.
  connect(btnCalcHelmert2D, &QPushButton::clicked, actCalculateDonusumGeneral, &QAction::trigger);
  connect(actCalculateDonusumGeneral, &QAction::changed, btnCalcHelmert2D,
          [this] { btnCalcHelmert2D->setEnabled(actCalculateDonusumGeneral->isEnabled()); });
  layout->addWidget(btnCalcHelmert2D);
  btnSendHelmertToExcel = new QPushButton(panel);
  btnSendHelmertToExcel->setObjectName(QStringLiteral("btnSendHelmertToExcel"));
  btnSendHelmertToExcel->setText(actSendHelmert2DToExcel->text());
  btnSendHelmertToExcel->setIcon(actSendHelmert2DToExcel->icon());
  connect(btnSendHelmertToExcel, &QPushButton::clicked, actSendHelmert2DToExcel, &QAction::trigger);
  connect(actSendHelmert2DToExcel, &QAction::changed, btnSendHelmertToExcel,
          [this] { btnSendHelmertToExcel->setEnabled(actSendHelmert2DToExcel->isEnabled()); });
  layout->addWidget(btnSendHelmertToExcel);
  layout->addStretch(1);
  return panel;
}

QWidget* TransformView::BuildPoints() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(GridCaption("Ortak Noktalar", panel));
  grdHelmert = new DataGrid(panel);
  grdHelmert->setObjectName(QStringLiteral("grdHelmert"));
  grdHelmert->AllowAppend = true;
  grdHelmert->EmptyText = QString::fromUtf8(kEmptyText);
  helmertModel = new TransformPointsModel(sheet_,
                                          {{"SEC", QStringLiteral("Seç"), true},
                                           {"NOKNO", QStringLiteral("Nokta No"), true},
                                           {"X1", QStringLiteral("X"), true},
                                           {"Y1", QStringLiteral("Y"), true},
                                           {"X2", QStringLiteral("X"), true},
                                           {"Y2", QStringLiteral("Y"), true},
                                           {"UYUSUMLU", QStringLiteral("Uyuşumlu"), false},
                                           {"VX", QStringLiteral("Vx"), false},
                                           {"VY", QStringLiteral("Vy"), false},
                                           {"T", QStringLiteral("T"), false},
                                           {"Ty", QStringLiteral("Ty"), false},
                                           {"C", QStringLiteral("C"), false}},
                                          grdHelmert);
  // Every change stands on its own and reaches the engine at once.
  helmertModel->SetEditMode(EditMode::PostAtOnce);
  grdHelmert->SetTableModel(helmertModel);
  BandHeaderView* header = grdHelmert->UseBandHeader();
  // Each band names its first column and how many columns it spans. For example "System - A" spans
  // X1 and Y1, and "Hata Kriterleri" spans T, Ty and C.
  header->SetBands({{QString(), cSec, 1},
                    {QString(), cNokNo, 1},
                    {QStringLiteral("System - A"), cX1, 2},
                    {QStringLiteral("System - B"), cX2, 2},
                    {QString(), cUyusumlu, 1},
                    {QStringLiteral("Düzeltmeler"), cVX, 2},
                    {QStringLiteral("Hata Kriterleri"), cT, 3}});
  // A right click lists the grid's actions: the row delete and the three tick commands added
  // below.
  grdHelmert->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdHelmert->addAction(actDeleteHelmertRow);
  // Tick all, untick all and reverse, as the velocity sheet's point grids have.
  const char* const captions[3] = {"Tümünü İşaretle", "Tümünün işaretini kaldır",
                                   "İşareti tersine çevir"};
  const char* const names[3] = {"miHelmertCheckAll", "miHelmertUncheckAll",
                                "miHelmertReverseAll"};
  // The tag is the index into captions and is passed to CheckAllPoints as it is: 0 tick all, 1
  // untick all, 2 reverse.
  for (int tag = 0; tag < 3; ++tag) {
    auto* item = new QAction(QString::fromUtf8(captions[tag]), grdHelmert);
    item->setObjectName(QString::fromLatin1(names[tag]));
    connect(item, &QAction::triggered, this,
            [this, tag] { Guarded([&] { sheet_.CheckAllPoints(tag); }); });
    grdHelmert->addAction(item);
  }
  layout->addWidget(grdHelmert, 1);
  return panel;
}

// The sheet lists the criteria controls, and their kind picks the widget. Each one is registered
// under its name in criteriaControls, which the layout below, ShowValues and eventFilter look up.
// A name used here that the sheet does not list makes at() throw.
QWidget* TransformView::BuildCriteria() {
  gbHesapParams = new QGroupBox(QStringLiteral("Otomatik Hesap Kriterleri"), this);
  gbHesapParams->setObjectName(QStringLiteral("gbHesapParams"));
  auto* grid = new QGridLayout(gbHesapParams);
  grid->setContentsMargins(6, 4, 6, 4);
  for (const TransformSheet::CriteriaControl& c : sheet_.CriteriaControls()) {
    QWidget* w = nullptr;
    const std::string name = c.name;
    switch (c.kind) {
      case TransformSheet::ControlKind::Label: {
        auto* label = new QLabel(Q(c.caption), gbHesapParams);
        // Only this label is clickable, through eventFilter.
        if (name == "Label50") label->installEventFilter(this);
        w = label;
        break;
      }
      case TransformSheet::ControlKind::CheckBox: {
        auto* box = new QCheckBox(gbHesapParams);
        // clicked fires only on user action. ShowValues then re-reads the sheet, because a box can
        // change which other controls are enabled.
        connect(box, &QCheckBox::clicked, this, [this, name](bool checked) {
          Guarded([&] { sheet_.SetChecked(name, checked); });
          ShowValues();
        });
        w = box;
        break;
      }
      case TransformSheet::ControlKind::NumberEdit: {
        auto* edit = new QLineEdit(gbHesapParams);
        // Digits only, as many as the largest value has; the range itself is the
        // sheet's to check when the edit is left, so that a value on its way
        // ("1" of "15") is not refused while it is typed.
        const auto digits = QString::number(QString::number(c.high).size());
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
        edit->setAlignment(Qt::AlignRight);
        // About six digits wide, enough for these short values.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        // textEdited fires only on typing, not on the setText in ShowValues, so the sheet receives
        // only what the user entered.
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
          Guarded([&] { sheet_.SetEditText(name, text.toStdString()); });
        });
        // Only the two point-count edits are checked when editing ends.
        if (name == "edParamMaxNok" || name == "edParamMinNok") {
          connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
            // The error box takes the focus, which ends the editing once more:
            // one message for each refused text.
            QString& refused = refusedText_[name];
            // The same refused text seen again means the editingFinished that came from the error
            // box taking focus; it is skipped. Any other text clears the mark and is checked
            // again.
            if (!refused.isNull() && edit->text() == refused) return;
            refused = QString();
            try {
              if (name == "edParamMaxNok")
                sheet_.edParamMaxNokExit();
              else
                sheet_.edParamMinNokExit();
            } catch (const RangeError& e) {
              // Only a range refusal is remembered; other errors are reported each time.
              refused = edit->text();
              RevevoraApplication::ReportError(e.what());
            } catch (const std::exception& e) {
              RevevoraApplication::ReportError(e.what());
            }
            // Runs after either outcome, so the edits show what the sheet now holds.
            ShowValues();
          });
        }
        w = edit;
        break;
      }
    }
    w->setObjectName(Q(name));
    criteriaControls[name] = w;
  }
  // `at` throws std::out_of_range for a name the sheet did not supply.
  const auto at = [this](const char* name) { return criteriaControls.at(name); };
  // One column, row by row as the group reads: box, caption, edit, unit.
  const auto row = [&](int r, const char* box, const char* caption, const char* edit,
                       const char* unit) {
    grid->addWidget(at(box), r, 0);
    grid->addWidget(at(caption), r, 1);
    grid->addWidget(at(edit), r, 2);
    if (unit) grid->addWidget(at(unit), r, 3);
  };
  row(0, "cbParamM0", "Label45", "edParamM0", "Label7");
  row(1, "cbParamOlcek", "Label46", "edParamOlcek", "Label14");
  row(2, "cbParamMaxDuzeltme", "Label47", "edParamDuzeltme", "Label44");
  row(3, "cbParamMaxNok", "Label48", "edParamMaxNok", nullptr);
  row(4, "cbParamMinNok", "Label49", "edParamMinNok", nullptr);
  grid->addWidget(at("cbTumuUyusumlu"), 5, 0);
  grid->addWidget(at("Label43"), 5, 1, 1, 3);
  grid->addWidget(at("Label52"), 6, 0, 1, 4);
  cbHesapSirasi = new QComboBox(gbHesapParams);
  cbHesapSirasi->setObjectName(QStringLiteral("cbHesapSirasi"));
  for (const char* item : TransformSheet::kHesapSirasiItems)
    cbHesapSirasi->addItem(QString::fromUtf8(item));
  // The order choice goes to the sheet without a ShowValues afterwards.
  connect(cbHesapSirasi, &QComboBox::activated, this,
          [this](int index) { Guarded([&] { sheet_.cbHesapSirasiChange(index); }); });
  grid->addWidget(cbHesapSirasi, 7, 0, 1, 4);
  grid->addWidget(at("cbParamZorunlu"), 8, 0);
  grid->addWidget(at("Label50"), 8, 1, 1, 3);
  // Word wrap lets the long heading fit within the narrow criteria column.
  if (auto* heading = qobject_cast<QLabel*>(at("Label51"))) heading->setWordWrap(true);
  grid->addWidget(at("Label51"), 9, 0, 1, 4);
  chkZorunluList = new QListWidget(gbHesapParams);
  chkZorunluList->setObjectName(QStringLiteral("chkZorunluList"));
  // Three columns: the items flow left to right and wrap into the next line.
  chkZorunluList->setFlow(QListView::LeftToRight);
  chkZorunluList->setWrapping(true);
  chkZorunluList->setResizeMode(QListView::Adjust);
  chkZorunluList->setUniformItemSizes(true);
  // itemChanged also fires when check states are set in code, which is why FillZorunluList blocks
  // the list's signals.
  connect(chkZorunluList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int row = chkZorunluList->row(item);
    Guarded([&] { sheet_.chkZorunluListChange(row, item->checkState() == Qt::Checked); });
  });
  grid->addWidget(chkZorunluList, 10, 0, 1, 4);
  // The list takes the group's spare height, and the caption column takes its spare width.
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);
  return gbHesapParams;
}

QWidget* TransformView::BuildResults() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(GridCaption("Dönüşüm Sonuçları", panel));
  // A tree view, because the results model has group rows with solutions under them.
  grdSonucHelmert = new QTreeView(panel);
  grdSonucHelmert->setObjectName(QStringLiteral("grdSonucHelmert"));
  grdSonucHelmert->setUniformRowHeights(true);  // a million rows scroll smoothly
  grdSonucHelmert->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdSonucHelmert->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSonucHelmert->setAlternatingRowColors(true);
  sonucModel = new TransformResultsModel(sheet_.Sonuc(),
                                         {{"NoktaSayisi", QStringLiteral("Nokta Sayısı")},
                                          {"VxMax", QStringLiteral("Max Vx (cm)")},
                                          {"VyMax", QStringLiteral("Max Vy (cm)")},
                                          {"m0", QStringLiteral("m0 (cm)")},
                                          {"Olcek", QStringLiteral("Ölçek Faktörü (ppm)")},
                                          {"Noktalar", QStringLiteral("Noktalar")}},
                                         grdSonucHelmert);
  grdSonucHelmert->setModel(sonucModel);
  grdSonucHelmert->header()->setStretchLastSection(true);
  // Any column sorts the solutions within their groups (the point count sorts the
  // groups); the table's own order comes back with every new set of results.
  grdSonucHelmert->header()->setSortIndicator(-1, Qt::AscendingOrder);
  grdSonucHelmert->setSortingEnabled(true);
  // Rebuild drops any sort, so the header indicator is cleared to match. The sort(-1) that this
  // triggers does nothing.
  connect(sonucModel, &QAbstractItemModel::modelReset, this,
          [this] { grdSonucHelmert->header()->setSortIndicator(-1, Qt::AscendingOrder); });
  // The grid's current row moves the table's cursor: the sheet shows that solution.
  connect(grdSonucHelmert->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            const int row = sonucModel->TableRow(current);
            Table& s = sheet_.Sonuc();
            if (row < 0 || sheet_.SearchRunning() || row == s.RecNo()) return;
            Guarded([&] { s.MoveTo(row); });
          });
  // Follows the table cursor. Selection signals are blocked so selecting the row does not move the
  // cursor back.
  connect(sonucModel, &TransformResultsModel::CurrentRowChanged, this, [this](int row) {
    const QModelIndex at = sonucModel->IndexOfRow(row);
    if (!at.isValid() || sheet_.SearchRunning()) return;
    const QSignalBlocker block(grdSonucHelmert->selectionModel());
    grdSonucHelmert->setCurrentIndex(at);
  });
  // Runs after every Rebuild and append. Spanning is set on every group each time, because new
  // groups may have arrived.
  connect(sonucModel, &TransformResultsModel::RowsGrouped, this, [this] {
    // A group row's caption spans the columns.
    for (int g = 0; g < sonucModel->GroupCount(); ++g)
      grdSonucHelmert->setFirstColumnSpanned(g, {}, true);
    lblToplamSonuc->setText(Q(sheet_.ResultsFooter()));
    // During a search the tree is only grown. Expanding all and restoring the current row, which
    // the reset loses, wait until the search ends.
    if (!sheet_.SearchRunning()) {
      grdSonucHelmert->expandAll();
      const QModelIndex at = sonucModel->IndexOfRow(sheet_.Sonuc().RecNo());
      const QSignalBlocker block(grdSonucHelmert->selectionModel());
      if (at.isValid()) grdSonucHelmert->setCurrentIndex(at);
    }
  });
  connect(sonucModel, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex& parent, int, int) {
            // Only solution inserts have a group as parent; their group is expanded, so rows
            // written during a search show as they arrive.
            if (!parent.isValid()) return;
            if (!grdSonucHelmert->isExpanded(parent)) grdSonucHelmert->expand(parent);
          });
  layout->addWidget(grdSonucHelmert, 1);
  lblToplamSonuc = new QLabel(panel);
  lblToplamSonuc->setObjectName(QStringLiteral("lblToplamSonuc"));
  // The footer text comes from the sheet and is refreshed by ShowValues and RowsGrouped.
  lblToplamSonuc->setText(Q(sheet_.ResultsFooter()));
  layout->addWidget(lblToplamSonuc);
  return panel;
}

void TransformView::BuildStatusBar() {
  DurumCubugu = new QStatusBar(this);
  DurumCubugu->setObjectName(QStringLiteral("DurumCubugu"));
  DurumCubugu->setSizeGripEnabled(false);
  pbHesap = new QProgressBar(DurumCubugu);
  pbHesap->setObjectName(QStringLiteral("pbHesap"));
  // OnProgress sets the value in parts out of kProgressParts.
  pbHesap->setRange(0, TransformSheet::kProgressParts);
  pbHesap->setValue(0);
  btnStopCalc = new QPushButton(QStringLiteral("İptal"), DurumCubugu);
  btnStopCalc->setObjectName(QStringLiteral("btnStopCalc"));
  btnYaridaKes = new QPushButton(QStringLiteral("Yarıda Kes"), DurumCubugu);
  btnYaridaKes->setObjectName(QStringLiteral("btnYaridaKes"));
  // These connect straight to the sheet. They stay usable during a search because the status bar
  // lies outside the panels that SearchShown disables.
  connect(btnStopCalc, &QPushButton::clicked, this, [this] { sheet_.btnStopCalcClick(); });
  connect(btnYaridaKes, &QPushButton::clicked, this, [this] { sheet_.btnYaridaKesClick(); });
  lblHesapDurumu = new QLabel(DurumCubugu);
  lblHesapDurumu->setObjectName(QStringLiteral("lblHesapDurumu"));
  DurumCubugu->addWidget(pbHesap, 1);
  DurumCubugu->addWidget(lblHesapDurumu);
  DurumCubugu->addPermanentWidget(btnStopCalc);
  DurumCubugu->addPermanentWidget(btnYaridaKes);
  // Hidden until SearchShown(true).
  DurumCubugu->hide();
}

void TransformView::SearchShown(bool running) {
  // Only the status bar answers during a search.
  pnlUst->setEnabled(!running);
  // The status bar lies outside these two panels, so its buttons stay live.
  pnlGrids->setEnabled(!running);
  if (running) {
    pbHesap->setValue(0);
    DurumCubugu->show();
  } else {
    DurumCubugu->hide();
    // After the search the controls show the sheet's final state again.
    ShowValues();
  }
}

void TransformView::FillZorunluList() {
  // Blocking keeps the setCheckState calls below from reaching chkZorunluListChange.
  const QSignalBlocker block(chkZorunluList);
  const auto& items = sheet_.ZorunluList();
  bool same = chkZorunluList->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < chkZorunluList->count(); ++i)
    same = chkZorunluList->item(i)->text() == Q(items[std::size_t(i)].text);
  // The items are rebuilt only when their count or any text differs. Otherwise the existing items
  // stay and only their check states are updated.
  if (!same) {
    chkZorunluList->clear();
    for (const auto& item : items) {
      auto* w = new QListWidgetItem(Q(item.text), chkZorunluList);
      w->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
  }
  // The indexes match the sheet's list: after the check above, the widget holds exactly that
  // list's items.
  for (int i = 0; i < chkZorunluList->count(); ++i)
    chkZorunluList->item(i)->setCheckState(items[std::size_t(i)].checked ? Qt::Checked
                                                                         : Qt::Unchecked);
  // Three columns whatever the number of items.
  chkZorunluList->setGridSize(QSize(std::max(60, chkZorunluList->viewport()->width() / 3 - 2),
                                    chkZorunluList->fontMetrics().height() + 4));
}

// Each write is done with the widget's signals blocked, so that showing a value never counts as
// user input.
void TransformView::ShowValues() {
  {
    const QSignalBlocker block(cbDonusumTuru);
    cbDonusumTuru->setCurrentIndex(sheet_.DonusumTuruIndex());
  }
  {
    const QSignalBlocker block(rgHesapTuruButtons);
    // button() gives null for an id other than 0 or 1, and then no radio changes.
    if (QAbstractButton* b = rgHesapTuruButtons->button(sheet_.HesapTuru())) b->setChecked(true);
  }
  {
    const QSignalBlocker block(cbHesapSirasi);
    cbHesapSirasi->setCurrentIndex(sheet_.HesapSirasi());
  }
  gbHesapParams->setEnabled(sheet_.CriteriaGroupEnabled());
  for (const TransformSheet::CriteriaControl& c : sheet_.CriteriaControls()) {
    QWidget* w = criteriaControls.at(c.name);
    w->setEnabled(c.enabled);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      const QSignalBlocker block(box);
      box->setChecked(c.checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // Only a changed text is written. setText would move the cursor to the end of an edit the
      // user is still in.
      if (edit->text() != Q(c.text)) {
        const QSignalBlocker block(edit);
        edit->setText(Q(c.text));
      }
    }
  }
  chkZorunluList->setEnabled(sheet_.ZorunluListEnabled());
  FillZorunluList();
  lblToplamSonuc->setText(Q(sheet_.ResultsFooter()));
}

void TransformView::ShowKindColumns() {
  // The T column's caption follows the transformation kind.
  helmertModel->SetCaption(cT, QString::fromLatin1(sheet_.TColumnCaption()));
  grdHelmert->setColumnHidden(cTy, !sheet_.TyColumnVisible());
  // Column 4 is "Olcek" in the results column list built in BuildResults; the index must follow
  // that list.
  grdSonucHelmert->setColumnHidden(4, !sheet_.OlcekColumnVisible());
}

bool TransformView::eventFilter(QObject* watched, QEvent* event) {
  // A press on Label50 goes to the sheet and is consumed. ShowValues then shows whatever the click
  // changed.
  if (watched == criteriaControls["Label50"] && event->type() == QEvent::MouseButtonPress) {
    Guarded([&] { sheet_.Label50Click(); });
    ShowValues();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace revevora
