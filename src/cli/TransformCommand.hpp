#pragma once
// `revevora-cli transform`: the transformation sheet's operations in the order a
// user runs them.
//
//   revevora-cli transform (--common FILE | --sys1 FILE --sys2 FILE)
//       [--kind helmert|affine]
//       (--manual --select all|N1,… | --auto [--m0 CM] [--max-correction CM]
//        [--scale PPM] [--min N] [--max N] [--mandatory N1,…]
//        [--no-all-consistent] [--order desc|asc])
//       [--dns FILE] [--dns-reverse FILE] [--backup FILE.DYD] [--restore FILE.DYD]
//       [--xlsx FILE] [--decimal . | ,]
//
// Prints HELMERT2D and then HELMERTSONUC2D as CSV, a blank line between them.
// `--restore` alone is a whole command. Exit status: 0 done, 1 input refused
// (nothing written), 2 usage error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace revevora {

// `args` are the words after "transform". Results go to `out`, messages to `err`.
int RunTransformCommand(const std::vector<std::string>& args,
                        const std::filesystem::path& programFolder, std::ostream& out,
                        std::ostream& err);

const char* TransformCommandHelp();

}  // namespace revevora
