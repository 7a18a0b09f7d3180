/*
 * Holds the view (origin and scale between grid metres and image millimetres), the saved window
 * and the active tool's state, and turns them into a TPlotScene. Points come from the point source
 * in mode 1 or from the HELMERT2D table in mode 2, and they are read afresh on each call. Mouse
 * events go through MyImageMouseDown, MyImageMouseMove and MyImageMouseUp, which act on the tool
 * chosen by an act* method and end it with EndTool. The zoom commands and the wheel do nothing
 * while a tool is active. Show must run before drawing, since DrawPlot without a view returns an
 * empty scene.
 */
#include "plot/PlotModel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "common/Error.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "plot/DrawCalcFunctions.hpp"

namespace revevora {

namespace {

constexpr double kMmPerInch = 25.4;

// printf's "%<width>.<decimals>f" through the one fixed-notation formatter, which
// writes any finite value whole (a fixed buffer would cut a large one short).
std::string PaddedFixed(double value, int decimals, std::size_t width, char decimal) {
  std::string text = FormatFixed(value, decimals, Separators{decimal, '\0'});
  // A text already as wide as `width`, or wider, is left as it is. A 4-character text at width 6
  // gets two leading spaces.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

struct Candidate {
  double north = 0, east = 0;
  // This sentinel exceeds kPickRadius, so in SelectPointAt a list that found nothing loses the
  // distance comparison to the other list.
  double distance = 200000;  // no candidate
  bool found = false;
  int row = -1;  // of the point list
};

// The nearest point with grid coordinates within kPickRadius; of points equally
// near, the first in row order.
Candidate NearestPoint(const std::vector<PlotSourcePoint>& points, double atNorth, double atEast) {
  Candidate best;
  std::optional<double> nearest;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlotSourcePoint& p = points[i];
    if (!p.north || !p.east) continue;
    const double dn = *p.north - atNorth, de = *p.east - atEast;
    const double d = std::sqrt(dn * dn + de * de);
    // `!(d < nearest)` keeps the earlier row on a tie.
    if (nearest && !(d < *nearest)) continue;
    nearest = d;
    best.row = static_cast<int>(i);
  }
  // Beyond the radius, or with no usable point, the default Candidate (found false, distance
  // 200000) is returned.
  if (!nearest || *nearest > PlotModel::kPickRadius) return {};
  const PlotSourcePoint& p = points[static_cast<std::size_t>(best.row)];
  return {*p.north, *p.east, *nearest, true, best.row};
}

Candidate Nearest(Database& db, const char* north, const char* east, const char* table,
                  double atNorth, double atEast) {
  // Rows without grid coordinates are not plotted; their distance would be null
  // and sort first, so they are kept out of the pick.
  char sql[400];
  std::snprintf(sql, sizeof sql,
                "Select %s, %s, SQRT(SQR(%s - :AraX) + SQR(%s - :AraY)) as Kenar FROM MEMORY "
                ":TABLO WHERE %s IS NOT NULL AND %s IS NOT NULL ORDER BY Kenar",
                north, east, north, east, north, east);
  Query q(db, "MEMORY");
  q.SetSQL(sql);
  q.SetFloat("AraX", atNorth);
  q.SetFloat("AraY", atEast);
  q.SetString("TABLO", table);
  q.Open();
  Candidate c;
  // The rows are sorted by Kenar, so the first row is the nearest. An empty result, or a nearest
  // row beyond kPickRadius, leaves `found` false.
  if (q.IsEmpty()) return c;
  const double kenar = q.AsFloat("Kenar");
  if (kenar > PlotModel::kPickRadius) return c;
  c = {ValueAsFloat(q.FieldValue(0)), ValueAsFloat(q.FieldValue(1)), kenar, true};
  return c;
}

bool FlipSelection(Table& table, const char* north, const char* east, const Candidate& c) {
  // A pending edit or insert is dropped first, so that the edit below starts from the stored row.
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Cancel();
  const int cn = table.FieldByName(north).Index(), ce = table.FieldByName(east).Index();
  for (int row = 0; row < table.RecordCount(); ++row) {
    const Value &n = table.ValueAt(row, cn), &e = table.ValueAt(row, ce);
    if (IsNullValue(n) || IsNullValue(e)) continue;
    // The match is by exact coordinate equality with the picked candidate. The first matching row
    // in table order is flipped.
    if (ValueAsFloat(n) != c.north || ValueAsFloat(e) != c.east) continue;
    table.MoveTo(row);
    table.Edit();
    Field& sec = table.FieldByName("SEC");
    sec.SetBoolean(!sec.AsBoolean());
    table.Post();
    return true;
  }
  return false;
}

}  // namespace

PlotModel::PlotModel(ProgramDatabase& db, PlotPointSource& points, int mode, double dpiX,
                     double dpiY, int imagePx)
    : db_(db), points_(points), mode_(1), dpiX_(dpiX), dpiY_(dpiY), imagePx_(imagePx) {
  if (!(dpiX > 0 && dpiY > 0 && std::isfinite(dpiX) && std::isfinite(dpiY)))
    throw RangeError("Ekran çözünürlüğü sıfırdan büyük olmalıdır");
  if (imagePx < 1) throw RangeError("Resim boyutu sıfırdan büyük olmalıdır");
  SetPlotMode(mode);
}

void PlotModel::SetPlotMode(int mode) {
  if (mode != 1 && mode != 2) throw RangeError("Grafik modu 1 ya da 2 olmalıdır");
  mode_ = mode;
}

Database& PlotModel::Db() const { return db_.db; }

// --- Units -------------------------------------------------------------------------

double PlotModel::DrawExtent() const { return PxToMmY(imagePx_); }
int PlotModel::MmToPxX(double mm) const {
  return static_cast<int>(std::lround(mm * dpiX_ / kMmPerInch));
}
int PlotModel::MmToPxY(double mm) const {
  return static_cast<int>(std::lround(mm * dpiY_ / kMmPerInch));
}
double PlotModel::PxToMmX(double px) const { return px * kMmPerInch / dpiX_; }
double PlotModel::PxToMmY(double px) const { return px * kMmPerInch / dpiY_; }

double PlotModel::RoundHalfAway(double v) { return std::round(v); }

// --- The view ----------------------------------------------------------------------

double PlotModel::EastToScreenX(double east) const {
  const TDonusum v = View();
  // Returns millimetres from the left edge. East = OriginY gives x = 0.
  return (east - v.OriginY) * v.Scale;
}
double PlotModel::NorthToScreenY(double north) const {
  const TDonusum v = View();
  // Image y grows downwards, so north = OriginX lands on the bottom edge y = E, and larger
  // northings land higher up.
  return DrawExtent() - (north - v.OriginX) * v.Scale;
}
double PlotModel::ScreenXToEast(double x) const {
  const TDonusum v = View();
  return x / v.Scale + v.OriginY;
}
double PlotModel::ScreenYToNorth(double y) const {
  const TDonusum v = View();
  return (DrawExtent() - y) / v.Scale + v.OriginX;
}

bool PlotModel::Show() {
  EndTool();
  view_ = TDonusum{};
  // Without points, the view stays at the default Scale 1 and no window is saved.
  const bool any = !PlotPoints().empty();
  if (any) {
    FitToExtents();
    SaveWindow();
  }
  return any;
}

void PlotModel::Hide() {
  EndTool();
  view_.reset();
  saved_.reset();
  coordinateText_.clear();
}

void PlotModel::FitToExtents() {
  const TPlotExtents x = mode_ == 1 ? PointExtents(points_.ReferencePlotPoints(),
                                                   points_.NewPlotPoints())
                                    : HelmertExtents(Db());
  const double e = DrawExtent();
  const double a = std::fabs(x.maxNorth - x.minNorth);
  const double b = std::fabs(x.maxEast - x.minEast);
  TDonusum v;
  // The longer extent fills the area less a margin on each side, the points are
  // centred both ways: the symbols and labels of the outermost points stay in the
  // image. A single point (no extent) is drawn at scale 1 in the centre.
  const double inner = e * (1 - 2 * kFitMargin);
  // Example at 96 dpi with a 500 px image: E = 132.29 mm and inner = 116.42 mm. Extents of 2000 m
  // north and 1000 m east give a scale of 0.0582 mm/m.
  v.Scale = (a > 0 || b > 0) ? inner / std::max(a, b) : 1;
  // Continuing the example, the area spans E / Scale = 2272.7 m, so the origin sits (2272.7 −
  // 2000) / 2 = 136.4 m below minNorth and (2272.7 − 1000) / 2 = 636.4 m left of minEast.
  v.OriginX = x.minNorth - (e / v.Scale - a) / 2;
  v.OriginY = x.minEast - (e / v.Scale - b) / 2;
  view_ = v;
}

void PlotModel::SaveWindow() { saved_ = View(); }

bool PlotModel::RestorePreviousWindow() {
  if (!saved_) return false;
  view_ = *saved_;
  return true;
}

bool PlotModel::actPrevWindowUpdate() const {
  // Available only with no tool active, a view, a saved window, and a northing origin that differs
  // from the saved one.
  return tool_ == kToolNone && saved_ && view_ && saved_->OriginX != view_->OriginX;
}

void PlotModel::PanBy(double dx, double dy) {
  TDonusum v = View();
  // Moving the mouse dx mm to the right lowers the left edge's easting, so the drawing follows the
  // mouse. A downward dy raises the bottom edge's northing.
  v.OriginY -= dx / v.Scale;
  v.OriginX += dy / v.Scale;
  view_ = v;
}

void PlotModel::KeepCentreOnZoom(double newScale) {
  const TDonusum v = View();
  const double e = DrawExtent(), c = e / 2;
  // Each shift is c × |1/oldScale − 1/newScale| metres, the distance the grid point at the area's
  // centre would move. Adding it when zooming in, or subtracting it when zooming out, keeps that
  // point at the centre. For example, c = 66.15 mm going from Scale 1 to 1.0526 gives 66.15 × 0.05
  // ≈ 3.31 m.
  const double dn = std::fabs(((e - c) / v.Scale + v.OriginX) - ((e - c) / newScale + v.OriginX));
  const double de = std::fabs((c / v.Scale + v.OriginY) - (c / newScale + v.OriginY));
  TDonusum w = v;
  if (newScale >= v.Scale) {
    w.OriginY += de;
    w.OriginX += dn;
  } else {
    w.OriginY -= de;
    w.OriginX -= dn;
  }
  view_ = w;
}

void PlotModel::ZoomIn() {
  const double s = 1 / View().Scale;
  // Dividing the scale by 0.95 enlarges it (1 becomes 1.0526). The scale is set only after
  // KeepCentreOnZoom, because that method reads the old scale from View() and leaves it unchanged.
  const double k = 1 / (s * (1 - kZoomStep));
  KeepCentreOnZoom(k);
  view_->Scale = k;
}

void PlotModel::ZoomOut() {
  const double s = 1 / View().Scale;
  // Dividing by 1.05 shrinks the scale (1 becomes 0.9524), with the same order of steps as ZoomIn.
  const double k = 1 / (s * (1 + kZoomStep));
  KeepCentreOnZoom(k);
  view_->Scale = k;
}

void PlotModel::ApplyZoomWindow(double x1, double y1, double x2, double y2) {
  const double w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
  if (w == 0 || h == 0) return;
  TDonusum v = View();
  const double k = v.Scale, e = DrawExtent();
  // max(w, h) / k is the rectangle's longer side in metres, and the new scale makes that side span
  // E. For example, a 66.1 mm square at scale 1 gives scale 2.
  v.Scale = e / (std::max(w, h) / k);
  // The left edge moves to the rectangle's left side, and the bottom edge moves to its lower side
  // (the larger y), (E − maxY) / k metres above the old bottom.
  v.OriginY += std::min(x1, x2) / k;
  v.OriginX += (e - std::max(y1, y2)) / k;
  view_ = v;
}

// --- The drawing -------------------------------------------------------------------

std::vector<TPlotPoint> PlotModel::PlotPoints() const {
  if (mode_ == 1) return MergedPlotPoints(points_.ReferencePlotPoints(), points_.NewPlotPoints());
  Query q(Db(), "MEMORY");
  std::vector<TPlotPoint> points;
  if (!OpenHelmertPoints(q)) return points;
  // Only the Helmert points of mode 2 are read here, by the query that OpenHelmertPoints opened.
  // The query is freed when the function returns.
  points.reserve(static_cast<std::size_t>(q.RecordCount()));
  for (q.First(); !q.Eof(); q.Next()) {
    TPlotPoint p;
    p.id = q.AsInteger("ID");
    p.selected = q.AsBoolean("SEC");
    p.number = q.AsString("NO");
    p.north = q.AsFloat("GRIDX");
    p.east = q.AsFloat("GRIDY");
    p.tip = static_cast<int>(q.AsInteger("TIP"));
    points.push_back(std::move(p));
  }
  return points;
}

std::vector<TOutlineSegment> PlotModel::BuildReferenceOutline() const {
  std::vector<TOutlineSegment> segments;
  if (mode_ != 1) return segments;
  const std::vector<PlotSourcePoint> references = points_.ReferencePlotPoints();
  const int n = SelectedPointCount(references);
  // Fewer than 2 or more than 7 selected reference points give no outline.
  if (n < 2 || n > kOutlineMaxPoints) return segments;
  const TPlanePoint mean = SelectedCentroid(references);
  std::vector<const PlotSourcePoint*> selected;
  for (const PlotSourcePoint& p : references)
    if (p.selected) selected.push_back(&p);
  // A selected point without grid coordinates stands at (0, 0).
  const auto at = [](const PlotSourcePoint& p) {
    return TPlanePoint{p.north.value_or(0), p.east.value_or(0)};
  };
  if (n == 2) {
    // Two points give one open segment between them, not a closed figure.
    segments.push_back({at(*selected[0]), at(*selected[1])});
    return segments;
  }
  std::vector<std::string> excluded;
  // Exclusion is by point number, so every selected point that shares an excluded number is
  // dropped.
  if (n >= 4) excluded = SelectedPointsNear(references, kOutlineInnerRadius, mean.north, mean.east);
  // The points go round the centroid by their azimuth in gon, (atan(dy/dx) * 200) /
  // π brought into its quadrant. A point due east or west of the centroid (dx = 0)
  // gets 100 or 300 instead of no azimuth, one on it 0, and one due south (dy = 0,
  // dx < 0) 200 instead of 0: either would sort it among the first and cross the
  // outline. A point without grid coordinates has no azimuth and goes first; points
  // of equal azimuth keep their row order.
  const auto azimuth = [&](const PlotSourcePoint& p) -> std::optional<double> {
    if (!p.north) return std::nullopt;
    const double dx = *p.north - mean.north;
    if (!p.east) return dx == 0 ? std::optional<double>(0.0) : std::nullopt;
    const double dy = *p.east - mean.east;
    if (dx == 0) return dy > 0 ? 100.0 : dy < 0 ? 300.0 : 0.0;
    if (dy == 0 && dx < 0) return 200.0;
    // For example, dx = 1 and dy = 1 give atan(1) → 50 gon. With dx = −1 and dy = 1 the raw value
    // is −50, which the next line turns into 150.
    const double first = std::atan(dy / dx) * 200 / 3.141592653589793;
    if (dy > 0 && dx < 0) return 200 - std::fabs(first);
    if (dy < 0 && dx < 0) return 200 + first;
    if (dy < 0 && dx > 0) return 400 - std::fabs(first);
    return first;
  };
  std::vector<std::pair<std::optional<double>, const PlotSourcePoint*>> order;
  for (const PlotSourcePoint* p : selected) order.emplace_back(azimuth(*p), p);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // Points without an azimuth sort before all others.
    if (!a.first || !b.first) return !a.first && b.first;
    return *a.first < *b.first;
  });
  // Each point closes the previous segment and opens a new one that starts and ends on itself. For
  // points A, B and C this gives A→B, B→C, C→A after the closing step below. A single remaining
  // point gives one zero-length segment.
  for (const auto& [semt, point] : order) {
    if (std::find(excluded.begin(), excluded.end(), point->number) != excluded.end()) continue;
    const TPlanePoint p = at(*point);
    if (!segments.empty()) segments.back().to = p;
    segments.push_back({p, p});
  }
  if (!segments.empty()) segments.back().to = segments.front().from;
  return segments;
}

bool PlotModel::ClipSegmentToWindow(TOutlineSegment& segment) const {
  const double e = DrawExtent();
  const TPlanePoint topLeft{ScreenYToNorth(0), ScreenXToEast(0)};
  const TPlanePoint bottomLeft{ScreenYToNorth(e), ScreenXToEast(0)};
  const TPlanePoint topRight{ScreenYToNorth(0), ScreenXToEast(e)};
  TPlanePoint* ends[2] = {&segment.from, &segment.to};
  for (TPlanePoint* end : ends) {
    if (EastToScreenX(end->east) < 0) {
      TPlanePoint at;
      int within = 0;
      // Only the left and top edges are handled. A failed intersection drops the whole segment.
      if (!TPLXYZOBJECT1::LineIntersection(segment.from, segment.to, topLeft, bottomLeft, at,
                                           within))
        return false;
      *end = at;
    }
    if (NorthToScreenY(end->north) < 0) {
      TPlanePoint at;
      int within = 0;
      if (!TPLXYZOBJECT1::LineIntersection(segment.from, segment.to, topLeft, topRight, at, within))
        return false;
      *end = at;
    }
  }
  return true;
}

TPlotScene PlotModel::DrawPlot() const {
  TPlotScene scene;
  scene.sizePx = imagePx_;
  if (!view_) return scene;
  const double e = DrawExtent();
  if (mode_ == 1) {
    for (TOutlineSegment s : BuildReferenceOutline()) {
      double x1 = EastToScreenX(s.from.east), y1 = NorthToScreenY(s.from.north);
      double x2 = EastToScreenX(s.to.east), y2 = NorthToScreenY(s.to.north);
      // A segment with both ends left of the area, or both above it, cannot cross it and is
      // skipped.
      if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0)) continue;
      if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
        if (!ClipSegmentToWindow(s)) continue;
        x1 = EastToScreenX(s.from.east), y1 = NorthToScreenY(s.from.north);
        x2 = EastToScreenX(s.to.east), y2 = NorthToScreenY(s.to.north);
      }
      // Outline ends are in drawing millimetres and are turned into pixels per axis here.
      scene.outline.push_back({{MmToPxX(x1), MmToPxY(y1)}, {MmToPxX(x2), MmToPxY(y2)}, kPlotBlue});
    }
  }
  // kSymbolRadiusMm divided by the scale gives the radius in metres, so the triangle stays 1.5 mm
  // on the image at any zoom.
  const double radius = kSymbolRadiusMm / view_->Scale;
  for (const TPlotPoint& p : PlotPoints()) {
    const double x = EastToScreenX(p.east), y = NorthToScreenY(p.north);
    // Points outside [0, E]² get neither a symbol nor a label, which keeps symbols and labels
    // index-aligned.
    if (!(x >= 0 && x <= e && y >= 0 && y <= e)) continue;
    TPlotScene::Symbol symbol;
    symbol.filled = p.selected;
    symbol.pen = p.tip == 1 ? kPlotBlue : kPlotGreen;
    // The corners lie at 0, 133.3 and 266.7 gon around the point, an equilateral triangle pointing
    // north.
    const double azimuths[3] = {0, 400.0 / 3, 800.0 / 3};
    for (int i = 0; i < 3; ++i) {
      const TPlanePoint c = TPLXYZOBJECT1::PolarPoint({p.north, p.east}, radius, azimuths[i]);
      symbol.corners[i] = {MmToPxX(EastToScreenX(c.east)), MmToPxY(NorthToScreenY(c.north))};
    }
    TPlotColour font = kPlotRed;
    // Reference points get red labels. Other points get white ones, except selected points in mode
    // 2, which get red.
    if (p.tip == 2) font = mode_ == 2 && p.selected ? kPlotRed : kPlotWhite;
    scene.symbols.push_back(symbol);
    scene.labels.push_back({p.number, x, y, font});
  }
  return scene;
}

// --- The tools ---------------------------------------------------------------------

void PlotModel::EndTool() {
  tool_ = kToolNone;
  first_.reset();
  cursor_ = CursorShape::Arrow;
  confined_ = false;
  band_ = {};
  distanceVisible_ = false;
}

bool PlotModel::actPan() {
  if (tool_ != kToolNone) return false;
  // The window is saved before the pan, so the previous-window command can return to it.
  SaveWindow();
  cursor_ = CursorShape::Hand;
  tool_ = kToolPan;
  first_.reset();
  confined_ = true;
  return true;
}

bool PlotModel::actZoom() {
  if (tool_ != kToolNone) return false;
  cursor_ = CursorShape::Cross;
  tool_ = kToolZoomWindow;
  first_.reset();
  confined_ = true;
  return true;
}

bool PlotModel::actMesafeSor() {
  if (tool_ != kToolNone) return false;
  band_ = {};
  cursor_ = CursorShape::Cross;
  tool_ = kToolDistance;
  first_.reset();
  distanceVisible_ = true;
  distanceText_.clear();
  confined_ = true;
  return true;
}

bool PlotModel::actDoluBos() {
  if (tool_ != kToolNone) return false;
  cursor_ = CursorShape::UpArrow;
  tool_ = kToolSelect;
  confined_ = true;
  return true;
}

void PlotModel::actZoomInExecute() {
  if (tool_ != kToolNone || !view_) return;
  ZoomIn();
}

void PlotModel::actZoomOutExecute() {
  if (tool_ != kToolNone || !view_) return;
  ZoomOut();
}

bool PlotModel::CancelTool() {
  if (tool_ == kToolNone) return false;
  EndTool();
  return true;
}

void PlotModel::ZoomAt(double px, double py, bool in) {
  if (tool_ != kToolNone || !view_) return;
  const double x = PxToMmX(px), y = PxToMmY(py);
  const double east = ScreenXToEast(x), north = ScreenYToNorth(y);
  const double s = 1 / view_->Scale;
  TDonusum v = *view_;
  v.Scale = 1 / (s * (in ? 1 - kZoomStep : 1 + kZoomStep));
  v.OriginY = east - x / v.Scale;
  v.OriginX = north - (DrawExtent() - y) / v.Scale;
  view_ = v;
}

void PlotModel::actZoomAllExecute() {
  if (tool_ != kToolNone || !view_) return;
  SaveWindow();
  FitToExtents();
}

void PlotModel::actPrevWindowExecute() {
  if (!actPrevWindowUpdate()) return;
  RestorePreviousWindow();
}

bool PlotModel::MyImageMouseDown(Button button, double px, double py) {
  switch (tool_) {
    case kToolPan:
      // The pan tool keeps its anchor in millimetres. The zoom window and distance tools keep
      // theirs in pixels.
      first_ = Position{PxToMmX(px), PxToMmY(py)};
      return false;
    case kToolZoomWindow:
      if (button == Button::Left && !first_) {
        first_ = Position{px, py};
        return false;
      }
      if (button == Button::Left) {
        // The first corner is rounded to whole pixels, matching the rubber band drawn from it.
        const double x1 = PxToMmX(RoundHalfAway(first_->x)), y1 = PxToMmY(RoundHalfAway(first_->y));
        SaveWindow();
        ApplyZoomWindow(x1, y1, PxToMmX(px), PxToMmY(py));
        EndTool();
        return true;
      }
      if (button == Button::Right) {
        EndTool();
        return true;
      }
      return false;
    case kToolDistance:
      if (button == Button::Left && !first_) first_ = Position{px, py};
      if (button == Button::Right) {
        EndTool();
        return true;
      }
      return false;
    case kToolSelect:
      if (button == Button::Right) {
        EndTool();
        // Right-click ends selection mode without asking for a redraw.
        return false;
      }
      if (button == Button::Left && view_) {
        SelectPointAt(ScreenYToNorth(PxToMmY(py)), ScreenXToEast(PxToMmX(px)));
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool PlotModel::MyImageMouseMove(double px, double py) {
  if (view_) {
    // The easting is shown as Y and the northing as X, each with 2 decimals.
    coordinateText_ = "Y : " + PaddedFixed(ScreenXToEast(PxToMmX(px)), 2, 6, decimal_) +
                      "  X : " + PaddedFixed(ScreenYToNorth(PxToMmY(py)), 2, 7, decimal_);
  }
  if (!first_) return false;
  switch (tool_) {
    case kToolPan: {
      const Position now{PxToMmX(px), PxToMmY(py)};
      // Movements under 1 mm on both axes are ignored, and the anchor stays where it was until a
      // move passes that threshold.
      if (std::fabs(now.x - first_->x) >= 1 || std::fabs(now.y - first_->y) >= 1) {
        PanBy(now.x - first_->x, now.y - first_->y);
        first_ = now;
        return true;
      }
      return false;
    }
    case kToolZoomWindow:
      band_ = {
          RubberBand::Rectangle,
          {static_cast<int>(RoundHalfAway(first_->x)), static_cast<int>(RoundHalfAway(first_->y))},
          {static_cast<int>(RoundHalfAway(px)), static_cast<int>(RoundHalfAway(py))}};
      return false;
    case kToolDistance: {
      const double dx = PxToMmX(px - first_->x), dy = PxToMmY(py - first_->y);
      distanceText_ =
          PaddedFixed(std::sqrt(dx * dx + dy * dy) / View().Scale / 1000, 1, 8, decimal_) + " km";
      const TPixel a{static_cast<int>(RoundHalfAway(first_->x)),
                     static_cast<int>(RoundHalfAway(first_->y))};
      const TPixel b{static_cast<int>(RoundHalfAway(px)), static_cast<int>(RoundHalfAway(py))};
      // The line band is kept only when both ends differ in x and in y. Otherwise no band is
      // shown.
      band_ = a.x != b.x && a.y != b.y ? RubberBand{RubberBand::Line, a, b} : RubberBand{};
      return false;
    }
    default:
      return false;
  }
}

bool PlotModel::MyImageMouseUp(Button, double px, double py) {
  if (tool_ != kToolPan) return false;
  // Applies the movement left since the last pan step, then ends the tool.
  if (first_) PanBy(PxToMmX(px) - first_->x, PxToMmY(py) - first_->y);
  EndTool();
  return true;
}

bool PlotModel::SelectPointAt(double north, double east) {
  if (mode_ == 2) {
    const Candidate c = Nearest(Db(), "X1", "Y1", "HELMERT2D", north, east);
    return c.found && FlipSelection(db_.tbHelmert, "X1", "Y1", c);
  }
  const Candidate tutga = NearestPoint(points_.ReferencePlotPoints(), north, east);
  const Candidate yeni = NearestPoint(points_.NewPlotPoints(), north, east);
  if (!tutga.found && !yeni.found) return false;
  // A list that found nothing carries distance 200000, so the other list's point wins. On equal
  // distances the reference point wins.
  const bool reference = tutga.distance <= yeni.distance;
  points_.FlipPlotSelection(reference, (reference ? tutga : yeni).row);
  return true;
}

}  // namespace revevora
