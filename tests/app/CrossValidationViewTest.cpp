// The command "Çapraz Doğrulama" of the velocity sheet's view and the report's
// view-only column: the wiring only, on the offscreen platform. The figures are
// the estimation unit's and the sheet's own tests.
#include <gtest/gtest.h>

#include <QLabel>
#include <fstream>

#include "app/AppTestSupport.hpp"
#include "app/CrossValidationDialog.hpp"
#include "app/CrossValidationModel.hpp"
#include "app/DataGrid.hpp"
#include "app/PageControl.hpp"
#include "app/TableModel.hpp"
#include "app/TfrmMain.hpp"
#include "app/VelocityTableModel.hpp"
#include "app/VelocityView.hpp"
#include "data/ProgramDatabase.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

// The fixture opens the velocity page and writes five points, A to E. Each point has a name, three
// coordinates and three further values, and the dialog's Vx column shows the first of those. The
// fixture reads the file into the sheet and sets both epochs to 2005.0.
class CrossValidationViewTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
    const auto path = folder.path() / "t.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadTutgaFile opens it. Binary mode keeps the newlines exactly as written.
    std::ofstream(path, std::ios::binary)
        << "A 4121000 2652000 4069000 -0.0121 0.0113 0.0092\n"
           "B 4163000 2626000 4080000 -0.0208 0.0147 0.0101\n"
           "C 4090000 2699000 4063000 -0.0083 0.0212 0.0044\n"
           "D 4137000 2673000 4032000 -0.0150 0.0095 0.0120\n"
           "E 4099000 2619000 4100000 -0.0170 0.0188 0.0061\n";
    sheet().ReadTutgaFile(path);
    sheet().SetTutgaRefEpok(2005.0);
    sheet().SetOlcuEpok(2005.0);
  }
  VelocityView& view() { return *window->Sht_HizKestir; }
  VelocitySheet& sheet() { return window->program().Velocity(); }
  // Checks the first count rows of tbTutga through the view's model and unchecks the rest. Idle
  // then lets the view update before anything is asserted, so Tick(3) leaves A, B and C ticked.
  void Tick(int count) {
    Table& tutga = window->program().Db().tbTutga;
    for (int row = 0; row < tutga.RecordCount(); ++row)
      view().tutgaModel->setData(view().tutgaModel->index(row, 0),
                                 row < count ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    Idle();
  }
};

TEST_F(CrossValidationViewTest, UnavailableBelowFourTickedAndShowsBothMethods) {
  EXPECT_EQ(view().btnCaprazDogrulama->text(), QStringLiteral("Çapraz Doğrulama"));
  Tick(3);
  // With three ticked rows the command stays disabled, and with all five it is enabled.
  EXPECT_FALSE(view().actCaprazDogrulama->isEnabled());
  Tick(5);
  ASSERT_TRUE(view().actCaprazDogrulama->isEnabled());
  view().btnCaprazDogrulama->click();
  Idle();

  CrossValidationDialog* dialog = view().frmCaprazDogrulama;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Çapraz Doğrulama"));
  EXPECT_EQ(dialog->model->rowCount(), 5);
  EXPECT_EQ(dialog->model->columnCount(), CrossValidationModel::kColumnCount);
  EXPECT_EQ(dialog->model->index(0, CrossValidationModel::kNo).data().toString(),
            QStringLiteral("A"));
  EXPECT_EQ(dialog->model->index(0, CrossValidationModel::kVx).data().toString(),
            QStringLiteral("-0.0121"));
  // The two methods' residuals side by side, as the sheet computed them.
  const auto& result = dialog->model->Result();
  // Each method takes kPerMethod columns, starting at kFirstMethod, so method 1 starts at
  // kFirstMethod + kPerMethod. In row 1 (point B), that first column must equal the method's dN
  // rounded to two decimals with the sheet's separators.
  for (int method = 0; method < 2; ++method) {
    const int column = CrossValidationModel::kFirstMethod + method * CrossValidationModel::kPerMethod;
    const auto& record = result[static_cast<std::size_t>(method)].Records[1];
    EXPECT_EQ(dialog->model->index(1, column).data().toString().toStdString(),
              FormatFixed(record.dN, 2, sheet().GetSeparators()));
  }
  EXPECT_TRUE(dialog->lblAgirlikliOzet->text().startsWith(QStringLiteral("Ağırlıklı Ortalama: 5 nokta")));
  EXPECT_TRUE(dialog->lblPolinomOzet->text().startsWith(QStringLiteral("Yüzey Polinomu: 5 nokta")));
  EXPECT_EQ(dialog->lblYontem->text(),
            QString::fromStdString(VelocitySheet::BetterMethodText(result)));
  EXPECT_TRUE(dialog->lblYontem->text().startsWith(QStringLiteral("Yatay RMS'si küçük olan yöntem: ")));

  // A second command replaces the window.
  view().actCaprazDogrulama->trigger();
  Idle();
  EXPECT_NE(view().frmCaprazDogrulama, dialog);
  EXPECT_TRUE(ui.information.empty());
}

// One new point, FAR, is read and selected before the point estimation runs. The result model then
// holds the five references plus FAR at row 5, and the nearest-reference column lives in the model
// while the SONUC table keeps nine columns.
TEST_F(CrossValidationViewTest, ReportShowsTheStandingInAColumnOfItsOwn) {
  Tick(5);
  const auto path = folder.path() / "n.txt";
  std::ofstream(path, std::ios::binary) << "FAR 4000000 2750000 4180000\n";
  sheet().ReadNewPointFile(path, 0);
  sheet().SetSelected(VelocitySheet::kNewPoints, 0, true);
  Idle();
  view().actNoktaKestir->trigger();
  Idle();
  VelocityTableModel& model = *view().sonucModel;
  const int column = model.StandingColumn();
  ASSERT_EQ(column, 10);  // after UsedRef and the view's method; SONUC keeps its columns
  EXPECT_EQ(sheet().Sonuc().ColumnCount(), 9);
  EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("En Yakın Ref. (km)"));
  ASSERT_EQ(model.rowCount(), 6);
  // Reference rows give an invalid QVariant in this column rather than an empty string.
  EXPECT_FALSE(model.index(0, column).data().isValid());  // a reference row
  const auto standing = sheet().Standing(5);
  ASSERT_TRUE(standing);
  // The cell for FAR is the sheet's nearest distance to three decimals, followed by " (dışarıda)".
  EXPECT_EQ(model.index(5, column).data().toString().toStdString(),
            FormatFixed(standing->NearestDistanceKm, 3, sheet().GetSeparators()) + " (dışarıda)");
  // Exactly one information message is raised, and it names FAR.
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find("FAR"), std::string::npos);
}

}  // namespace
}  // namespace revevora
