#include "sheets/BackupWorkFiles.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FileLock.hpp"
#include "reports/ReportFiles.hpp"

namespace revevora {

namespace {

// The reserved name, the database beside it and that database's journal.
constexpr const char* kBackupWorkSuffixes[] = {"", ".db", ".db-journal"};
// Younger than this a file may be one a save has just created and not yet locked.
constexpr auto kStaleAfter = std::chrono::seconds(5);

}  // namespace

void RemoveStaleBackupWorkFiles() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) return;
  const auto now = fs::file_time_type::clock::now();
  const auto stale = [&](const fs::path& file) {
    std::error_code e;
    if (!fs::is_regular_file(fs::symlink_status(file, e))) return false;
    const auto written = fs::last_write_time(file, e);
    return !e && now - written >= kStaleAfter;
  };
  // Each work file with the reserved name it belongs to (itself for that name).
  std::vector<std::pair<fs::path, fs::path>> found;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const std::string_view suffix : kBackupWorkSuffixes) {
      if (name.size() < suffix.size() || !name.ends_with(suffix)) continue;
      const std::string reserved = name.substr(0, name.size() - suffix.size());
      if (IsUniqueTempFileName(reserved, kBackupWorkExtension))
        found.emplace_back(it->path(), folder / reserved);
    }
  }
  std::error_code ignored;
  // A running save holds the lock of its reserved name; a killed one left it
  // unlocked, or had already removed it. The reserved names go last, so that the
  // files beside them are judged by them.
  for (const bool reservedNames : {false, true}) {
    for (const auto& [file, reserved] : found) {
      if ((file == reserved) != reservedNames || !stale(file)) continue;
      if (fs::exists(fs::symlink_status(reserved, ignored)) && !FileLock::TryLock(reserved))
        continue;
      fs::remove(file, ignored);
    }
  }
}

}  // namespace revevora
