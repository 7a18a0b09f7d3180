#pragma once
// Point sets for the engine's tests, built so that their expected values are
// known without the engine.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "transform/Donusum_2D.hpp"

namespace revevora::testdata {

// System 1 scattered over a few kilometres; system 2 = scale m, rotation θ
// (grad) and shift applied to it, plus normal noise (metres) from a fixed seed.
inline void FillSimilarity(TDonusum2D& engine, int count, long double scale, long double grad,
                           double noise, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> spread(-2500.0, 2500.0);
  std::normal_distribution<double> error(0.0, noise);
  const long double theta = grad * std::acos(-1.0L) / 200.0L;
  const long double ka = scale * std::cos(theta), kb = scale * std::sin(theta);
  engine.ClearPoints();
  for (int i = 0; i < count; ++i) {
    TPointRec2D p;
    p.NokNo = "N";
    p.NokNo += std::to_string(i + 1);
    p.X1 = 4512000.0L + spread(rng);
    p.Y1 = 512000.0L + spread(rng);
    p.X2 = ka * p.X1 - kb * p.Y1 + 1234.5L + error(rng);
    p.Y2 = kb * p.X1 + ka * p.Y1 - 321.25L + error(rng);
    p.Sec = true;
    engine.AddPoint();
    engine.SetPoint(i + 1, p);
  }
  engine.CountSelected();
}

// A 100 m square (far from the origin) whose system 2 is system 1 carried by
// X2 = ka·X1 − kb·Y1, Y2 = kb·X1 + ka·Y1 and then moved in X by +d, −d, +d, −d
// (times sign). That pattern is orthogonal to every Helmert parameter, so the
// solution is exactly (ka, kb) with corrections ∓d in X, 0 in Y, and m0 = d,
// all in exact binary arithmetic when ka, kb and d are dyadic.
inline void FillSquare(TDonusum2D& engine, long double ka, long double kb, long double d,
                       long double sign = 1) {
  const long double x[] = {0, 100, 100, 0}, y[] = {0, 0, 100, 100};
  const long double pattern[] = {1, -1, 1, -1};
  engine.ClearPoints();
  for (int i = 0; i < 4; ++i) {
    TPointRec2D p;
    p.NokNo = "K";
    p.NokNo += std::to_string(i + 1);
    p.X1 = 4512000 + x[i];
    p.Y1 = 512000 + y[i];
    p.X2 = ka * x[i] - kb * y[i] + 4000 + sign * pattern[i] * d;
    p.Y2 = kb * x[i] + ka * y[i] + 7000;
    p.Sec = true;
    engine.AddPoint();
    engine.SetPoint(i + 1, p);
  }
  engine.CountSelected();
}

// Selects exactly the listed 1-based indices.
inline void Select(TDonusum2D& engine, const std::vector<int>& indices) {
  engine.SelectAll(false);
  for (const int i : indices) {
    TPointRec2D p = engine.GetPoint(i);
    p.Sec = true;
    engine.SetPoint(i, p);
  }
  engine.CountSelected();
}

}  // namespace revevora::testdata
