#pragma once
// What every command of revevora-cli shares: its exit statuses, the usage error of
// its arguments, the frame that turns parsing, help and refusals into those
// statuses, the check of every target before the first is written and the
// temporary workbook, so that every command answers a mistake in the same words and leaves nothing behind.
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "platform/FileReplace.hpp"

namespace revevora {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// A mistake in the command's words (an unknown option, a missing value): exit 2.
class UsageError : public Error {
 public:
  using Error::Error;
};

// Input the command refuses (a file, a value, a missing folder): exit 1.
class Refused : public Error {
 public:
  using Error::Error;
};

// Every file a command writes is checked before the first one is: a target in a
// folder that is not there, a folder, a device or a read-only file would fail only
// after other files were written. A refusal leaves none written.
inline void CheckTargets(
    std::initializer_list<const std::optional<std::filesystem::path>*> targets) {
  for (const auto* target : targets) {
    if (!*target) continue;
    const std::filesystem::path folder = (*target)->parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
      throw Refused("'" + PathText(**target) + "' yazılamaz: '" + PathText(folder) +
                    "' klasörü yok");
    try {
      CheckWriteTarget(**target);
    } catch (const FileWriteError& e) {
      throw Refused(e.what());
    }
  }
}

// A filled workbook in the temporary folder, removed when the command is done with
// it, whether its copy to the user's file succeeded or not.
class TemporaryWorkbook {
 public:
  TemporaryWorkbook() = default;
  ~TemporaryWorkbook() { Remove(); }
  TemporaryWorkbook(const TemporaryWorkbook&) = delete;
  TemporaryWorkbook& operator=(const TemporaryWorkbook&) = delete;

  void Set(std::filesystem::path file) {
    Remove();
    file_ = std::move(file);
  }
  const std::filesystem::path& File() const { return file_; }

 private:
  void Remove() {
    std::error_code ignored;
    if (!file_.empty()) std::filesystem::remove(file_, ignored);
  }
  std::filesystem::path file_;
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
