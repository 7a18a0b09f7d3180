#pragma once
// Transverse Mercator grid coordinates in 3° zones (k0 = 1) and 6° zones
// (k0 = 0.9996), and the central meridians of the zone lists.
//
// Grid X is the northing ("Yukarı"), grid Y the easting ("Sağa") with a false
// easting of 500000 m and no zone prefix; no false northing. Angles in radians
// (the central meridian λ0 too), lengths in metres; the central meridian helpers
// work in whole degrees. Computation in 80-bit extended; nothing allocates. A result
// that is not finite raises ArithmeticError.
//
// Method: Redfearn's series, forward to the eighth power of the longitude difference
// and inverse to the seventh, with the meridian arc to e⁶ and the footpoint latitude
// to n⁴. In a 3° zone (up to 1.5° from the central meridian, k0 = 1) and a 6° zone
// (up to 3°, k0 = 0.9996) over latitudes 34° to 44° the forward series agrees with an
// exact Transverse Mercator within 0.3 mm; inverse after forward in a 3° zone returns
// to the input within 0.3 mm on the ground. The series are kept term for term, not
// replaced by a Krüger series, so that grid coordinates agree to the last digit with
// those computed with the same series and kept in survey records.
#include <optional>

#include "geodesy/Ellipsoid.hpp"

namespace revevora {

struct GridPoint {
  long double northing = 0.0L;  // grid X, m
  long double easting = 0.0L;   // grid Y, m, with the false easting of 500000 m
};

struct LatitudeLongitude {
  long double phi = 0.0L;     // rad
  long double lambda = 0.0L;  // rad
};

inline constexpr long double kFalseEasting = 500000.0L;
inline constexpr long double kScaleFactor3 = 1.0L;     // 3° zones
inline constexpr long double kScaleFactor6 = 0.9996L;  // 6° zones

// Forward projection with scale factor k0 on the central meridian lambda0. Uses a
// and e of the ellipsoid (e² = e·e). On the central meridian the easting is exactly
// 500000 and the northing k0 times the meridian arc.
GridPoint GeographicToGrid(const TEllipsoidParams& ellipsoid, long double phi, long double lambda,
                           long double lambda0, long double k0);

// Footpoint latitude (rad) of a northing (m, k0 = 1) from a and the flattening f.
long double FootpointLatitude(long double a, long double f, long double northing);

// Inverse projection for 3° zones (k0 = 1). Uses a, f (for the footpoint) and e.
LatitudeLongitude GridToGeographic(const TEllipsoidParams& ellipsoid, long double northing,
                                   long double easting, long double lambda0);

// CartesianToGeographic, then GeographicToGrid with the k0 of the zone width:
// 3 → 1, 6 → 0.9996. Throws RangeError for any other width, and ArithmeticError as
// CartesianToGeographic does (a point on the polar axis).
GridPoint CartesianToGrid(int zoneWidth, const TEllipsoidParams& ellipsoid, long double x,
                          long double y, long double z, long double lambda0);

// GridToGeographic (3° zone), then GeographicToCartesian with the height h (m).
CartesianPoint GridToCartesian(const TEllipsoidParams& ellipsoid, long double northing,
                               long double easting, long double h, long double lambda0);

// Central meridian (whole degrees) of the 3° zone of a longitude in degrees:
// trunc((λ + 1.5) / 3) · 3, truncating toward zero. Throws RangeError for a longitude
// that is not finite or beyond ±1e6°.
int CentralMeridian3(long double longitudeDegrees);

// Central meridian of the 6° zone: trunc(λ / 6) · 6 + 3. Same domain as above.
int CentralMeridian6(long double longitudeDegrees);

// The zone lists of the sheets ("D.O.M"): entries "24", "27", … "45", entry i standing
// for the central meridian 24 + 3i degrees.
inline constexpr int kZoneListFirstMeridian = 24;
inline constexpr int kZoneListStep = 3;
inline constexpr int kZoneListSize = 8;

// The list entry of a central meridian, trunc((CM − 24) / 3), or nothing when that
// falls outside the list (CM 21 or 48, say).
std::optional<int> ZoneListEntry(int centralMeridian);

// The central meridian (whole degrees) of list entry 0 to 7; RangeError otherwise.
int ZoneListMeridian(int entry);

}  // namespace revevora
