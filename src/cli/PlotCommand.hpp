#pragma once
// `revevora-cli plot`: the plot window's drawing written to an image file.
//
//   revevora-cli plot --mode 1 [--tutga FILE] [--new FILE] [--select all|N1,…]
//                     (--png FILE | --svg FILE) [--size N] [--decimal . | ,]
//   revevora-cli plot --mode 2 (--common FILE | --sys1 FILE [--sys2 FILE])
//                     [--select all|N1,…] (--png FILE | --svg FILE) [--size N]
//                     [--decimal . | ,]
//
// The points are read as the sheets read them (mode 1: the zone from the data),
// selected as named, fitted to all points and drawn on black as the window draws
// them; --size N scales the whole drawing to N × N pixels (default 500).
// Exit status: 0 written, 1 input refused (nothing written), 2 usage error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace revevora {

int RunPlotCommand(const std::vector<std::string>& args, const std::filesystem::path& programFolder,
                   std::ostream& out, std::ostream& err);

}  // namespace revevora
