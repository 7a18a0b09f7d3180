// FolderAccess on POSIX systems (Linux): mkstemp for the probe, the XDG base
// directories for the data folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/FolderAccess.hpp"

namespace revevora {

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  // mkstemp creates the file exclusively (O_CREAT | O_EXCL, mode 0600) under a name
  // no other process holds, so two programs starting at once cannot meet.
  std::string probe = (folder / ".revevora-yazma-denemesi-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::filesystem::path UserAppDataFolder(std::string_view applicationName) {
  std::filesystem::path base;
  const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
  if (xdgDataHome && *xdgDataHome) {
    base = xdgDataHome;  // taken as it stands, as Qt 6.4 takes it
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : "/") / ".local" / "share";
  }
  return base / applicationName;
}

}  // namespace revevora
