#pragma once
// The velocity sheet's leave-one-out results as CSV for other programs: one line
// per reference station and method, the weighted average's lines first, then the
// surface polynomial's, each in the references' order, under the header
//
//   NO,Method,Vx,Vy,Vz,EstVx,EstVy,EstVz,dN,dE,dU
//
// Method is "weighted" or "polynomial"; Vx, Vy, Vz the known and EstVx, EstVy,
// EstVz the estimated velocity in m/year; dN, dE, dU known minus estimated in the
// station's north, east, up frame in mm/year. A refused station has the Est and d
// fields empty. Numbers as the table CSV writes them ('.', shortest text).
#include <array>
#include <ostream>

#include "estimation/CrossValidation.hpp"

namespace revevora {

void WriteCrossValidationCsv(const std::array<TCrossValidation, 2>& both, std::ostream& out);

}  // namespace revevora
