#pragma once
// `revevora-cli jeoformat`: the geodetic-format sheet's operations.
//
//   revevora-cli jeoformat --points FILE | --jdf FILE [--save-jdf FILE]
//       [--form hgk|tkgm|sirali|tkgm-a4 [--sheet50 NAME] --out FILE.xlsx]
//       [--decimal . | ,]
//
// Imports a point file (or loads a geodetic-format file), writes what is asked and
// prints jeoFormat to standard output as CSV. Exit status: 0 done, 1 input refused
// (nothing printed or written then), 2 usage error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace revevora {

// `args` are the words after "jeoformat". Results go to `out`, messages to `err`.
int RunJeoFormatCommand(const std::vector<std::string>& args,
                        const std::filesystem::path& programFolder, std::ostream& out,
                        std::ostream& err);

const char* JeoFormatCommandHelp();

}  // namespace revevora
