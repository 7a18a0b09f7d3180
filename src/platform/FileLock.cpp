#include "platform/FileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace revevora {

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing lets the lock go
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
}

std::optional<FileLock> FileLock::TryLock(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // flock locks belong to the open file, not the process: a second open in the
  // same process is refused as another process would be.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

}  // namespace revevora
