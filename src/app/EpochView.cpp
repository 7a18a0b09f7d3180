/*
 * Builds the epoch sheet's view and wires it to EpochSheet in both directions. User input from the
 * radio groups, the date, the epoch edits, the ellipsoid and zone lists and the view tabs is
 * handed to the sheet inside Guarded. The commands are registered on the CommandList with the
 * sheet's execute and update functions. The sheet answers through the observer methods, which
 * update all three models, reselect the current row's ellipsoid and schedule the clearing of
 * derived values; ShowValues copies the sheet's mode texts and choices into the controls. All
 * three grids show the sheet's one Nokta row source, each through its own column list, and a
 * TableWatch keeps the ellipsoid list following the Elipsoid table.
 */
#include "app/EpochView.hpp"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <exception>

#include "app/BandHeaderView.hpp"
#include "app/CommandList.hpp"
#include "app/DataGrid.hpp"
#include "app/EpochEdit.hpp"
#include "app/EpochTableModel.hpp"
#include "app/FormatHelpButton.hpp"
#include "app/ViewSupport.hpp"
#include "data/TableWatch.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"

namespace revevora {

namespace {

// The ellipsoid list follows the Elipsoid table.
constexpr unsigned kControlEvents = TableWatch::kReset | TableWatch::kRow | TableWatch::kCurrent;

}  // namespace

EpochView::EpochView(EpochSheet& sheet, const EllipsoidSheet& ellipsoids, CommandList& commands,
                     QWidget* parent)
    : QWidget(parent), sheet_(sheet), ellipsoids_(ellipsoids) {
  // The actions come first because the toolbar buttons are made from them, and BuildControls wires
  // btnOtele and btnCografiGridHesapla to them.
  BuildActions(commands);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  tlbEpokKaydir = new QToolBar(this);
  tlbEpokKaydir->setObjectName(QStringLiteral("tlbEpokKaydir"));
  btnDosyadanOku = ActionButton(actNoktaOku, "btnDosyadanOku", tlbEpokKaydir);
  btnDosyaFrmtHelp = MakeFormatHelpButton(tlbEpokKaydir, "btnDosyaFrmtHelp");
  btnSendToExcel = ActionButton(actSendToExcel, "btnSendToExcel", tlbEpokKaydir);
  btnSaveNokta = ActionButton(actSaveNokta, "btnSaveNokta", tlbEpokKaydir);
  tlbEpokKaydir->addWidget(btnDosyadanOku);
  tlbEpokKaydir->addWidget(btnDosyaFrmtHelp);
  tlbEpokKaydir->addSeparator();
  tlbEpokKaydir->addWidget(btnSendToExcel);
  tlbEpokKaydir->addWidget(btnSaveNokta);
  layout->addWidget(tlbEpokKaydir);
  layout->addWidget(BuildControls());
  // Only the grid area takes spare height.
  layout->addWidget(BuildGrid(), 1);

  // On each reset, row change or cursor move of the Elipsoid table, the list is rebuilt and the
  // current row's ellipsoid reselected.
  elipsoidWatch_ = std::make_unique<TableWatch>(ellipsoids_.Elipsoid(), kControlEvents, [this] {
    FillEllipsoidList();
    ShowCurrentEllipsoid();
  });
  // The view is registered only once every widget the observer methods touch exists; the
  // destructor unregisters it.
  sheet_.AddObserver(this);
  FillEllipsoidList();
  // Loads the sheet's current mode, texts and choices into the new controls.
  ShowValues();
}

EpochView::~EpochView() { sheet_.RemoveObserver(this); }

void EpochView::RowsReset() {
  // The three grids' models all reload, since they share the one row source.
  for (EpochTableModel* model : models) model->Reset();
  ShowCurrentEllipsoid();
  ClearDerivedSoon();
}

void EpochView::RowChanged(int row) {
  for (EpochTableModel* model : models) model->RowChanged(row);
  ShowCurrentEllipsoid();
  ClearDerivedSoon();
}

void EpochView::CurrentRowChanged(int row) {
  for (EpochTableModel* model : models) model->CurrentRowMoved(row);
  ShowCurrentEllipsoid();
  ClearDerivedSoon();
}

void EpochView::ClearDerivedSoon() {
  // Derived values must not outlive their source. The clearing runs once the event
  // loop is back, once for any number of changes told together, and never from
  // inside the sheet's own telling.
  if (clearPending_) return;
  // Three RowChanged calls in one pass schedule one clearing, since the flag stays set until the
  // timer fires.
  clearPending_ = true;
  QTimer::singleShot(0, this, [this] {
    clearPending_ = false;
    Guarded([&] { sheet_.ClearDerivedWithoutSource(); });
  });
}

void EpochView::BuildActions(CommandList& commands) {
  EpochSheet& s = sheet_;
  // Each command gets its object name, caption, execute function and, optionally, an update
  // function returning its state. The lambdas hold the sheet by reference.
  actNoktaOku =
      AddCommand(commands, this, "actNoktaOku", QString(), [&s] { s.actNoktaOkuExecute(); });
  actNoktaOku->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  actOtele = AddCommand(
      commands, this, "actOtele", QString(), [&s] { s.actOteleExecute(); },
      [&s] { return s.actOteleUpdate(); });
  actCalculateCogAndGridCoordinates = AddCommand(
      commands, this, "actCalculateCogAndGridCoordinates", QStringLiteral("Hesapla"),
      [&s] { s.actCalculateCogAndGridCoordinatesExecute(); },
      [&s] { return s.actCalculateCogAndGridCoordinatesUpdate(); });
  actSaveNokta = AddCommand(
      commands, this, "actSaveNokta", Q(s.actSaveNoktaCaption()), [&s] { s.actSaveNoktaExecute(); },
      [&s] { return s.actSaveNoktaUpdate(); });
  actSaveNokta->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  actSendToExcel = AddCommand(
      commands, this, "actSendToExcel", QStringLiteral("Excel'e Gönder"),
      [&s] { s.actSendToExcelExecute(); }, [&s] { return s.actSendToExcelUpdate(); });
  actSendToExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  actSendToExcel->setToolTip(Q(s.actSendToExcelHint()));
  // The right source choice follows the current row; reading only.
  commands.AddUpdate([this] {
    const bool right = sheet_.SagKaynakEnabled();
    if (rgCografiGridSecimItems[1]->isEnabled() != right)
      rgCografiGridSecimItems[1]->setEnabled(right);
  });
}

QWidget* EpochView::BuildControls() {
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);

  // Shift mode.
  grpKaydirmaTipi = new QGroupBox(QStringLiteral("Kaydırma Tipi"), panel);
  grpKaydirmaTipi->setObjectName(QStringLiteral("grpKaydirmaTipi"));
  auto* modeLayout = new QVBoxLayout(grpKaydirmaTipi);
  auto* modeGroup = new QButtonGroup(grpKaydirmaTipi);
  for (int i = 0; i < 2; ++i) {
    // Button ids 0 and 1 are the sheet's KaydirmaTipi values, and ShowValues checks the button by
    // that value.
    grpKaydirmaTipiItems[i] =
        new QRadioButton(QString::fromUtf8(EpochSheet::kModeItems[i]), grpKaydirmaTipi);
    modeGroup->addButton(grpKaydirmaTipiItems[i], i);
    modeLayout->addWidget(grpKaydirmaTipiItems[i]);
  }
  modeLayout->addStretch(1);
  connect(modeGroup, &QButtonGroup::idClicked, this, [this](int id) {
    // Clicking the mode already in force asks the sheet nothing.
    if (id == sheet_.KaydirmaTipi()) return;
    Guarded([&] { sheet_.grpKaydirmaTipiChanging(id); });
  });
  row->addWidget(grpKaydirmaTipi);

  // Date and epochs.
  auto* epochs = new QGroupBox(QStringLiteral("Epoklar"), panel);
  auto* grid = new QGridLayout(epochs);
  lblOlcuTarihi = MakeLabel(QStringLiteral("Ortalama Ölçü Tarihi "), epochs);
  edOlcuTarihi = new OptionalDateEdit(epochs);
  edOlcuTarihi->setObjectName(QStringLiteral("edOlcuTarihi"));
  connect(edOlcuTarihi, &OptionalDateEdit::DateEntered, this, &EpochView::DateChanged);
  // A day, month and year that make no valid date are still handed over, built without checking,
  // for the sheet to answer.
  connect(edOlcuTarihi, &OptionalDateEdit::ImpossibleDate, this, [this](int d, int m, int y) {
    Guarded([&] {
      sheet_.edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
          std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))});
    });
  });
  btnBugun = new QToolButton(epochs);
  btnBugun->setObjectName(QStringLiteral("btnBugun"));
  btnBugun->setText(QStringLiteral("Bugün"));
  connect(btnBugun, &QToolButton::clicked, this,
          [this] { edOlcuTarihi->setDate(QDate::currentDate()); });
  btnSil = new QToolButton(epochs);
  btnSil->setObjectName(QStringLiteral("btnSil"));
  btnSil->setText(QStringLiteral("Sil"));
  connect(btnSil, &QToolButton::clicked, this, [this] { edOlcuTarihi->setDate(EmptyDate()); });
  lbSonucOlcuTarih = new QLabel(epochs);
  lbSonucOlcuTarih->setObjectName(QStringLiteral("lbSonucOlcuTarih"));
  {
    QFont font = lbSonucOlcuTarih->font();
    font.setBold(true);
    lbSonucOlcuTarih->setFont(font);
    QPalette palette = lbSonucOlcuTarih->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lbSonucOlcuTarih->setPalette(palette);
    // Wide enough for an epoch and for the dots, so the controls beside it stay put.
    const QFontMetrics metrics(font);
    // Measured in the bold font just set, as the wider of an epoch's pattern and the sheet's
    // initial label.
    lbSonucOlcuTarih->setMinimumWidth(
        std::max(metrics.horizontalAdvance(QStringLiteral("0000.00")),
                 metrics.horizontalAdvance(QString::fromUtf8(EpochSheet::kInitialEpochLabel))));
  }
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(edOlcuTarihi);
  dateRow->addWidget(btnBugun);
  dateRow->addWidget(btnSil);
  dateRow->addWidget(lbSonucOlcuTarih);
  // The stretch keeps the date controls packed to the left.
  dateRow->addStretch(1);
  grid->addWidget(lblOlcuTarihi, 0, 0);
  grid->addLayout(dateRow, 0, 1);

  // The sheet's decimal separator shapes both the epoch validators and the formatting on leaving
  // an edit.
  const char decimal = sheet_.GetSeparators().decimal;
  const auto epochEdit = [&](const char* name, QLabel*& label, const QString& caption) {
    label = MakeLabel(caption, epochs);
    auto* edit = new QLineEdit(epochs);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    // The edit is capped at the width of ten digits.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return edit;
  };
  edArsivRefEpok =
      epochEdit("edArsivRefEpok", lblArsivRefEpok, QStringLiteral("Arşive Esas Ref. Epoğu"));
  edDayanakRefEpok =
      epochEdit("edDayanakRefEpok", lblDayanakRefEpok, QStringLiteral("Dayanak Nok. Ref. Epoğu"));
  // Two decimals, matching the "0.00" pattern the edit shows on leaving.
  BindEpochEdit(edArsivRefEpok, decimal, 2,
                [this](std::optional<double> value) { return sheet_.edArsivRefEpokChange(value); });
  BindEpochEdit(edDayanakRefEpok, decimal, 2, [this](std::optional<double> value) {
    return sheet_.edDayanakRefEpokChange(value);
  });
  // Leaving an edit shows its value in the "0.00" pattern.
  for (QLineEdit* edit : {edArsivRefEpok, edDayanakRefEpok}) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      const auto& value =
          edit == edArsivRefEpok ? sheet_.ArsivRefEpokValue() : sheet_.DayanakRefEpokValue();
      // When the sheet holds no value, the text is left as it stands.
      if (value) edit->setText(Q(FormatPattern("0.00", *value, sheet_.GetSeparators())));
    });
  }
  btnOtele = new QPushButton(epochs);
  btnOtele->setObjectName(QStringLiteral("btnOtele"));
  connect(btnOtele, &QPushButton::clicked, actOtele, &QAction::trigger);
  // The button copies the action's text and enabled state each time the action changes.
  connect(actOtele, &QAction::changed, btnOtele, [this] {
    btnOtele->setText(actOtele->text());
    btnOtele->setEnabled(actOtele->isEnabled());
  });
  grid->addWidget(lblArsivRefEpok, 1, 0);
  grid->addWidget(edArsivRefEpok, 1, 1, Qt::AlignLeft);
  grid->addWidget(lblDayanakRefEpok, 2, 0);
  grid->addWidget(edDayanakRefEpok, 2, 1, Qt::AlignLeft);
  grid->addWidget(btnOtele, 3, 0, 1, 2, Qt::AlignLeft);
  row->addWidget(epochs);

  // Ellipsoid and zone.
  auto* projection = new QGroupBox(QStringLiteral("Elipsoid - Dilim"), panel);
  auto* pgrid = new QGridLayout(projection);
  cbElipsoidSec = new QComboBox(projection);
  cbElipsoidSec->setObjectName(QStringLiteral("cbElipsoidSec"));
  // Wide enough for the usual names, so the sheet fits a 1366-pixel screen; its
  // list shows the long ones whole.
  cbElipsoidSec->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbElipsoidSec->setMinimumContentsLength(14);
  connect(cbElipsoidSec, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    // This is the ellipsoid id that FillEllipsoidList stored as item data.
    const qlonglong id = cbElipsoidSec->itemData(index).toLongLong();
    Guarded([&] { sheet_.ElipsoidSec(id); });
    // The list is then set back from the current row's Elipsoid_ID, so it shows what the sheet
    // holds.
    ShowCurrentEllipsoid();
    // The grids were fitted before the points had a name to show here.
    for (int v = 0; v < 3; ++v)
      grids[v]->resizeColumnToContents(models[v]->ColumnOf("Elipsoid_ID"));
  });
  edDOM = new QComboBox(projection);
  edDOM->setObjectName(QStringLiteral("edDOM"));
  // Item i is zone list entry i, so the list index is what SetDOMEntry gets and what DOMEntry
  // gives back to ShowValues.
  for (int i = 0; i < kZoneListSize; ++i) edDOM->addItem(QString::number(ZoneListMeridian(i)));
  connect(edDOM, &QComboBox::activated, this, [this](int index) {
    // A negative index sends no entry.
    Guarded([&] { sheet_.SetDOMEntry(index >= 0 ? std::optional<int>(index) : std::nullopt); });
  });
  pgrid->addWidget(MakeLabel(QStringLiteral("Elipsoid"), projection), 0, 0);
  pgrid->addWidget(cbElipsoidSec, 0, 1);
  pgrid->addWidget(MakeLabel(QStringLiteral("Dilim Orta Meridyeni"), projection), 1, 0);
  pgrid->addWidget(edDOM, 1, 1, Qt::AlignLeft);
  pgrid->setRowStretch(2, 1);
  // The room the window has beyond the least goes to the ellipsoid names.
  cbElipsoidSec->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(projection, 1);

  // Source side of the geographic and grid computation.
  rgCografiGridSecim = new QGroupBox(QStringLiteral("Coğrafi - Grid Koordinatlar"), panel);
  rgCografiGridSecim->setObjectName(QStringLiteral("rgCografiGridSecim"));
  auto* sideLayout = new QVBoxLayout(rgCografiGridSecim);
  auto* sideGroup = new QButtonGroup(rgCografiGridSecim);
  const QString sides[2] = {QStringLiteral("Soldaki koordinatlara göre hesaplansın"),
                            QStringLiteral("Sağdaki koordinatlara göre hesaplansın")};
  for (int i = 0; i < 2; ++i) {
    rgCografiGridSecimItems[i] = new QRadioButton(sides[i], rgCografiGridSecim);
    sideGroup->addButton(rgCografiGridSecimItems[i], i);
    sideLayout->addWidget(rgCografiGridSecimItems[i]);
  }
  connect(sideGroup, &QButtonGroup::idClicked, this, [this](int id) {
    Guarded([&] {
      // The sheet changes side only on a new choice, but the controls are refreshed and the click
      // is reported either way.
      if (id != sheet_.CografiGridSecim()) sheet_.rgCografiGridSecimChanging(id);
      ShowValues();
      sheet_.rgCografiGridSecimClick();
    });
  });
  btnCografiGridHesapla = new QPushButton(QStringLiteral("Hesapla"), rgCografiGridSecim);
  btnCografiGridHesapla->setObjectName(QStringLiteral("btnCografiGridHesapla"));
  // The button triggers the same command as the toolbar and mirrors only its enabled state, not
  // its text.
  connect(btnCografiGridHesapla, &QPushButton::clicked, actCalculateCogAndGridCoordinates,
          &QAction::trigger);
  connect(actCalculateCogAndGridCoordinates, &QAction::changed, btnCografiGridHesapla, [this] {
    btnCografiGridHesapla->setEnabled(actCalculateCogAndGridCoordinates->isEnabled());
  });
  sideLayout->addWidget(btnCografiGridHesapla, 0, Qt::AlignLeft);
  sideLayout->addStretch(1);
  row->addWidget(rgCografiGridSecim);
  return panel;
}

QWidget* EpochView::BuildGrid() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabGorunum = new QTabBar(box);
  tabGorunum->setObjectName(QStringLiteral("tabGorunum"));
  tabGorunum->setExpanding(false);
  // The tab captions come in the sheet's view order, so tab i shows grid i.
  for (const char* caption : EpochSheet::kViewCaptions)
    tabGorunum->addTab(QString::fromUtf8(caption));
  grdEpokKaydir = new QStackedWidget(box);
  grdEpokKaydir->setObjectName(QStringLiteral("grdEpokKaydir"));
  layout->addWidget(tabGorunum);
  layout->addWidget(grdEpokKaydir, 1);

  RowSource& nokta = sheet_.Nokta();
  // Asked on every data call for a coordinate cell, so the colouring follows the sheet without
  // holding a copy.
  const auto side = [this] { return sheet_.CografiGridSecim(); };
  const QString coordinate[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
  // The column order fixes the band positions below: NO at 0, X1 Y1 Z1 EPOK1 at 1 to 4, Vx Vy Vz
  // at 5 to 7, X2 Y2 Z2 EPOK2 at 8 to 11, and Elipsoid_ID at 12. The epoch captions stay blank
  // until ShowValues sets them.
  std::vector<GridColumn> shift = {
      {"NO", QStringLiteral("Nokta No"), false},
      {"X1", coordinate[0], false},
      {"Y1", coordinate[1], false},
      {"Z1", coordinate[2], false},
      {"EPOK1", QString(), true},
      {"Vx", QStringLiteral("Vx"), true},
      {"Vy", QStringLiteral("Vy"), true},
      {"Vz", QStringLiteral("Vz"), true},
      {"X2", coordinate[0], false},
      {"Y2", coordinate[1], false},
      {"Z2", coordinate[2], false},
      {"EPOK2", QString(), true},
      {"Elipsoid_ID", QStringLiteral("Elipsoid"), false},
  };
  // The geographic and grid views get both epochs and the ellipsoid, and ShowValues hides the
  // epoch of the side not chosen.
  const auto tail = [](std::vector<GridColumn> columns) {
    columns.push_back({"EPOK1", QStringLiteral("Epok"), false});
    columns.push_back({"EPOK2", QStringLiteral("Epok"), false});
    columns.push_back({"Elipsoid_ID", QStringLiteral("Elipsoid"), false});
    return columns;
  };
  const std::vector<GridColumn> geographic =
      tail({{"NO", QStringLiteral("Nokta No"), false},
            {"ENLEM", QStringLiteral("Enlem"), false},
            {"BOYLAM", QStringLiteral("Boylam"), false},
            {"h_Elipsoidal", QStringLiteral("h (Elipsoidal)"), false}});
  const std::vector<GridColumn> gridColumns = tail({{"NO", QStringLiteral("Nokta No"), false},
                                                    {"GridY", QStringLiteral("Sağa - Y"), false},
                                                    {"GridX", QStringLiteral("Yukarı - X"), false},
                                                    {"GridZ", QStringLiteral("h"), false}});
  const std::vector<GridColumn>* columnLists[3] = {&shift, &geographic, &gridColumns};
  const char* names[3] = {"grdEpokKaydirView1", "grdEpokKaydirView2", "grdEpokKaydirView3"};
  // Each grid is added to the stack in order, so the stack index equals the tab index.
  for (int v = 0; v < 3; ++v) {
    grids[v] = new DataGrid(grdEpokKaydir);
    grids[v]->setObjectName(QString::fromLatin1(names[v]));
    // Several rows may be selected here, unlike the single selection DataGrid sets.
    grids[v]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grids[v]->AllowAppend = false;
    if (v == 0) {
      BandHeaderView* header = grids[v]->UseBandHeader();
      // Each band is a caption, a first column and a span; for example, the left coordinates start
      // at column 1 and cover four columns, X1 to EPOK1.
      header->SetBands({{QString(), 0, 1},
                        {QStringLiteral("Kartezyen Koordinatlar - Sol"), 1, 4},
                        {QStringLiteral("Hız Vektörleri"), 5, 3},
                        {QStringLiteral("Kartezyen Koordinatlar - Sağ"), 8, 4},
                        {QString(), 12, 1}});
    }
    // The model is parented to its grid and shares the source-side lambda.
    models[v] = new EpochTableModel(nokta, *columnLists[v], side, grids[v]);
    // Only the shifted coordinates follow ShiftStale, and only the geographic and grid values
    // follow DerivedStale; every other column is never stale.
    models[v]->IsStale = [this](const std::string& name) {
      for (const char* shifted : {"X2", "Y2", "Z2"})
        if (name == shifted) return sheet_.ShiftStale();
      for (const char* derived : {"ENLEM", "BOYLAM", "h_Elipsoidal", "GridX", "GridY", "GridZ"})
        if (name == derived) return sheet_.DerivedStale();
      return false;
    };
    grids[v]->SetTableModel(models[v]);
    grdEpokKaydir->addWidget(grids[v]);
  }
  connect(tabGorunum, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0) return;
    grdEpokKaydir->setCurrentIndex(index);
    // Tabs count from 0, while the sheet's views count from 1.
    Guarded([&] { sheet_.SetActiveView(index + 1); });
  });
  return box;
}

void EpochView::DateChanged(const QDate& date) {
  std::optional<std::chrono::year_month_day> value;
  // The edit's empty-date sentinel becomes no date for the sheet.
  if (!OptionalDateEdit::IsEmptyDate(date)) {
    value = std::chrono::year_month_day{std::chrono::year(date.year()),
                                        std::chrono::month(unsigned(date.month())),
                                        std::chrono::day(unsigned(date.day()))};
  }
  Guarded([&] { sheet_.edOlcuTarihiDateTimeChange(value); });
}

void EpochView::FillEllipsoidList() {
  // No signals are emitted while the list is rebuilt.
  const QSignalBlocker quiet(cbElipsoidSec);
  cbElipsoidSec->clear();
  for (const EllipsoidSheet::Choice& choice : ellipsoids_.Choices())
    cbElipsoidSec->addItem(Q(choice.name), QVariant::fromValue(qlonglong(choice.id)));
  QAbstractItemView* list = cbElipsoidSec->view();
  // The popup is at least as wide as its widest name plus a scroll bar.
  list->setMinimumWidth(list->sizeHintForColumn(0) +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void EpochView::ShowCurrentEllipsoid() {
  const int row = sheet_.CurrentRow();
  int index = -1;
  if (row >= 0) {
    // A row without an ellipsoid, or one whose id is not listed, leaves the index at -1, and the
    // list shows no choice.
    if (const auto& id = sheet_.NoktaRows()[std::size_t(row)].Elipsoid_ID)
      index = cbElipsoidSec->findData(QVariant::fromValue(qlonglong(*id)));
  }
  const QSignalBlocker quiet(cbElipsoidSec);
  cbElipsoidSec->setCurrentIndex(index);
}

void EpochView::ShowValues() {
  // Returns until BuildGrid has made the third grid, since the lines below reach the grids and
  // models.
  if (!grids[2]) return;
  const EpochSheet& s = sheet_;
  const EpochSheet::ShiftModeTexts& t = s.Texts();
  // The sheet's values index the two-element radio arrays directly, so they must be 0 or 1.
  grpKaydirmaTipiItems[s.KaydirmaTipi()]->setChecked(true);
  rgCografiGridSecimItems[s.CografiGridSecim()]->setChecked(true);
  actNoktaOku->setText(Q(t.noktaOkuCaption));
  // btnOtele is also set directly here, besides through the action-changed connection.
  actOtele->setText(Q(t.oteleCaption));
  btnOtele->setText(Q(t.oteleCaption));
  lblArsivRefEpok->setEnabled(t.arsivRefEpokEnabled);
  edArsivRefEpok->setEnabled(t.arsivRefEpokEnabled);
  lblDayanakRefEpok->setEnabled(t.dayanakRefEpokEnabled);
  edDayanakRefEpok->setEnabled(t.dayanakRefEpokEnabled);
  // Only the shift view's epoch captions depend on the mode; the other views keep "Epok".
  models[0]->SetCaption(models[0]->ColumnOf("EPOK1"), Q(t.epok1Caption));
  models[0]->SetCaption(models[0]->ColumnOf("EPOK2"), Q(t.epok2Caption));
  lbSonucOlcuTarih->setText(Q(s.SonucOlcuTarihText()));
  // The index is -1 when the sheet has no zone entry, which leaves the list blank.
  edDOM->setCurrentIndex(s.DOMEntry() ? *s.DOMEntry() : -1);
  // The geographic and grid views show the epoch of the chosen side only.
  for (int v = 1; v < 3; ++v) {
    // With the left side chosen (0), EPOK2 is hidden and EPOK1 shown in views 2 and 3.
    grids[v]->setColumnHidden(models[v]->ColumnOf("EPOK1"), s.CografiGridSecim() != 0);
    grids[v]->setColumnHidden(models[v]->ColumnOf("EPOK2"), s.CografiGridSecim() != 1);
  }
  // Every model repaints, since the source side or the staleness may have changed.
  for (EpochTableModel* model : models) model->SourceSideChanged();
  if (tabGorunum->currentIndex() != s.ActiveView() - 1) {
    // Signals are blocked so the tab change is not sent back to SetActiveView, which is why the
    // stack is switched by hand.
    const QSignalBlocker quiet(tabGorunum);
    tabGorunum->setCurrentIndex(s.ActiveView() - 1);
    grdEpokKaydir->setCurrentIndex(s.ActiveView() - 1);
  }
  actSaveNokta->setText(Q(s.actSaveNoktaCaption()));
  actSendToExcel->setToolTip(Q(s.actSendToExcelHint()));
}

}  // namespace revevora
