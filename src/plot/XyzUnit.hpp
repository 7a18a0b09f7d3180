#pragma once
// Plane geometry on grid coordinates given as (northing, easting) pairs, in metres.
// Azimuths are in gon (400 per circle), measured from north towards east, in
// [0, 400). The plot uses these for its point symbols and for clipping the
// outline of the selected reference points to the drawing area.

namespace revevora {

struct TPlanePoint {
  double north = 0;
  double east = 0;
};

class TPLXYZOBJECT1 {
 public:
  static constexpr double kGonPerCircle = 400.0;

  // sqrt(a² + b²).
  static double Hypotenuse(double a, double b);
  static double PointDistance(const TPlanePoint& p, const TPlanePoint& q);
  // Distance and azimuth of the vector (dEast, dNorth). For dNorth = 0 the azimuth
  // is 100 (dEast > 0) or 300 (dEast < 0); with both zero `azimuth` is left as it
  // was. False when the angle cannot be formed (a non-finite input).
  static bool AzimuthAndDistance(double dEast, double dNorth, double& azimuth, double& distance);
  // The azimuth from q to p.
  static double Azimuth(const TPlanePoint& p, const TPlanePoint& q);
  // The point `distance` metres from `p` in the direction `azimuth` (gon).
  static TPlanePoint PolarPoint(const TPlanePoint& p, double distance, double azimuth);
  // The length of p − a projected on the direction from a to b.
  static double ProjectOnDirection(const TPlanePoint& p, const TPlanePoint& a,
                                   const TPlanePoint& b);

  // Where the lines through (a1, a2) and (b1, b2) meet. `within` is 3 when the
  // point lies on both segments, 1 on the first only, 2 on the second only, 0 on
  // neither. False for parallel lines (equal azimuths modulo 200 gon) or a
  // segment of zero length.
  static bool LineIntersection(const TPlanePoint& a1, const TPlanePoint& a2, const TPlanePoint& b1,
                               const TPlanePoint& b2, TPlanePoint& at, int& within);
};

}  // namespace revevora
