#pragma once
// The unit Functions: the plain numeric routines of the geodesy core. Include the
// part headers directly where only one is needed.
#include "geodesy/AngleText.hpp"
#include "geodesy/Combinatorics.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/Epoch.hpp"
#include "geodesy/MapSheet.hpp"
#include "geodesy/TransverseMercator.hpp"
