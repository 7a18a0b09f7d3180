// The epoch sheet in the main window, driven through its controls and commands on
// the offscreen platform: read, ellipsoid, epochs, date, shift, compute, source
// side, save. With REVEVORA_SCREENSHOT_DIR set (and a real display, e.g. under
// xvfb-run with QT_QPA_PLATFORM=xcb) it also saves the sheet's three views there.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTest>
#include <fstream>
#include <memory>

#include "app/AppTestSupport.hpp"
#include "app/CommandList.hpp"
#include "app/DataGrid.hpp"
#include "app/EpokKaydirmaView.hpp"
#include "app/EpokTableModel.hpp"
#include "app/PageControl.hpp"
#include "app/TfrmMain.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/EpochSheet.hpp"

namespace revevora {
namespace {

using test::App;
using test::LoopErrors;

class EpokKaydirmaViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    LoopErrors().clear();
    window = std::make_unique<TfrmMain>(folder.path(), &ui);
    window->myPageControl->setCurrentIndex(TfrmMain::kEpokKaydir);
  }
  void TearDown() override {
    EXPECT_TRUE(LoopErrors().empty()) << LoopErrors().front();
    LoopErrors().clear();
    window.reset();
  }

  EpokKaydirmaView& view() { return *window->sht_EpokKaydir; }
  Table& nokta() { return window->program().Db().tbNokta; }
  void Idle() { window->commands().UpdateAll(); }
  double At(int row, const char* column) {
    return ValueAsFloat(nokta().ValueAt(row, nokta().FieldByName(column).Index()));
  }
  bool NullAt(int row, const char* column) {
    return IsNullValue(nokta().ValueAt(row, nokta().FieldByName(column).Index()));
  }
  QString Cell(int view, int row, const char* column) {
    EpokTableModel& m = *this->view().models[view];
    return m.index(row, m.ColumnOf(column)).data().toString();
  }
  void Grab(const char* name) {
    const QByteArray dir = qgetenv("REVEVORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    if (!window->isVisible()) {
      window->resize(1366, 768);
      window->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    Idle();  // captions and availability as the idle window shows them
    QApplication::processEvents();
    window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/") +
                        QString::fromLatin1(name));
  }

  // Reads the fixture, chooses GRS80, types the base epoch and picks the date.
  void ReadAndPrepare() {
    ui.files.push_back(REVEVORA_SOURCE_DIR "/tests/sheets/data/points_mixed.txt");
    view().actNoktaOku->trigger();
    const int grs80 = view().cbElipsoidSec->findText(QStringLiteral("GRS80"));
    ASSERT_GE(grs80, 0);
    view().cbElipsoidSec->setCurrentIndex(grs80);
    emit view().cbElipsoidSec->activated(grs80);
    QTest::keyClicks(view().edDayanakRefEpok, QStringLiteral("2005"));
    view().edOlcuTarihi->setDate(QDate(2008, 5, 15));
    Idle();
  }

  test::ProgramFolder folder;
  test::ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(EpokKaydirmaViewTest, ReadDateShiftComputeAndSaveThroughTheControls) {
  EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("............."));
  EXPECT_EQ(view().actNoktaOku->text(), QStringLiteral("Dayanak Nokta Koord. Oku"));
  EXPECT_FALSE(view().edArsivRefEpok->isEnabled());
  Idle();
  EXPECT_FALSE(view().actOtele->isEnabled());
  EXPECT_FALSE(view().actCalculateCogAndGridCoordinates->isEnabled());

  ReadAndPrepare();
  ASSERT_EQ(view().models[0]->rowCount(), 5);
  // Shown at the size of a small laptop screen: the widgets are polished only then.
  window->resize(1366, 768);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(view().edDOM->currentText(), QStringLiteral("33"));
  EXPECT_EQ(Cell(0, 0, "Elipsoid_ID"), QStringLiteral("GRS80"));
  EXPECT_EQ(Cell(0, 4, "Elipsoid_ID"), QStringLiteral("GRS80"));
  EXPECT_DOUBLE_EQ(At(2, "EPOK1"), 2005.0);
  const Separators sep = window->program().GetSeparators();
  EXPECT_EQ(view().lbSonucOlcuTarih->text().toStdString(),
            FormatPattern("0.00", 2008.0 + 136.0 / 365.25, sep));
  EXPECT_EQ(Cell(0, 1, "EPOK2").toStdString(), FormatPattern("#.00", 2008.37234770705, sep));

  ASSERT_TRUE(view().actOtele->isEnabled());
  EXPECT_EQ(view().btnOtele->text(), QStringLiteral("Ötele <Ölçü Epoğuna>"));
  QTest::mouseClick(view().btnOtele, Qt::LeftButton);
  EXPECT_NEAR(At(0, "X2"), 4121948.5 + (136.0 / 365.25 + 3.0) * -0.0203, 1e-8);
  EXPECT_EQ(Cell(0, 4, "X2"), QString());  // no velocities, no shift

  Idle();
  ASSERT_TRUE(view().btnCografiGridHesapla->isEnabled());
  QTest::mouseClick(view().btnCografiGridHesapla, Qt::LeftButton);
  EXPECT_TRUE(Cell(1, 0, "ENLEM").endsWith(QStringLiteral("N")));
  EXPECT_FALSE(Cell(2, 0, "GridY").isEmpty());
  EXPECT_TRUE(ui.errors.empty());

  // The left side is the source: its coordinates are drawn on salmon.
  EpokTableModel& shift = *view().models[0];
  EXPECT_EQ(shift.index(0, shift.ColumnOf("X1")).data(Qt::BackgroundRole).value<QColor>(),
            EpokTableModel::LeftBackground());
  EXPECT_FALSE(shift.index(0, shift.ColumnOf("X2")).data(Qt::BackgroundRole).isValid());

  // The right side, on a row that has shifted coordinates: recomputed at once.
  view().grids[0]->setCurrentIndex(shift.index(0, 0));
  Idle();
  Grab("epoch-1.png");
  ASSERT_TRUE(view().rgCografiGridSecimItems[1]->isEnabled());
  const double leftLatitude = At(0, "ENLEM");
  QTest::mouseClick(view().rgCografiGridSecimItems[1], Qt::LeftButton);
  EXPECT_EQ(window->program().Db().tbNokta.RecNo(), 0);
  EXPECT_NE(At(0, "ENLEM"), leftLatitude);
  EXPECT_TRUE(NullAt(4, "ENLEM"));
  EXPECT_EQ(shift.index(0, shift.ColumnOf("X2")).data(Qt::BackgroundRole).value<QColor>(),
            EpokTableModel::RightBackground());
  // The geographic view shows the right side's epoch only.
  DataGrid& geographic = *view().grids[1];
  EXPECT_TRUE(geographic.isColumnHidden(view().models[1]->ColumnOf("EPOK1")));
  EXPECT_FALSE(geographic.isColumnHidden(view().models[1]->ColumnOf("EPOK2")));
  view().tabGorunum->setCurrentIndex(1);
  Grab("epoch-2.png");

  // Save the grid coordinates.
  view().tabGorunum->setCurrentIndex(2);
  EXPECT_EQ(view().sheet().ActiveView(), EpochSheet::kGrid);
  Idle();
  EXPECT_EQ(view().actSaveNokta->text(), QStringLiteral("GRID Koordinatları Dosyaya Kaydet"));
  ASSERT_TRUE(view().actSaveNokta->isEnabled());
  const auto target = folder.path() / "grid.csv";
  ui.files.push_back(target.string());
  view().actSaveNokta->trigger();
  std::ifstream in(target);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, 5);  // rows without right coordinates have empty fields
  Grab("epoch-3.png");
  // With points, names, epochs and captions in place the sheet still fits, and a
  // long ellipsoid name shows whole in the list and in the grid.
  const int hayford =
      view().cbElipsoidSec->findText(QStringLiteral("International 1924 (Hayford)"));
  ASSERT_GE(hayford, 0);
  view().cbElipsoidSec->setCurrentIndex(hayford);
  emit view().cbElipsoidSec->activated(hayford);
  QApplication::processEvents();
  EXPECT_LE(window->minimumSizeHint().width(), 1366);
  EXPECT_EQ(window->width(), 1366);
  const QFontMetrics metrics(view().cbElipsoidSec->font());
  EXPECT_GE(view().cbElipsoidSec->width(),
            metrics.horizontalAdvance(view().cbElipsoidSec->currentText()));
  for (int v = 0; v < 3; ++v) {
    const int column = view().models[v]->ColumnOf("Elipsoid_ID");
    EXPECT_GE(view().grids[v]->columnWidth(column),
              view().grids[v]->fontMetrics().horizontalAdvance(Cell(v, 0, "Elipsoid_ID")))
        << v;
  }
}

TEST_F(EpokKaydirmaViewTest, ModeChangeRenamesAndSwitchesTheEpochEdits) {
  QTest::mouseClick(view().grpKaydirmaTipiItems[1], Qt::LeftButton);
  EXPECT_EQ(view().sheet().KaydirmaTipi(), 1);
  EXPECT_EQ(view().actNoktaOku->text(), QStringLiteral("Hesaplanan Nokta Koord. Oku"));
  EXPECT_EQ(view().btnOtele->text(), QStringLiteral("Ötele <Ref. Epoğuna>"));
  EpokTableModel& shift = *view().models[0];
  EXPECT_EQ(shift.headerData(shift.ColumnOf("EPOK1"), Qt::Horizontal).toString(),
            QStringLiteral("Ölçü Epoğu"));
  EXPECT_EQ(shift.headerData(shift.ColumnOf("EPOK2"), Qt::Horizontal).toString(),
            QStringLiteral("Ref. Epoğu"));
  EXPECT_TRUE(view().edArsivRefEpok->isEnabled());
  EXPECT_FALSE(view().edDayanakRefEpok->isEnabled());
}

TEST_F(EpokKaydirmaViewTest, EpochEditRefusesValuesBeyondTheRangeAndDateCanBeCleared) {
  view().edDayanakRefEpok->setFocus();
  QTest::keyClicks(view().edDayanakRefEpok, QStringLiteral("2016"));
  EXPECT_EQ(view().edDayanakRefEpok->text(), QStringLiteral("201"));
  EXPECT_DOUBLE_EQ(view().sheet().DayanakRefEpok(), 201.0);
  view().edDayanakRefEpok->clear();
  emit view().edDayanakRefEpok->textEdited(QString());
  EXPECT_DOUBLE_EQ(view().sheet().DayanakRefEpok(), 0.0);

  QTest::mouseClick(view().btnBugun, Qt::LeftButton);
  EXPECT_EQ(view().edOlcuTarihi->date(), QDate::currentDate());
  EXPECT_TRUE(view().sheet().OlcuTarihi().has_value());
  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  EXPECT_FALSE(view().sheet().OlcuTarihi().has_value());
  EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("........."));
  EXPECT_EQ(view().edOlcuTarihi->text().trimmed(), QString());
  EXPECT_TRUE(ui.information.empty());
}

// A blank date edit has no sections to type into and would step and open its
// calendar in December 1899: it starts from today instead.
TEST_F(EpokKaydirmaViewTest, ABlankDateCanBeTypedSteppedAndPickedFromTodaysMonth) {
  OptionalDateEdit& edit = *view().edOlcuTarihi;
  ASSERT_TRUE(edit.IsEmpty());
  edit.setFocus();
  // As surveyors type dates: with or without separators, "/", "." or "-".
  const struct {
    const char* typed;
    QDate date;
  } cases[] = {{"15052008", QDate(2008, 5, 15)},   {"15/05/2008", QDate(2008, 5, 15)},
               {"15.05.2008", QDate(2008, 5, 15)}, {"4-5-2008", QDate(2008, 5, 4)},
               {"1.1.2009", QDate(2009, 1, 1)},    {"29/02/2008", QDate(2008, 2, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QTest::mouseClick(view().btnSil, Qt::LeftButton);
    ASSERT_TRUE(edit.IsEmpty());
    edit.setFocus();
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.date(), c.date);
    const auto typed = view().sheet().OlcuTarihi();
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(static_cast<int>(typed->year()), c.date.year());
    EXPECT_EQ(static_cast<unsigned>(typed->month()), unsigned(c.date.month()));
    EXPECT_EQ(static_cast<unsigned>(typed->day()), unsigned(c.date.day()));
  }

  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  ASSERT_TRUE(edit.IsEmpty());
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.date(), QDate::currentDate());
  QTest::keyClick(&edit, Qt::Key_Up);  // a date that is there steps as usual
  EXPECT_EQ(edit.date(), QDate::currentDate().addDays(1));

  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  QCalendarWidget* calendar = edit.calendarWidget();
  ASSERT_NE(calendar, nullptr);
  calendar->window()->show();
  EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
  EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
  calendar->window()->hide();
  EXPECT_TRUE(edit.IsEmpty());
  EXPECT_FALSE(view().sheet().OlcuTarihi().has_value());
}

}  // namespace
}  // namespace revevora
