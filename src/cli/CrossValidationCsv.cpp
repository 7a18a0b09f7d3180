/*
 * Writes both methods' cross-validation records as CSV, one line per record. Each number goes
 * through a finiteness check that stops the write with ArithmeticError.
 */
#include "cli/CrossValidationCsv.hpp"

#include <cmath>

#include "cli/TableCsv.hpp"
#include "common/Error.hpp"

namespace revevora {
namespace {

void Number(long double value, std::ostream& out) {
  out << ',';
  // The comma is already written. A long double beyond double's range becomes infinite here and is
  // refused as well.
  const double d = static_cast<double>(value);
  if (!std::isfinite(d)) throw ArithmeticError("Çapraz doğrulamada sonlu olmayan bir sayı var");
  WriteCsvNumber(d, out);
}

}  // namespace

void WriteCrossValidationCsv(const std::array<TCrossValidation, 2>& both, std::ostream& out) {
  out << "NO,Method,Vx,Vy,Vz,EstVx,EstVy,EstVz,dN,dE,dU\n";
  for (const TCrossValidation& cv : both) {
    // Any method other than kSurfacePolynomialMethod is labelled "weighted".
    const char* method = cv.Method == kSurfacePolynomialMethod ? "polynomial" : "weighted";
    for (const TCrossValidationRecord& r : cv.Records) {
      WriteCsvText(r.NO, out);
      out << ',' << method;
      for (long double v : r.Known) Number(v, out);
      if (r.Estimated) {
        for (long double v : *r.Estimated) Number(v, out);
        Number(r.dN, out);
        Number(r.dE, out);
        Number(r.dU, out);
      } else {
        // The six empty fields take the place of EstVx, EstVy, EstVz, dN, dE and dU, so the line
        // keeps the header's eleven columns.
        out << ",,,,,,";
      }
      out << '\n';
    }
  }
}

}  // namespace revevora
