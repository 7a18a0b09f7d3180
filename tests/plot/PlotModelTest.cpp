// The plot model on a display of 25.4 dpi, where one pixel is one millimetre and
// the 500-pixel image is E = 500 mm across, so every expected value below is
// worked out by hand from the grid coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <numbers>

#include "support/RunPython.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "plot/PlotModel.hpp"
#include "plot/PlotSvg.hpp"
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"

namespace revevora {
namespace {

constexpr double kE = 500;         // mm
constexpr double kN0 = 4400000.0;  // a northing in Turkey, m
constexpr double kE0 = 480000.0;   // an easting, m

class PlotModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.SetProgramFolder(folder.path());
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();  // the transformation engine, which HELMERT2D's row edit feeds
  }
  ProgramDatabase& Db() { return program.Db(); }

  static void Add(Table& t, const char* numberField, const std::string& no,
                  std::optional<double> north, std::optional<double> east, bool sec,
                  const char* n = "GridX", const char* e = "GridY") {
    t.Append();
    t.FieldByName(numberField).SetString(no);
    if (north) t.FieldByName(n).SetFloat(*north);
    if (east) t.FieldByName(e).SetFloat(*east);
    t.FieldByName("SEC").SetBoolean(sec);
    t.Post();
  }
  void Tutga(const std::string& no, double north, double east, bool sec = false) {
    Add(Db().tbTutga, "NO", no, north, east, sec);
  }
  void Yeni(const std::string& no, std::optional<double> north, std::optional<double> east,
            bool sec = false) {
    std::vector<YeniNoktaRow> rows = program.Velocity().YeniNoktaRows();
    YeniNoktaRow& r = rows.emplace_back();
    r.NokNo = no;
    r.GridX = north;
    r.GridY = east;
    r.SEC = sec;
    program.Velocity().ReplaceYeniNoktaRows(std::move(rows));
  }
  void Helmert(const std::string& no, double x1, double y1, bool sec = false) {
    Add(Db().tbHelmert, "NOKNO", no, x1, y1, sec, "X1", "Y1");
  }
  bool SecYeni(int row) {
    return program.Velocity().YeniNoktaRows().at(static_cast<std::size_t>(row)).SEC;
  }
  bool Sec(Table& t, int row) {
    return ValueAsInteger(t.ValueAt(row, t.FieldByName("SEC").Index())) != 0;
  }

  test::ProgramFolder folder;
  test::ScriptedUi ui;
  Program program{ui};
};

TEST_F(PlotModelTest, UnitsFollowTheDisplayResolution) {
  PlotModel m(Db(), program.Velocity(), 1, 96, 120);
  EXPECT_NEAR(m.DrawExtent(), 500 * 25.4 / 120, 1e-12);  // vertical resolution
  EXPECT_EQ(m.MmToPxX(25.4), 96);
  EXPECT_EQ(m.MmToPxY(25.4), 120);
  EXPECT_EQ(m.MmToPxX(0.13), 0);  // 0.49 px
  EXPECT_EQ(m.MmToPxX(0.14), 1);  // 0.53 px
}

TEST_F(PlotModelTest, SinglePointLiesInTheCentreAndIsDrawn) {
  Tutga("T1", kN0, kE0);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  EXPECT_EQ(m.View().Scale, 1);
  EXPECT_EQ(m.EastToScreenX(kE0), kE / 2);
  EXPECT_EQ(m.NorthToScreenY(kN0), kE / 2);
  const TPlotScene scene = m.DrawPlot();
  ASSERT_EQ(scene.symbols.size(), 1u);
  // The apex 1.5 mm north of the point, the others 133.3 and 266.7 gon round.
  EXPECT_EQ(scene.symbols[0].corners[0], (TPixel{250, 249}));
  EXPECT_EQ(scene.symbols[0].corners[1], (TPixel{251, 251}));
  EXPECT_EQ(scene.symbols[0].corners[2], (TPixel{249, 251}));
}

TEST_F(PlotModelTest, LongerExtentFillsTheAreaLessItsMarginAndTheShorterIsCentred) {
  // 10 km east-west in the 500 mm area less 30 mm on each side (6 %): 44 mm a km;
  // the 4 km north-south centred, 176 mm high.
  Tutga("T1", kN0, kE0);
  Yeni("Y1", kN0 + 4000, kE0 + 10000);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  EXPECT_DOUBLE_EQ(m.View().Scale, 440.0 / 10000);
  EXPECT_NEAR(m.EastToScreenX(kE0), 30, 1e-9);
  EXPECT_NEAR(m.EastToScreenX(kE0 + 10000), 470, 1e-9);
  EXPECT_NEAR(m.NorthToScreenY(kN0), 250 + 88, 1e-9);
  EXPECT_NEAR(m.NorthToScreenY(kN0 + 4000), 250 - 88, 1e-9);
  const TPlotScene scene = m.DrawPlot();
  ASSERT_EQ(scene.symbols.size(), 2u);
  // Room above the top point for its label (2.65 mm high, 1.5 mm above the point).
  for (const auto& label : scene.labels) EXPECT_GE(label.pointYmm, 1.5 + 2.65);

  // Taller than wide: the northings fill the area less the margin, centred across.
  Yeni("Y2", kN0 + 20000, kE0 + 5000);
  ASSERT_TRUE(m.Show());
  EXPECT_DOUBLE_EQ(m.View().Scale, 440.0 / 20000);
  EXPECT_NEAR(m.NorthToScreenY(kN0 + 20000), 30, 1e-9);
  EXPECT_NEAR(m.NorthToScreenY(kN0), 470, 1e-9);
  EXPECT_NEAR(m.EastToScreenX(kE0 + 5000), 250, 1e-9);
}

TEST_F(PlotModelTest, ExtentsIgnoreAZeroCoordinateAndRowsWithoutGrid) {
  Tutga("T1", kN0, 0);  // TUTGA's smallest easting is 0: taken as absent
  Tutga("T2", kN0 + 1000, kE0 + 3000);
  Yeni("Y1", kN0 + 500, kE0 + 1000);
  Yeni("Y2", std::nullopt, std::nullopt);  // no zone yet: not plotted
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  // Eastings 481 000 … 483 000 (the zero ignored), northings 4 400 000 … 4 401 000.
  EXPECT_DOUBLE_EQ(m.View().Scale, 440.0 / 2000);
  EXPECT_NEAR(m.EastToScreenX(kE0 + 1000), 30, 1e-9);
  EXPECT_EQ(m.PlotPoints().size(), 3u);
  EXPECT_EQ(m.DrawPlot().symbols.size(), 2u);  // the point at easting 0 is off the area
}

TEST_F(PlotModelTest, PointsComeInRowNumberOrderAcrossBothTables) {
  // The drawing order decides which symbol and label lie on top where points meet.
  Tutga("T1", kN0, kE0);
  Tutga("T2", kN0 + 10, kE0);
  Yeni("Y1", kN0 + 20, kE0);
  Yeni("Y2", std::nullopt, std::nullopt);  // not plotted
  Yeni("Y3", kN0 + 30, kE0);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  std::vector<std::string> order;
  for (const TPlotPoint& p : m.PlotPoints()) order.push_back(p.number);
  EXPECT_EQ(order, (std::vector<std::string>{"T1", "Y1", "T2", "Y3"}));
}

TEST_F(PlotModelTest, NothingToDrawGivesABlackImage) {
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  EXPECT_FALSE(m.Show());
  const TPlotScene scene = m.DrawPlot();
  EXPECT_TRUE(scene.symbols.empty());
  EXPECT_TRUE(scene.outline.empty());
}

TEST_F(PlotModelTest, ColoursBySheetAndSelection) {
  Tutga("T1", kN0, kE0, false);
  Yeni("Y1", kN0 + 100, kE0 + 100, true);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  const TPlotScene one = m.DrawPlot();
  ASSERT_EQ(one.symbols.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const bool reference = one.labels[i].text == "T1";
    EXPECT_EQ(one.symbols[i].pen, reference ? kPlotBlue : kPlotGreen);
    EXPECT_EQ(one.symbols[i].filled, !reference);
    EXPECT_EQ(one.labels[i].colour, reference ? kPlotRed : kPlotWhite);
  }
  Helmert("H1", kN0, kE0, true);
  Helmert("H2", kN0 + 50, kE0 + 80, false);
  PlotModel two(Db(), program.Velocity(), 2, 25.4, 25.4);
  ASSERT_TRUE(two.Show());
  const TPlotScene scene = two.DrawPlot();
  ASSERT_EQ(scene.symbols.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const bool selected = scene.labels[i].text == "H1";
    EXPECT_EQ(scene.symbols[i].pen, kPlotGreen);
    EXPECT_EQ(scene.symbols[i].filled, selected);
    EXPECT_EQ(scene.labels[i].colour, selected ? kPlotRed : kPlotWhite);
  }
}

// Outline cases: (number of selected points placed on a circle of 20 km round
// (kN0, kE0), whether one more selected point sits 5 km north of the centre,
// expected segments).
TEST_F(PlotModelTest, OutlineOfTheSelectedReferencePoints) {
  struct Case {
    int onCircle;
    bool inner;
    std::size_t segments;
  } cases[] = {{1, false, 0}, {2, false, 1}, {3, false, 3}, {7, false, 7},
               {8, false, 0}, {4, true, 4},  {6, true, 6}};
  for (const Case& c : cases) {
    Db().tbTutga.EmptyTable();
    Db().tbTutga.Refresh();
    for (int i = 0; i < c.onCircle; ++i) {
      const double a = 2 * std::numbers::pi * i / c.onCircle;
      Tutga("C" + std::to_string(i), kN0 + 20000 * std::cos(a), kE0 + 20000 * std::sin(a), true);
    }
    if (c.inner) Tutga("IN", kN0 + 5000, kE0, true);
    Tutga("OFF", kN0 - 30000, kE0, false);  // not selected: never part of it
    PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
    const auto outline = m.BuildReferenceOutline();
    ASSERT_EQ(outline.size(), c.segments) << c.onCircle << (c.inner ? "+inner" : "");
    if (outline.size() < 3) continue;
    // Closed, in azimuth order from the centroid, the inner point left out.
    for (std::size_t i = 0; i < outline.size(); ++i) {
      EXPECT_DOUBLE_EQ(outline[i].to.north, outline[(i + 1) % outline.size()].from.north);
      EXPECT_NEAR(std::hypot(outline[i].from.north - kN0, outline[i].from.east - kE0), 20000, 1e-6);
    }
    double previous = -1;
    for (const TOutlineSegment& s : outline) {
      double az = std::atan2(s.from.east - kE0, s.from.north - kN0);
      if (az < 0) az += 2 * std::numbers::pi;
      EXPECT_GT(az, previous - 1e-9) << c.onCircle << (c.inner ? "+inner" : "");
      previous = az;
    }
  }
}

TEST_F(PlotModelTest, OutlineOfTwoJoinsThemInTableOrderAndThreeKeepsAPointNearTheCentre) {
  Tutga("A", kN0 + 5000, kE0, true);
  Tutga("B", kN0, kE0 + 3000, true);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  auto outline = m.BuildReferenceOutline();
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].from.north, kN0 + 5000);
  EXPECT_EQ(outline[0].to.east, kE0 + 3000);
  // Three points, all within 10 km of their centroid: none is left out below four.
  Tutga("C", kN0 - 2000, kE0 - 1000, true);
  outline = m.BuildReferenceOutline();
  EXPECT_EQ(outline.size(), 3u);
}

TEST_F(PlotModelTest, PointsDueEastSouthAndWestOfTheCentroidKeepTheirPlaceInTheOutline) {
  // Four points at exactly 0, 100, 200 and 300 gon from their centroid: east and
  // west have dx = 0, south dy = 0 with dx < 0; none may sort among the first and
  // cross the outline.
  Tutga("N", kN0 + 20000, kE0, true);
  Tutga("W", kN0, kE0 - 20000, true);
  Tutga("S", kN0 - 20000, kE0, true);
  Tutga("E", kN0, kE0 + 20000, true);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  const auto outline = m.BuildReferenceOutline();
  ASSERT_EQ(outline.size(), 4u);
  const double expectedEast[4] = {kE0, kE0 + 20000, kE0, kE0 - 20000};  // N, E, S, W
  const double expectedNorth[4] = {kN0 + 20000, kN0, kN0 - 20000, kN0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(outline[i].from.east, expectedEast[i]) << i;
    EXPECT_EQ(outline[i].from.north, expectedNorth[i]) << i;
  }
}

TEST_F(PlotModelTest, OutlineIsClippedAtTheLeftAndTopEdges) {
  Tutga("A", kN0, kE0, true);
  Tutga("B", kN0 + 400, kE0 + 400, true);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  m.SetView({kN0, kE0 + 200, 1});  // A 200 mm left of the area, B 100 mm right of its left edge
  const TPlotScene scene = m.DrawPlot();
  ASSERT_EQ(scene.outline.size(), 1u);
  // The 45° line meets x = 0 at easting kE0 + 200, northing kN0 + 200: y = 300.
  EXPECT_EQ(scene.outline[0].from, (TPixel{0, 300}));
  EXPECT_EQ(scene.outline[0].to, (TPixel{200, 100}));
  // Both ends above the area: skipped.
  m.SetView({kN0 - 1000, kE0, 1});
  EXPECT_TRUE(m.DrawPlot().outline.empty());
  // Left end and top end: A left of the area, B above it.
  m.SetView({kN0 - 200, kE0 + 100, 1});  // A at (-100, 300), B at (300, -100)
  const TPlotScene both = m.DrawPlot();
  ASSERT_EQ(both.outline.size(), 1u);
  EXPECT_EQ(both.outline[0].from, (TPixel{0, 200}));
  EXPECT_EQ(both.outline[0].to, (TPixel{200, 0}));
}

TEST_F(PlotModelTest, ZoomStepsKeepTheCentreAndDoNotQuiteCancel) {
  Tutga("T1", kN0, kE0);
  Tutga("T2", kN0 + 1000, kE0 + 1000);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  const double k = m.View().Scale;
  const double centreN = m.ScreenYToNorth(kE / 2), centreE = m.ScreenXToEast(kE / 2);
  m.actZoomInExecute();
  m.actZoomOutExecute();
  EXPECT_NEAR(m.View().Scale / k, 1 / (0.95 * 1.05), 1e-12);
  ASSERT_TRUE(m.Show());
  for (int i = 0; i < 10; ++i) {
    m.actZoomInExecute();
    EXPECT_NEAR(m.ScreenYToNorth(kE / 2), centreN, 1e-6);
    EXPECT_NEAR(m.ScreenXToEast(kE / 2), centreE, 1e-6);
  }
  EXPECT_NEAR(m.View().Scale / k, std::pow(1 / 0.95, 10), 1e-12);
  EXPECT_NEAR(m.View().Scale / k, 1.67, 0.005);
  for (int i = 0; i < 3; ++i) m.actZoomOutExecute();
  EXPECT_NEAR(m.ScreenXToEast(kE / 2), centreE, 1e-6);
}

TEST_F(PlotModelTest, ZoomWindowFillsTheAreaWithTheDraggedRectangle) {
  Tutga("T1", kN0, kE0);
  Tutga("T2", kN0 + 1000, kE0 + 1000);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  const TDonusum before = m.View();
  // Corners (100, 300) and (140, 290): 40 mm wide, 10 mm high.
  ASSERT_TRUE(m.actZoom());
  EXPECT_FALSE(m.actPan());  // no other tool while one runs
  EXPECT_FALSE(m.MyImageMouseDown(PlotModel::Button::Left, 100, 300));
  m.MyImageMouseMove(140, 290);
  EXPECT_EQ(m.Band().kind, PlotModel::RubberBand::Rectangle);
  EXPECT_TRUE(m.MyImageMouseDown(PlotModel::Button::Left, 140, 290));
  EXPECT_EQ(m.ToolState(), 0);
  EXPECT_DOUBLE_EQ(m.View().Scale, kE * before.Scale / 40);
  // The rectangle's left edge is the area's left edge, its bottom the area's bottom.
  EXPECT_NEAR(m.View().OriginY, before.OriginY + 100 / before.Scale, 1e-6);
  EXPECT_NEAR(m.View().OriginX, before.OriginX + (kE - 300) / before.Scale, 1e-6);
  EXPECT_TRUE(m.actPrevWindowUpdate());
  m.actPrevWindowExecute();
  EXPECT_DOUBLE_EQ(m.View().Scale, before.Scale);
  EXPECT_FALSE(m.actPrevWindowUpdate());  // one level, used

  // Zero height: view unchanged, tool ended.
  ASSERT_TRUE(m.actZoom());
  m.MyImageMouseDown(PlotModel::Button::Left, 100, 300);
  m.MyImageMouseDown(PlotModel::Button::Left, 180, 300);
  EXPECT_EQ(m.ToolState(), 0);
  EXPECT_DOUBLE_EQ(m.View().Scale, before.Scale);
  // Right button cancels; middle does nothing.
  ASSERT_TRUE(m.actZoom());
  m.MyImageMouseDown(PlotModel::Button::Left, 100, 300);
  m.MyImageMouseDown(PlotModel::Button::Middle, 120, 200);
  EXPECT_EQ(m.ToolState(), PlotModel::kToolZoomWindow);
  EXPECT_TRUE(m.MouseConfined());
  EXPECT_TRUE(m.MyImageMouseDown(PlotModel::Button::Right, 120, 200));
  EXPECT_EQ(m.ToolState(), 0);
  EXPECT_FALSE(m.MouseConfined());
  EXPECT_EQ(m.Band().kind, PlotModel::RubberBand::None);
  EXPECT_DOUBLE_EQ(m.View().Scale, before.Scale);
}

TEST_F(PlotModelTest, PreviousWindowAfterShowingPanningAndFitting) {
  Tutga("T1", kN0, kE0);
  Tutga("T2", kN0 + 1000, kE0 + 1000);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  EXPECT_FALSE(m.actPrevWindowUpdate());  // saved equals current
  // Pan: the drawing follows the mouse, 30 mm right and 20 mm down.
  const double x0 = m.EastToScreenX(kE0), y0 = m.NorthToScreenY(kN0);
  ASSERT_TRUE(m.actPan());
  EXPECT_EQ(m.Cursor(), PlotModel::CursorShape::Hand);
  m.MyImageMouseDown(PlotModel::Button::Left, 200, 200);
  EXPECT_FALSE(m.MyImageMouseMove(200.5, 200.5));  // under a millimetre: no redraw
  EXPECT_TRUE(m.MyImageMouseMove(220, 210));
  EXPECT_TRUE(m.MyImageMouseUp(PlotModel::Button::Left, 230, 220));
  EXPECT_EQ(m.ToolState(), 0);
  EXPECT_NEAR(m.EastToScreenX(kE0), x0 + 30, 1e-9);
  EXPECT_NEAR(m.NorthToScreenY(kN0), y0 + 20, 1e-9);
  EXPECT_TRUE(m.actPrevWindowUpdate());
  m.actPrevWindowExecute();
  EXPECT_NEAR(m.EastToScreenX(kE0), x0, 1e-9);
  EXPECT_FALSE(m.actPrevWindowUpdate());
  // Zoom to all points saves the window first.
  m.actZoomInExecute();
  m.actZoomAllExecute();
  EXPECT_NEAR(m.EastToScreenX(kE0), x0, 1e-9);
  EXPECT_TRUE(m.actPrevWindowUpdate());
  m.Hide();
  EXPECT_FALSE(m.HasTransform());
  EXPECT_FALSE(m.HasSavedWindow());
}

TEST_F(PlotModelTest, SelectionFlipsTheNearestPointWithin1000Metres) {
  Tutga("T1", kN0, kE0);
  Yeni("Y1", kN0, kE0 + 1000);
  Yeni("Y2", std::nullopt, std::nullopt);  // no coordinates: never picked
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  struct Case {
    double north, east;
    bool tutgaFlipped, yeniFlipped;
  } cases[] = {
      {kN0 + 999, kE0, true, false},         // 999 m north of T1
      {kN0, kE0 - 1001, false, false},       // 1001 m west of T1
      {kN0, kE0 + 500, true, false},         // equally far from both: the reference
      {kN0 - 600, kE0 + 1800, false, true},  // 1000 m from Y1 exactly
      {kN0 + 50000, kE0, false, false},      // far from everything
  };
  for (const Case& c : cases) {
    const bool t0 = Sec(Db().tbTutga, 0), y0 = SecYeni(0);
    const bool none0 = SecYeni(1);
    m.SelectPointAt(c.north, c.east);
    EXPECT_EQ(Sec(Db().tbTutga, 0) != t0, c.tutgaFlipped) << c.north - kN0 << " " << c.east - kE0;
    EXPECT_EQ(SecYeni(0) != y0, c.yeniFlipped)
        << c.north - kN0 << " " << c.east - kE0;
    EXPECT_EQ(SecYeni(1), none0);
  }
}

TEST_F(PlotModelTest, SelectionToolByMouseInBothModes) {
  Tutga("T1", kN0, kE0);
  Tutga("T2", kN0 + 1000, kE0 + 800);
  Helmert("H1", kN0, kE0);
  Helmert("H2", kN0 + 1000, kE0 + 800);
  for (int mode : {1, 2}) {
    Table& table = mode == 1 ? Db().tbTutga : Db().tbHelmert;
    PlotModel m(Db(), program.Velocity(), mode, 25.4, 25.4);
    ASSERT_TRUE(m.Show());
    ASSERT_TRUE(m.actDoluBos());
    EXPECT_EQ(m.Cursor(), PlotModel::CursorShape::UpArrow);
    // Scale 0.5, T2/H2 at (450, 0); click 2 mm off it (4 m).
    EXPECT_TRUE(m.MyImageMouseDown(PlotModel::Button::Left, 448, 2));
    EXPECT_TRUE(Sec(table, 1));
    EXPECT_FALSE(Sec(table, 0));
    EXPECT_TRUE(m.MyImageMouseDown(PlotModel::Button::Left, 448, 2));
    EXPECT_FALSE(Sec(table, 1));
    EXPECT_EQ(m.ToolState(), PlotModel::kToolSelect);  // stays for more clicks
    m.MyImageMouseDown(PlotModel::Button::Right, 0, 0);
    EXPECT_EQ(m.ToolState(), 0);
  }
}

TEST_F(PlotModelTest, DistanceAndCoordinateReadOuts) {
  Tutga("T1", kN0, kE0);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  m.SetView({kN0, kE0, 0.01});  // 0.01 mm per metre
  m.MyImageMouseMove(100, 400);
  EXPECT_EQ(m.CoordinateText(), "Y : 490000.00  X : 4410000.00");
  ASSERT_TRUE(m.actMesafeSor());
  EXPECT_TRUE(m.DistanceVisible());
  m.MyImageMouseDown(PlotModel::Button::Left, 100, 400);
  m.MyImageMouseMove(101, 400);
  EXPECT_EQ(m.DistanceText(), "     0.1 km");
  EXPECT_EQ(m.Band().kind, PlotModel::RubberBand::None);  // horizontal: no line drawn
  m.SetDecimalSeparator(',');
  m.MyImageMouseMove(103, 404);  // 3-4-5: 500 m
  EXPECT_EQ(m.DistanceText(), "     0,5 km");
  EXPECT_EQ(m.Band().kind, PlotModel::RubberBand::Line);
  EXPECT_EQ(m.Band().to, (TPixel{103, 404}));
  m.MyImageMouseDown(PlotModel::Button::Left, 300, 300);  // later clicks change nothing
  m.MyImageMouseMove(103, 404);
  EXPECT_EQ(m.DistanceText(), "     0,5 km");
  EXPECT_TRUE(m.MyImageMouseDown(PlotModel::Button::Right, 0, 0));
  EXPECT_FALSE(m.DistanceVisible());
  EXPECT_EQ(m.ToolState(), 0);
  // Coordinates far beyond any fixed buffer are written whole.
  m.SetDecimalSeparator('.');
  m.SetView({1e100, 1e100, 0.01});
  m.MyImageMouseMove(100, 400);
  // 101 integer digits (18 significant, the rest zeros) and two decimals each.
  const std::string text = m.CoordinateText();
  EXPECT_EQ(text.size(), 4 + 104 + 6 + 104u) << text;
  EXPECT_EQ(text.substr(0, 20), "Y : 1000000000000000");
  EXPECT_EQ(text.substr(105, 8), ".00  X :");
  EXPECT_EQ(text.substr(text.size() - 5), "00.00");
}

// Point numbers holding what XML 1.0 cannot carry (a control character, the
// non-characters U+FFFE and U+FFFF, a byte that is not UTF-8): the SVG file is
// still well-formed, as Python's XML parser reads it.
TEST_F(PlotModelTest, SvgIsWellFormedWhateverThePointNumbersHold) {
  Tutga("A\x01\x1b[31m", kN0, kE0);
  Yeni("B\xEF\xBF\xBE", kN0 + 1000, kE0 + 1000);
  Yeni("C\xEF\xBF\xBF&<", kN0 + 2000, kE0 + 500);
  Yeni("D\xC3", kN0 + 500, kE0 + 3000);
  PlotModel m(Db(), program.Velocity(), 1, 25.4, 25.4);
  ASSERT_TRUE(m.Show());
  const std::string svg = PlotSvg(m.DrawPlot(), m);
  EXPECT_NE(svg.find(">A??[31m</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">B?</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">C?&amp;&lt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">D?</text>"), std::string::npos) << svg;
  const std::filesystem::path file = folder.path() / "cizim.svg";
  std::ofstream(file, std::ios::binary) << svg;
  EXPECT_NO_THROW(test::ParseXml(file.string()));
}

}  // namespace
}  // namespace revevora
