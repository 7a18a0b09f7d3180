#include "platform/FileReplace.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "common/Text.hpp"
#include "platform/SystemError.hpp"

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

std::string Reason(int error) { return SystemErrorReason(error); }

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

// Where a save's bytes go: a regular file replaced whole (`file`, links followed),
// or a stream written through (`stream`, an open descriptor owned here).
struct Destination {
  std::filesystem::path file;
  int stream = -1;
};

#ifdef _WIN32

// Windows has no FIFOs or device names a user would give as an output file;
// a folder is refused, anything else is replaced as a file.
Destination Resolve(const std::filesystem::path& target, bool /*open*/) {
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) Fail(target, Reason(EISDIR));
  return {target, -1};
}

#else

// The standard streams by name: a user who writes "--out /dev/stdout" means the
// stream the program was given, whatever it is (a pipe, a terminal, a file the
// shell opened), never a file put in its place.
int StandardStreamNumber(const std::filesystem::path& target) {
  const std::string name = target.string();
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.size() - prefix.size() <= 6 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      return std::stoi(name.substr(prefix.size()));
  }
  return -1;
}

// The file a chain of symbolic links ends at (it may not exist yet: a dangling
// link names the file to create).
std::filesystem::path FollowLinks(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  fs::path at = target;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) Fail(target, Reason(ec.value()));
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  Fail(target, Reason(ELOOP));
}

bool IsNullDevice(const struct stat& st) {
  struct stat null {};
  return ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == st.st_rdev;
}

// A terminal by its name: other character devices are never opened, since
// opening some of them (a watchdog, a tape) already acts.
bool IsTerminalName(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string name = std::filesystem::canonical(file, ec).string();
  return !ec && (name == "/dev/tty" || name.rfind("/dev/pts/", 0) == 0);
}

// Opens a FIFO or terminal for writing without waiting: a FIFO nobody reads would
// otherwise block the program for ever. Then blocking, so that a slow reader is
// waited for rather than refused.
int OpenStream(const std::filesystem::path& target, const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(target, Reason(errno));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(target, Reason(error));
  }
  return fd;
}

// What `target` names, refusing what is no file to save: a folder, a block or
// character device other than the null device and a terminal, a socket. With
// `open`, a stream is opened (a FIFO nobody reads is refused); without, nothing
// is opened, so that a check leaves a FIFO's reader waiting for the real write.
Destination Resolve(const std::filesystem::path& target, bool open) {
  if (const int number = StandardStreamNumber(target); number >= 0) {
    if (::fcntl(number, F_GETFD) < 0) Fail(target, "standart akış açık değil");
    if (!open) return {{}, -1};
    const int fd = ::fcntl(number, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) Fail(target, Reason(errno));
    return {{}, fd};
  }
  const std::filesystem::path file = FollowLinks(target);
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return {file, -1};
    Fail(target, Reason(errno));
  }
  if (S_ISREG(st.st_mode)) return {file, -1};
  if (S_ISDIR(st.st_mode)) Fail(target, Reason(EISDIR));
  if (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && (IsNullDevice(st) || IsTerminalName(file))))
    return {{}, open ? OpenStream(target, file) : -1};
  if (S_ISSOCK(st.st_mode)) Fail(target, "bir soket; üzerine dosya yazılmaz");
  Fail(target, "bir aygıt; üzerine dosya yazılmaz");
}

#endif

[[noreturn]] void FailStream(const std::filesystem::path& target, const std::string& reason) {
  throw FileWriteError("'" + PathText(target) + "' yazılamadı (" + reason + ").");
}

// A stream takes the bytes as they come; there is nothing to replace. A writer
// that needs a name fills a private file in the temporary folder first.
void WriteThrough(const std::filesystem::path& target, int fd,
                  const std::function<void(int fd)>& fillFd,
                  const std::function<void(const std::filesystem::path&)>& fillPath) {
  namespace fs = std::filesystem;
  fs::path staged;
  const auto cleanUp = [&] {
    CloseQuietly(fd);
    std::error_code ignored;
    if (!staged.empty()) fs::remove(staged, ignored);
  };
  try {
    if (fillFd) {
      fillFd(fd);
    } else {
      for (int attempt = 0; staged.empty(); ++attempt) {
        const fs::path name =
            fs::temp_directory_path() / (".revevora." + RandomSuffix() + ".yaziliyor");
        const int tmp = OpenExclusive(name, 0600);
        if (tmp >= 0) {
          CloseQuietly(tmp);
          staged = name;
        } else if (tmp != -EEXIST || attempt >= 100) {
          throw Error(Reason(-tmp));
        }
      }
      fillPath(staged);
      std::ifstream in(staged, std::ios::binary);
      std::string chunk(1 << 16, '\0');
      while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        if (!WriteAll(fd, std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount()))))
          throw Error(Reason(errno));
      }
      if (in.bad()) throw Error("ara dosya okunamadı");
    }
  } catch (const Error& error) {
    cleanUp();
    FailStream(target, error.what());
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}

// `fill` writes through the open descriptor or, when it needs a path, closes it
// first and writes by name.
void Replace(const std::filesystem::path& target, const std::function<void(int fd)>& fillFd,
             const std::function<void(const std::filesystem::path&)>& fillPath) {
  namespace fs = std::filesystem;
  const Destination destination = Resolve(target, true);
  if (destination.stream >= 0) {
    WriteThrough(target, destination.stream, fillFd, fillPath);
    return;
  }
  // A link given as the target stays a link: the file it names is replaced.
  const fs::path& file = destination.file;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");

  // The new file keeps the old one's permission bits; a new file gets the usual
  // 0644, less the umask.
  int mode = 0644;
  std::error_code ec;
  const fs::file_status old = fs::status(file, ec);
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
    name += file.filename();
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
  if (const int error = RenameOver(partial, file); error != 0) {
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

void CheckWriteTarget(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const Destination destination = Resolve(target, false);
  if (destination.file.empty()) return;  // a stream: its reader is known at the write
  const fs::path& file = destination.file;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) Fail(target, Reason(ENOENT));
  const fs::file_status old = fs::status(file, ec);
  if (!ec && fs::exists(old) &&
      (old.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                            fs::perms::others_write)) == fs::perms::none)
    Fail(target, "dosya salt okunur");
#ifndef _WIN32
  if (::access(folder.c_str(), W_OK) != 0) Fail(target, Reason(errno));
#endif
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
