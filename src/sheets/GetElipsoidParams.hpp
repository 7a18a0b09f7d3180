#pragma once
// The ellipsoid of a conversion run, loaded from the current row of the Elipsoid
// table (ADI, Byk_Eksen_a = a in m, BasiklikTersi = 1/f, Kck_Eksen_b = b in m,
// Eksantrisite_1 = e, Eksantrisite_2 = e').
#include <cstdint>

#include "geodesy/Ellipsoid.hpp"

namespace revevora {

class Table;

// Fills `target` from the current Elipsoid row: a, b, e and e' as stored,
// f = 1 / BasiklikTersi. An empty column reads as NaN. Throws ArithmeticError when
// BasiklikTersi is empty or 0 (target unchanged) and Error when the table has no
// current row.
void GetElipsoidParams(Table& tbElipsoid, TEllipsoidParams& target);

// Makes the Elipsoid row with this ID current; false (cursor kept) when there is none.
bool LocateElipsoid(Table& tbElipsoid, std::int64_t id);

}  // namespace revevora
