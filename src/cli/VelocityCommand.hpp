#pragma once
// `revevora-cli velocity`: the velocity sheet's operations in the order a user runs
// them.
//
//   revevora-cli velocity --tutga FILE --new FILE [--grid --zone CM]
//       --ref-epoch E --epoch E [--method weighted|polynomial]
//       [--tutga-select all|N1,N2,…] [--new-select all|N1,…] [--out FILE.xlsx]
//       [--to-epoch-sheet] [--cross-validate FILE.csv] [--decimal . | ,]
//   revevora-cli velocity --tutga FILE --cross-validate FILE.csv
//       [--ref-epoch E --epoch E] [--tutga-select all|N1,N2,…] [--decimal . | ,]
//
// Reads both files, selects the points (all unless named), runs the estimation and
// prints SONUC (or, with --to-epoch-sheet, NOKTA after the hand-over) as CSV.
// --cross-validate writes the leave-one-out results of both methods over the
// selected references (CrossValidationCsv.hpp) and their summaries on standard
// error; without --new it reads the reference file only and prints nothing.
// Exit status: 0 when at least one point was estimated (each refused point a
// message on standard error), 1 when nothing could be estimated (nothing printed,
// no file written), 2 usage error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace revevora {

// `args` are the words after "velocity". Results go to `out`, messages to `err`.
int RunVelocityCommand(const std::vector<std::string>& args,
                       const std::filesystem::path& programFolder, std::ostream& out,
                       std::ostream& err);

const char* VelocityCommandHelp();

}  // namespace revevora
