// Conversions per second over a table of points spread over Turkey, as the sheets
// run them once per row.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/Separators.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"

namespace {

using namespace revevora;

// The factor that turns degrees into radians, in long double.
constexpr long double kDeg = std::numbers::pi_v<long double> / 180.0L;

// Derives f = 1/invF, e = √(2f − f²) and the semi-minor axis a(1 − f) with a = 6378137, then
// passes them to MakeEllipsoidParams with 0 as the last argument.
TEllipsoidParams Grs80() {
  const long double invF = 298.257222101L;
  const long double f = 1.0L / invF;
  const long double e = std::sqrt(2.0L * f - f * f);
  return MakeEllipsoidParams(6378137.0L, invF, 6378137.0L * (1.0L - f), e, 0.0L);
}

// Builds 1000 points, with latitude stepped by i % 37 over 36–42°, longitude by i % 41 over
// 31.6–34.4° and height by i % 13 in 50 m steps; i = 40 gives 36.486°, 34.332° and 50 m.
std::vector<CartesianPoint> PointTable() {
  const TEllipsoidParams grs80 = Grs80();
  std::vector<CartesianPoint> points;
  for (int i = 0; i < 1000; ++i) {
    const long double lat = 36.0L + 6.0L * (i % 37) / 37.0L;
    const long double lon = 31.6L + 2.8L * (i % 41) / 41.0L;
    points.push_back(GeographicToCartesian(grs80, lat * kDeg, lon * kDeg, 50.0L * (i % 13)));
  }
  return points;
}

void BM_CartesianToGrid3(benchmark::State& state) {
  const TEllipsoidParams grs80 = Grs80();
  const std::vector<CartesianPoint> points = PointTable();
  for (auto _ : state) {
    for (const CartesianPoint& p : points) {
      // Every point is converted with the same first argument 3 and the same 33° angle.
      benchmark::DoNotOptimize(CartesianToGrid(3, grs80, p.x, p.y, p.z, 33.0L * kDeg));
    }
  }
  // Items are iterations times the 1000 points, so the rate reads as conversions per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_CartesianToGrid3);

void BM_CartesianToGeographic(benchmark::State& state) {
  const TEllipsoidParams grs80 = Grs80();
  const std::vector<CartesianPoint> points = PointTable();
  for (auto _ : state) {
    for (const CartesianPoint& p : points) {
      benchmark::DoNotOptimize(CartesianToGeographic(grs80, p.x, p.y, p.z));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_CartesianToGeographic);

void BM_GridToCartesian(benchmark::State& state) {
  const TEllipsoidParams grs80 = Grs80();
  // The grid points are built before the loop, so only GridToCartesian is timed; each call passes
  // the same 100.0 as its fourth argument.
  std::vector<GridPoint> grid;
  for (const CartesianPoint& p : PointTable()) {
    grid.push_back(CartesianToGrid(3, grs80, p.x, p.y, p.z, 33.0L * kDeg));
  }
  for (auto _ : state) {
    for (const GridPoint& g : grid) {
      benchmark::DoNotOptimize(GridToCartesian(grs80, g.northing, g.easting, 100.0L, 33.0L * kDeg));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_GridToCartesian);

void BM_FormatCoordinate(benchmark::State& state) {
  // value grows by 0.0001 each iteration, so successive calls format different numbers.
  long double value = 4412345.6789L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatPattern("#######0.0000", value, kTurkishSeparators));
    value += 0.0001L;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatCoordinate);

}  // namespace
