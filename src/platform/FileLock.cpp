#include "platform/FileLock.hpp"

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace revevora {

#ifdef _WIN32
namespace {
// The lock covers one byte far beyond any real end of file: Windows locks are
// mandatory on the bytes they cover, and the owner must still read and write its
// file through other handles.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace
#endif

FileLock::~FileLock() {
  if (handle_ == -1) return;
#ifdef _WIN32
  ::CloseHandle(AsHandle(handle_));  // closing lets the lock go
#else
  ::close(static_cast<int>(handle_));  // closing lets the lock go
#endif
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

std::optional<FileLock> FileLock::TryLock(const std::filesystem::path& path) {
#ifdef _WIN32
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  // Byte-range locks belong to the handle: a second handle in the same process is
  // refused as another process would be.
  OVERLAPPED where{};
  where.OffsetHigh = kLockOffsetHigh;
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    ::CloseHandle(h);
    return std::nullopt;
  }
  return FileLock(reinterpret_cast<std::intptr_t>(h));
#else
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // flock locks belong to the open file, not the process: a second open in the
  // same process is refused as another process would be.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
#endif
}

}  // namespace revevora
