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
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

struct Candidate {
  double north = 0, east = 0;
  double distance = 200000;  // no candidate
  bool found = false;
};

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
  if (q.IsEmpty()) return c;
  const double kenar = q.AsFloat("Kenar");
  if (kenar > PlotModel::kPickRadius) return c;
  c = {ValueAsFloat(q.FieldValue(0)), ValueAsFloat(q.FieldValue(1)), kenar, true};
  return c;
}

bool FlipSelection(Table& table, const char* north, const char* east, const Candidate& c) {
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Cancel();
  const int cn = table.FieldByName(north).Index(), ce = table.FieldByName(east).Index();
  for (int row = 0; row < table.RecordCount(); ++row) {
    const Value &n = table.ValueAt(row, cn), &e = table.ValueAt(row, ce);
    if (IsNullValue(n) || IsNullValue(e)) continue;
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

PlotModel::PlotModel(ProgramDatabase& db, int mode, double dpiX, double dpiY, int imagePx)
    : db_(db), mode_(1), dpiX_(dpiX), dpiY_(dpiY), imagePx_(imagePx) {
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
  return (east - v.OriginY) * v.Scale;
}
double PlotModel::NorthToScreenY(double north) const {
  const TDonusum v = View();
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
  Query points(Db(), "MEMORY");
  const bool any = OpenPlotPoints(points, mode_);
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
  const TPlotExtents x = GetPlotExtents(Db(), mode_);
  const double e = DrawExtent();
  const double a = std::fabs(x.maxNorth - x.minNorth);
  const double b = std::fabs(x.maxEast - x.minEast);
  TDonusum v;
  // The longer extent fills the area less a margin on each side, the points are
  // centred both ways: the symbols and labels of the outermost points stay in the
  // image. A single point (no extent) is drawn at scale 1 in the centre.
  const double inner = e * (1 - 2 * kFitMargin);
  v.Scale = (a > 0 || b > 0) ? inner / std::max(a, b) : 1;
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
  return tool_ == kToolNone && saved_ && view_ && saved_->OriginX != view_->OriginX;
}

void PlotModel::PanBy(double dx, double dy) {
  TDonusum v = View();
  v.OriginY -= dx / v.Scale;
  v.OriginX += dy / v.Scale;
  view_ = v;
}

void PlotModel::KeepCentreOnZoom(double newScale) {
  const TDonusum v = View();
  const double e = DrawExtent(), c = e / 2;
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
  const double k = 1 / (s * (1 - kZoomStep));
  KeepCentreOnZoom(k);
  view_->Scale = k;
}

void PlotModel::ZoomOut() {
  const double s = 1 / View().Scale;
  const double k = 1 / (s * (1 + kZoomStep));
  KeepCentreOnZoom(k);
  view_->Scale = k;
}

void PlotModel::ApplyZoomWindow(double x1, double y1, double x2, double y2) {
  const double w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
  if (w == 0 || h == 0) return;
  TDonusum v = View();
  const double k = v.Scale, e = DrawExtent();
  v.Scale = e / (std::max(w, h) / k);
  v.OriginY += std::min(x1, x2) / k;
  v.OriginX += (e - std::max(y1, y2)) / k;
  view_ = v;
}

// --- The drawing -------------------------------------------------------------------

std::vector<TPlotPoint> PlotModel::PlotPoints() const {
  Query q(Db(), "MEMORY");
  std::vector<TPlotPoint> points;
  if (!OpenPlotPoints(q, mode_)) return points;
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
  Database& db = Db();
  const int n = SelectedTutgaPointCount(db);
  if (n < 2 || n > kOutlineMaxPoints) return segments;
  const TPlanePoint mean = SelectedTutgaCentroid(db);
  if (n == 2) {
    Query q(db, "MEMORY");
    OpenSelectedTutga(q);
    q.First();
    const TPlanePoint a{q.AsFloat("GRIDX"), q.AsFloat("GRIDY")};
    q.Next();
    if (q.Eof()) return segments;
    segments.push_back({a, {q.AsFloat("GRIDX"), q.AsFloat("GRIDY")}});
    return segments;
  }
  TNearPoints excluded;
  if (n >= 4) excluded = TutgaPointsNearCentroid(db, kOutlineInnerRadius, mean.north, mean.east);
  // The azimuth from the centroid in gon. The alias of the arc tangent cannot be
  // reused in the same select list here, hence the inner select. A point due east
  // or west of the centroid (dx = 0) gets 100 or 300 instead of no azimuth, and
  // one due south (dy = 0, dx < 0) 200 instead of 0: either would sort it among
  // the first and cross the outline.
  Query q(db, "MEMORY");
  q.SetSQL(
      "Select dy, dx, ILKSEMT, "
      " CASE "
      " WHEN dx = 0 AND dy > 0 THEN 100 "
      " WHEN dx = 0 AND dy < 0 THEN 300 "
      " WHEN dx = 0 THEN 0 "
      " WHEN dy = 0 AND dx < 0 THEN 200 "
      " WHEN dy>0 and dx<0 THEN 200 - ABS(ILKSEMT) "
      " WHEN dy<0 and dx<0 THEN 200 + ILKSEMT "
      " WHEN dy<0 and dx>0 THEN 400 - ABS(ILKSEMT) "
      " ELSE ILKSEMT "
      " END AS [SEMT], GRIDX, GRIDY, [NO] FROM "
      "(Select (GRIDY - :ORTY) [dy], (GRIDX - :ORTX) [dx], "
      " CASE WHEN GRIDX - :ORTX = 0 THEN NULL "
      " ELSE ATAN((GRIDY - :ORTY)/(GRIDX - :ORTX))*200/:PI END AS [ILKSEMT], "
      " GRIDX, GRIDY, [NO] FROM MEMORY TUTGA WHERE SEC)"
      " ORDER BY [SEMT] ASC");
  q.SetFloat("ORTY", mean.east);
  q.SetFloat("ORTX", mean.north);
  q.SetFloat("PI", 3.141592653589793);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string number = q.AsString("NO");
    if (std::find(excluded.numbers.begin(), excluded.numbers.end(), number) !=
        excluded.numbers.end())
      continue;
    const TPlanePoint p{q.AsFloat("GRIDX"), q.AsFloat("GRIDY")};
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
      if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0)) continue;
      if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
        if (!ClipSegmentToWindow(s)) continue;
        x1 = EastToScreenX(s.from.east), y1 = NorthToScreenY(s.from.north);
        x2 = EastToScreenX(s.to.east), y2 = NorthToScreenY(s.to.north);
      }
      scene.outline.push_back({{MmToPxX(x1), MmToPxY(y1)}, {MmToPxX(x2), MmToPxY(y2)}, kPlotBlue});
    }
  }
  const double radius = kSymbolRadiusMm / view_->Scale;
  for (const TPlotPoint& p : PlotPoints()) {
    const double x = EastToScreenX(p.east), y = NorthToScreenY(p.north);
    if (!(x >= 0 && x <= e && y >= 0 && y <= e)) continue;
    TPlotScene::Symbol symbol;
    symbol.filled = p.selected;
    symbol.pen = p.tip == 1 ? kPlotBlue : kPlotGreen;
    const double azimuths[3] = {0, 400.0 / 3, 800.0 / 3};
    for (int i = 0; i < 3; ++i) {
      const TPlanePoint c = TPLXYZOBJECT1::PolarPoint({p.north, p.east}, radius, azimuths[i]);
      symbol.corners[i] = {MmToPxX(EastToScreenX(c.east)), MmToPxY(NorthToScreenY(c.north))};
    }
    TPlotColour font = kPlotRed;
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
      first_ = Position{PxToMmX(px), PxToMmY(py)};
      return false;
    case kToolZoomWindow:
      if (button == Button::Left && !first_) {
        first_ = Position{px, py};
        return false;
      }
      if (button == Button::Left) {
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
    coordinateText_ = "Y : " + PaddedFixed(ScreenXToEast(PxToMmX(px)), 2, 6, decimal_) +
                      "  X : " + PaddedFixed(ScreenYToNorth(PxToMmY(py)), 2, 7, decimal_);
  }
  if (!first_) return false;
  switch (tool_) {
    case kToolPan: {
      const Position now{PxToMmX(px), PxToMmY(py)};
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
      band_ = a.x != b.x && a.y != b.y ? RubberBand{RubberBand::Line, a, b} : RubberBand{};
      return false;
    }
    default:
      return false;
  }
}

bool PlotModel::MyImageMouseUp(Button, double px, double py) {
  if (tool_ != kToolPan) return false;
  if (first_) PanBy(PxToMmX(px) - first_->x, PxToMmY(py) - first_->y);
  EndTool();
  return true;
}

Table* PlotModel::SelectPointAt(double north, double east) {
  Database& db = Db();
  if (mode_ == 2) {
    const Candidate c = Nearest(db, "X1", "Y1", "HELMERT2D", north, east);
    if (c.found && FlipSelection(db_.tbHelmert, "X1", "Y1", c)) return &db_.tbHelmert;
    return nullptr;
  }
  const Candidate tutga = Nearest(db, "GRIDX", "GRIDY", "TUTGA", north, east);
  const Candidate yeni = Nearest(db, "GRIDX", "GRIDY", "YENINOKTA", north, east);
  if (!tutga.found && !yeni.found) return nullptr;
  if (tutga.distance <= yeni.distance) {
    return FlipSelection(db_.tbTutga, "GridX", "GridY", tutga) ? &db_.tbTutga : nullptr;
  }
  return FlipSelection(db_.tbYeniNokta, "GridX", "GridY", yeni) ? &db_.tbYeniNokta : nullptr;
}

}  // namespace revevora
