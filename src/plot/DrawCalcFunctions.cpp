/*
 * Works out what a plot of points shows: the north and east extents of the Helmert table or of two
 * point lists, the merged list to draw, and the count, centre and nearby numbers of the selected
 * reference points. Point lists hold optional coordinates. A point without a northing is dropped
 * from extents and drawing, and a missing easting is drawn at 0. Extents of two sources are joined
 * by MaxNonZero and MinNonZero, which treat 0 as no value.
 */
#include "plot/DrawCalcFunctions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace revevora {

namespace {

TPlotExtents TableExtents(Database& db, const char* north, const char* east, const char* table) {
  char sql[256];
  // The column and table names go into the SQL text as they are; the only caller passes literals.
  std::snprintf(sql, sizeof sql, "Select Max(%s), Min(%s), Max(%s), Min(%s) from memory %s", north,
                north, east, east, table);
  Query q(db, "MEMORY");
  q.SetSQL(sql);
  q.Open();
  TPlotExtents e;
  // Max over a table without rows is null, so an empty table, like a missing result row, gives the
  // default extents.
  if (q.IsEmpty() || IsNullValue(q.FieldValue(0))) return e;
  e.maxNorth = ValueAsFloat(q.FieldValue(0));
  e.minNorth = ValueAsFloat(q.FieldValue(1));
  e.maxEast = ValueAsFloat(q.FieldValue(2));
  e.minEast = ValueAsFloat(q.FieldValue(3));
  return e;
}

}  // namespace

double MaxNonZero(double a, double b) {
  // Zero stands for no value here, not for a coordinate. MaxNonZero(0, -5) is -5, MaxNonZero(3, 7)
  // is 7, and only two zeros give 0.
  if (b == 0) return a;
  if (a == 0) return b;
  return a > b ? a : b;
}

double MinNonZero(double a, double b) {
  if (b == 0) return a;
  if (a == 0) return b;
  return a < b ? a : b;
}

TPlotExtents HelmertExtents(Database& db) {
  return TableExtents(db, "X1", "Y1", "HELMERT2D");
}

namespace {

// The largest and smallest of the values given; none without any.
struct Range {
  std::optional<double> max, min;
  void Add(const std::optional<double>& v) {
    if (!v) return;
    if (!max || *v > *max) max = v;
    if (!min || *v < *min) min = v;
  }
};

TPlotExtents ListExtents(const std::vector<PlotSourcePoint>& points) {
  Range north, east;
  for (const PlotSourcePoint& p : points) {
    north.Add(p.north);
    east.Add(p.east);
  }
  TPlotExtents e;
  // Without a northing the list counts as zeros, as a table without rows does.
  if (!north.max) return e;
  e.maxNorth = *north.max;
  e.minNorth = *north.min;
  // When no point has an easting, the east bounds stay 0 while the north bounds are set.
  e.maxEast = east.max.value_or(0);
  e.minEast = east.min.value_or(0);
  return e;
}

// Orders empty before any value, values by size.
int CompareOptional(const std::optional<double>& a, const std::optional<double>& b) {
  // When either side is empty, the result is the difference of presences: empty against 3 gives 0
  // - 1 = -1, and two empties give 0.
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return *a < *b ? -1 : *a > *b ? 1 : 0;
}

}  // namespace

TPlotExtents PointExtents(const std::vector<PlotSourcePoint>& references,
                          const std::vector<PlotSourcePoint>& newPoints) {
  const TPlotExtents second = ListExtents(references);
  const TPlotExtents first = ListExtents(newPoints);
  // Each bound is joined across both lists, so an empty list, whose extents are zeros, leaves the
  // other list's bounds; maxNorth 0 and 4500 give 4500.
  return {MaxNonZero(first.maxNorth, second.maxNorth), MinNonZero(first.minNorth, second.minNorth),
          MaxNonZero(first.maxEast, second.maxEast), MinNonZero(first.minEast, second.minEast)};
}

bool OpenHelmertPoints(Query& query) {
  // The constant 2 as TIP marks these rows as new points, the same tip MergedPlotPoints gives
  // newPoints.
  query.SetSQL("Select ID, SEC,NOKNO [NO], X1 GRIDX, Y1 GRIDY,2 TIP FROM MEMORY HELMERT2D");
  query.Open();
  return !query.IsEmpty();
}

std::vector<TPlotPoint> MergedPlotPoints(const std::vector<PlotSourcePoint>& references,
                                         const std::vector<PlotSourcePoint>& newPoints) {
  struct Entry {
    // Entries point into the caller's vectors, which stay unchanged for the whole call.
    const PlotSourcePoint* point;
    int tip;
  };
  std::vector<Entry> entries;
  entries.reserve(references.size() + newPoints.size());
  for (const PlotSourcePoint& p : references)
    if (p.north) entries.push_back({&p, 1});
  for (const PlotSourcePoint& p : newPoints)
    if (p.north) entries.push_back({&p, 2});
  const auto compare = [](const Entry& a, const Entry& b) {
    const PlotSourcePoint &p = *a.point, &q = *b.point;
    // Entries are ordered by id, then unselected before selected, then number, north, east and
    // tip.
    if (p.id != q.id) return p.id < q.id ? -1 : 1;
    if (p.selected != q.selected) return p.selected ? 1 : -1;
    if (const int c = p.number.compare(q.number)) return c < 0 ? -1 : 1;
    if (const int c = CompareOptional(p.north, q.north)) return c;
    if (const int c = CompareOptional(p.east, q.east)) return c;
    // tip is the last key, so a reference and a new point with the same values both stay, the
    // reference first; only identical entries from the same list collapse.
    return a.tip - b.tip;
  };
  std::sort(entries.begin(), entries.end(),
            [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
  // Points alike in every column are drawn once.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [&](const Entry& a, const Entry& b) { return compare(a, b) == 0; }),
                entries.end());
  std::vector<TPlotPoint> points;
  points.reserve(entries.size());
  for (const Entry& e : entries) {
    TPlotPoint& p = points.emplace_back();
    p.id = e.point->id;
    p.selected = e.point->selected;
    p.number = e.point->number;
    p.north = *e.point->north;
    p.east = e.point->east.value_or(0);
    p.tip = e.tip;
  }
  return points;
}

int SelectedPointCount(const std::vector<PlotSourcePoint>& references) {
  return static_cast<int>(std::count_if(references.begin(), references.end(),
                                        [](const PlotSourcePoint& p) { return p.selected; }));
}

TPlanePoint SelectedCentroid(const std::vector<PlotSourcePoint>& references) {
  // Each mean is the sum in row order divided by the number of values summed.
  double north = 0, east = 0;
  int northCount = 0, eastCount = 0;
  for (const PlotSourcePoint& p : references) {
    if (!p.selected) continue;
    if (p.north) north += *p.north, ++northCount;
    if (p.east) east += *p.east, ++eastCount;
  }
  // Northings and eastings are counted apart. Selected points with northings 10 and 20 and a
  // single easting 5 give (15, 5), and no selected values gives 0.
  return {northCount > 0 ? north / northCount : 0.0, eastCount > 0 ? east / eastCount : 0.0};
}

std::vector<std::string> SelectedPointsNear(const std::vector<PlotSourcePoint>& references,
                                            double limit, double north, double east) {
  std::vector<std::string> numbers;
  for (const PlotSourcePoint& p : references) {
    if (!p.selected || !p.north || !p.east) continue;
    const double dn = *p.north - north, de = *p.east - east;
    // The distance must be strictly below limit: a point 3 north and 4 east of the spot is 5 away
    // and is left out when limit is 5. Points missing either coordinate were skipped above.
    if (std::sqrt(dn * dn + de * de) < limit) numbers.push_back(p.number);
  }
  return numbers;
}

}  // namespace revevora
