/*
 * Builds the velocity-estimation sheet's window. A horizontal splitter holds the new-point grid
 * over the reference (TUTGA) grid on the left and the estimation report on the right, each with
 * its own toolbar. The commands, combos, menu items and the Ctrl+S key forward to VelocitySheet
 * operations. The sheet notifies the view itself and two GridFollower objects, which pass row
 * resets and changes on to the new-point and report models. Actions must be built before the
 * panels, because the toolbar buttons take them, and the new-point menu must be built before the
 * reference menu, which copies its texts.
 */
#include "app/VelocityView.hpp"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "app/BandHeaderView.hpp"
#include "app/CommandList.hpp"
#include "app/CrossValidationDialog.hpp"
#include "app/DataGrid.hpp"
#include "app/EpochEdit.hpp"
#include "app/FormatHelpButton.hpp"
#include "app/RowsModel.hpp"
#include "app/TableModel.hpp"
#include "app/VelocityTableModel.hpp"
#include "app/ViewSupport.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

constexpr const char* kEmptyText = "<Gösterilebilecek bir veri henüz yok>";

QToolBar* MakeToolBar(const char* name, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  return bar;
}

// All three grids share these settings: extended selection, no appending of rows, and the
// placeholder text when they have no rows.
DataGrid* MakeGrid(const char* name, QWidget* parent) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setToolTip(QString());
  grid->AllowAppend = false;
  grid->EmptyText = QString::fromUtf8(kEmptyText);
  return grid;
}

}  // namespace

VelocityView::VelocityView(VelocitySheet& sheet, CommandList& commands, QWidget* parent)
    : QWidget(parent), sheet_(sheet) {
  BuildActions(commands);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* outer = new QSplitter(Qt::Horizontal, this);
  auto* left = new QSplitter(Qt::Vertical, outer);
  // BuildNewPoints must run before BuildReferences, because the reference menu copies the
  // new-point menu's item texts and names.
  left->addWidget(BuildNewPoints());
  left->addWidget(BuildReferences());
  outer->addWidget(left);
  outer->addWidget(BuildReport());
  outer->setStretchFactor(0, 1);
  outer->setStretchFactor(1, 1);
  layout->addWidget(outer);
  sheet_.AddObserver(this);
  // Each follower's model is set before it is registered, so a notification never reaches a
  // follower with no model.
  sonucFollower_.model = sonucModel;
  sheet_.AddSonucObserver(&sonucFollower_);
  yeniNoktaFollower_.model = yeniNoktaModel;
  sheet_.AddYeniNoktaObserver(&yeniNoktaFollower_);
  ShowValues();
}

VelocityView::~VelocityView() {
  // Unregisters in reverse order of registration, so the sheet keeps no pointer to this view or
  // its followers once they are destroyed.
  sheet_.RemoveYeniNoktaObserver(&yeniNoktaFollower_);
  sheet_.RemoveSonucObserver(&sonucFollower_);
  sheet_.RemoveObserver(this);
}

void VelocityView::GridFollower::RowsReset() { model->Reset(); }
void VelocityView::GridFollower::RowChanged(int row) { model->RowChanged(row); }
void VelocityView::GridFollower::CurrentRowChanged(int row) { model->CurrentRowMoved(row); }

void VelocityView::FitAfterRead(DataGrid* grid, const std::function<void()>& read) {
  // Only a read that replaced the rows refits: a cancelled prompt or dialog leaves
  // the columns as the user sees them.
  bool replaced = false;
  // The flag is captured by reference and set only if the model announces a reset during read().
  const QMetaObject::Connection c = connect(grid->model(), &QAbstractItemModel::modelReset, this,
                                            [&replaced] { replaced = true; });
  // The scope guard disconnects even if read() throws, so the lambda never outlives the local flag
  // it writes.
  const auto done = qScopeGuard([&c] { disconnect(c); });
  read();
  if (replaced) grid->resizeColumnsToContents();
}

void VelocityView::BuildActions(CommandList& commands) {
  VelocitySheet& s = sheet_;
  actTutgaOku = AddCommand(commands, this, "actTutgaOku",
                           QStringLiteral("Tutga Koordinat ve Hızlarını Oku"), [this, &s] {
                             // The reference grid is refitted only when the read actually replaced
                             // its rows.
                             FitAfterRead(grdTutga, [&s] { s.actTutgaOkuExecute(); });
                           });
  actTutgaOku->setToolTip(actTutgaOku->text());
  actTutgaOku->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  actHizKestirYeniNoktaOku =
      AddCommand(commands, this, "actHizKestirYeniNoktaOku",
                 QStringLiteral("Hızı Kestirilecek Noktaları Oku"), [this, &s] {
                   // The derived grid columns were empty when the grid was first
                   // fitted.
                   FitAfterRead(grdHizYeniNokta, [&s] { s.actHizKestirYeniNoktaOkuExecute(); });
                 });
  actHizKestirYeniNoktaOku->setToolTip(actHizKestirYeniNoktaOku->text());
  actHizKestirYeniNoktaOku->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  actNoktaKestir = AddCommand(
      commands, this, "actNoktaKestir", QStringLiteral("İşaretli Noktaların Hızlarını Kestir"),
      [this, &s] {
        s.actNoktaKestirExecute();
        // Unlike the two reads, the report is refitted after every estimation, whether or not rows
        // changed.
        grdHizKestirSonuc->resizeColumnsToContents();
      },
      [&s] { return s.actNoktaKestirUpdate(); });
  actNoktaKestir->setToolTip(actNoktaKestir->text());
  actNoktaKestir->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  actClearHizRaporTable = AddCommand(
      commands, this, "actClearHizRaporTable", QString(),
      [&s] { s.actClearHizRaporTableExecute(); }, [&s] { return s.actClearHizRaporTableUpdate(); });
  actClearHizRaporTable->setToolTip(QStringLiteral("Hız Kestirim Raporunu Boşalt"));
  actClearHizRaporTable->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  actHizRaporToExcel = AddCommand(
      commands, this, "actHizRaporToExcel", QString(), [&s] { s.actHizRaporToExcelExecute(); },
      [&s] { return s.actHizRaporToExcelUpdate(); });
  actHizRaporToExcel->setToolTip(QStringLiteral("Sonuçları Excel'e At"));
  actHizRaporToExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  actHiziKestirilenleriAktar = AddCommand(
      commands, this, "actHiziKestirilenleriAktar", QString(),
      [&s] { s.actHiziKestirilenleriAktarExecute(); },
      [&s] { return s.actHiziKestirilenleriAktarUpdate(); });
  actHiziKestirilenleriAktar->setToolTip(
      QStringLiteral("Hızları kestirilen noktaları  Epok Kaydırma Sayfasına gönder"));
  actHiziKestirilenleriAktar->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  // Without a plot window (none made yet) the command stays unavailable.
  actShowGrafikFrm = AddCommand(
      commands, this, "actShowGrafikFrm", QString(), [&s] { s.actShowGrafikFrmExecute(); },
      [&s] { return s.ShowGrafik && s.actShowGrafikFrmUpdate(); });
  actShowGrafikFrm->setToolTip(QStringLiteral("Grafik Ekranı Göster"));
  actShowGrafikFrm->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  // Both methods over the ticked references, in a window of its own that stays
  // open beside the sheet; a new run replaces it.
  actCaprazDogrulama = AddCommand(
      commands, this, "actCaprazDogrulama",
      QString::fromUtf8(VelocitySheet::kCrossValidationCaption),
      [this, &s] {
        auto result = s.actCaprazDogrulamaExecute();
        // An empty result leaves any open cross-validation window as it is.
        if (!result) return;
        // With WA_DeleteOnClose set below, closing the previous window also deletes it before the
        // member is pointed at the new one.
        if (frmCaprazDogrulama) frmCaprazDogrulama->close();
        frmCaprazDogrulama = new CrossValidationDialog(std::move(*result), s.GetSeparators(), this);
        frmCaprazDogrulama->setAttribute(Qt::WA_DeleteOnClose);
        frmCaprazDogrulama->show();
      },
      [&s] { return s.actCaprazDogrulamaUpdate(); });
  actCaprazDogrulama->setToolTip(
      QStringLiteral("İşaretli TUTGA noktalarının her birini diğerlerinden iki yöntemle "
                     "kestirip bilinen hızıyla karşılaştır (en az 4 nokta)"));
  actCaprazDogrulama->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

// One builder serves both epoch edits. The lambdas compare the edit with edOlcuEpok only when a
// signal fires, by which time the member has been assigned, and any other edit is treated as the
// reference epoch.
QLineEdit* VelocityView::EpochEdit(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight);
  // Wide enough for ten zeros in the edit's font.
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  // The typed value, or nullopt, goes to the matching sheet setter, whose result is returned to
  // BindEpochEdit.
  BindEpochEdit(edit, sheet_.GetSeparators().decimal, 10, [this, edit](std::optional<double> value) {
    return edit == edOlcuEpok ? sheet_.edOlcuEpokChange(value) : sheet_.edTutgaRefEpokChange(value);
  });
  // On leaving, an accepted value is rewritten in kEpochEditPattern; when the sheet holds no
  // value, the text stays as typed.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
    const auto& value = edit == edOlcuEpok ? sheet_.OlcuEpokValue() : sheet_.TutgaRefEpokValue();
    if (value)
      edit->setText(
          Q(FormatPattern(VelocitySheet::kEpochEditPattern, *value, sheet_.GetSeparators())));
  });
  return edit;
}

QWidget* VelocityView::BuildNewPoints() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  tlbYeniNokta = MakeToolBar("tlbYeniNokta", panel);
  btnOlcuNokOku = ActionButton(actHizKestirYeniNoktaOku, "btnOlcuNokOku", tlbYeniNokta);
  btnHizNokFrmtHelp = MakeFormatHelpButton(tlbYeniNokta, "btnHizNokFrmtHelp");
  // The same tag number is passed to FormatHelpRequested on click; the reference toolbar's button
  // uses 2.
  btnHizNokFrmtHelp->setProperty("tag", 1);
  connect(btnHizNokFrmtHelp, &QToolButton::clicked, this, [this] { emit FormatHelpRequested(1); });
  cbDOM = new QComboBox(tlbYeniNokta);
  cbDOM->setObjectName(QStringLiteral("cbDOM"));
  // Each item's text is the meridian at that position of the zone list, so a combo index is a
  // zone-list index.
  for (int i = 0; i < kZoneListSize; ++i) cbDOM->addItem(QString::number(ZoneListMeridian(i)));
  // No zone is shown until ShowValues sets the sheet's entry.
  cbDOM->setCurrentIndex(-1);
  connect(cbDOM, &QComboBox::activated, this, [this](int index) {
    // activated fires only on a user choice; an index of -1 reaches the sheet as nullopt.
    Guarded([&] { sheet_.cbDOMChange(index >= 0 ? std::optional<int>(index) : std::nullopt); });
  });
  btnGrafikEkran = new QToolButton(tlbYeniNokta);
  btnGrafikEkran->setObjectName(QStringLiteral("btnGrafikEkran"));
  btnGrafikEkran->setDefaultAction(actShowGrafikFrm);
  edOlcuEpok = EpochEdit("edOlcuEpok");
  tlbYeniNokta->addWidget(btnOlcuNokOku);
  tlbYeniNokta->addWidget(btnHizNokFrmtHelp);
  tlbYeniNokta->addSeparator();
  tlbYeniNokta->addWidget(MakeLabel(QStringLiteral("D.O.M :   "), tlbYeniNokta, cbDOM));
  tlbYeniNokta->addWidget(cbDOM);
  tlbYeniNokta->addWidget(btnGrafikEkran);
  tlbYeniNokta->addSeparator();
  tlbYeniNokta->addWidget(MakeLabel(QStringLiteral("Ölçü Epok : "), tlbYeniNokta, edOlcuEpok));
  tlbYeniNokta->addWidget(edOlcuEpok);
  layout->addWidget(tlbYeniNokta);

  layout->addWidget(GridCaption("Hızı Kestirilecek Noktanın", panel));
  grdHizYeniNokta = MakeGrid("grdHizYeniNokta", panel);
  yeniNoktaModel = new RowsModel(sheet_.YeniNokta(),
                                  {{"SEC", QString(), true},
                                   {"NokNo", QStringLiteral("Nokta No"), false},
                                   {"X", QStringLiteral("X"), false},
                                   {"Y", QStringLiteral("Y"), false},
                                   {"Z", QStringLiteral("Z"), false},
                                   {"GridX", QStringLiteral("GridX"), false},
                                   {"GridY", QStringLiteral("GridY"), false}},
                                  grdHizYeniNokta);
  grdHizYeniNokta->SetTableModel(yeniNoktaModel);
  layout->addWidget(grdHizYeniNokta, 1);

  puHizKestirNokta = new QMenu(grdHizYeniNokta);
  puHizKestirNokta->setObjectName(QStringLiteral("puHizKestirNokta"));
  // captions, names and items are parallel arrays, and the loop's tag is their shared index: tag 2
  // is "İşareti tersine çevir", sent to miCheckAllClick(2). Their order must stay matched.
  const QString captions[3] = {QStringLiteral("Tümünü İşaretle"),
                               QStringLiteral("Tümünün işaretini kaldır"),
                               QStringLiteral("İşareti tersine çevir")};
  const char* names[3] = {"miCheckAll", "miUncheckAll", "miReverseAll"};
  QAction** items[3] = {&miCheckAll, &miUncheckAll, &miReverseAll};
  for (int tag = 0; tag < 3; ++tag) {
    *items[tag] = puHizKestirNokta->addAction(captions[tag]);
    (*items[tag])->setObjectName(QString::fromLatin1(names[tag]));
    connect(*items[tag], &QAction::triggered, this,
            [this, tag] { Guarded([&] { sheet_.miCheckAllClick(tag); }); });
  }
  connect(puHizKestirNokta, &QMenu::aboutToShow, this, [this] {
    // Enablement is recomputed from the sheet each time the menu opens, not kept in the actions.
    const bool enabled = sheet_.puHizKestirNoktaPopup();
    for (QAction* item : {miCheckAll, miUncheckAll, miReverseAll}) item->setEnabled(enabled);
  });
  grdHizYeniNokta->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdHizYeniNokta, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // For a scroll area the requested position is relative to the viewport, so it is mapped from
    // there to screen coordinates.
    puHizKestirNokta->popup(grdHizYeniNokta->viewport()->mapToGlobal(at));
  });
  return panel;
}

QWidget* VelocityView::BuildReferences() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  tlbTutga = MakeToolBar("tlbTutga", panel);
  btnTutgaOku = ActionButton(actTutgaOku, "btnTutgaOku", tlbTutga);
  btnTutgaFrmtHelp = MakeFormatHelpButton(tlbTutga, "btnTutgaFrmtHelp");
  btnTutgaFrmtHelp->setProperty("tag", 2);
  connect(btnTutgaFrmtHelp, &QToolButton::clicked, this, [this] { emit FormatHelpRequested(2); });
  edTutgaRefEpok = EpochEdit("edTutgaRefEpok");
  tlbTutga->addWidget(btnTutgaOku);
  tlbTutga->addWidget(btnTutgaFrmtHelp);
  tlbTutga->addSeparator();
  tlbTutga->addWidget(MakeLabel(QStringLiteral("Ref. Epok : "), tlbTutga, edTutgaRefEpok));
  tlbTutga->addWidget(edTutgaRefEpok);
  layout->addWidget(tlbTutga);

  layout->addWidget(GridCaption("Hız Kestiriminde Kullanılacak Tutga Noktalarının", panel));
  grdTutga = MakeGrid("grdTutga", panel);
  tutgaModel = new TableModel(sheet_.Tutga(),
                              {{"SEC", QString(), true},
                               {"NO", QStringLiteral("Numarası"), false},
                               {"X", QStringLiteral("X"), false},
                               {"Y", QStringLiteral("Y"), false},
                               {"Z", QStringLiteral("Z"), false},
                               {"Vx", QStringLiteral("Vx"), false},
                               {"Vy", QStringLiteral("Vy"), false},
                               {"Vz", QStringLiteral("Vz"), false}},
                              grdTutga);
  tutgaModel->SetEditMode(EditMode::PostAtOnce);
  grdTutga->SetTableModel(tutgaModel);
  // The filter catches Ctrl+S on the reference grid; see eventFilter.
  grdTutga->installEventFilter(this);
  // The same three items as the new-point grid's menu.
  puTutga = new QMenu(grdTutga);
  puTutga->setObjectName(QStringLiteral("puTutga"));
  for (int tag = 0; tag < 3; ++tag) {
    QAction* item = puTutga->addAction(puHizKestirNokta->actions().at(tag)->text());
    // mid(2) drops the "mi" prefix, so "miCheckAll" becomes "miTutgaCheckAll".
    item->setObjectName(QStringLiteral("miTutga") + puHizKestirNokta->actions().at(tag)->objectName().mid(2));
    connect(item, &QAction::triggered, this,
            [this, tag] { Guarded([&] { sheet_.CheckAllRows(VelocitySheet::kReferencePoints, tag); }); });
  }
  connect(puTutga, &QMenu::aboutToShow, this, [this] {
    // The items are enabled only while the reference table is active and has rows.
    const bool enabled = sheet_.Tutga().Active() && !sheet_.Tutga().IsEmpty();
    for (QAction* item : puTutga->actions()) item->setEnabled(enabled);
  });
  grdTutga->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdTutga, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    puTutga->popup(grdTutga->viewport()->mapToGlobal(at));
  });
  layout->addWidget(grdTutga, 1);
  return panel;
}

QWidget* VelocityView::BuildReport() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  tlbRapor = MakeToolBar("tlbRapor", panel);
  btnClear = ActionButton(actClearHizRaporTable, "btnClear", tlbRapor);
  btnNoktaKestir = ActionButton(actNoktaKestir, "btnNoktaKestir", tlbRapor);
  btnHizRaporToExcel = ActionButton(actHizRaporToExcel, "btnHizRaporToExcel", tlbRapor);
  btnHesaplananlariAktar =
      ActionButton(actHiziKestirilenleriAktar, "btnHesaplananlariAktar", tlbRapor);
  cbKestirmeYontemi = new QComboBox(tlbRapor);
  cbKestirmeYontemi->setObjectName(QStringLiteral("cbKestirmeYontemi"));
  // Items follow kMethodItems' order, so the combo index is the method value given to
  // SetKestirmeYontemi and read back by ShowValues.
  for (const char* item : VelocitySheet::kMethodItems)
    cbKestirmeYontemi->addItem(QString::fromUtf8(item));
  connect(cbKestirmeYontemi, &QComboBox::activated, this,
          [this](int index) { Guarded([&] { sheet_.SetKestirmeYontemi(index); }); });
  tlbRapor->addWidget(btnClear);
  tlbRapor->addWidget(btnNoktaKestir);
  tlbRapor->addWidget(btnHizRaporToExcel);
  tlbRapor->addWidget(btnHesaplananlariAktar);
  tlbRapor->addSeparator();
  tlbRapor->addWidget(MakeLabel(QStringLiteral("  Yöntem : "), tlbRapor, cbKestirmeYontemi));
  tlbRapor->addWidget(cbKestirmeYontemi);
  btnCaprazDogrulama = ActionButton(actCaprazDogrulama, "btnCaprazDogrulama", tlbRapor);
  tlbRapor->addSeparator();
  tlbRapor->addWidget(btnCaprazDogrulama);
  layout->addWidget(tlbRapor);

  layout->addWidget(GridCaption("Hız Kestirim Hesap Raporu", panel));
  grdHizKestirSonuc = MakeGrid("grdHizKestirSonuc", panel);
  // The two pseudo columns sit among the SONUC columns at positions 8 and 10; VelocityTableModel
  // answers them from the sheet.
  sonucModel = new VelocityTableModel(
      sheet_,
      {{"NO", QStringLiteral("Nokta No"), false},
       {"X", QStringLiteral("X"), false},
       {"Y", QStringLiteral("Y"), false},
       {"Z", QStringLiteral("Z"), false},
       {"VX", QStringLiteral("Vx"), false},
       {"VY", QStringLiteral("Vy"), false},
       {"VZ", QStringLiteral("Vz"), false},
       {"EPOK", QStringLiteral("Epok"), false},
       {VelocityTableModel::kMethodColumn, QStringLiteral("Yöntem"), false},
       {"UsedRef", QStringLiteral("Kullanılan Referanslar"), false},
       {VelocityTableModel::kStandingColumn, QStringLiteral("En Yakın Ref. (km)"), false}},
      grdHizKestirSonuc);
  grdHizKestirSonuc->SetTableModel(sonucModel);
  grdHizKestirSonuc->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With sorting off, view rows stay in the sheet's row order.
  grdHizKestirSonuc->setSortingEnabled(false);
  BandHeaderView* header = grdHizKestirSonuc->UseBandHeader();
  // Each band is a caption, a first column and a count: columns 1–3 fall under Kartezyen
  // Koordinatlar and 4–6 under Hız Vektörleri, while NO, EPOK, the method and UsedRef each get an
  // empty one-column band.
  header->SetBands({{QString(), 0, 1},
                    {QStringLiteral("Kartezyen Koordinatlar"), 1, 3},
                    {QStringLiteral("Hız Vektörleri"), 4, 3},
                    {QString(), 7, 1},
                    {QString(), 8, 1},
                    {QString(), 9, 1}});
  layout->addWidget(grdHizKestirSonuc, 1);
  return panel;
}

void VelocityView::ShowValues() {
  {
    // Signals are blocked so that showing the sheet's value is not passed on as a change; a sheet
    // with no zone entry shows no item (-1).
    const QSignalBlocker block(cbDOM);
    cbDOM->setCurrentIndex(sheet_.DOMEntry().value_or(-1));
  }
  {
    const QSignalBlocker block(cbKestirmeYontemi);
    cbKestirmeYontemi->setCurrentIndex(sheet_.KestirmeYontemi());
  }
}

bool VelocityView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdTutga && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+S goes to the sheet as key code 83, Qt::Key_S, with the control flag set; returning
    // true keeps the grid from handling the key too.
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_S) {
      Guarded([&] { sheet_.grdTutgaDBTableViewKeyDown(83, true); });
      return true;
    }
  }
  // Every other event, and every other watched object, goes to the base filter.
  return QWidget::eventFilter(watched, event);
}

}  // namespace revevora
