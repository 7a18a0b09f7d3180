// The velocity sheet's view in the main window on the offscreen platform: each control
// reaches its sheet operation, each sheet value reaches its control. The numbers
// belong to the sheet's own tests.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <fstream>
#include <functional>

#include "app/AppTestSupport.hpp"
#include "app/DataGrid.hpp"
#include "app/PageControl.hpp"
#include "app/TableModel.hpp"
#include "app/TfrmMain.hpp"
#include "app/VelocityTableModel.hpp"
#include "app/VelocityView.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

// Every test starts in the main window with the velocity page current.
class VelocityViewTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  }
  VelocityView& view() { return *window->Sht_HizKestir; }
  VelocitySheet& sheet() { return window->program().Velocity(); }
  // Returns tbTutga whatever name is passed.
  Table& table(const char*) { return window->program().Db().tbTutga; }
  // Writes the text to the test folder in binary mode and returns the path, for queuing as a file
  // prompt's answer.
  std::string Write(const char* name, const char* text) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it is
  // emitted here to reach the sheet.
  void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // Selecting all first makes the typed text replace the old value, key by key.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

// A cancelled coordinate-type dialog or file prompt reads nothing and leaves the
// columns as the user set them.
TEST_F(VelocityViewTest, CancelledReadsKeepTheColumnWidths) {
  window->show();
  // The queued coordinate type answers the type dialog, and the queued path answers the file
  // prompt.
  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  ui.files.push_back(Write("n.txt", "N1 4121500 2652500 4069500\n"));
  view().actHizKestirYeniNoktaOku->trigger();
  ui.files.push_back(Write("t.txt", "T1 4121000 2652000 4069000 -0.02 0.01 0.009\n"));
  view().actTutgaOku->trigger();
  Idle();
  // Widths set by hand must survive the cancelled reads below.
  view().grdHizYeniNokta->setColumnWidth(1, 300);
  view().grdTutga->setColumnWidth(1, 300);
  view().actHizKestirYeniNoktaOku->trigger();  // the dialog cancelled
  ui.coordinateTypes.push_back(CoordinateType{0, -1});
  // The coordinate-type dialog is answered, but no file is queued, so the file prompt comes back
  // empty.
  view().actHizKestirYeniNoktaOku->trigger();  // the file prompt cancelled
  // No file is queued either, so the reference read is cancelled.
  view().actTutgaOku->trigger();
  EXPECT_EQ(view().grdHizYeniNokta->columnWidth(1), 300);
  EXPECT_EQ(view().grdTutga->columnWidth(1), 300);
  // Neither cancelled read changed the one new point read before.
  EXPECT_EQ(sheet().YeniNokta().RowCount(), 1);
}

TEST_F(VelocityViewTest, ReferenceGridTicksAllAndTheSpaceBarTicksTheCurrentRow) {
  window->show();
  ui.files.push_back(Write("t.txt",
                           "T1 4121000 2652000 4069000 -0.02 0.01 0.009\n"
                           "T2 4161000 2627000 4079000 -0.022 0.012 0.01\n"
                           "T3 4091000 2697000 4064000 -0.018 0.009 0.008\n"));
  view().actTutgaOku->trigger();
  Idle();
  Table& tutga = table("TUTGA");
  const auto ticked = [&] { return sheet().CountSelected(VelocitySheet::kReferencePoints); };
  auto* all = view().findChild<QAction*>(QStringLiteral("miTutgaCheckAll"));
  auto* none = view().findChild<QAction*>(QStringLiteral("miTutgaUncheckAll"));
  auto* reverse = view().findChild<QAction*>(QStringLiteral("miTutgaReverseAll"));
  ASSERT_TRUE(all && none && reverse);
  all->trigger();
  EXPECT_EQ(ticked(), 3);
  none->trigger();
  EXPECT_EQ(ticked(), 0);
  // The space bar on any cell of a row flips that row's tick.
  DataGrid* grid = view().grdTutga;
  grid->setFocus();
  // The current cell is in column 3, not the tick column; the space bar still flips row 1.
  grid->setCurrentIndex(view().tutgaModel->index(1, 3));
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(ticked(), 1);
  EXPECT_EQ(view().tutgaModel->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Reversing with only row 1 ticked leaves the other two ticked.
  reverse->trigger();
  EXPECT_EQ(ticked(), 2);
  // Row 1 is still current and unticked after the reverse, so the space bar ticks it: all three.
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(ticked(), 3);
}

TEST_F(VelocityViewTest, EveryControlReachesItsOperationAndEveryValueItsControl) {
  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const Step steps[] = {
      {"opening state", [] {},
       [&] {
         // No zone is chosen at first, from a list of eight.
         EXPECT_EQ(view().cbDOM->currentIndex(), -1);
         EXPECT_EQ(view().cbDOM->count(), 8);
         EXPECT_EQ(view().cbKestirmeYontemi->currentText(), QStringLiteral("Ağırlıklı Ortalama"));
         EXPECT_EQ(view().btnNoktaKestir->toolTip(),
                   QStringLiteral("İşaretli Noktaların Hızlarını Kestir"));
         EXPECT_FALSE(view().actNoktaKestir->isEnabled());
         EXPECT_FALSE(view().actHizRaporToExcel->isEnabled());
         EXPECT_FALSE(view().actShowGrafikFrm->isEnabled());
         EXPECT_EQ(view().grdHizYeniNokta->EmptyText,
                   QStringLiteral("<Gösterilebilecek bir veri henüz yok>"));
       }},
      {"read references",
       [&] {
         ui.files.push_back(Write("t.txt",
                                  "T1 4121000 2652000 4069000 -0.02 0.01 0.009\n"
                                  "T2 4161000 2627000 4079000 -0.022 0.012 0.01\n"
                                  "T3 4091000 2697000 4064000 -0.018 0.009 0.008\n"));
         view().actTutgaOku->trigger();
       },
       [&] {
         EXPECT_EQ(view().tutgaModel->rowCount(), 3);
         // Reading the references sets the sheet's zone, and the list shows it as index 3.
         EXPECT_EQ(view().cbDOM->currentIndex(), 3);  // the sheet's zone reaches the list
       }},
      {"read new points",
       [&] {
         ui.coordinateTypes.push_back(CoordinateType{0, -1});
         ui.files.push_back(Write("n.txt", "P1 4126000 2645000 4072000\n"));
         view().actHizKestirYeniNoktaOku->trigger();
       },
       [&] { EXPECT_EQ(view().yeniNoktaModel->rowCount(), 1); }},
      {"zone chosen by the user", [&] { Choose(view().cbDOM, 2); },
       [&] { EXPECT_EQ(sheet().DOMEntry(), 2); }},
      {"check boxes stored at once",
       [&] {
         // Setting the check state on the model stores each tick in the sheet at once, with no
         // separate save step.
         for (int row = 0; row < 3; ++row)
           view().tutgaModel->setData(view().tutgaModel->index(row, 0), Qt::Checked,
                                      Qt::CheckStateRole);
       },
       [&] { EXPECT_EQ(sheet().CountSelected(VelocitySheet::kReferencePoints), 3); }},
      {"check-all menu", [&] { view().miCheckAll->trigger(); },
       [&] { EXPECT_EQ(sheet().CountSelected(VelocitySheet::kNewPoints), 1); }},
      {"epochs typed",
       [&] {
         Type(view().edTutgaRefEpok, QStringLiteral("2005"));
         Type(view().edOlcuEpok, QStringLiteral("2010.5"));
       },
       [&] {
         // 2005 and 2010.5 are exact in binary floating point, so exact equality is enough.
         EXPECT_EQ(sheet().TutgaRefEpok(), 2005.0);
         EXPECT_EQ(sheet().OlcuEpok(), 2010.5);
       }},
      {"method chosen", [&] { Choose(view().cbKestirmeYontemi, 1); },
       [&] { EXPECT_EQ(sheet().KestirmeYontemi(), 1); }},
      {"estimate",
       [&] {
         // Pending updates are let through before the estimate action's enabled state is checked.
         Idle();
         ASSERT_TRUE(view().actNoktaKestir->isEnabled());
         view().btnNoktaKestir->click();
         Idle();
       },
       [&] {
         // Three reference rows and the one estimated point make four rows.
         EXPECT_EQ(view().sonucModel->rowCount(), 4);
         EXPECT_TRUE(view().actHizRaporToExcel->isEnabled());
         const QModelIndex reference = view().sonucModel->index(0, 0);
         EXPECT_EQ(reference.data(Qt::BackgroundRole).value<QColor>(),
                   VelocityTableModel::ReferenceBackground());
         EXPECT_EQ(reference.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
         EXPECT_FALSE(view().sonucModel->index(3, 0).data(Qt::BackgroundRole).isValid());
         // The method column: empty for references, the method for estimated rows.
         const int method = view().sonucModel->ColumnOf(VelocityTableModel::kMethodColumn);
         // Column 8 is the method column; references show it empty.
         ASSERT_EQ(method, 8);  // before the long list of references, so it shows
         EXPECT_EQ(view().sonucModel->headerData(method, Qt::Horizontal).toString(),
                   QStringLiteral("Yöntem"));
         EXPECT_EQ(view().sonucModel->index(0, method).data().toString(), QString());
         // Method 1, chosen two steps earlier, is shown as the estimated row's method.
         EXPECT_EQ(view().sonucModel->index(3, method).data().toString(),
                   QStringLiteral("Yüzey Polinomu"));
       }},
      {"Ctrl+S on the reference grid",
       [&] {
         // The queued path answers the save prompt that Ctrl+S on the reference grid opens.
         ui.files.push_back((folder.path() / "secili.txt").string());
         QTest::keyClick(view().grdTutga, Qt::Key_S, Qt::ControlModifier);
       },
       [&] { EXPECT_TRUE(std::filesystem::exists(folder.path() / "secili.txt")); }},
      {"hand-over", [&] { view().actHiziKestirilenleriAktar->trigger(); },
       [&] {
         ASSERT_EQ(ui.shownSheets.size(), 1u);
         EXPECT_EQ(ui.shownSheets[0], SheetId::kEpoch);
         EXPECT_EQ(window->program().Epoch().NoktaRows().size(), 1u);
       }},
      {"empty the report", [&] { view().btnClear->click(); },
       [&] { EXPECT_EQ(view().sonucModel->rowCount(), 0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Idle();
    step.check();
  }
}

// An epoch beyond the edit's range stays as typed, red, with a message, and the
// run then refuses the blank epoch rather than estimating with the "205" typed on
// the way to "2051".
TEST_F(VelocityViewTest, AnEpochBeyondTheRangeIsRefusedAndKeptAsTyped) {
  // Typing key by key passes through "205", which is in range, before "2051", which is not.
  Type(view().edOlcuEpok, QStringLiteral("2051"));
  EXPECT_EQ(view().edOlcuEpok->text(), QStringLiteral("2051"));
  // The out-of-range text leaves the sheet with no epoch value at all.
  EXPECT_FALSE(sheet().OlcuEpokValue().has_value());
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0], "Ölçü Epok 0 ile 2050 arasında bir sayı olmalıdır.");
  EXPECT_EQ(view().edOlcuEpok->palette().color(QPalette::Text), QColor(Qt::red));
  // A valid value replaces the red text and is taken without a new message.
  Type(view().edOlcuEpok, QStringLiteral("2010"));
  EXPECT_DOUBLE_EQ(sheet().OlcuEpok(), 2010.0);
  EXPECT_EQ(ui.information.size(), 1u);
}

}  // namespace
}  // namespace revevora
