/*
 * Builds the main window: the program object and its user interface, the six sheet tabs, the
 * blinking format help and the plot window, and wires the sheets' callbacks to the plot. The order
 * of construction matters: the interface exists before Program, which takes it; the sheets are
 * built before FormCreate opens the data; and the plot window comes last, because it takes the
 * program's database and velocity sheet. Tab changes go through myPageControlChanging, which can
 * refuse a change and moves the plot window between its two modes.
 */
#include "app/TfrmMain.hpp"

#include <QStatusBar>

#include <QCloseEvent>
#include <QLocale>
#include <exception>

#include "app/CommandList.hpp"
#include "app/TransformView.hpp"
#include "app/EllipsoidView.hpp"
#include "app/EpochView.hpp"
#include "app/AboutView.hpp"
#include "app/VelocityView.hpp"
#include "sheets/VelocitySheet.hpp"
#include "app/JeoFormatView.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "app/PageControl.hpp"
#include "app/QtUserInterface.hpp"
#include "data/RememberedFolder.hpp"
#include "app/RevevoraApplication.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/TransformSheet.hpp"
#include "data/DataFolder.hpp"
#include "app/TfrmGrafik.hpp"

namespace revevora {

namespace {

// Timer1Timer tells a marker's blink phase by comparing its text colour with red.
const QColor kMarkerRed = Qt::red;
const QColor kMarkerBlue = Qt::blue;

QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

void SetTextColor(QWidget* w, const QColor& color) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, color);
  w->setPalette(palette);
}

void SetBold(QWidget* w, bool bold) {
  QFont font = w->font();
  font.setBold(bold);
  w->setFont(font);
}

char AsciiSeparator(const QString& s, char fallback) {
  // Only a single ASCII character is kept; anything else, such as a group separator outside ASCII,
  // gives the fallback.
  return s.size() == 1 && s[0].unicode() < 0x80 ? char(s[0].unicode()) : fallback;
}

}  // namespace

Separators SystemSeparators() {
  const QLocale locale = QLocale::system();
  return Separators{AsciiSeparator(locale.decimalPoint(), '.'),
                    AsciiSeparator(locale.groupSeparator(), ' ')};
}

TfrmMain::TfrmMain(std::filesystem::path programFolder, UserInterface* ui, QWidget* parent)
    : QMainWindow(parent), programFolder_(std::move(programFolder)) {
  // A given interface is used as it is and not owned; without one, the window builds and owns its
  // own.
  if (ui) {
    ui_ = ui;
  } else {
    auto qtUi = std::make_unique<QtUserInterface>(this);
    qtUi->OnShowSheet = [this](SheetId sheet) {
      // The sheet id is used as a tab index, so it has to follow the tab order in BuildSheets.
      myPageControl->setCurrentIndex(static_cast<int>(sheet));
    };
    // The prompts' folder lasts from run to run in the data file.
    qtUi->LoadFolder = [this]() -> std::optional<std::string> {
      // Before the data file is open there is no remembered folder to read.
      if (!program_ || !program_->Db().db.Connected()) return std::nullopt;
      return ReadRememberedFolder(program_->Db().db);
    };
    qtUi->SaveFolder = [this](const std::string& folder) {
      if (program_ && program_->Db().db.Connected())
        WriteRememberedFolder(program_->Db().db, folder);
    };
    ownUi_ = std::move(qtUi);
    ui_ = ownUi_.get();
  }
  // The program is made only once ui_ is set, because it takes the interface.
  program_ = std::make_unique<Program>(*ui_);
  commands_ = new CommandList(this);
  program_->SetSeparators(SystemSeparators());
  setWindowTitle(QStringLiteral("Revevora"));
  // The status bar confirms saves; made now, so that the first confirmation does
  // not shrink the sheets under the user's eyes.
  statusBar()->setObjectName(QStringLiteral("stbDurum"));
  resize(1280, 720);
  BuildSheets();
  FormCreate();
  CreatePlotWindow();
}

void TfrmMain::CreatePlotWindow() {
  // Made without a parent, so the window starts top-level; the destructor deletes it explicitly
  // wherever it is docked.
  auto* grafik = new TfrmGrafik(program_->Db(), program_->Velocity(), *ui_);
  grafik->Beside = this;
  frmGrafik = grafik;
  // Mode 2 docks the window in the transformation sheet's plot panel; mode 1 ignores that panel.
  SetPlotMode = [this, grafik](int mode) { grafik->SetPlotMode(mode, shDonusum->pnlGrafik); };
  VelocitySheet& velocity = program_->Velocity();
  velocity.ShowGrafik = [grafik] { grafik->ToggleForVelocitySheet(); };
  velocity.DrawPlot = [grafik] {
    // A hidden plot is not drawn; FormShow draws it when it appears.
    if (grafik->isVisible()) grafik->DrawPlot();
  };
  // The transformation sheet changes HELMERT2D as a whole (loads, calculations):
  // the plot is fitted to the points anew.
  program_->Transform().DrawPlot = [grafik] {
    if (grafik->isVisible() && grafik->PlotMode() == 2) grafik->FitAndDraw();
  };
}

TfrmMain::~TfrmMain() {
  // The views go before the tables they observe; the plot window too, wherever
  // it is docked.
  delete frmGrafik.data();
  // Deleted here, in the body, so the sheets go before members such as program_ are destroyed.
  delete myPageControl;
  myPageControl = nullptr;
}

void TfrmMain::BuildSheets() {
  myPageControl = new PageControl(this);
  myPageControl->setObjectName(QStringLiteral("myPageControl"));
  setCentralWidget(myPageControl);

  Sht_HizKestir = new VelocityView(program_->Velocity(), *commands_, myPageControl);
  Sht_HizKestir->setObjectName(QStringLiteral("Sht_HizKestir"));
  sht_EpokKaydir =
      new EpochView(program_->Epoch(), program_->Ellipsoids(), *commands_, myPageControl);
  sht_EpokKaydir->setObjectName(QStringLiteral("sht_EpokKaydir"));
  sht_ElipsoidParams = new EllipsoidView(program_->Ellipsoids(), *commands_, myPageControl);
  sht_ElipsoidParams->setObjectName(QStringLiteral("sht_ElipsoidParams"));
  shJeoFormat = new JeoFormatView(program_->JeoFormat(), *commands_, myPageControl);
  shJeoFormat->setObjectName(QStringLiteral("shJeoFormat"));
  shDonusum = new TransformView(program_->Transform(), *commands_, myPageControl);
  shDonusum->setObjectName(QStringLiteral("shDonusum"));
  TabSheet1 = new AboutView(myPageControl);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));

  myPageControl->addTab(Sht_HizKestir, QStringLiteral("Hız Kestirimi"));
  myPageControl->addTab(sht_EpokKaydir, QStringLiteral("Epok Kaydırma İşlemleri"));
  myPageControl->addTab(sht_ElipsoidParams,
                        QStringLiteral("Elipsoid Parametreleri - Dosya Formatları"));
  myPageControl->addTab(shJeoFormat, QStringLiteral("Jeodezik Formatlar"));
  myPageControl->addTab(shDonusum, QStringLiteral("Dönüşüm Testi"));
  myPageControl->addTab(TabSheet1, QStringLiteral("Hakkında"));
  myPageControl->setCurrentIndex(kHizKestir);
  // The page control gets back whether myPageControlChanging allowed the change.
  myPageControl->OnChanging = [this](int, int newIndex) {
    bool allow = true;
    myPageControlChanging(newIndex, allow);
    return allow;
  };

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The markers blink every 500 ms.
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

  actFileFrmtHelp = new QAction(QStringLiteral("Dosya Yapısı"), this);
  actFileFrmtHelp->setObjectName(QStringLiteral("actFileFrmtHelp"));
  actFileFrmtHelp->setToolTip(QStringLiteral("Dosya Yapısı hakkında bilgi edinmek için tıklayın"));
  connect(actFileFrmtHelp, &QAction::triggered, this,
          [this] { actFileFrmtHelpExecute(actFileFrmtHelp->data().toInt()); });
  connect(Sht_HizKestir, &VelocityView::FormatHelpRequested, this, [this](int format) {
    // Format 1 shows the new-point file format; any other value shows the TUTGA format.
    format == 1 ? btnHizNokFrmtHelpClick() : btnTutgaFrmtHelpClick();
  });
  connect(sht_EpokKaydir->btnDosyaFrmtHelp, &QToolButton::clicked, this,
          &TfrmMain::btnDosyaFrmtHelpClick);
  connect(sht_ElipsoidParams->btnDefaltAyarlar, &QPushButton::clicked, this,
          &TfrmMain::btnDefaltAyarlarClick);
}

void TfrmMain::FormCreate() {
  setWindowTitle(QStringLiteral("Revevora"));
  // Any failure in the startup steps is reported and the rest are skipped: started_ stays false
  // and the title keeps the plain name.
  try {
    HakkindaCreate();
    program_->SetProgramFolder(programFolder_);
    program_->SetDataFolder(DataFolderFor(programFolder_, AppDataLocation()));
    TabSheet1->AddLines({"", Program::HakkindaDataFileLine(program_->DataFile())});
    program_->DbFilecontrol();
    program_->CreateAndOpenTables();
    program_->IlkAyarlamalar();
    program_->CreateEstimationMatrices();
    setWindowTitle(QString::fromUtf8(Program::kProductLine));
    started_ = true;
  } catch (const std::exception& e) {
    ui_->ShowErrorMessage(e.what());
  } catch (...) {
    ui_->ShowErrorMessage(RevevoraApplication::kUnknownError);
  }
}

void TfrmMain::HakkindaCreate() { TabSheet1->SetLines(Program::HakkindaCreate()); }

void TfrmMain::btnHizNokFrmtHelpClick() {
  // The numbers 1 to 3 pick which format's marker actionFileFrmtHelpExecute shows.
  actFileFrmtHelp->setData(1);
  actFileFrmtHelp->trigger();
}

void TfrmMain::btnTutgaFrmtHelpClick() {
  actFileFrmtHelp->setData(2);
  actFileFrmtHelp->trigger();
}

void TfrmMain::btnDosyaFrmtHelpClick() {
  actFileFrmtHelp->setData(3);
  actFileFrmtHelp->trigger();
}

void TfrmMain::actFileFrmtHelpExecute(int n) {
  // Only marker n is shown, but all three captions turn bold, and the timer starts the blinking.
  if (QLabel* marker = sht_ElipsoidParams->Marker(n)) marker->show();
  myPageControl->setCurrentIndex(kEllipsoidParams);
  for (int i = 1; i <= 3; ++i) SetBold(sht_ElipsoidParams->CaptionLabel(i), true);
  Timer1->start();
}

void TfrmMain::Timer1Timer() {
  for (int n = 1; n <= 3; ++n) {
    QLabel* marker = sht_ElipsoidParams->Marker(n);
    // Visible as far as the help is concerned, whether or not the sheet is on screen.
    if (marker->isHidden()) continue;
    // Each tick flips each shown marker: a red one moves to kMarkerRight and turns blue, any other
    // moves to kMarkerLeft and turns red, and its caption takes the same colour.
    if (TextColor(marker) == kMarkerRed) {
      marker->move(EllipsoidView::kMarkerRight, marker->y());
      SetTextColor(marker, kMarkerBlue);
    } else {
      marker->move(EllipsoidView::kMarkerLeft, marker->y());
      SetTextColor(marker, kMarkerRed);
    }
    SetTextColor(sht_ElipsoidParams->CaptionLabel(n), TextColor(marker));
  }
}

void TfrmMain::FormatHelpOff() {
  for (int n = 1; n <= 3; ++n) {
    sht_ElipsoidParams->Marker(n)->hide();
    QLabel* caption = sht_ElipsoidParams->CaptionLabel(n);
    caption->setPalette(QPalette());  // back to the window's text colour
    SetBold(caption, false);
  }
  Timer1->stop();
}

void TfrmMain::myPageControlChanging(int NewIndex, bool& AllowChange) {
  // While an automatic search runs the user stays on the transformation sheet.
  if (NewIndex != kDonusum && program_->Transform().SearchRunning()) {
    AllowChange = false;
    return;
  }
  AllowChange = true;
  // Leaving the ellipsoid sheet ends the format help and stops its timer.
  if (myPageControl->ShownIndex() == kEllipsoidParams) FormatHelpOff();
  if (frmGrafik) {
    // The plot window is hidden and detached on every change, so it never stays docked in the
    // transformation panel; only the velocity and transformation sheets place it again, and every
    // other tab leaves it hidden.
    frmGrafik->hide();
    frmGrafik->setParent(nullptr);
  }
  if (SetPlotMode) {
    if (NewIndex == kDonusum) {
      SetPlotMode(2);
    } else if (NewIndex == kHizKestir) {
      SetPlotMode(1);
    }
  }
}

void TfrmMain::btnDefaltAyarlarClick() { program_->Ellipsoids().btnDefaltAyarlarClick(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Closing ends the run: nothing is asked, nothing more is saved.
  if (frmGrafik) frmGrafik->close();
  event->accept();
}

}  // namespace revevora
