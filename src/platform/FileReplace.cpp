#include "platform/FileReplace.hpp"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "common/Text.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h names ReplaceFile as a macro for its own function; this unit defines ours.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace revevora {
namespace {

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "erişim izni yok";
    case EROFS:
      return "dosya sistemi salt okunur";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "diskte yer kalmadı";
    case ENOENT:
    case ENOTDIR:
      return "klasör bulunamadı";
    case EISDIR:
      return "bu adda bir klasör var";
    case EINVAL:
      return "dosya adı geçersiz";
    default:
      return "sistem hatası " + std::to_string(error);
  }
}

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& reason) {
  throw FileWriteError("'" + PathText(target) + "' dosyası yazılamadı (" + reason +
                       "). Varsa eski dosya olduğu gibi duruyor.");
}

#ifdef _WIN32
long ProcessId() { return static_cast<long>(::GetCurrentProcessId()); }
#else
long ProcessId() { return static_cast<long>(::getpid()); }
#endif

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  // A forked child would otherwise walk the same names as its parent and its
  // siblings, and after crashes find them all taken by partial files left behind.
  thread_local long seededFor = ProcessId();
  if (const long pid = ProcessId(); pid != seededFor) {
    random.seed(std::random_device{}());
    seededFor = pid;
  }
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string text;
  for (int i = 0; i < 12; ++i) text += kLetters[pick(random)];
  return text;
}

#ifdef _WIN32

// Windows: an exclusive create and a replacing move written through before it
// returns. Folders need no flush there.
int OpenExclusive(const std::filesystem::path& path, int /*mode*/) {
  const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
  return fd >= 0 ? fd : -errno;
}
long WriteSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
}
bool SyncAndClose(int fd) {
  const bool ok = ::_commit(fd) == 0;
  return ::_close(fd) == 0 && ok;
}
void CloseQuietly(int fd) { ::_close(fd); }
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : EACCES;
}
void SyncFolder(const std::filesystem::path&) {}

#else

int OpenExclusive(const std::filesystem::path& path, int mode) {
  // O_EXCL with O_CREAT refuses an existing name, a planted symbolic link included.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return -errno;
  // The mode given to open is filtered by the umask; the old file's bits are meant.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return -error;
  }
  return fd;
}
long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
bool SyncAndClose(int fd) {
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}
void CloseQuietly(int fd) { ::close(fd); }
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
// The rename lasts only once the folder's entry is on the disk.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

#endif

// Writes all of `bytes`; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = WriteSome(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// `fill` writes through the open descriptor or, when it needs a path, closes it
// first and writes by name.
void Replace(const std::filesystem::path& target, const std::function<void(int fd)>& fillFd,
             const std::function<void(const std::filesystem::path&)>& fillPath) {
  namespace fs = std::filesystem;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  // The new file keeps the old one's permission bits; a new file gets the usual
  // 0644, less the umask.
  int mode = 0644;
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::exists(old)) {
    if (fs::is_directory(old)) Fail(target, Reason(EISDIR));
    const fs::perms bits = old.permissions();
    if ((bits & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
        fs::perms::none) {
      Fail(target, "dosya salt okunur");
    }
    mode = static_cast<int>(bits & fs::perms::mask);
  } else {
#ifndef _WIN32
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~static_cast<int>(mask);
#endif
  }

  fs::path partial;
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    // Built as a path, not as narrow text: on Windows the name may hold letters
    // beyond the system's code page.
    fs::path name = ".";
    name += target.filename();
    name += "." + RandomSuffix() + ".yaziliyor";
    partial = folder / name;
    fd = OpenExclusive(partial, mode);
    if (fd >= 0) break;
    if (fd != -EEXIST || attempt >= 100) Fail(target, Reason(-fd));
  }

  const auto removePartial = [&] {
    std::error_code ignored;
    fs::remove(partial, ignored);
  };
  try {
    if (fillFd) {
      fillFd(fd);
      if (!SyncAndClose(fd)) {
        fd = -1;
        throw Error(Reason(errno));
      }
    } else {
      CloseQuietly(fd);
      fd = -1;
      fillPath(partial);
#ifdef _WIN32
      const int again = ::_wopen(partial.c_str(), _O_WRONLY | _O_BINARY);
#else
      const int again = ::open(partial.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
#endif
      if (again < 0 || !SyncAndClose(again)) throw Error("diske yazılamadı");
    }
    fd = -1;
  } catch (const Error& error) {
    if (fd >= 0) CloseQuietly(fd);
    removePartial();
    Fail(target, error.what());
  } catch (...) {
    if (fd >= 0) CloseQuietly(fd);
    removePartial();
    throw;
  }
  if (const int error = RenameOver(partial, target); error != 0) {
    removePartial();
    Fail(target, Reason(error));
  }
  SyncFolder(folder);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& partial)>& write) {
  Replace(target, nullptr, write);
}

void ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
  Replace(
      target,
      [&](int fd) {
        if (!WriteAll(fd, bytes)) throw Error(Reason(errno));
      },
      nullptr);
}

bool CreateFileExclusively(const std::filesystem::path& path) {
  const int fd = OpenExclusive(path, 0600);
  if (fd >= 0) {
    CloseQuietly(fd);
    return true;
  }
  if (fd == -EEXIST) return false;
  Fail(path, Reason(-fd));
}

}  // namespace revevora
