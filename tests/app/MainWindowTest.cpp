// The main window driven on the offscreen platform: its sheets, the format help,
// the page guard, the About text, "Standart Parametreler" and a failing start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <fstream>
#include <memory>

#include "app/AppTestSupport.hpp"
#include "app/DataGrid.hpp"
#include "app/TransformView.hpp"
#include "app/EllipsoidView.hpp"
#include "app/EpochView.hpp"
#include "app/GridNavigator.hpp"
#include "app/AboutView.hpp"
#include "app/VelocityView.hpp"
#include "app/PageControl.hpp"
#include "app/TableModel.hpp"
#include "app/TfrmMain.hpp"
#include "sheets/TransformSheet.hpp"
#include "data/DataFolder.hpp"
#include "data/FolderAccess.hpp"
#include "support/OrdinaryUser.hpp"
#include "support/ScopedEnvironment.hpp"

namespace revevora {
namespace {

using test::App;
using test::LoopErrors;

// Fixture helpers around the ellipsoid sheet of the window the base fixture builds; `window`, `ui`
// and `folder` come from that base and are used by every TEST_F below.
class MainWindowTest : public test::WindowTest {
 protected:

  EllipsoidView& sheet() { return *window->sht_ElipsoidParams; }
  int current() { return window->myPageControl->currentIndex(); }
  // Uses isHidden rather than isVisible, because isVisible is false for every child of a window
  // that was never shown. An empty result means no format marker is on.
  std::vector<int> VisibleMarkers() {
    std::vector<int> visible;
    for (int n = 1; n <= 3; ++n) {
      if (!sheet().Marker(n)->isHidden()) visible.push_back(n);
    }
    return visible;
  }
  // Reads the WindowText role of the widget's palette, which is where the blink's red and blue
  // colours are checked.
  static QColor Color(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
  // The row of an ellipsoid in the grid.
  int RowOf(const QString& name) {
    // Matches the display text of column 0 exactly and returns -1 when no row matches; the grid
    // test asserts on that before using the row.
    TableModel& model = *sheet().elipsoidModel;
    for (int r = 0; r < model.rowCount(); ++r) {
      if (model.index(r, 0).data().toString() == name) return r;
    }
    return -1;
  }

};

TEST_F(MainWindowTest, OpensWithSixSheetsInOrderAndFullCaption) {
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(window->Started());
  EXPECT_EQ(window->windowTitle(), "Revevora 3.1");
  const QStringList expected = {
      "Hız Kestirimi",      "Epok Kaydırma İşlemleri", "Elipsoid Parametreleri - Dosya Formatları",
      "Jeodezik Formatlar", "Dönüşüm Testi",           "Hakkında"};
  QStringList captions;
  for (int i = 0; i < window->myPageControl->count(); ++i) {
    captions << window->myPageControl->tabText(i);
  }
  EXPECT_EQ(captions, expected);
  // The window opens on the velocity sheet with Timer1 stopped; only a format button starts it.
  EXPECT_EQ(current(), TfrmMain::kHizKestir);
  EXPECT_FALSE(window->Timer1->isActive());
  // Each Timer1Timer call below is one blink step, so 500 is the time between two steps.
  EXPECT_EQ(window->Timer1->interval(), 500);
  EXPECT_EQ(VisibleMarkers(), std::vector<int>{});
  // A program folder that can be written keeps the data file, and the About sheet
  // names it below its lines.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "data.abs"));
  // The About text gets a blank line and then the full path of the data file actually used.
  EXPECT_TRUE(window->TabSheet1->Memo1->toPlainText().endsWith(
      "\n\nVeri dosyası: " + QString::fromStdString((folder.path() / "data.abs").string())));
}

TEST_F(MainWindowTest, EachFormatButtonShowsOnlyItsMarkerAndBlinksItWithItsLabel) {
  struct Case {
    int sheetOfButton;
    QToolButton* button;
    int number;
  };
  const Case cases[] = {
      {TfrmMain::kHizKestir, window->Sht_HizKestir->btnHizNokFrmtHelp, 1},
      {TfrmMain::kHizKestir, window->Sht_HizKestir->btnTutgaFrmtHelp, 2},
      {TfrmMain::kEpokKaydir, window->sht_EpokKaydir->btnDosyaFrmtHelp, 3},
  };
  // One after the other, as a user does it: every button lies on another sheet, so
  // reaching the next one leaves the format sheet first.
  for (const Case& c : cases) {
    // Failures inside the loop are tagged with the marker number of the case.
    SCOPED_TRACE(c.number);
    window->myPageControl->setCurrentIndex(c.sheetOfButton);
    ASSERT_EQ(current(), c.sheetOfButton);
    EXPECT_EQ(c.button->toolTip(), "Dosya Yapısı hakkında bilgi edinmek için tıklayın");
    // The click moves the window to the format sheet, whichever sheet the button was on.
    c.button->click();

    EXPECT_EQ(current(), TfrmMain::kEllipsoidParams);
    EXPECT_EQ(VisibleMarkers(), std::vector<int>{c.number});
    EXPECT_TRUE(window->Timer1->isActive());
    QLabel* marker = sheet().Marker(c.number);
    QLabel* label = sheet().CaptionLabel(c.number);
    // All three captions turn bold, not just the one asked for; only the colour marks the chosen
    // one.
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(sheet().CaptionLabel(n)->font().bold());
    // The marker starts at x 595 in red. Each tick swaps it between 595/red and 615/blue, and its
    // caption takes the same colour.
    EXPECT_EQ(marker->x(), 595);
    EXPECT_EQ(Color(marker), QColor(Qt::red));

    // `c.number % 3 + 1` picks a different caption (1→2, 2→3, 3→1), used to check that only the
    // chosen caption blinks.
    const QColor normal = Color(sheet().CaptionLabel(c.number % 3 + 1));
    window->Timer1Timer();
    EXPECT_EQ(marker->x(), 615);
    EXPECT_EQ(Color(marker), QColor(Qt::blue));
    EXPECT_EQ(Color(label), QColor(Qt::blue));
    EXPECT_EQ(Color(sheet().CaptionLabel(c.number % 3 + 1)), normal);  // the others stay
    window->Timer1Timer();
    EXPECT_EQ(marker->x(), 595);
    EXPECT_EQ(Color(marker), QColor(Qt::red));
    EXPECT_EQ(Color(label), QColor(Qt::red));
  }
  // Checked once after the loop: the loop's sheet switches leave this caption text unchanged.
  EXPECT_EQ(sheet().lbl2->text(), "Tutga Noktalarına ait dosya formatı =>");
}

TEST_F(MainWindowTest, LeavingTheFormatSheetHidesTheHelpUntilAskedAgain) {
  window->Sht_HizKestir->btnTutgaFrmtHelp->click();
  window->Timer1Timer();  // leave it mid-blink: blue and moved
  // The velocity sheet's own text colour is the colour the captions must return to.
  const QColor normal = Color(window->Sht_HizKestir);
  // Any sheet other than the format sheet works as the exit.
  window->myPageControl->setCurrentIndex(TfrmMain::kHakkinda);
  EXPECT_EQ(VisibleMarkers(), std::vector<int>{});
  EXPECT_FALSE(window->Timer1->isActive());
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(sheet().CaptionLabel(n)->font().bold());
    EXPECT_EQ(Color(sheet().CaptionLabel(n)), normal);
  }
  // Coming back does not bring the help back; only a button click starts the marker and timer
  // again.
  window->myPageControl->setCurrentIndex(TfrmMain::kEllipsoidParams);
  EXPECT_EQ(VisibleMarkers(), std::vector<int>{});
  EXPECT_FALSE(window->Timer1->isActive());
}

TEST_F(MainWindowTest, NoSheetChangeWhileTheSearchRuns) {
  window->myPageControl->setCurrentIndex(TfrmMain::kDonusum);
  // While the transformation search runs, the page control refuses every change of sheet.
  window->program().Transform().SetSearchRunning(true);
  window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  EXPECT_EQ(current(), TfrmMain::kDonusum);
  // By mouse on the tab bar as well.
  QTabBar* bar = window->myPageControl->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TfrmMain::kHakkinda).center());
  EXPECT_EQ(current(), TfrmMain::kDonusum);
  // Checks that the transformation sheet itself stays shown, not only that the current index
  // stayed put.
  EXPECT_TRUE(window->shDonusum->isVisibleTo(window.get()));

  // Once the flag is cleared, sheet changes go through again.
  window->program().Transform().SetSearchRunning(false);
  window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  EXPECT_EQ(current(), TfrmMain::kHizKestir);
}

TEST_F(MainWindowTest, PageGuardHidesThePlotWindowAndSetsItsMode) {
  QWidget plot;  // stands in for the plot window
  // Parented into the transformation sheet's plot panel, so the guard has a docked window to take
  // out.
  plot.setParent(window->shDonusum->pnlGrafik);
  plot.show();
  window->frmGrafik = &plot;
  std::vector<int> modes;
  // The mode callback is replaced by a recorder, so the guard's calls can be checked in order.
  window->SetPlotMode = [&](int mode) { modes.push_back(mode); };
  window->myPageControl->setCurrentIndex(TfrmMain::kDonusum);
  EXPECT_TRUE(plot.isHidden());
  EXPECT_EQ(plot.parentWidget(), nullptr);
  window->myPageControl->setCurrentIndex(TfrmMain::kHakkinda);
  window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  // Three switches record only two modes, 2 then 1, so not every change of sheet calls
  // SetPlotMode.
  EXPECT_EQ(modes, (std::vector<int>{2, 1}));
  // Cleared before the local widget is destroyed at the end of the body, so the window is not left
  // pointing at it.
  window->frmGrafik = nullptr;
}

TEST_F(MainWindowTest, KeysTypedIntoTheAboutTextChangeNothing) {
  QPlainTextEdit* memo = window->TabSheet1->Memo1;
  const QString before = memo->toPlainText();
  EXPECT_TRUE(before.startsWith("Revevora 3.1\n"));
  EXPECT_TRUE(before.contains("Teşekkürler..."));
  EXPECT_TRUE(memo->isReadOnly());
  window->myPageControl->setCurrentIndex(TfrmMain::kHakkinda);
  // Puts text on the clipboard so that the later Ctrl+V would have something to insert.
  QApplication::clipboard()->setText("yapıştırılan");
  memo->setFocus();
  QTest::keyClicks(memo, "degisiklik");
  // Key_unknown with text attached sends a character that no Qt::Key value names, which tests the
  // plain text-input path.
  QKeyEvent turkish(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ş"));
  QApplication::sendEvent(memo, &turkish);
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_Delete);
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
  // Typing, select-all with Delete, Backspace, Return, paste and cut must all leave the text
  // exactly as it was.
  EXPECT_EQ(memo->toPlainText(), before);
}

TEST_F(MainWindowTest, EllipsoidGridShowsItsColumnsAndEccentricityPattern) {
  TableModel& model = *sheet().elipsoidModel;
  QStringList headers;
  for (int c = 0; c < model.columnCount(); ++c) {
    headers << model.headerData(c, Qt::Horizontal).toString();
  }
  EXPECT_EQ(headers, (QStringList{"Elipsoid Adı", "Büyük Yarı Eksen (a)", "BasiklikTersi",
                                  "Küçük Yarı Eksen (b)", "1. Eksantrisite", "2. Eksantrisite"}));
  const int grs80 = RowOf("GRS80");
  ASSERT_GE(grs80, 0);
  // e and e' of GRS80 as published, shown with 19 decimals.
  EXPECT_TRUE(model.index(grs80, 4).data().toString().startsWith("0.08181919104"));
  // 21 characters are "0." followed by 19 decimals.
  EXPECT_EQ(model.index(grs80, 4).data().toString().size(), 21);
  EXPECT_TRUE(model.index(grs80, 5).data().toString().startsWith("0.08209443815"));
  // The name column is read-only, while the five numeric columns are editable.
  EXPECT_FALSE(model.flags(model.index(grs80, 0)) & Qt::ItemIsEditable);
  for (int c = 1; c < 6; ++c) EXPECT_TRUE(model.flags(model.index(grs80, c)) & Qt::ItemIsEditable);
  EXPECT_EQ(sheet().btnDefaltAyarlar->text(), "Standart Parametreler");
  // The tooltip is compared character for character, including its double space.
  EXPECT_EQ(sheet().btnDefaltAyarlar->toolTip(), "Başlangıçtaki parametrelere geri  döner");

  // Rows can be appended (an empty eccentricity shows as zero) but not deleted.
  const int rows = model.rowCount();
  sheet().navElipsoid->actInsert->trigger();
  EXPECT_EQ(model.rowCount(), rows + 1);
  // The appended row sits at index `rows`; its empty first eccentricity is shown as 0 with the
  // same 19 decimals.
  EXPECT_EQ(model.index(rows, 4).data().toString(), "0.0000000000000000000");
  sheet().grdElipsoid->setCurrentIndex(model.index(rows, 1));
  // Escape on the untouched new row cancels the insert, so the row count drops back.
  QTest::keyClick(sheet().grdElipsoid, Qt::Key_Escape);
  EXPECT_EQ(model.rowCount(), rows);
  sheet().grdElipsoid->setCurrentIndex(model.index(0, 1));
  // Delete on an existing row removes nothing.
  QTest::keyClick(sheet().grdElipsoid, Qt::Key_Delete);
  EXPECT_EQ(model.rowCount(), rows);
}

TEST_F(MainWindowTest, StandardParametersAnsweredNoKeepsYesRestores) {
  TableModel& model = *sheet().elipsoidModel;
  Table& table = window->program().Db().tbElipsoid;
  const int grs80 = RowOf("GRS80");
  // Any row other than GRS80: row 1 if GRS80 is row 0, otherwise row 0.
  const int other = grs80 == 0 ? 1 : 0;
  const QModelIndex a = model.index(grs80, 1);
  const QString standard = a.data().toString();
  ASSERT_TRUE(standard.startsWith("6378137"));

  // An edit posted by leaving the row, then answered No: it stays.
  sheet().grdElipsoid->setCurrentIndex(a);
  // setData only fills the edit buffer. Moving to the other row on the next line posts it, which
  // leaves the table in Browse.
  ASSERT_TRUE(model.setData(a, "6378000.5"));
  sheet().grdElipsoid->setCurrentIndex(model.index(other, 1));
  EXPECT_EQ(table.State(), TableState::Browse);
  // `ui.answers` feeds the confirmation dialogs in order; false stands for No.
  ui.answers = {false};
  sheet().btnDefaltAyarlar->click();
  ASSERT_EQ(ui.questions.size(), 1u);
  // The question is recorded as title and text joined by '|'.
  EXPECT_EQ(ui.questions[0],
            "Onayla|Elipsoid parametrelerini programın başlangıçtaki ayarlarına döndürmek "
            "istiyor musunuz?");
  // After No, the posted edit 6378000.5 stays in place.
  EXPECT_TRUE(model.index(grs80, 1).data().toString().startsWith("6378000.5"));

  // An unposted edit, answered No: still pending; then Yes drops it and restores.
  sheet().grdElipsoid->setCurrentIndex(model.index(other, 1));
  // This edit is left unposted: the current row does not change, so the table stays in Edit.
  ASSERT_TRUE(model.setData(model.index(other, 1), "1"));
  ui.answers = {false};
  sheet().btnDefaltAyarlar->click();
  EXPECT_EQ(table.State(), TableState::Edit);
  EXPECT_EQ(model.index(other, 1).data().toString().toDouble(), 1.0);
  // The lambda answers Yes and reads the row after the restore, dropping the pending 1.
  const QString otherStandard = [&] {
    ui.answers = {true};
    sheet().btnDefaltAyarlar->click();
    return model.index(other, 1).data().toString();
  }();
  EXPECT_EQ(table.State(), TableState::Browse);
  // The restored value is again a semi-major axis in metres, far above the edited 1.
  EXPECT_GT(otherStandard.toDouble(), 6.0e6);
  // The posted GRS80 edit is also replaced by the standard value read at the start.
  EXPECT_EQ(model.index(RowOf("GRS80"), 1).data().toString(), standard);
  EXPECT_TRUE(ui.errors.empty());
}

TEST(MainWindowStartTest, MissingScriptShowsTheErrorAndKeepsTheShortCaption) {
  App();
  test::ProgramFolder folder;
  // One creation script is removed before the window is built, so start-up fails at that script.
  std::filesystem::remove(folder.path() / "SQL" / "JeoFrmtCreate.SQL");
  test::ScriptedUi ui;
  TfrmMain window(folder.path(), &ui);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("JeoFrmtCreate.SQL"), std::string::npos) << ui.errors[0];
  EXPECT_EQ(window.windowTitle(), "Revevora");
  EXPECT_FALSE(window.Started());
  // The window is still usable with the state reached: the About text was set.
  EXPECT_EQ(window.myPageControl->count(), 6);
  EXPECT_TRUE(window.TabSheet1->Memo1->toPlainText().startsWith("Revevora 3.1"));
  // Start-up stopped before a transformation object existed, so Donusum() is null.
  EXPECT_EQ(window.program().Donusum(), nullptr);
  window.myPageControl->setCurrentIndex(TfrmMain::kEllipsoidParams);
  EXPECT_EQ(window.myPageControl->currentIndex(), TfrmMain::kEllipsoidParams);
  // Nothing was reported through LoopErrors while the failed window was used.
  EXPECT_TRUE(LoopErrors().empty());
}

TEST(MainWindowDataFileTest, QtAndTheCommandLineToolNameTheSameUserDataFolder) {
  App();
  struct Case {
    // nullptr leaves the variable unset; the empty string is a separate case.
    const char* xdgDataHome;  // null: unset
    const char* home;
  };
  // The cases cover XDG_DATA_HOME unset, empty, absolute, with doubled and trailing slashes, and
  // relative, plus HOME with a trailing slash, with "..", empty and unset.
  const Case cases[] = {{nullptr, "/home/ayse"},
                        {"", "/home/ayse/"},
                        {"/veri/xdg", "/home/ayse"},
                        {"/veri//xdg/", "/home/ayse"},
                        {"goreli/xdg", "/home/ayse"},
                        {nullptr, "/home/a/../ayse"},
                        {nullptr, ""},
                        {nullptr, nullptr}};
  for (const Case& c : cases) {
    // A fresh ScopedEnvironment in each iteration, so each case sets both variables from scratch.
    test::ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", c.xdgDataHome);
    env.Set("HOME", c.home);
    // Both as the choice of the data folder puts them: absolute, in plain words.
    const std::filesystem::path missing = "/yok/revevora";
    // A program folder that does not exist is passed to both sides; the streamed text names the
    // failing case.
    EXPECT_EQ(DataFolderFor(missing, AppDataLocation()),
              DataFolderFor(missing, UserAppDataFolder(kApplicationName)))
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(MainWindowDataFileTest, InstalledProgramKeepsItsFolderAndTheAboutSheetNamesTheUsersFile) {
  App();
  LoopErrors().clear();
  test::ProgramFolder folder;
  // The marker file makes the program count as installed, so it does not write its data into its
  // own folder.
  std::ofstream(folder.path() / kInstalledMarkerName) << "paket";
  // A home folder beside the program folder, removed at the end.
  const std::filesystem::path home = folder.path().string() + "-home";
  std::filesystem::create_directories(home);
  test::ScopedEnvironment env;
  env.Set("HOME", home.c_str());
  // XDG_DATA_HOME is unset, so the data folder falls under HOME/.local/share.
  env.Set("XDG_DATA_HOME", nullptr);
  // The snapshot is taken after the marker is written, so the later comparison covers only what
  // the window did.
  const auto before = test::Snapshot(folder.path());
  {
    test::ScriptedUi ui;
    TfrmMain window(folder.path(), &ui);
    EXPECT_TRUE(window.Started());
    EXPECT_TRUE(ui.errors.empty());
    const std::filesystem::path dataFile = home / ".local" / "share" / "Revevora" / "data.abs";
    EXPECT_EQ(window.program().DataFile(), dataFile);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataFile));
    EXPECT_TRUE(window.TabSheet1->Memo1->toPlainText().endsWith(
        "\n\nVeri dosyası: " + QString::fromStdString(dataFile.string())));
  }
  // The block above destroyed the window first, so the comparison also covers anything written at
  // close.
  EXPECT_EQ(test::Snapshot(folder.path()), before);
  std::filesystem::remove_all(home);
  EXPECT_TRUE(LoopErrors().empty());
}

}  // namespace
}  // namespace revevora
