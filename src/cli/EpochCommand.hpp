#pragma once
// `revevora-cli epoch`: the epoch sheet's operations in the order a user runs them.
//
//   revevora-cli epoch --points FILE [--mode 0|1] [--date YYYY-MM-DD]
//       [--base-epoch E] [--archive-epoch E] [--ellipsoid NAME] [--zone CM]
//       [--side left|right] [--shift] [--compute]
//       [--out FILE --view cartesian|grid] [--xlsx FILE] [--decimal . | ,]
//
// Reads the file (the zone then comes from the coordinates unless --zone gives it),
// applies mode, date and epochs, gives every row the ellipsoid (GRS80 unless named),
// shifts, computes, writes what is asked and prints NOKTA to standard output as CSV.
// Exit status: 0 done, 1 input refused (nothing written then), 2 usage error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.hpp"

namespace revevora {

// `args` are the words after "epoch". Results go to `out`, messages to `err`.
// `programFolder` holds SQL/ and the report templates.
int RunEpochCommand(const std::vector<std::string>& args,
                    const std::filesystem::path& programFolder, std::ostream& out,
                    std::ostream& err);

// The help text of the subcommand.
const char* EpochCommandHelp();

}  // namespace revevora
