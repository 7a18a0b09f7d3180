/*
 * Builds the geodetic-format sheet's widget and keeps it in step with JeoFormatSheet, which holds
 * the rows, the filter, the staff texts and the logic behind every command. The constructor makes
 * the actions first, then the toolbar with its report menu, the six staff edits and three tabbed
 * grids that all read the same row source, each grid with its own columns and header bands. As a
 * sheet observer the view forwards row resets, row changes and current-row moves to all three
 * models. On availability changes it reloads the file label, the active tab and the staff texts.
 * Writes back to the sheet are wrapped in Guarded, and the two agency grids keep their first band
 * pinned at the left with FrozenBand.
 */
#include "app/JeoFormatView.hpp"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <vector>

#include "app/BandHeaderView.hpp"
#include "app/CommandList.hpp"
#include "app/DataGrid.hpp"
#include "app/RowsModel.hpp"
#include "app/ViewSupport.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Rows.hpp"

namespace revevora {
namespace {

// Shown by each grid while it has no rows.
constexpr const char* kEmptyText = "<Gösterilebilecek bir veri henüz yok>";
// Caps the distinct values a column's filter menu offers; once this many texts are collected, the
// remaining rows are not read.
constexpr int kMaxFilterItems = 60;

// The grid over the rows the sheet's filter shows. A new row appended to fill in
// is the sheet's (kept once a value is set in it), and Escape drops it.
class JeoFormatTableModel : public RowsModel {
 public:
  // Reads its rows from the sheet's JeoFormat source; the sheet reference is kept only for the
  // append and cancel keys below.
  JeoFormatTableModel(JeoFormatSheet& sheet, std::vector<GridColumn> columns, QObject* parent)
      : RowsModel(sheet.JeoFormat(), std::move(columns), parent), sheet_(sheet) {}

  // The down key at the last row is handed to the sheet, which decides whether a row is added and
  // returns that answer to the grid.
  bool AppendRow() override { return sheet_.AppendRow(); }
  // Escape is passed to the sheet's CancelNewRow, so it acts on the new row the sheet is holding
  // rather than on the grid's own edit state.
  bool CancelEdit() override { return sheet_.CancelNewRow(); }

 private:
  JeoFormatSheet& sheet_;
};

// Widens a band's last column where the band's caption is wider than its columns.
void WidenBands(DataGrid* grid) {
  // Assumes the grid's header is a BandHeaderView, as UseBandHeader sets up in BuildViews; any
  // other header type would be misread by this cast.
  auto* header = static_cast<BandHeaderView*>(grid->horizontalHeader());
  const QFontMetrics metrics(header->font());
  for (const Band& band : header->Bands()) {
    int width = 0;
    for (int c = band.firstColumn; c < band.firstColumn + band.columnCount; ++c)
      width += grid->columnWidth(c);
    // The 16 pixels leave room around the caption. Example: columns 40 and 30 wide under a caption
    // 90 wide need 106, so the last column grows by 36, from 30 to 66.
    const int needed = metrics.horizontalAdvance(band.caption) + 16;
    if (width < needed) {
      const int last = band.firstColumn + band.columnCount - 1;
      grid->setColumnWidth(last, grid->columnWidth(last) + needed - width);
    }
  }
}

// Fits the columns to their contents and the bands to their captions.
void FitGrid(DataGrid* grid) {
  // Contents first, bands second: a later resizeColumnsToContents alone would undo the extra width
  // given to bands.
  grid->resizeColumnsToContents();
  WidenBands(grid);
}

// The first band of a grid kept in view while the grid scrolls sideways: a second
// view over the same model and selection, laid over the grid's left edge, showing
// only that band's columns and following the grid's widths and vertical scrolling.
class FrozenBand : public QTableView {
 public:
  // Parented to the grid, so it is deleted with the grid and placed in the grid's own coordinates;
  // count_ is how many leading columns stay visible in the overlay.
  FrozenBand(DataGrid* grid, const Band& band)
      : QTableView(grid), grid_(grid), count_(band.columnCount) {
    setObjectName(grid->objectName() + QStringLiteral("Sabit"));
    // Sharing the model and the selection model means a click on a pinned cell selects the same
    // cell in the grid.
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    setSelectionMode(grid->selectionMode());
    // Keyboard focus stays on the grid, so key navigation and typing go to the grid rather than
    // the overlay.
    setFocusPolicy(Qt::NoFocus);
    auto* header = new BandHeaderView(this);
    setHorizontalHeader(header);
    // The single band starts at column 0 and spans the pinned columns, repeating the grid's first
    // band caption.
    header->SetBands({Band{band.caption, 0, band.columnCount}});
    // Row numbers are hidden because the overlay sits just right of the grid's own vertical
    // header; copying the grid's row size settings keeps rows lined up before Place copies exact
    // heights.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(grid->verticalHeader()->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    // The overlay never scrolls on its own: it does not scroll sideways at all, and its vertical
    // position comes from the grid through the paired connections below.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(grid->editTriggers());
    HideOthers();
    // A reset can change the column set, so hiding is redone before placing.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
      HideOthers();
      Place();
    });
    // An empty grid shows its message across its whole width.
    connect(grid->model(), &QAbstractItemModel::rowsInserted, this, [this] { Place(); });
    connect(grid->model(), &QAbstractItemModel::rowsRemoved, this, [this] { Place(); });
    // Only the first count_ column widths are copied, but every resize re-places the overlay,
    // since its width is the sum of the pinned widths.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
              if (column < count_) setColumnWidth(column, width);
              Place();
            });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { setRowHeight(row, height); });
    // Scroll values are linked both ways, so scrolling over the overlay also moves the grid;
    // setValue with an unchanged value emits nothing, which stops the round trip.
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // The grid's resizes and its first showing change header and viewport sizes, so both trigger
    // Place through eventFilter.
    grid->installEventFilter(this);
    Place();
  }

  // Copies the pinned widths and every row height from the grid, then sizes the overlay to the
  // pinned width and the grid's header plus viewport height.
  void Place() {
    int width = 0;
    for (int c = 0; c < count_; ++c) {
      setColumnWidth(c, grid_->columnWidth(c));
      width += grid_->columnWidth(c);
    }
    // Heights are set only where they differ, so an unchanged row is not laid out again on each
    // call.
    for (int r = 0; r < model()->rowCount(); ++r) {
      if (rowHeight(r) != grid_->rowHeight(r)) setRowHeight(r, grid_->rowHeight(r));
    }
    // With no rows the overlay is hidden, leaving the grid's empty text uncovered.
    setVisible(model()->rowCount() > 0);
    const int frame = grid_->frameWidth();
    // Starts just inside the grid's frame and right of its vertical header. Example: frame 1,
    // vertical header 30 and pinned widths 80 and 60 give a rectangle at (31, 1), 140 wide.
    setGeometry(frame + grid_->verticalHeader()->width(), frame, width,
                grid_->horizontalHeader()->height() + grid_->viewport()->height());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
      Place();
    // Returns the base result, so the filter never swallows the grid's events.
    return QTableView::eventFilter(watched, event);
  }

 private:
  // The overlay shares the grid's model, so column c here is column c of the grid; every column
  // from count_ on is hidden.
  void HideOthers() {
    for (int c = 0; c < model()->columnCount(); ++c) setColumnHidden(c, c >= count_);
  }

  DataGrid* grid_;
  int count_;
};

// A band's caption and its columns in order; an empty caption gives a band without a label.
struct BandSpec {
  const char* caption;
  std::vector<GridColumn> columns;
};

// The captions in this file are UTF-8 literals containing Turkish letters, so they are decoded as
// UTF-8.
QString U(const char* text) { return QString::fromUtf8(text); }

// Columns with a caption of their own, else the table's label, else the name.
GridColumn Col(const char* field, const char* caption = nullptr) {
  // Default captions for fields several views share; a field not listed and given no caption shows
  // its own name, as "paf250" does.
  static const std::pair<const char*, const char*> kLabels[] = {{"sklnok_no", "Sıkl. Nok. No"},
                                                                {"proje_adi", "Proje Adı"},
                                                                {"sklnok_adi", "Sıkl. Nok. Adı"},
                                                                {"sklkisa_adi", "Sıkl. Kısa Adı"},
                                                                {"jeodezik_no", "Jeodezik No"},
                                                                {"datum_kodu", "Datum Kodu"},
                                                                {"x", "X"},
                                                                {"y", "Y"},
                                                                {"z", "Z"},
                                                                {"xsig", "Sigma-x"},
                                                                {"ysig", "Sigma-y"},
                                                                {"zsig", "Sigma-z"},
                                                                {"vx", "Vx"},
                                                                {"vy", "Vy"},
                                                                {"vz", "Vz"}};
  QString text;
  if (caption) {
    text = U(caption);
  } else {
    text = U(field);
    // Compares by content, since `field` and the table's pointers are different literals.
    for (const auto& [name, label] : kLabels)
      if (std::string(name) == field) text = U(label);
  }
  // Every column made here has its third member set to true.
  return GridColumn{field, text, true};
}

// The HGK view's full column set in 19 bands; its first band is the point number alone, which is
// what FrozenBand keeps pinned.
std::vector<BandSpec> HgkBands() {
  return {
      {"Sıklaştırma Noktası", {Col("sklnok_no", "Numarası")}},
      {"", {Col("sklnok_adi", "Adı"), Col("sklkisa_adi", "Kısa Adı"), Col("jeodezik_no")}},
      {"", {Col("proje_adi")}},
      {"Pafta", {Col("paf250"), Col("paf100"), Col("paf50"), Col("paf25")}},
      {"", {Col("datum_kodu")}},
      {"Kartezyen Koordinatlar", {Col("x"), Col("y"), Col("z")}},
      {"", {Col("xsig"), Col("ysig"), Col("zsig")}},
      {"INTER-SİSMİK Hızlar",
       {Col("vx"), Col("vy"), Col("vz"), Col("svx"), Col("svy"), Col("svz")}},
      {"ENLEM - BOYLAM (WGS84)",
       {Col("enlem_wgs84", "Enlem"), Col("enlder_wgs84", "Der."), Col("enldak_wgs84", "Dak."),
        Col("enl_san_wgs84", "Saniye"), Col("boylam_wgs84", "Boylam"), Col("boyder_wgs84", "Der."),
        Col("boydak_wgs84", "Dak."), Col("boy_san_wgs84", "Saniye")}},
      {"", {Col("elp_yuk", "h_Elipsoidal"), Col("enl_sig"), Col("boy_sig"), Col("yuks_sig")}},
      {"6 Derece GRID WGS84",
       {Col("dom6", "DOM"), Col("saga6_wgs84", "Sağa"), Col("yu6_wgs84", "Yukarı")}},
      {"3 Derece GRID WGS84",
       {Col("dom3", "DOM"), Col("saga3_wgs84", "Sağa"), Col("yu3_wgs84", "Yukarı")}},
      {"WGS84",
       {Col("bas_epoğu", "Başl. Epoğu"), Col("datum_wgs84", "Datum"),
        Col("elipsoid_wgs84", "Elipsoid")}},
      {"ENLEM - BOYLAM (ED50)",
       {Col("enlem_ed50", "Enlem"), Col("enlder_ed50", "Derece"), Col("enldak_ed50", "Dakika"),
        Col("enl_san_ed50", "Saniye"), Col("boylam_ed50", "Boylam"), Col("boyder_ed50", "Derece"),
        Col("boydak_ed50", "Dakika"), Col("boy_san_ed50", "Saniye")}},
      {"6 Derece GRID ED50", {Col("saga6_ed50", "Sağa"), Col("yu6_ed50", "Yukarı")}},
      {"3 Derece GRID ED50", {Col("saga3_ed50", "Sağa"), Col("yu3_ed50", "Yukarı")}},
      {"", {Col("ort_yuk", "Ort. Yüks.")}},
      {"ED50", {Col("datum_ed50", "Datum"), Col("elipsoid_ed50", "Elipsoid")}},
      {"",
       {Col("tesis_turu", "Tesis Türü"), Col("kot_turu", "Kot Türü"), Col("cinsi", "Cinsi"),
        Col("tesis_tarihi", "Tesis Tarihi"), Col("tesisi_yapan", "Tesisi Yapan"),
        Col("son_keşif_trh", "Son Keşif Tar."), Col("il", "İli"), Col("ilçesi", "İlçesi"),
        Col("köyü", "Köyü"), Col("dx"), Col("dy"), Col("dz"), Col("rx"), Col("ry"), Col("rz"),
        Col("k"), Col("gravite"), Col("manyetik")}},
  };
}

// The TKGM view, a smaller set with its own captions; its first band holds number and name, the
// two columns pinned in this view.
std::vector<BandSpec> TkgmBands() {
  return {
      {"Nokta", {Col("sklnok_no", "No"), Col("sklnok_adi", "Adı")}},
      {"ED50", {Col("jeodezik_no", "Nokta No")}},
      {"",
       {Col("bas_epoğu", "Referans Epoku"), Col("datum_wgs84", "Datum"),
        Col("elipsoid_wgs84", "Elipsoid")}},
      {"Pafta", {Col("pafta25000", "Adı (25000)")}},
      {"COĞRAFİ KOORDİNATLARI", {Col("enlem_wgs84", "Enlem"), Col("boylam_wgs84", "Boylam")}},
      {"STANDART SAPMALARI",
       {Col("enl_sig", "Sig_Enlem"), Col("boy_sig", "Sig_Boylam"), Col("yuks_sig", "Sigma_h")}},
      {"3 Derece", {Col("dom3", "DOM")}},
      {"PROJEKSİYON KOORDİNATLARI", {Col("saga3_wgs84", "SAĞA"), Col("yu3_wgs84", "YUKARI")}},
      {"Elipsoid", {Col("elp_yuk", "Yüksekliği")}},
      {"Ortametrik", {Col("ort_yuk", "Yükseklik")}},
      {"KARTEZYEN KOORDİNATLARI", {Col("x"), Col("y"), Col("z")}},
      {"İNTER-SİSMİK HIZLARI ", {Col("vx"), Col("vy"), Col("vz")}},
      {"Tesis", {Col("tesis_turu", "Türü")}},
      {"Niteliği", {Col("cinsi", "Ek Bilgi")}},
      {"Yapımcı", {Col("tesisi_yapan", "Kuruluş")}},
  };
}

// The ordered-summary view, five bands; BuildViews gives this view neither a pinned band nor
// header filter menus.
std::vector<BandSpec> SiraliBands() {
  return {
      {"Nokta", {Col("sklnok_no", "No")}},
      {"ITRF96",
       {Col("saga3_wgs84", "SAĞA DEĞER"), Col("yu3_wgs84", "YUKARI DEĞER"),
        Col("elp_yuk", "h-ELİPSOİT")}},
      {"HELMERT", {Col("ort_yuk", "ORTOMETRİK H")}},
      {"PAFTA", {Col("pafta5000", "1/5000")}},
      {"", {Col("dom3", "DOM")}},
  };
}

}  // namespace

// Actions must exist before BuildTop, which makes the toolbar buttons from them; the view
// registers as an observer only after every widget exists, because the callbacks touch models and
// labels, and the two Show calls then bring the widgets to the sheet's current state.
JeoFormatView::JeoFormatView(JeoFormatSheet& sheet, CommandList& commands, QWidget* parent)
    : QWidget(parent), sheet_(sheet) {
  BuildActions(commands);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildTop());
  layout->addWidget(BuildStaff());
  layout->addWidget(BuildViews(), 1);
  sheet_.AddObserver(this);
  ShowValues();
  ShowStaff();
}

// Removes the view from the sheet so the sheet never calls back into a destroyed view.
JeoFormatView::~JeoFormatView() { sheet_.RemoveObserver(this); }

void JeoFormatView::RowsReset() {
  // All three models show the same rows, so each notification goes to every model and the hidden
  // tabs stay current too.
  for (RowsModel* model : models) model->Reset();
}

void JeoFormatView::RowChanged(int row) {
  for (RowsModel* model : models) model->RowChanged(row);
}

void JeoFormatView::CurrentRowChanged(int row) {
  for (RowsModel* model : models) model->CurrentRowMoved(row);
}

// Both refreshes set widgets with their signals blocked, so nothing they show is written back to
// the sheet.
void JeoFormatView::AvailabilityChanged() {
  ShowValues();
  ShowStaff();
}

// Keeps the CommandList for BuildNavigator, which runs later from BuildViews and needs it to
// register the navigator's rules.
void JeoFormatView::BuildActions(CommandList& commands) {
  JeoFormatSheet& s = sheet_;
  commandsForNavigator_ = &commands;
  // The menu button follows the sheet's rule, evaluated with the other rules.
  commands.AddUpdate([this, &s] {
    if (btnPrintReport) btnPrintReport->setEnabled(s.btnPrintReportEnabled());
  });
  // Import and load replace the rows, so every grid is refitted afterwards; grids that do not
  // exist yet are skipped.
  const auto fit = [this] {
    for (DataGrid* grid : grids)
      if (grid) FitGrid(grid);
  };
  // fit runs only after the sheet's handler returns normally; if the handler throws, the refit is
  // not reached.
  actJeoFileOku =
      AddCommand(commands, this, "actJeoFileOku", U(JeoFormatSheet::kImportCaption), [&s, fit] {
        s.btnJeoFileOkuClick();
        fit();
      });
  actJeoFileOku->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  actPaftalariHesapla = AddCommand(
      commands, this, "actPaftalariHesapla", QStringLiteral("Paftaları Hesapla"),
      [&s] { s.actPaftalariHesaplaExecute(); }, [&s] { return s.actPaftalariHesaplaUpdate(); });
  actPaftalariHesapla->setToolTip(QStringLiteral("Paftaları Hesapla"));
  actPaftalariHesapla->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  // Save and load get no caption because their buttons show only the icon; the tooltip is what
  // names them.
  actSaveJeoFormat = AddCommand(
      commands, this, "actSaveJeoFormat", QString(), [&s] { s.actSaveJeoFormatExecute(); },
      [&s] { return s.actSaveJeoFormatUpdate(); });
  actSaveJeoFormat->setToolTip(QStringLiteral("Jeodezik Bilgileri Dosyaya Kaydet"));
  actSaveJeoFormat->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  actLoadJeoFormat = AddCommand(
      commands, this, "actLoadJeoFormat", QString(),
      [&s, fit] {
        s.actLoadJeoFormatExecute();
        fit();
      },
      [&s] { return s.actLoadJeoFormatUpdate(); });
  actLoadJeoFormat->setToolTip(QStringLiteral("Jeodezik Bilgileri Dosyadan Oku"));
  actLoadJeoFormat->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
}

// Lays out the toolbar, the report menu, the import-file layout help and the file label in one
// row.
QWidget* JeoFormatView::BuildTop() {
  auto* box = new QWidget(this);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);

  tlbJeoFormat = new QToolBar(box);
  tlbJeoFormat->setObjectName(QStringLiteral("tlbJeoFormat"));
  btnJeoFileOku = ActionButton(actJeoFileOku, "btnJeoFileOku", tlbJeoFormat);
  btnPaftaHesapla = ActionButton(actPaftalariHesapla, "btnPaftaHesapla", tlbJeoFormat);
  btnSave = ActionButton(actSaveJeoFormat, "btnSave", tlbJeoFormat);
  btnSave->setToolButtonStyle(Qt::ToolButtonIconOnly);
  btnLoad = ActionButton(actLoadJeoFormat, "btnLoad", tlbJeoFormat);
  btnLoad->setToolButtonStyle(Qt::ToolButtonIconOnly);

  puJeoFormat = new QMenu(box);
  puJeoFormat->setObjectName(QStringLiteral("puJeoFormat"));
  // Each form item stores its form tag as data and, when chosen, passes that tag to the sheet's
  // miHGKClick inside Guarded.
  const auto item = [this](QMenu* menu, const char* name, const QString& caption, int tag) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setData(tag);
    connect(a, &QAction::triggered, this,
            [this, tag] { Guarded([&] { sheet_.miHGKClick(tag); }); });
    return a;
  };
  miHGK = item(puJeoFormat, "miHGK", QStringLiteral("HGK"), JeoFormatSheet::kFormHgk);
  miTKGM = item(puJeoFormat, "miTKGM", QStringLiteral("TKGM"), JeoFormatSheet::kFormTkgm);
  // The TKGM-A4 submenu keeps two fixed entries, the all-points item and the separator after it;
  // puJeoFormatPopup rebuilds everything after those two each time the menu opens.
  miTKGMA4 = puJeoFormat->addMenu(QStringLiteral("TKGM - A4"));
  miTKGMA4->setObjectName(QStringLiteral("miTKGMA4"));
  miTumNoktalar = item(miTKGMA4, "miTumNoktalar", QStringLiteral("Tüm Noktalar"),
                       JeoFormatSheet::kFormTkgmA4All);
  miTKGMA4->addSeparator();
  miSirali = item(puJeoFormat, "miSirali", QStringLiteral("Sıralı Koordine Özet"),
                  JeoFormatSheet::kFormSirali);
  // Tied to aboutToShow so the sheet list is rebuilt just before the menu appears.
  connect(puJeoFormat, &QMenu::aboutToShow, this, &JeoFormatView::puJeoFormatPopup);

  btnPrintReport = new QToolButton(tlbJeoFormat);
  btnPrintReport->setObjectName(QStringLiteral("btnPrintReport"));
  btnPrintReport->setText(U(JeoFormatSheet::kCaption));
  btnPrintReport->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnPrintReport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // InstantPopup opens the menu on any click; the button has no action of its own.
  btnPrintReport->setPopupMode(QToolButton::InstantPopup);
  btnPrintReport->setMenu(puJeoFormat);
  // Starts disabled; the update registered in BuildActions enables it from the sheet's rule.
  btnPrintReport->setEnabled(false);

  tlbJeoFormat->addWidget(btnJeoFileOku);
  tlbJeoFormat->addSeparator();
  tlbJeoFormat->addWidget(btnPaftaHesapla);
  tlbJeoFormat->addSeparator();
  tlbJeoFormat->addWidget(btnSave);
  tlbJeoFormat->addWidget(btnLoad);
  tlbJeoFormat->addSeparator();
  tlbJeoFormat->addWidget(btnPrintReport);
  layout->addWidget(tlbJeoFormat);

  // The file layout the import reads.
  auto* help = new QGridLayout();
  help->setHorizontalSpacing(12);
  help->setVerticalSpacing(0);
  const auto bold = [box](const QString& text) {
    auto* label = new QLabel(text, box);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  // The title spans both help rows; each of the five column groups gets a bold heading on the
  // first row, and every group but the first is marked optional on the second.
  help->addWidget(bold(QStringLiteral("Okutulacak Dosya Yapısı")), 0, 0, 2, 1);
  const QString columns[5] = {QStringLiteral("No X Y Z"), QStringLiteral("Vx Vy Vz "),
                              QStringLiteral("Epok"), QStringLiteral("σφ σλ σh"),
                              QStringLiteral("σx σy σz")};
  for (int i = 0; i < 5; ++i) {
    help->addWidget(bold(columns[i]), 0, i + 1);
    if (i > 0) help->addWidget(new QLabel(QStringLiteral("İsteğe bağlı"), box), 1, i + 1);
  }
  layout->addLayout(help);
  layout->addStretch(1);
  lblFile = new QLabel(box);
  lblFile->setObjectName(QStringLiteral("lblFile"));
  // Made selectable so the shown text can be copied.
  lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblFile);
  return box;
}

// Builds the three staff groups, two line edits each, each edit bound to one of the sheet's staff
// columns by its index.
QWidget* JeoFormatView::BuildStaff() {
  auto* box = new QWidget(this);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  struct Group {
    const char* caption;
    const char* second;
  };
  const Group groups[3] = {
      {"Düzenleyen", "Görevi"}, {"Proje Müdürü", "Firması"}, {"Kontrol Mühendisi", "Görevi"}};
  static constexpr const char* kEditNames[6] = {"DBEdit1", "DBEdit2", "DBEdit3",
                                                "DBEdit4", "DBEdit5", "DBEdit6"};
  // kStaffColumns is ordered DUZENLEYEN, DUZENL_GOREV, PROJEMUD, FIRMASI, KONTMUH,
  // KONTMUHGOREV: two boxes a group.
  for (int g = 0; g < 3; ++g) {
    auto* group = new QGroupBox(U(groups[g].caption), box);
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < 2; ++k) {
      // i runs from 0 to 5: group g owns edits 2g and 2g+1, so an edit's index is also its index
      // in kStaffColumns and in staffEdits.
      const int i = 2 * g + k;
      auto* edit = new QLineEdit(group);
      edit->setObjectName(QString::fromLatin1(kEditNames[i]));
      staffEdits[i] = edit;
      grid->addWidget(
          MakeLabel(k == 0 ? QStringLiteral("Adı Soyadı") : U(groups[g].second), group, edit), k,
          0);
      grid->addWidget(edit, k, 1);
      // The column name is copied into the handler, so each edit keeps its own column.
      const std::string column = JeoFormatSheet::kStaffColumns[i];
      // textEdited fires only for the user's typing, not for setText, so texts shown from the
      // sheet are not sent back as edits.
      connect(edit, &QLineEdit::textEdited, this, [this, column](const QString& text) {
        Guarded([&] { sheet_.SetStaffText(column, text.toStdString()); });
      });
      // Every one of the six edits calls DBEdit1Exit when its editing finishes, not only the
      // first.
      connect(edit, &QLineEdit::editingFinished, this,
              [this] { Guarded([&] { sheet_.DBEdit1Exit(); }); });
    }
    layout->addWidget(group);
  }
  layout->addStretch(1);
  return box;
}

QWidget* JeoFormatView::BuildViews() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  tabGorunum = new QTabBar(box);
  tabGorunum->setObjectName(QStringLiteral("tabGorunum"));
  for (const char* caption : JeoFormatSheet::kViewCaptions) tabGorunum->addTab(U(caption));
  stkGorunum = new QStackedWidget(box);
  stkGorunum->setObjectName(QStringLiteral("stkGorunum"));

  // The band lists and grid names are in tab order, so page v of the stack, tab v and grids[v] are
  // the same view.
  const std::vector<BandSpec> bandLists[3] = {HgkBands(), TkgmBands(), SiraliBands()};
  const char* names[3] = {"grdHGK", "grdTKGM", "grdSirali"};
  for (int v = 0; v < 3; ++v) {
    std::vector<GridColumn> columns;
    std::vector<Band> bands;
    // Bands are laid end to end: each band starts at the count of columns before it. Example:
    // HGK's first three bands start at columns 0, 1 and 4.
    for (const BandSpec& band : bandLists[v]) {
      bands.push_back({U(band.caption), static_cast<int>(columns.size()),
                       static_cast<int>(band.columns.size())});
      for (const GridColumn& c : band.columns) columns.push_back(c);
    }
    auto* page = new QWidget(stkGorunum);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    grids[v] = new DataGrid(page);
    grids[v]->setObjectName(QString::fromLatin1(names[v]));
    grids[v]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the down key at the last row reach the model's AppendRow.
    grids[v]->AllowAppend = true;
    grids[v]->EmptyText = U(kEmptyText);
    grids[v]->UseBandHeader()->SetBands(bands);
    // Parented to the grid, so the model is deleted together with its grid.
    models[v] = new JeoFormatTableModel(sheet_, columns, grids[v]);
    grids[v]->SetTableModel(models[v]);
    // Only the HGK page gets the navigator; it is made here and added above the grid further down.
    if (v == JeoFormatSheet::kHgk) BuildNavigator(page);
    // The point's number (and name) stays at the left of the two agency views.
    if (v != JeoFormatSheet::kSirali) new FrozenBand(grids[v], bands.front());
    // Only the two agency views open a filter menu on a right-click in their header.
    if (v != JeoFormatSheet::kSirali) {
      QHeaderView* header = grids[v]->horizontalHeader();
      header->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(header, &QHeaderView::customContextMenuRequested, this,
              [this, v, header](const QPoint& at) {
                // logicalIndexAt gives -1 past the last column, which ColumnFilterMenu ignores.
                ColumnFilterMenu(v, header->logicalIndexAt(at), header->mapToGlobal(at));
              });
    }
    if (navJeoFormat && v == JeoFormatSheet::kHgk) pageLayout->addWidget(navJeoFormat);
    pageLayout->addWidget(grids[v], 1);
    stkGorunum->addWidget(page);
  }
  layout->addWidget(tabGorunum);
  layout->addWidget(stkGorunum, 1);
  connect(tabGorunum, &QTabBar::currentChanged, this, [this](int index) {
    // The tab bar reports -1 when it has no current tab, and there is no page to show then.
    if (index < 0) return;
    stkGorunum->setCurrentIndex(index);
    Guarded([&] { sheet_.SetActiveView(index); });
    // Latitude and longitude change their text with the view (degree text in the
    // TKGM view, decimal degrees elsewhere): their columns are fitted to it.
    if (!models[index]) return;
    // Emitted from outside the model so the grid reads every cell's text again for the new view
    // before the two columns are measured.
    emit models[index]->layoutChanged();
    for (const char* name : {"enlem_wgs84", "boylam_wgs84"})
      if (const int column = models[index]->ColumnOf(name); column >= 0)
        grids[index]->resizeColumnToContents(column);
    WidenBands(grids[index]);
  });
  return box;
}

// Builds a one-shot menu of the distinct values in the clicked column, sorted by their text, with
// "(Tümü)" at the top to clear; choosing a value filters the sheet on that column's field.
void JeoFormatView::ColumnFilterMenu(int view, int logicalIndex, const QPoint& at) {
  if (logicalIndex < 0 || !models[view]) return;
  const GridColumn& column = models[view]->Column(logicalIndex);
  const RowSource& rows = sheet_.JeoFormat();
  // Maps the grid column to a column of the row source; a negative result means the column has no
  // source, and then no menu is shown.
  const int source = models[view]->SourceColumn(logicalIndex);
  if (source < 0) return;
  // The values the column holds among the rows shown, each with its text.
  std::vector<std::pair<std::string, Value>> values;
  std::set<std::string> seen;
  // Reads rows from the first on and stops at kMaxFilterItems distinct texts, so values that first
  // appear in later rows are not offered.
  for (int row = 0; row < rows.RowCount() && int(values.size()) < kMaxFilterItems; ++row) {
    const Value v = rows.ValueAt(row, source);
    std::string text = rows.TextAt(row, source, true);
    // All null values share the text "(Boş)" and so collapse into one entry, which carries the
    // first null met.
    if (IsNullValue(v)) text = "(Boş)";
    // Entries are distinct by text, not by value: two values that show alike appear once, with the
    // first one kept.
    if (seen.insert(text).second) values.emplace_back(text, v);
  }
  // Sorted as byte strings, so "10" comes before "9" and texts starting with Turkish letters come
  // after plain ASCII ones.
  std::sort(values.begin(), values.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  QMenu menu(this);
  QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
  // Clearing is only offered while the sheet has a filter on.
  all->setEnabled(sheet_.Filtered());
  menu.addSeparator();
  for (const auto& [text, value] : values) {
    QAction* a = menu.addAction(Q(text));
    // The field name and the value are copied so each handler holds its own.
    const std::string name = column.name;
    const Value bound = value;
    connect(a, &QAction::triggered, this, [this, name, bound] { FilterColumn(name, bound); });
  }
  // An empty field name is FilterColumn's sign for clearing the filter.
  connect(all, &QAction::triggered, this, [this] { FilterColumn({}); });
  // exec blocks until the menu closes; the menu and its actions are destroyed when this function
  // returns.
  menu.exec(at);
}

// An empty field clears the filter; any other field is passed with its value to SetFilter. A
// failure in either call is handled by Guarded.
void JeoFormatView::FilterColumn(const std::string& field, const Value& value) {
  Guarded([&] {
    if (field.empty())
      sheet_.ClearFilter();
    else
      sheet_.SetFilter(field, value);
  });
}

// Insert and cancel work on the sheet's single pending new row: insert is available only while
// none is pending, cancel only while one is.
void JeoFormatView::BuildNavigator(QWidget* page) {
  navJeoFormat = new QToolBar(page);
  navJeoFormat->setObjectName(QStringLiteral("navJeoFormat"));
  navJeoFormat->setToolButtonStyle(Qt::ToolButtonTextOnly);
  actInsert = navJeoFormat->addAction(QStringLiteral("✚ Ekle"));
  actInsert->setToolTip(QStringLiteral("Yeni kayıt ekle"));
  actCancel = navJeoFormat->addAction(QStringLiteral("✖ Vazgeç"));
  actCancel->setToolTip(QStringLiteral("Boş yeni kayıttan vazgeç"));
  connect(actInsert, &QAction::triggered, this, [this] { Guarded([&] { sheet_.AppendRow(); }); });
  connect(actCancel, &QAction::triggered, this,
          [this] { Guarded([&] { sheet_.CancelNewRow(); }); });
  // commandsForNavigator_ was set in BuildActions, which the constructor runs before BuildViews
  // reaches this point.
  commandsForNavigator_->AddRule(actInsert, [this] { return !sheet_.NewRowPending(); });
  commandsForNavigator_->AddRule(actCancel, [this] { return sheet_.NewRowPending(); });
}

// The same refit as the fit lambda in BuildActions, for use outside the actions.
void JeoFormatView::FitColumns() {
  for (DataGrid* grid : grids)
    if (grid) FitGrid(grid);
}

// Rebuilds the sheet-name part of the TKGM-A4 submenu each time the report menu opens.
void JeoFormatView::puJeoFormatPopup() {
  const QList<QAction*> items = miTKGMA4->actions();
  // Starts at index 2 to keep the all-points item and the separator; the old items are removed now
  // and deleted once control returns to the event loop.
  for (int i = 2; i < items.size(); ++i) {
    miTKGMA4->removeAction(items[i]);
    items[i]->deleteLater();
  }
  // The all-points form needs at least one row.
  miTumNoktalar->setEnabled(sheet_.JeoFormat().RowCount() > 0);
  std::vector<std::string> sheets;
  // If Sheet50List fails, the list stays empty and only the fixed items are shown.
  Guarded([&] { sheets = sheet_.Sheet50List(); });
  for (const std::string& name : sheets) {
    QString caption = Q(name);
    // A single & in a menu caption marks a shortcut letter, so it is doubled to show the name as
    // it is.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = miTKGMA4->addAction(caption);
    // Each sheet item passes its sheet name to miHGKClick together with the A4-sheet tag.
    a->setData(int(JeoFormatSheet::kFormTkgmA4Sheet));
    connect(a, &QAction::triggered, this, [this, name] {
      Guarded([&] { sheet_.miHGKClick(JeoFormatSheet::kFormTkgmA4Sheet, name); });
    });
  }
}

void JeoFormatView::ShowValues() {
  lblFile->setText(Q(sheet_.lblFile()));
  // The blocker keeps currentChanged from firing, which would otherwise call SetActiveView back on
  // the sheet.
  QSignalBlocker block(tabGorunum);
  tabGorunum->setCurrentIndex(sheet_.ActiveView());
  // The stack is set directly here because the tab's handler, which normally switches it, is
  // blocked.
  stkGorunum->setCurrentIndex(sheet_.ActiveView());
}

void JeoFormatView::ShowStaff() {
  for (int i = 0; i < 6; ++i) {
    QLineEdit* edit = staffEdits[i];
    if (edit->hasFocus() && edit->isModified()) continue;  // the user is typing there
    const QString text = Q(sheet_.StaffText(JeoFormatSheet::kStaffColumns[i]));
    // Only changed texts are set, with signals blocked; setText also clears isModified, so the
    // focus check above later sees no typing in progress.
    if (edit->text() != text) {
      QSignalBlocker block(edit);
      edit->setText(text);
    }
  }
}

}  // namespace revevora
