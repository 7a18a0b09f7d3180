#pragma once
// What every command of revevora-cli shares: its exit statuses, the usage error of
// its arguments, and the frame that turns parsing, help and refusals into those
// statuses, so that every command answers a mistake in the same words.
#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.hpp"

namespace revevora {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// A mistake in the command's words (an unknown option, a missing value): exit 2.
class UsageError : public Error {
 public:
  using Error::Error;
};

// Parses `args` with `parse` (which throws UsageError), prints `help` for --help,
// else runs `run(options)` and reports whatever it throws as a refusal.
template <class Parse, class Run>
int RunCommand(std::string_view name, const char* help, const std::vector<std::string>& args,
               Parse parse, Run run, std::ostream& out, std::ostream& err) {
  decltype(parse(args)) options;
  try {
    options = parse(args);
  } catch (const UsageError& e) {
    err << "revevora-cli " << name << ": " << e.what() << "\n"
        << "Yardım için: revevora-cli " << name << " --help\n";
    return kExitUsage;
  }
  if (options.help) {
    out << help;
    return kExitDone;
  }
  try {
    return run(options);
  } catch (const std::exception& e) {
    err << "Hata: " << e.what() << "\n";
    return kExitRefused;
  }
}

}  // namespace revevora
