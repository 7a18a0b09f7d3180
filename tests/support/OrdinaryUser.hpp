#pragma once
// Running a piece of a test as an ordinary user. Tests run as root in CI, and root
// writes into a folder of mode 0555 as into any other: the permission bits that
// stop the users of an installed program do not stop it. So a test of a read-only
// folder runs its body in a child process that, when the tests run as root, first
// becomes the unprivileged user "nobody"; run as an ordinary user, the child keeps
// that user, whom the bits stop anyway. Either way the folder is really read-only
// for the code under test, which is what it must find out by itself.
#include <sys/stat.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "common/Text.hpp"

namespace revevora::test {

// Users, fork and permission bits are POSIX; Windows runs the tests without them
// (README: Windows), with the snapshot below.
#ifndef _WIN32
inline constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Hands `path` and everything under it to the user the child will be (a no-op
// unless running as root), so that it can write there.
inline void GiveToOrdinaryUser(const std::filesystem::path& path) {
  if (!RunningAsRoot()) return;
  std::error_code ec;
  if (::lchown(path.c_str(), kNobody, kNobody) != 0)
    throw std::system_error(errno, std::generic_category());
  if (std::filesystem::is_directory(path, ec)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0)
        throw std::system_error(errno, std::generic_category());
    }
  }
}

// Runs `body` in a child process as an ordinary user and returns its result (0 for
// success by convention), or -1 when the child could not drop its privileges or
// did not end normally. The child ends with _exit: no exit-time handlers of the test
// program run in it. `environment` is set in the child before `body` runs (an empty
// value unsets the variable).
inline int RunAsOrdinaryUser(const std::function<int()>& body,
                             const std::map<std::string, std::string>& environment = {}) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (RunningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(120);
    }
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    int result = 121;
    try {
      result = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 120 ? -1 : WEXITSTATUS(status);
}
#endif

// What a folder holds, with sizes and modification times, its own time included:
// equal snapshots mean nothing was written there, not even a file created and
// removed again.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  auto describe = [](const std::filesystem::path& p) {
#ifdef _WIN32
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(p, ec);
    if (ec) return std::string("?");
    const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(p, ec) : 0;
    return std::to_string(size) + "@" +
           std::to_string(std::filesystem::last_write_time(p, ec).time_since_epoch().count()) +
           "/" + std::to_string(static_cast<int>(status.permissions()));
#else
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::string("?");
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "/" + std::to_string(st.st_mode);
#endif
  };
  entries["."] = describe(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    entries[PathText(std::filesystem::relative(entry.path(), folder))] = describe(entry.path());
  }
  return entries;
}

}  // namespace revevora::test
