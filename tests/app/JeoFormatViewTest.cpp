// The geodetic-format sheet's view in the main window on the offscreen platform:
// each control reaches its sheet operation, each sheet value its control. The
// numbers belong to the sheet's own tests.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <functional>

#include "app/AppTestSupport.hpp"
#include "app/BandHeaderView.hpp"
#include "app/DataGrid.hpp"
#include "app/JeoFormatView.hpp"
#include "app/PageControl.hpp"
#include "app/RowsModel.hpp"
#include "app/TfrmMain.hpp"
#include "data/Query.hpp"
#include "sheets/JeoFormatSheet.hpp"

namespace revevora {
namespace {

// The fixture opens the geodetic-format page. Its helpers read numbers from the sheet's rows,
// write text files into the test folder, and read cell text from one of the view's models.
class JeoFormatViewTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kJeoFormat);
  }
  JeoFormatView& view() { return *window->shJeoFormat; }
  JeoFormatSheet& sheet() { return window->program().JeoFormat(); }
  const RowSource& jeo() { return sheet().JeoFormat(); }
  double Num(int row, const char* column) {
    return ValueAsFloat(jeo().ValueAt(row, jeo().ColumnIndex(column)));
  }
  // Returns the path as a string so that a test can push it onto ui.files before triggering the
  // action that asks for a file.
  std::string Write(const char* name, const std::string& text) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The parameter named view hides the member function, so the model is reached through
  // this->view().
  QString Cell(int view, int row, const char* field) {
    RowsModel* model = this->view().models[view];
    return model->data(model->index(row, model->ColumnOf(field))).toString();
  }
};

// Three points in one line format: a name, three coordinates, three further values and 2005.0.
constexpr const char* kPoints =
    "N1 4115446.9784 2657875.9033 4071754.5839 0.01 0.02 0.03 2005.0\n"
    "N2 4077053.0739 2682652.7988 4092680.5885 0.01 0.02 0.03 2005.0\n"
    "N3 4470911.6331 2296366.6104 3913462.9407 0.01 0.02 0.03 2005.0\n";

// The latitude and longitude text grows in the TKGM view (degree text) and shrinks
// elsewhere: each view shows it whole, whichever view the points were read in.
TEST_F(JeoFormatViewTest, LatitudeColumnsFitTheirTextInEachView) {
  // The window is shown before reading so that the grids are laid out when column widths are
  // compared.
  window->show();
  ui.files.push_back(Write("p.txt", kPoints));
  view().actJeoFileOku->trigger();
  Idle();
  // Visits view 1, then 0, then 1 again, so a column sized in one view is checked after switching
  // both away from it and back to it.
  for (int v : {1, 0, 1}) {
    view().tabGorunum->setCurrentIndex(v);
    Idle();
    QAbstractItemView* grid = view().grids[v];
    for (const char* name : {"enlem_wgs84", "boylam_wgs84"}) {
      SCOPED_TRACE(std::to_string(v) + " " + name);
      const int c = view().models[v]->ColumnOf(name);
      // Each column must be at least as wide as its contents need.
      EXPECT_GE(view().grids[v]->columnWidth(c), grid->sizeHintForColumn(c));
    }
  }
}

// The down key at the last row gives a row to fill in: left empty it goes, filled in
// it stays, and the grid stands on the row the sheet stands on.
TEST_F(JeoFormatViewTest, DownAtTheLastRowAppendsARowKeptOnlyWhenFilledIn) {
  window->show();
  ui.files.push_back(Write("p.txt", kPoints));
  view().actJeoFileOku->trigger();
  Idle();
  DataGrid* grid = view().grids[0];
  RowsModel* model = view().models[0];
  grid->setFocus();
  // Row 2 is the last of the three rows read.
  grid->setCurrentIndex(model->index(2, 0));
  QTest::keyClick(grid, Qt::Key_Down);
  Idle();
  EXPECT_EQ(jeo().RowCount(), 4);
  EXPECT_EQ(grid->currentIndex().row(), 3);
  // The appended row is current, and insertion stays disabled while it is there.
  EXPECT_FALSE(view().actInsert->isEnabled());
  QTest::keyClick(grid, Qt::Key_Up);
  Idle();
  // Leaving the unfilled row removes it and returns the grid to row 2.
  EXPECT_EQ(jeo().RowCount(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 2);

  QTest::keyClick(grid, Qt::Key_Down);
  Idle();
  ASSERT_EQ(jeo().RowCount(), 4);
  // Giving the new row a name in sklnok_no makes it survive the move back up.
  EXPECT_TRUE(model->setData(model->index(3, model->ColumnOf("sklnok_no")), QStringLiteral("N4"),
                             Qt::EditRole));
  QTest::keyClick(grid, Qt::Key_Up);
  Idle();
  ASSERT_EQ(jeo().RowCount(), 4);
  EXPECT_EQ(Cell(0, 3, "sklnok_no"), QStringLiteral("N4"));
  EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(JeoFormatViewTest, EveryControlReachesItsOperationAndEveryValueItsControl) {
  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const Step steps[] = {
      {"opening state", [] {},
       [&] {
         EXPECT_EQ(view().btnJeoFileOku->text(),
                   QStringLiteral("Kart.Koord. ve Hızları Dosyadan Oku"));
         EXPECT_EQ(view().btnPrintReport->text(), QStringLiteral("Jeodezik Formatlar"));
         EXPECT_FALSE(view().btnPrintReport->isEnabled());
         EXPECT_FALSE(view().actSaveJeoFormat->isEnabled());
         EXPECT_TRUE(view().actLoadJeoFormat->isEnabled());
         EXPECT_FALSE(view().actPaftalariHesapla->isEnabled());
         EXPECT_EQ(view().actSaveJeoFormat->toolTip(),
                   QStringLiteral("Jeodezik Bilgileri Dosyaya Kaydet"));
         EXPECT_EQ(view().tabGorunum->count(), 3);
         EXPECT_EQ(view().tabGorunum->tabText(2), QStringLiteral("Sıralı Koordine Özet Cetveli"));
         // The static_cast relies on the grid's horizontal header being a BandHeaderView.
         auto* header = static_cast<BandHeaderView*>(view().grids[0]->horizontalHeader());
         EXPECT_EQ(header->Bands().front().caption, QStringLiteral("Sıklaştırma Noktası"));
         EXPECT_EQ(view().models[1]->Column(0).caption, QStringLiteral("No"));
         // The first band stays at the left of the two agency views.
         EXPECT_NE(view().grids[0]->findChild<QTableView*>(QStringLiteral("grdHGKSabit")), nullptr);
         EXPECT_NE(view().grids[1]->findChild<QTableView*>(QStringLiteral("grdTKGMSabit")),
                   nullptr);
         EXPECT_EQ(view().grids[2]->findChild<QTableView*>(), nullptr);
       }},
      {"import",
       [&] {
         ui.files.push_back(Write("p.txt", kPoints));
         view().actJeoFileOku->trigger();
       },
       [&] {
         EXPECT_EQ(jeo().RowCount(), 3);
         EXPECT_EQ(view().lblFile->text(), QStringLiteral("..."));
         EXPECT_TRUE(view().btnPrintReport->isEnabled());
         EXPECT_TRUE(view().actSaveJeoFormat->isEnabled());
         // Only the first 11 characters are compared, so later digits of the longitude do not
         // matter.
         EXPECT_EQ(Cell(0, 0, "boylam_wgs84").left(11), QStringLiteral("32.85555555"));
       }},
      {"TKGM view shows degree text", [&] { view().tabGorunum->setCurrentIndex(1); },
       [&] {
         EXPECT_EQ(sheet().ActiveView(), JeoFormatSheet::kTkgm);
         EXPECT_EQ(view().stkGorunum->currentIndex(), 1);
         EXPECT_EQ(Cell(1, 0, "enlem_wgs84"), QString::fromUtf8("39° 55' 12.00000\" "));
       }},
      {"latitude typed in degrees is stored in radians",
       [&] {
         RowsModel* m = view().models[0];
         // Typed as 40.51 degrees, the latitude is stored as 40.51·π/180 radians. The degree and
         // minute columns then hold 40 and 30, because 0.51·60 gives 30.6 and the minute is 30.
         m->setData(m->index(0, m->ColumnOf("enlem_wgs84")), QStringLiteral("40.51"), Qt::EditRole);
       },
       [&] {
         EXPECT_NEAR(Num(0, "enlem_wgs84"), 40.51 * 3.14159265358979 / 180, 1e-12);
         EXPECT_EQ(Num(0, "enlder_wgs84"), 40);
         EXPECT_EQ(Num(0, "enldak_wgs84"), 30);
       }},
      {"column filter acts on the table, and goes",
       [&] { view().FilterColumn("dom3", Value{std::int64_t{27}}); },
       [&] {
         // Filtering dom3 on 27 leaves only N3, and FilterColumn({}) clears the filter again.
         EXPECT_TRUE(sheet().Filtered());
         EXPECT_EQ(jeo().RowCount(), 1);
         EXPECT_EQ(Cell(0, 0, "sklnok_no"), QStringLiteral("N3"));
         view().FilterColumn({});
         EXPECT_FALSE(sheet().Filtered());
         EXPECT_EQ(jeo().RowCount(), 3);
         // Column names with Turkish letters, and empty cells.
         view().FilterColumn("köyü");
         EXPECT_EQ(jeo().RowCount(), 3);
         // All three points carry 2005.0 as their last value, so this filter keeps every row,
         // while "x" in son_keşif_trh matches none.
         view().FilterColumn("bas_epoğu", Value{2005.0});
         EXPECT_EQ(jeo().RowCount(), 3);
         view().FilterColumn("son_keşif_trh", Value{std::string("x")});
         EXPECT_EQ(jeo().RowCount(), 0);
         view().FilterColumn({});
         EXPECT_EQ(jeo().RowCount(), 3);
       }},
      {"menu lists the 1:50 000 sheets", [&] { view().puJeoFormatPopup(); },
       [&] {
         const QList<QAction*> items = view().miTKGMA4->actions();
         // The submenu lists five 1:50 000 sheets. Triggering the last one hands over a workbook,
         // which is then deleted, and leaves the table unfiltered.
         ASSERT_EQ(items.size(), 5);
         EXPECT_TRUE(items[0]->isEnabled());
         EXPECT_EQ(items[2]->text(), QStringLiteral("H30-c"));
         EXPECT_EQ(items[4]->text(), QStringLiteral("L18-d"));
         items[4]->trigger();
         ASSERT_EQ(ui.workbooks.size(), 1u);
         std::filesystem::remove(ui.workbooks[0]);
         EXPECT_FALSE(sheet().Filtered());
         view().puJeoFormatPopup();
         EXPECT_EQ(view().miTKGMA4->actions().size(), 5);  // rebuilt, not added to
       }},
      {"staff box stores its row when left",
       [&] {
         view().staffEdits[0]->setFocus();
         QTest::keyClicks(view().staffEdits[0], QStringLiteral("Ayse"));
         // Leaving the box and Return both finish the edit.
         QTest::keyClick(view().staffEdits[0], Qt::Key_Return);
       },
       [&] {
         // Reads GOREVLILER straight from the database to confirm that the typed name was stored
         // as its single row.
         Query q(window->program().Db().db);
         q.SetSQL("SELECT DUZENLEYEN FROM GOREVLILER");
         q.Open();
         ASSERT_EQ(q.RecordCount(), 1);
         EXPECT_EQ(ValueAsString(q.FieldValue(0)), "Ayse");
       }},
      {"save and load",
       [&] {
         // Two paths to the same file are queued, one for the save action and one for the load
         // action that follows it.
         ui.files.push_back((folder.path() / "a.Jdf").string());
         view().actSaveJeoFormat->trigger();
         ui.files.push_back((folder.path() / "a.Jdf").string());
         view().actLoadJeoFormat->trigger();
       },
       [&] {
         EXPECT_EQ(jeo().RowCount(), 3);
         EXPECT_EQ(view().lblFile->text(),
                   QString::fromStdString((folder.path() / "a.Jdf").string()));
       }},
  };
  // The steps share one window, so each step starts from the state the previous one left. Idle
  // runs between the act and the check, and SCOPED_TRACE names the step in any failure.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Idle();
    step.check();
  }
}

}  // namespace
}  // namespace revevora
