#pragma once
// An advisory lock on a file, held by a process while the file is in use. The
// operating system lets it go when the process ends however it ends, so a file
// whose lock can be taken has no living owner: what a killed run left behind can
// be told from what a running one is using.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace revevora {

class FileLock {
 public:
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on the existing file `path` without waiting (the file is
  // opened, never created or followed through a link); none when another process
  // holds it or the file cannot be opened.
  static std::optional<FileLock> TryLock(const std::filesystem::path& path);

 private:
  // A descriptor on POSIX, a HANDLE on Windows; -1 when none is held.
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;
};

}  // namespace revevora
