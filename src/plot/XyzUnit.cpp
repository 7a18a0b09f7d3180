/*
 * Implements the plane geometry helpers as static functions sharing no state. Distances come from
 * Hypotenuse, and azimuths come from atan2 converted to gon and wrapped into [0, 400).
 * LineIntersection finds the meeting point with a cross product, then tests it against each
 * segment by projecting it onto that segment's direction with a small relative tolerance.
 */
#include "plot/XyzUnit.hpp"

#include <cmath>
#include <numbers>

namespace revevora {

namespace {

constexpr double kRadPerGon = std::numbers::pi / 200.0;

// An intersection computed at a segment's end may land a rounding error outside.
bool Within(double projection, double length) {
  // The tolerance grows with the segment; a 100 m segment allows 1e-7 m either side.
  const double slack = 1e-9 * length;
  return projection >= -slack && projection <= length + slack;
}

}  // namespace

double TPLXYZOBJECT1::Hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

double TPLXYZOBJECT1::PointDistance(const TPlanePoint& p, const TPlanePoint& q) {
  return Hypotenuse(q.north - p.north, q.east - p.east);
}

bool TPLXYZOBJECT1::AzimuthAndDistance(double dEast, double dNorth, double& azimuth,
                                       double& distance) {
  // The distance is written before the finiteness test, so it is set even when false is returned.
  distance = Hypotenuse(dEast, dNorth);
  if (!std::isfinite(dEast) || !std::isfinite(dNorth)) return false;
  if (dNorth == 0) {
    if (dEast > 0) azimuth = 100;
    if (dEast < 0) azimuth = 300;
    return true;
  }
  // atan2(east, north) measures from north towards east; dEast = -1, dNorth = 1 gives -50 gon,
  // wrapped to 350.
  double a = std::atan2(dEast, dNorth) / kRadPerGon;
  if (a < 0) a += kGonPerCircle;
  azimuth = a;
  return true;
}

double TPLXYZOBJECT1::Azimuth(const TPlanePoint& p, const TPlanePoint& q) {
  double azimuth = 0, distance = 0;
  // Passing p minus q gives the direction from q to p.
  AzimuthAndDistance(p.east - q.east, p.north - q.north, azimuth, distance);
  return azimuth;
}

TPlanePoint TPLXYZOBJECT1::PolarPoint(const TPlanePoint& p, double distance, double azimuth) {
  const double a = azimuth * kRadPerGon;
  return {p.north + distance * std::cos(a), p.east + distance * std::sin(a)};
}

double TPLXYZOBJECT1::ProjectOnDirection(const TPlanePoint& p, const TPlanePoint& a,
                                         const TPlanePoint& b) {
  // Azimuth(b, a) is the direction from a to b, so the projection runs along a to b.
  const double alpha = Azimuth(b, a) * kRadPerGon;
  return std::cos(alpha) * (p.north - a.north) + std::sin(alpha) * (p.east - a.east);
}

bool TPLXYZOBJECT1::LineIntersection(const TPlanePoint& a1, const TPlanePoint& a2,
                                     const TPlanePoint& b1, const TPlanePoint& b2, TPlanePoint& at,
                                     int& within) {
  within = 0;
  const double la = PointDistance(a1, a2), lb = PointDistance(b1, b2);
  // The negated test also rejects NaN lengths.
  if (!(la > 0) || !(lb > 0)) return false;
  // Parallel when the directions agree modulo 200 gon; the cross product says the
  // same without the wrap-around of the azimuths.
  const double dn1 = a2.north - a1.north, de1 = a2.east - a1.east;
  const double dn2 = b2.north - b1.north, de2 = b2.east - b1.east;
  const double cross = dn1 * de2 - de1 * dn2;
  // The bound is relative to both lengths, so it tests the sine of the angle between the lines
  // rather than a scale-dependent value.
  if (std::fabs(cross) <= 1e-12 * la * lb) return false;
  // t is the position along the first line: 0 at a1 and 1 at a2.
  const double t = ((b1.north - a1.north) * de2 - (b1.east - a1.east) * dn2) / cross;
  at = {a1.north + t * dn1, a1.east + t * de1};
  const bool onA = Within(ProjectOnDirection(at, a1, a2), la);
  const bool onB = Within(ProjectOnDirection(at, b1, b2), lb);
  within = onA && onB ? 3 : onA ? 1 : onB ? 2 : 0;
  return true;
}

}  // namespace revevora
