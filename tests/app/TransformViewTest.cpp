// The transformation sheet's view in the main window on the offscreen platform:
// each control reaches its sheet operation, each sheet value reaches its control,
// and the search runs in the window with its status bar and stop buttons while
// the rest of the sheet and the other sheets wait. The numbers belong to the
// sheet's own tests.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/AppTestSupport.hpp"
#include "app/DataGrid.hpp"
#include "app/PageControl.hpp"
#include "app/TfrmMain.hpp"
#include "app/TransformTableModel.hpp"
#include "app/TransformView.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/TransformSheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

// Columns of the points grid.
enum { cSec, cNokNo, cX1, cY1, cX2, cY2, cUyusumlu, cVX, cVY };

// n points on a ring, system 2 shifted with errors of a few centimetres.
std::string Ring(int n) {
  // Each line holds the point name, then y (east, 500000 ± 1000) and x (north, 4400000 ± 1000) of
  // system 1, then the same pair of system 2.
  std::string s;
  for (int i = 0; i < n; ++i) {
    // The 0.1 * (i % 3) term pushes every second and third point off the even spacing, so the
    // points are not evenly spread round the ring.
    const double a = 2 * std::numbers::pi * i / n + 0.1 * (i % 3);
    const double x = 4400000 + 1000 * std::cos(a), y = 500000 + 1000 * std::sin(a);
    char line[200];
    // System 2 adds 20 m east and 10 m north, plus 0.01 * ((i*k) % 5 - 2), which runs from -0.02
    // to +0.02 m; for i = 1 the east error is +0.01 m and the north error is 0.
    std::snprintf(line, sizeof line, "P%d %.4f %.4f %.4f %.4f\n", i + 1, y, x,
                  y + 20 + 0.01 * ((i * 3) % 5 - 2), x + 10 + 0.01 * ((i * 7) % 5 - 2));
    s += line;
  }
  return s;
}

// Every test starts in the main window with the transformation page current, so the view's
// controls belong to the visible page.
class TransformViewTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kDonusum);
  }
  TransformView& view() { return *window->shDonusum; }
  TransformSheet& sheet() { return window->program().Transform(); }
  // The control is looked up by its object name; qobject_cast gives null when the named control is
  // not a check box.
  QCheckBox* Box(const char* name) {
    return qobject_cast<QCheckBox*>(view().criteriaControls.at(name));
  }
  QWidget* Control(const char* name) { return view().criteriaControls.at(name); }
  // The ring is written to the test folder and its path is queued in ui.files, so the load
  // action's file prompt is answered with it and no dialog waits for input.
  void Load(int points) {
    const auto path = folder.path() / "ring.txt";
    // Binary mode writes the "\n" line ends unchanged on every platform.
    std::ofstream(path, std::ios::binary) << Ring(points);
    ui.files.push_back(path.string());
    view().actLoadAllFromFile->trigger();
  }
  // Each click flips its box, so the result depends on the opening state; cbParamM0 starts ticked
  // and is cleared here.
  void AcceptEverything() {
    for (const char* name : {"cbParamM0", "cbParamMaxDuzeltme", "cbTumuUyusumlu"})
      Box(name)->click();
  }
};

TEST_F(TransformViewTest, EveryControlReachesItsOperationAndEveryValueItsControl) {
  // The steps run in order on one window, and each step starts from the state the previous one
  // left.
  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const Step steps[] = {
      {"opening state", [] {},
       [&] {
         EXPECT_EQ(view().cbDonusumTuru->currentText(), QStringLiteral("2D - Helmert"));
         EXPECT_TRUE(view().rgHesapTuruButtons->button(0)->isChecked());
         EXPECT_TRUE(view().gbHesapParams->isEnabled());
         EXPECT_TRUE(Box("cbParamM0")->isChecked());
         EXPECT_FALSE(Box("cbParamOlcek")->isChecked());
         EXPECT_FALSE(Control("edParamOlcek")->isEnabled());
         // The correction limit starts at "14" before any file is read.
         EXPECT_EQ(qobject_cast<QLineEdit*>(Control("edParamDuzeltme"))->text(), "14");
         EXPECT_FALSE(view().chkZorunluList->isEnabled());
         // The status bar stays hidden until a search runs.
         EXPECT_FALSE(view().DurumCubugu->isVisibleTo(&view()));
         // With no points loaded, there is nothing to calculate, so the action starts disabled.
         EXPECT_FALSE(view().actCalculateDonusumGeneral->isEnabled());
         EXPECT_EQ(view().lblToplamSonuc->text(), QStringLiteral("Toplam Sonuç : 0"));
         EXPECT_TRUE(view().pnlGrafik->isVisibleTo(&view()));
       }},
      {"load both systems from one file", [&] { Load(6); },
       [&] {
         EXPECT_EQ(view().helmertModel->rowCount(), 6);
         EXPECT_EQ(view().chkZorunluList->count(), 6);
         // The maximum point count follows the loaded file: six points give "6".
         EXPECT_EQ(qobject_cast<QLineEdit*>(Control("edParamMaxNok"))->text(), "6");
         EXPECT_TRUE(view().actCalculateDonusumGeneral->isEnabled());
       }},
      {"scale criterion ticked", [&] { Box("cbParamOlcek")->click(); },
       [&] {
         EXPECT_TRUE(sheet().Checked("cbParamOlcek"));
         EXPECT_TRUE(Control("edParamOlcek")->isEnabled());
         EXPECT_TRUE(Control("Label46")->isEnabled());
       }},
      {"m0 limit typed",
       [&] {
         // Selecting all first makes the typed "12" replace the old text rather than add to it.
         auto* edit = qobject_cast<QLineEdit*>(Control("edParamM0"));
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, "12");
       },
       [&] { EXPECT_EQ(sheet().EditText("edParamM0"), "12"); }},
      {"mandatory box and a tick in its list",
       [&] {
         Box("cbParamZorunlu")->click();
         // The list only takes ticks once the mandatory box, clicked just before, has enabled it.
         view().chkZorunluList->item(1)->setCheckState(Qt::Checked);
       },
       [&] {
         EXPECT_TRUE(view().chkZorunluList->isEnabled());
         EXPECT_TRUE(sheet().ZorunluList()[1].checked);
       }},
      {"the label toggles its box", [&] { QTest::mouseClick(Control("Label50"), Qt::LeftButton); },
       [&] {
         EXPECT_FALSE(sheet().Checked("cbParamZorunlu"));
         EXPECT_FALSE(Box("cbParamZorunlu")->isChecked());
       }},
      {"order",
       [&] {
         // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
         // signal is emitted by hand to reach the sheet.
         view().cbHesapSirasi->setCurrentIndex(1);
         emit view().cbHesapSirasi->activated(1);
       },
       [&] { EXPECT_EQ(sheet().HesapSirasi(), 1); }},
      {"affine",
       [&] {
         // Index 1 is the affine type, which disables the scale criterion and shows the extra
         // parameter column.
         view().cbDonusumTuru->setCurrentIndex(1);
         emit view().cbDonusumTuru->activated(1);
       },
       [&] {
         EXPECT_EQ(window->program().Donusum()->DonusumTuru(), dtAfin);
         EXPECT_FALSE(Box("cbParamOlcek")->isEnabled());
         EXPECT_FALSE(view().grdHelmert->isColumnHidden(10));
         EXPECT_EQ(view().helmertModel->headerData(9, Qt::Horizontal).toString(), "Tx");
         EXPECT_TRUE(view().grdSonucHelmert->isColumnHidden(4));
       }},
      {"by hand", [&] { view().rgHesapTuruButtons->button(1)->click(); },
       [&] {
         EXPECT_EQ(sheet().HesapTuru(), 1);
         EXPECT_FALSE(view().gbHesapParams->isEnabled());
       }},
      {"tick five points and solve",
       [&] {
         // Column 0 is the tick column; rows 0 to 4 are ticked and row 5 is left out to act as a
         // check point.
         for (int row = 0; row < 5; ++row) {
           const QModelIndex sec = view().helmertModel->index(row, 0);
           view().helmertModel->setData(sec, Qt::Checked, Qt::CheckStateRole);
         }
         view().btnCalcHelmert2D->click();
       },
       [&] {
         EXPECT_EQ(view().lblToplamSonuc->text(), QStringLiteral("Toplam Sonuç : 1"));
         // A solved row takes the colour of its consistency, its tick cell does not.
         const QModelIndex x1 = view().helmertModel->index(0, 2);
         // The expected colour is taken from the sheet's own tint, so the check holds whichever
         // way the row's consistency falls.
         const QColor expected = sheet().CellColour(0, "X1") == TransformSheet::CellTint::Consistent
                                     ? TransformPointsModel::Consistent()
                                     : TransformPointsModel::Inconsistent();
         EXPECT_EQ(view().helmertModel->data(x1, Qt::BackgroundRole).value<QColor>(), expected);
         // The tick cell of a solved row carries no background.
         EXPECT_FALSE(view()
                          .helmertModel->data(view().helmertModel->index(0, 0), Qt::BackgroundRole)
                          .isValid());
         // The unticked row 5 has no background either.
         EXPECT_FALSE(view()
                          .helmertModel->data(view().helmertModel->index(5, 2), Qt::BackgroundRole)
                          .isValid());
         const QString word =
             view().helmertModel->data(view().helmertModel->index(0, 6)).toString();
         EXPECT_TRUE(word == "Uyuşumlu" || word == "Uyuşumsuz") << word.toStdString();
         // The sixth point, left out, is a check point: system 2 is system 1 moved
         // 20 m east and 10 m north with errors of 2 cm at most, so it lands within a
         // few centimetres of that.
         TransformPointsModel& m = *view().helmertModel;
         Table& h = sheet().Helmert();
         // Only the unticked row has a check point; row 0 took part in the solution, so it has
         // none.
         const auto check = sheet().CheckPointAt(5);
         ASSERT_TRUE(check.has_value());
         EXPECT_FALSE(sheet().CheckPointAt(0).has_value());
         // The ring puts system 2 at system 1 plus 10 m north and 20 m east, with errors of at
         // most 0.02 m, so 0.05 m is enough tolerance.
         const double north1 = ValueAsFloat(h.ValueAt(5, h.FieldByName("X1").Index()));
         const double east1 = ValueAsFloat(h.ValueAt(5, h.FieldByName("Y1").Index()));
         EXPECT_NEAR(check->x, north1 + 10, 0.05);
         EXPECT_NEAR(check->y, east1 + 20, 0.05);
         EXPECT_EQ(m.index(5, cUyusumlu).data().toString(), QStringLiteral("Kontrol"));
         // The shown text may use a comma as the decimal sign, so it is turned into a dot before
         // parsing; 0.0005 allows for the rounding of the display.
         EXPECT_NEAR(m.index(5, cVX).data().toString().replace(',', '.').toDouble(), check->vx,
                     0.0005);
         EXPECT_EQ(m.index(5, cVX).data(Qt::ForegroundRole).value<QColor>(),
                   TransformPointsModel::CheckPointText());
         EXPECT_TRUE(m.index(5, cNokNo).data(Qt::ToolTipRole).toString().startsWith("Kontrol"));
         // Rows that took part in the solution keep black text; only the check point's residual
         // gets the check-point colour.
         EXPECT_EQ(m.index(0, cVX).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
         // The table keeps the row as the solution left it.
         EXPECT_TRUE(IsNullValue(h.ValueAt(5, h.FieldByName("VX").Index())));
       }},
  };
  // SCOPED_TRACE tags any failure with the step's name, and Idle sits between act and check, so
  // each check sees the window after the act.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Idle();
    step.check();
  }
}

// The edit accepts 4 to 60 points and reports a wrong value only once.
TEST_F(TransformViewTest, PointCountEditRefusesAValueOutsideFourToSixtyOnce) {
  window->show();
  Load(12);
  auto* edit = qobject_cast<QLineEdit*>(Control("edParamMaxNok"));
  edit->setFocus();
  edit->selectAll();
  // The edit takes no third digit, so "100" stops at "10".
  QTest::keyClicks(edit, QStringLiteral("100"));
  EXPECT_EQ(edit->text(), QStringLiteral("10")) << "no third digit";
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("99"));
  // Return commits "99", which is out of range and gives exactly one error.
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(test::LoopErrors().size(), 1u);
  EXPECT_EQ(test::LoopErrors()[0],
            "Max Nokta 4 ile 60 arasında bir tam sayı olmalıdır (boş bırakılırsa 3 sayılır): '99'");
  // Leaving the edit once more does not repeat the message; the text stays to be
  // corrected and the search refuses it as well.
  Box("cbParamM0")->setFocus();
  EXPECT_EQ(test::LoopErrors().size(), 1u);
  EXPECT_EQ(edit->text(), QStringLiteral("99"));
  // The error log is cleared so that the next check sees only errors from the valid value.
  test::LoopErrors().clear();
  edit->setFocus();
  edit->selectAll();
  // "8" replaces "99" and reaches the engine's compare parameters.
  QTest::keyClicks(edit, QStringLiteral("8"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(test::LoopErrors().empty());
  EXPECT_EQ(window->program().Donusum()->CompareParams().MaxNok, 8);
}

// With every criterion cleared and seven points, each subset of 7, 6, 5 and 4 points is a result,
// grouped by size.
TEST_F(TransformViewTest, ResultsSortByAnyColumnNumericallyWithinTheirGroups) {
  window->show();
  Load(7);
  AcceptEverything();
  view().btnCalcHelmert2D->click();
  Idle();
  TransformResultsModel& m = *view().sonucModel;
  QTreeView& grid = *view().grdSonucHelmert;
  ASSERT_EQ(m.GroupCount(), 4);  // 7, 6, 5 and 4 points
  // Row 3 is made current; TableRow maps a grid index back to its row in the results table.
  grid.setCurrentIndex(m.IndexOfRow(3));
  const int currentRow = m.TableRow(grid.currentIndex());
  ASSERT_EQ(currentRow, 3);
  // Cells may show a decimal comma, so it is turned into a dot before comparing the values as
  // numbers.
  const auto number = [&](const QModelIndex& group, int row, int column) {
    return m.index(row, column, group).data().toString().replace(',', '.').toDouble();
  };
  for (int column : {3, 1}) {  // m0 (cm), Max Vx (cm)
    SCOPED_TRACE(column);
    grid.sortByColumn(column, Qt::AscendingOrder);
    // The sort applies inside each group, so each group's rows are checked for non-decreasing
    // order separately.
    for (int g = 0; g < m.GroupCount(); ++g) {
      const QModelIndex group = m.index(g, 0);
      for (int r = 1; r < m.rowCount(group); ++r)
        EXPECT_LE(number(group, r - 1, column), number(group, r, column));
    }
    EXPECT_EQ(m.TableRow(grid.currentIndex()), currentRow) << "the current solution stays";
  }
  // The point count orders the groups.
  grid.sortByColumn(0, Qt::AscendingOrder);
  EXPECT_TRUE(m.index(0, 0).data().toString().startsWith(QStringLiteral("Nokta Sayısı : 4")));
  // The point numbers show whole in the tooltip.
  const QModelIndex seven = m.index(3, 0);
  EXPECT_EQ(m.index(0, 5, seven).data(Qt::ToolTipRole).toString(),
            QStringLiteral("P1-P2-P3-P4-P5-P6-P7"));
  // New results come in the table's order.
  view().btnCalcHelmert2D->click();
  Idle();
  EXPECT_EQ(grid.header()->sortIndicatorSection(), -1);
  EXPECT_TRUE(m.index(0, 0).data().toString().startsWith(QStringLiteral("Nokta Sayısı : 7")));
}

TEST_F(TransformViewTest, PointsGridTicksAllThroughTheEngineAndTheSpaceBarTicksARow) {
  window->show();
  Load(5);
  TDonusum2D& engine = *window->program().Donusum();
  // Counts rows whose SEC field is non-zero and also checks that the engine's selected count
  // matches, so every change in the grid is checked against the engine.
  const auto ticked = [&] {
    int rows = 0;
    Table& h = sheet().Helmert();
    for (int r = 0; r < h.RecordCount(); ++r)
      rows += ValueAsInteger(h.ValueAt(r, h.FieldByName("SEC").Index())) != 0;
    EXPECT_EQ(engine.SelectedCount(), rows) << "the engine follows the grid";
    return rows;
  };
  // Looks up the menu action by object name among the grid's children; the next line checks that
  // it is also among the grid's actions.
  const auto item = [&](const char* name) {
    return view().grdHelmert->findChild<QAction*>(QString::fromLatin1(name));
  };
  ASSERT_TRUE(view().grdHelmert->actions().contains(item("miHelmertCheckAll")));
  item("miHelmertCheckAll")->trigger();
  EXPECT_EQ(ticked(), 5);
  // Reversing from all five ticked leaves none.
  item("miHelmertReverseAll")->trigger();
  EXPECT_EQ(ticked(), 0);
  view().grdHelmert->setFocus();
  // The current cell is in X1, not the tick column; the space bar still ticks row 2.
  view().grdHelmert->setCurrentIndex(view().helmertModel->index(2, cX1));
  QTest::keyClick(view().grdHelmert, Qt::Key_Space);
  EXPECT_EQ(ticked(), 1);
  EXPECT_TRUE(engine.Points()[2].Sec);
  item("miHelmertUncheckAll")->trigger();
  EXPECT_EQ(ticked(), 0);
}

TEST_F(TransformViewTest, SearchShowsItsStatusBarKeepsTheUserOnTheSheetAndStops) {
  // Twelve points with a maximum of 12, one thread and every criterion cleared make the search
  // long enough to be caught while it runs.
  Load(12);
  AcceptEverything();
  sheet().SetEditText("edParamMaxNok", "12");
  window->program().Donusum()->SetThreadCount(1);
  bool statusShown = false, gridsDisabled = false, stayed = false;
  QString progressText;
  // Runs inside the search, from its pending events.
  QTimer::singleShot(0, &view(), [&] {
    statusShown = view().DurumCubugu->isVisibleTo(&view());
    progressText = view().lblHesapDurumu->text();
    gridsDisabled = !view().pnlGrids->isEnabled() && !view().pnlUst->isEnabled();
    window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
    // The page change is refused while the search runs, so the index stays on the transformation
    // page.
    stayed = window->myPageControl->currentIndex() == TfrmMain::kDonusum;
    QTest::mouseClick(view().btnYaridaKes, Qt::LeftButton);
  });
  view().btnCalcHelmert2D->click();
  EXPECT_TRUE(statusShown);
  EXPECT_TRUE(progressText.contains(QStringLiteral(" birleşim, "))) << progressText.toStdString();
  EXPECT_TRUE(gridsDisabled);
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(view().DurumCubugu->isVisibleTo(&view()));
  EXPECT_TRUE(view().pnlGrids->isEnabled());
  // Twelve points give C(12,4)+…+C(12,12) = 495+792+924+792+495+220+66+12+1 = 3797 subsets, so
  // fewer rows show that the search was stopped early while the results found so far were kept.
  const int rows = sheet().Sonuc().RecordCount();
  ASSERT_GT(rows, 0);
  EXPECT_LT(rows, 3797);
  EXPECT_EQ(view().sonucModel->GroupedRows(), rows);
  EXPECT_EQ(view().sonucModel->GroupCount(), 1) << "stopped among the twelve-point solutions";
  EXPECT_EQ(view().lblToplamSonuc->text(), QString("Toplam Sonuç : %1").arg(rows));
  // Choosing another solution in the grid shows it.
  const QModelIndex first = view().sonucModel->IndexOfRow(0);
  // Choosing a row in the grid moves the results table's current record to that solution.
  view().grdSonucHelmert->setCurrentIndex(first);
  EXPECT_EQ(sheet().Sonuc().RecNo(), 0);
  // With the search over, leaving the page is allowed again.
  window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  EXPECT_EQ(window->myPageControl->currentIndex(), TfrmMain::kHizKestir);
}

// Twenty points, four to fifteen each: over a million accepted rows. "İptal" is
// answered while the grid keeps growing; the delay between the click and the end
// of the search is reported, not asserted.
TEST_F(TransformViewTest, TwentyPointSearchAnswersIptal) {
  // Twenty points with a maximum of 15 give a search that is still running when the timer fires
  // after 1.5 s.
  Load(20);
  AcceptEverything();
  sheet().SetEditText("edParamMaxNok", "15");
  int groupedDuringSearch = 0;
  QElapsedTimer clicked;
  // Fires during the search: records how far the grid has grown, starts the clock and presses
  // İptal.
  QTimer::singleShot(1500, &view(), [&] {
    groupedDuringSearch = view().sonucModel->GroupedRows();
    clicked.start();
    QTest::mouseClick(view().btnStopCalc, Qt::LeftButton);
  });
  view().btnCalcHelmert2D->click();
  // If the search ended before the timer fired, the clock never started and -1 is recorded, which
  // fails the check below.
  const qint64 answered = clicked.isValid() ? clicked.elapsed() : -1;
  // RecordProperty puts the delay into the test's XML output.
  RecordProperty("iptal_answer_ms", static_cast<int>(answered));
  std::printf("İptal answered after %lld ms; %d rows grouped when clicked\n",
              static_cast<long long>(answered), groupedDuringSearch);
  EXPECT_GE(answered, 0) << "the search ended before the click";
  EXPECT_GT(groupedDuringSearch, 0) << "the grid grew during the search";
  // Unlike the stop button in the previous test, İptal leaves no results in either the table or
  // the grid.
  EXPECT_EQ(sheet().Sonuc().RecordCount(), 0);
  EXPECT_EQ(view().sonucModel->GroupCount(), 0);
}

}  // namespace
}  // namespace revevora
