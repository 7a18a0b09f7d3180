/*
 * Reads the ellipsoid constants of the Elipsoid table's current row into TEllipsoidParams, and
 * moves that cursor by ID; GetElipsoidParams uses whichever row LocateElipsoid or other code left
 * current.
 */
#include "sheets/GetElipsoidParams.hpp"

#include <limits>

#include "common/Error.hpp"
#include "data/Table.hpp"

namespace revevora {
namespace {

long double StoredOrNaN(Table& table, const char* column) {
  const Field& field = table.FieldByName(column);
  // An empty column becomes NaN rather than an error, which leaves the check to
  // MakeEllipsoidParams.
  return field.IsNull() ? std::numeric_limits<long double>::quiet_NaN()
                        : static_cast<long double>(field.AsFloat());
}

}  // namespace

void GetElipsoidParams(Table& tbElipsoid, TEllipsoidParams& target) {
  if (tbElipsoid.IsEmpty()) throw Error("Elipsoid tablosunda kayıt yok");
  target = MakeEllipsoidParams(
      StoredOrNaN(tbElipsoid, "Byk_Eksen_a"), StoredOrNaN(tbElipsoid, "BasiklikTersi"),
      StoredOrNaN(tbElipsoid, "Kck_Eksen_b"), StoredOrNaN(tbElipsoid, "Eksantrisite_1"),
      StoredOrNaN(tbElipsoid, "Eksantrisite_2"));
}

bool LocateElipsoid(Table& tbElipsoid, std::int64_t id) {
  return tbElipsoid.Locate("ID", Value{id});
}

}  // namespace revevora
