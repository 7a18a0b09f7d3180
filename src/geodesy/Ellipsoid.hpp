#pragma once
// The ellipsoid record and the conversion between Earth-centred Cartesian and
// geographic coordinates.
//
// Units: lengths in metres, angles in radians. Computation in 80-bit extended.
// Every routine here allocates nothing. A result that is not finite raises
// ArithmeticError; no routine returns NaN or infinity.

namespace revevora {

// One ellipsoid as the conversions use it. The conversions take e² as e·e in some
// formulas and as f·(2 − f) in others, so a record must be consistent:
// b = a(1 − f), e² = 2f − f², e'² = e²/(1 − e²).
struct TEllipsoidParams {
  long double a = 0.0L;       // semi-major axis, m
  long double b = 0.0L;       // semi-minor axis, m (kept, not used by the conversions)
  long double f = 0.0L;       // flattening
  long double e = 0.0L;       // first eccentricity, not squared
  long double ePrime = 0.0L;  // second eccentricity (kept, not used by the conversions)
};

// Refuses an Elipsoid row that no ellipsoid can have, with ArithmeticError naming
// the column: a (Byk_Eksen_a) must be finite and above 0; 1/f (BasiklikTersi)
// finite and above 1 (a flattening of 1 or more, or a negative one, is no
// ellipsoid); b, e and e' may be empty (NaN) but not infinite, and e, when given,
// lies in [0, 1). Checked where a row is edited and again where it is used, since
// data.abs may have been changed by another program.
void CheckEllipsoidRow(long double a, long double inverseFlattening, long double b, long double e,
                       long double ePrime);

// The record from the five values an Elipsoid row stores: a (Byk_Eksen_a), 1/f
// (BasiklikTersi), b (Kck_Eksen_b), e (Eksantrisite_1), e' (Eksantrisite_2).
// Pass NaN for an empty column. Throws as CheckEllipsoidRow; the values are then
// taken as they are.
TEllipsoidParams MakeEllipsoidParams(long double a, long double inverseFlattening, long double b,
                                     long double e, long double ePrime);

struct CartesianPoint {
  long double x = 0.0L;  // m
  long double y = 0.0L;  // m
  long double z = 0.0L;  // m
};

struct GeographicPoint {
  long double phi = 0.0L;     // latitude, rad
  long double lambda = 0.0L;  // longitude, rad, −π to π
  long double h = 0.0L;       // ellipsoidal height, m
};

// Bowring's closed form, evaluated once (no iteration), with the parametric latitude
// tan μ = (Z/p)·((1 − f) + e²a/r). Against an exact conversion over latitudes 34° to
// 44° and heights from −100 m to 5000 m it stays within 3e-13 rad (2 µm on the ground)
// in latitude and 3 nm in height.
// Throws ArithmeticError for a point on the polar axis (X = Y = 0), where the
// longitude is undefined and the formula divides by zero.
GeographicPoint CartesianToGeographic(const TEllipsoidParams& ellipsoid, long double x,
                                      long double y, long double z);

// Closed form with N = a / √(1 − sin²φ · f(2 − f)).
CartesianPoint GeographicToCartesian(const TEllipsoidParams& ellipsoid, long double phi,
                                     long double lambda, long double h);

// Direction angle of the vector (x, y), −π to π; the quadrant comes from the signs.
// ArcTanXY(0, 0) is 0. Throws ArithmeticError when x or y is NaN.
long double ArcTanXY(long double x, long double y);

// Spatial distance between two points, m. Throws ArithmeticError when a coordinate
// is NaN or the distance is beyond the extended range.
long double Distance3D(long double x1, long double y1, long double z1, long double x2,
                       long double y2, long double z2);

}  // namespace revevora
