// The plot window in the main window on the offscreen platform: shown by the
// velocity sheet's reads, docked in the transformation sheet, and its tools driven
// with synthetic mouse events. The drawing's numbers belong to the model's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/AppTestSupport.hpp"
#include "app/PageControl.hpp"
#include "app/TableModel.hpp"
#include "app/TfrmGrafik.hpp"
#include "app/TfrmMain.hpp"
#include "app/TransformView.hpp"
#include "app/VelocityView.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/TransformSheet.hpp"
#include "sheets/VelocitySheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

class TfrmGrafikTest : public test::WindowTest {
 protected:
  void SetUp() override {
    ui.plotOnTop = true;
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  }
  TfrmGrafik& plot() { return *qobject_cast<TfrmGrafik*>(window->frmGrafik.data()); }
  ProgramDatabase& db() { return window->program().Db(); }
  std::string Write(const char* name, const char* text) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  void ReadReferences() {
    ui.files.push_back(Write("t.txt",
                             "T1 4121000 2652000 4069000 -0.02 0.01 0.009\n"
                             "T2 4161000 2627000 4079000 -0.022 0.012 0.01\n"
                             "T3 4091000 2697000 4064000 -0.018 0.009 0.008\n"));
    window->Sht_HizKestir->actTutgaOku->trigger();
    Idle();
  }
  // The pixel of a point of `table` at `row` (north and east columns as named).
  QPoint PixelOf(Table& table, int row, const char* north, const char* east) {
    const PlotModel& m = plot().Model();
    const double n = ValueAsFloat(table.ValueAt(row, table.FieldByName(north).Index()));
    const double e = ValueAsFloat(table.ValueAt(row, table.FieldByName(east).Index()));
    return {m.MmToPxX(m.EastToScreenX(e)), m.MmToPxY(m.NorthToScreenY(n))};
  }
  static bool Sec(Table& t, int row) {
    return ValueAsInteger(t.ValueAt(row, t.FieldByName("SEC").Index())) != 0;
  }
  void Move(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(TfrmGrafikTest, ReadingReferencesShowsTheWindowAndTheSelectionToolTicksTheGrid) {
  EXPECT_FALSE(plot().isVisible());
  ReadReferences();
  ASSERT_TRUE(plot().isVisible());
  EXPECT_TRUE(plot().isWindow());
  EXPECT_EQ(plot().windowTitle(), QStringLiteral("Hız Kestirimine ait Grafik Ekran"));
  EXPECT_TRUE(plot().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(plot().size(), QSize(500, 529));
  EXPECT_EQ(plot().MyImage->geometry(), QRect(0, 29, 500, 500));

  Table& tutga = db().tbTutga;
  const QPoint t2 = PixelOf(tutga, 1, "GridX", "GridY");
  ASSERT_TRUE(QRect(0, 0, 500, 500).contains(t2));
  // Unselected: the triangle is only outlined, the point itself stays black.
  EXPECT_EQ(plot().Image().pixelColor(t2), QColor(Qt::black));

  plot().actDoluBos->trigger();
  EXPECT_FALSE(plot().actPan->isEnabled());  // no other command while a tool runs
  EXPECT_EQ(plot().MyImage->cursor().shape(), Qt::UpArrowCursor);
  QTest::mouseClick(plot().MyImage, Qt::LeftButton, {}, t2 + QPoint(2, 1));
  EXPECT_TRUE(Sec(tutga, 1));
  EXPECT_FALSE(Sec(tutga, 0));
  const QModelIndex box = window->Sht_HizKestir->tutgaModel->index(1, 0);
  EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  Idle();
  EXPECT_EQ(plot().Image().pixelColor(t2), QColor(Qt::red));  // filled now

  // A tick in the grid reaches the drawing too.
  window->Sht_HizKestir->tutgaModel->setData(window->Sht_HizKestir->tutgaModel->index(0, 0),
                                             Qt::Checked, Qt::CheckStateRole);
  Idle();
  EXPECT_EQ(plot().Image().pixelColor(PixelOf(tutga, 0, "GridX", "GridY")), QColor(Qt::red));

  QTest::mouseClick(plot().MyImage, Qt::RightButton, {}, t2);
  EXPECT_TRUE(plot().actPan->isEnabled());
  EXPECT_EQ(plot().MyImage->cursor().shape(), Qt::ArrowCursor);

  // The velocity sheet's plot command hides a shown window.
  window->Sht_HizKestir->actShowGrafikFrm->trigger();
  EXPECT_FALSE(plot().isVisible());
}

TEST_F(TfrmGrafikTest, ZoomWindowAndDistanceByMouseWithTheCursorKeptInside) {
  ReadReferences();
  const double before = plot().Model().View().Scale;
  EXPECT_FALSE(plot().actPrevWindow->isEnabled());
  plot().actZoom->trigger();
  QTest::mouseClick(plot().MyImage, Qt::LeftButton, {}, QPoint(100, 300));
  Move(plot().MyImage, QPoint(150, 280));
  EXPECT_EQ(plot().MyImage->band.kind, PlotModel::RubberBand::Rectangle);
  QTest::mouseClick(plot().MyImage, Qt::LeftButton, {}, QPoint(150, 280));
  EXPECT_NEAR(plot().Model().View().Scale, before * 500 / 50, before * 1e-9);
  EXPECT_TRUE(plot().actPrevWindow->isEnabled());
  plot().actPrevWindow->trigger();
  EXPECT_DOUBLE_EQ(plot().Model().View().Scale, before);

  // Keys of other commands do nothing while a tool runs.
  plot().actZoom->trigger();
  QTest::keyClick(&plot(), Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(plot().Model().ToolState(), PlotModel::kToolZoomWindow);
  QTest::mouseClick(plot().MyImage, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(plot().Model().ToolState(), 0);

  // Pan: the drawing follows a drag of 40 pixels right and 30 down.
  Table& tutga = db().tbTutga;
  const QPoint t1 = PixelOf(tutga, 0, "GridX", "GridY");
  plot().actPan->trigger();
  EXPECT_EQ(plot().MyImage->cursor().shape(), Qt::OpenHandCursor);
  QTest::mousePress(plot().MyImage, Qt::LeftButton, {}, QPoint(200, 200));
  Move(plot().MyImage, QPoint(220, 215));
  QTest::mouseRelease(plot().MyImage, Qt::LeftButton, {}, QPoint(240, 230));
  EXPECT_EQ(plot().Model().ToolState(), 0);
  const QPoint moved = PixelOf(tutga, 0, "GridX", "GridY");
  EXPECT_NEAR(moved.x(), t1.x() + 40, 1);
  EXPECT_NEAR(moved.y(), t1.y() + 30, 1);

  plot().actMesafeSor->trigger();
  Idle();  // the toolbar lays its items out when the loop runs
  EXPECT_FALSE(plot().lblMesafe->isHidden());
  QTest::mouseClick(plot().MyImage, Qt::LeftButton, {}, QPoint(100, 100));
  // A move past the right edge is taken at the edge (x = 499).
  Move(plot().MyImage, QPoint(700, 100));
  const PlotModel& m = plot().Model();
  char expected[64];
  std::snprintf(expected, sizeof expected, "%8.1f km", m.PxToMmX(399) / m.View().Scale / 1000);
  EXPECT_EQ(plot().lblMesafe->text().toStdString(), expected);
  EXPECT_TRUE(plot().lblKoordinatlar->text().startsWith(QStringLiteral("Y : ")));
  QTest::mouseClick(plot().MyImage, Qt::RightButton, {}, QPoint(100, 100));
  Idle();
  EXPECT_TRUE(plot().lblMesafe->isHidden());
}

// The keys reach the window as soon as it shows: no click into it first.
TEST_F(TfrmGrafikTest, EveryShortcutWorksRightAfterTheWindowShows) {
  window->show();
  ReadReferences();
  ASSERT_TRUE(plot().isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&plot())) << "the window takes the keyboard itself";
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->window(), &plot());
  const auto press = [](int key, Qt::KeyboardModifiers mods) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, Qt::Key(key), mods);
  };
  PlotModel& m = plot().Model();
  const double fitted = m.View().Scale;
  press(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_NEAR(m.View().Scale, fitted / 0.95, fitted * 1e-9);
  press(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_NEAR(m.View().Scale, fitted / 0.95 / 1.05, fitted * 1e-9);
  press(Qt::Key_E, Qt::AltModifier);  // saves the zoomed view, then fits
  EXPECT_DOUBLE_EQ(m.View().Scale, fitted);
  press(Qt::Key_C, Qt::AltModifier);  // back to the zoomed view
  EXPECT_NEAR(m.View().Scale, fitted / 0.95 / 1.05, fitted * 1e-9);

  press(Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(m.ToolState(), PlotModel::kToolPan);
  QTest::mousePress(plot().MyImage, Qt::LeftButton, {}, QPoint(200, 200));
  QTest::mouseRelease(plot().MyImage, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(m.ToolState(), 0);
  press(Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(m.ToolState(), PlotModel::kToolZoomWindow);
  QTest::mouseClick(plot().MyImage, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(m.ToolState(), 0);

  // The redraw key paints the model's drawing over whatever the image held.
  const_cast<QImage&>(plot().Image()).fill(Qt::blue);
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(plot().Image().pixelColor(0, 0), QColor(Qt::black));

  // Docked in the transformation sheet the image takes the focus as it shows.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->myPageControl->setCurrentIndex(TfrmMain::kDonusum);
  Idle();
  window->program().Transform().LoadAllFromFile(Write("c.txt",
                                                      "P1 500000 4400000 500010 4400020\n"
                                                      "P2 500800 4401000 500810 4401020\n"));
  Idle();
  ASSERT_TRUE(plot().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), plot().MyImage);
  const double docked = m.View().Scale;
  press(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_NEAR(m.View().Scale, docked / 0.95, docked * 1e-9);
}

// A read runs the plot command whatever its availability: without a zone (points
// west of 22.5°) the window toggles as well and shows no point.
TEST_F(TfrmGrafikTest, AReadWithoutAZoneTogglesTheWindowToo) {
  ui.files.push_back(Write("w.txt", "W1 4400000 776000 4560000 0 0 0\n"));
  window->Sht_HizKestir->actTutgaOku->trigger();
  Idle();
  EXPECT_FALSE(window->program().Velocity().DOMEntry().has_value());
  EXPECT_FALSE(window->Sht_HizKestir->actShowGrafikFrm->isEnabled());
  EXPECT_TRUE(plot().isVisible());
  ui.files.push_back(Write("w.txt", "W1 4400000 776000 4560000 0 0 0\n"));
  window->Sht_HizKestir->actTutgaOku->trigger();
  EXPECT_FALSE(plot().isVisible());
}

TEST_F(TfrmGrafikTest, WheelZoomsAboutTheMouseEscEndsAToolAndLabelsStayInside) {
  window->show();
  ReadReferences();
  PlotModel& m = plot().Model();
  for (QAction* a : plot().actions()) EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
  EXPECT_EQ(plot().actZoomAll->toolTip(), QStringLiteral("Ekranı Kapla (Alt+E)"));

  // The grid point under the mouse stays under it, one zoom step in.
  const QPointF at(120, 340);
  const double east = m.ScreenXToEast(m.PxToMmX(at.x()));
  const double north = m.ScreenYToNorth(m.PxToMmY(at.y()));
  const double before = m.View().Scale;
  QWheelEvent wheel(at, plot().MyImage->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot().MyImage, &wheel);
  EXPECT_NEAR(m.View().Scale, before / 0.95, before * 1e-9);
  EXPECT_NEAR(m.ScreenXToEast(m.PxToMmX(at.x())), east, 1e-6);
  EXPECT_NEAR(m.ScreenYToNorth(m.PxToMmY(at.y())), north, 1e-6);

  // Esc ends the distance tool as the right button would.
  plot().actMesafeSor->trigger();
  ASSERT_EQ(m.ToolState(), PlotModel::kToolDistance);
  QTest::keyClick(plot().MyImage, Qt::Key_Escape);
  EXPECT_EQ(m.ToolState(), 0);
  EXPECT_TRUE(plot().actPan->isEnabled());

  // A point on the top-left corner keeps its whole label in the image: as many
  // label-coloured (red) pixels as the same point in the middle.
  Table& tutga = db().tbTutga;
  const double n = ValueAsFloat(tutga.ValueAt(0, tutga.FieldByName("GridX").Index()));
  const double e = ValueAsFloat(tutga.ValueAt(0, tutga.FieldByName("GridY").Index()));
  const auto redPixels = [&](double xMm, double yMm) {
    const double k = 1;  // a millimetre a metre: the other points are far outside
    m.SetView({n - (m.DrawExtent() - yMm) / k, e - xMm / k, k});
    plot().DrawPlot();
    int count = 0;
    const QImage& image = plot().Image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 100 && c.green() < 60 && c.blue() < 60;
      }
    return count;
  };
  const int middle = redPixels(m.DrawExtent() / 2, m.DrawExtent() / 2);
  ASSERT_GT(middle, 0);
  EXPECT_EQ(redPixels(0.2, 0.2), middle);
  EXPECT_EQ(redPixels(m.DrawExtent() - 0.2, m.DrawExtent() / 2), middle);
}

// On its own the window opens at the side of the main window, not over the middle
// of the grids and edits it plots.
TEST_F(TfrmGrafikTest, OpensBesideTheMainWindow) {
  window->show();
  ReadReferences();
  ASSERT_TRUE(plot().isVisible());
  const QRect free = window->screen()->availableGeometry();
  const QRect main = window->frameGeometry();
  const QRect at = plot().frameGeometry();
  const int frame = at.width() - plot().width() + 1;  // the platform's frame, if any
  if (main.right() + at.width() <= free.right())
    EXPECT_NEAR(at.left(), main.right() + 1, frame);
  else if (main.left() - at.width() >= free.left())
    EXPECT_NEAR(at.right(), main.left() - 1, frame);
  else
    EXPECT_NEAR(at.right(), free.right(), frame);
  EXPECT_NE(at.center(), free.center()) << "not centred over the main window";
}

TEST_F(TfrmGrafikTest, DockedInTheTransformationSheetItFlipsHelmertRows) {
  window->show();
  window->myPageControl->setCurrentIndex(TfrmMain::kDonusum);
  Idle();
  ASSERT_TRUE(plot().isVisible());
  EXPECT_EQ(plot().parentWidget(), window->shDonusum->pnlGrafik);
  EXPECT_EQ(plot().windowTitle(), QStringLiteral("Helmert 2D Dönüşüm"));
  Table& h = db().tbHelmert;
  // Number, Y1, X1, Y2, X2.
  window->program().Transform().LoadAllFromFile(Write("c.txt",
                                                      "P1 500000 4400000 500010 4400020\n"
                                                      "P2 500800 4401000 500810 4401020\n"
                                                      "P3 500300 4400500 500310 4400520\n"));
  Idle();
  ASSERT_EQ(h.RecordCount(), 3);
  // Fitted anew: the northings span the area less its margin, P2 at the top.
  const PlotModel& m = plot().Model();
  EXPECT_EQ(PixelOf(h, 1, "X1", "Y1").y(), m.MmToPxY(m.DrawExtent() * PlotModel::kFitMargin));
  const QPoint p3 = PixelOf(h, 2, "X1", "Y1");
  ASSERT_TRUE(QRect(0, 0, 500, 500).contains(p3));
  plot().actDoluBos->trigger();
  QTest::mouseClick(plot().MyImage, Qt::LeftButton, {}, p3);
  EXPECT_TRUE(Sec(h, 2));
  EXPECT_TRUE(window->program().Donusum()->Points()[2].Sec);  // the sheet's row edit ran
  Idle();
  EXPECT_EQ(plot().Image().pixelColor(p3), QColor(Qt::red));
  // A tick stored from the sheet's grid redraws the plot too.
  const QPoint p1 = PixelOf(h, 0, "X1", "Y1") + QPoint(0, -1);  // inside the triangle
  EXPECT_EQ(plot().Image().pixelColor(p1), QColor(Qt::black));
  h.MoveTo(0);
  h.Edit();
  h.FieldByName("SEC").SetBoolean(true);
  h.Post();
  Idle();
  EXPECT_EQ(plot().Image().pixelColor(p1), QColor(Qt::red));

  // Leaving the sheet hides it; the velocity sheet without points keeps it hidden.
  window->myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
  Idle();
  EXPECT_FALSE(plot().isVisible());
  EXPECT_EQ(plot().parentWidget(), nullptr);
}

TEST_F(TfrmGrafikTest, CommandLineImageIsTheWindowsDrawing) {
  if (plot().logicalDpiX() != 96 || plot().logicalDpiY() != 96)
    GTEST_SKIP() << "the command line draws as on a 96-dpi display";
  ReadReferences();
  Table& tutga = db().tbTutga;
  window->program().Velocity().SetSelected(VelocitySheet::kReferencePoints, 0, true);
  window->program().Velocity().SetSelected(VelocitySheet::kReferencePoints, 2, true);
  Idle();
  const std::string png = (folder.path() / "plot.png").string();
  const std::string command = "'" REVEVORA_PROGRAM_DIR "/revevora-cli' plot --mode 1 --tutga '" +
                              (folder.path() / "t.txt").string() + "' --select T1,T3 --png '" +
                              png + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  QImage written(QString::fromStdString(png));
  ASSERT_EQ(written.size(), QSize(500, 500));
  written = written.convertToFormat(plot().Image().format());
  int differing = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) differing += written.pixel(x, y) != plot().Image().pixel(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace revevora
