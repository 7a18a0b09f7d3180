/*
 * Starts the desktop's spreadsheet program on a workbook and does not wait for it. On Windows the
 * shell's open verb does this in one call. Elsewhere FindProgram looks programs up on PATH, Output
 * runs xdg-mime to learn whether a handler is registered for .xlsx, and StartDetached launches
 * xdg-open or a LibreOffice binary in a session of its own. Output and StartDetached both fork and
 * talk to the child through a close-on-exec pipe: Output collects the child's standard output
 * through it, and StartDetached learns from it whether exec failed.
 */
#include "platform/OpenWorkbook.hpp"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace revevora {

#ifdef _WIN32

bool OpenInSpreadsheetProgram(const std::filesystem::path& file) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports failure as a value of 32 or less, so only a larger result counts as a
  // started program.
  return result > 32;
}

#else

namespace {

constexpr const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Tries each PATH folder in order and returns the first regular file the process may execute.
// Empty entries are skipped, so "/usr/bin::/bin" tries /usr/bin and then /bin only.
std::optional<std::filesystem::path> FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view rest = path;
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

// The pointers point into the strings of `args`, so `args` must outlive the result and must not
// change while it is in use; execv expects the closing null.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs the program to its end and returns what it wrote to standard output, or none
// when it could not run or failed.
std::optional<std::string> Output(const std::filesystem::path& program,
                                  std::vector<std::string> args) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  args.insert(args.begin(), program.string());
  std::vector<char*> argv = Argv(args);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent closed its write end just above, so the loop ends only once the child's copy is
  // gone as well; a read cut by a signal is retried.
  std::string text;
  char buffer[512];
  ssize_t n = 0;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that could not exec ends with status 127, and one killed by a signal has no exit
  // status, so both give no output.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// Starts the program detached (its own session, no zombie left behind) and tells
// whether it could be executed.
bool StartDetached(const std::filesystem::path& program, std::vector<std::string> args) {
  int failed[2];
  if (::pipe2(failed, O_CLOEXEC) != 0) return false;
  args.insert(args.begin(), program.string());
  std::vector<char*> argv = Argv(args);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(failed[0]);
    ::close(failed[1]);
    return false;
  }
  if (child == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);  // the program is the grandchild: init reaps it
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execv(program.c_str(), argv.data());
    const char byte = 1;  // exec failed: the pipe, closed on exec, says so
    [[maybe_unused]] const ssize_t written = ::write(failed[1], &byte, 1);
    ::_exit(127);
  }
  ::close(failed[1]);
  // The child waited for here is the intermediate one, which exits right after its own fork. The
  // read below then blocks until the grandchild's exec closes its copy of the pipe or the
  // grandchild writes the failure byte.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  char byte = 0;
  ssize_t n = 0;
  while ((n = ::read(failed[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  ::close(failed[0]);
  // Reaching end of stream with no byte read is taken as a successful exec.
  return n == 0;
}

}  // namespace

bool OpenInSpreadsheetProgram(const std::filesystem::path& file) {
  const auto mime = FindProgram("xdg-mime");
  const auto open = FindProgram("xdg-open");
  if (mime && open) {
    const auto handler = Output(*mime, {"query", "default", kXlsxType});
    // Only a handler name with something besides blanks counts as a registration. When there is
    // one, the result of xdg-open is returned as it is and LibreOffice is not tried.
    if (handler && handler->find_first_not_of(" \t\r\n") != std::string::npos)
      return StartDetached(*open, {file.string()});
  }
  // Without the desktop's registration: LibreOffice on the path.
  for (const char* name : {"localc", "libreoffice", "soffice"}) {
    const auto program = FindProgram(name);
    if (!program) continue;
    std::vector<std::string> args;
    // Only libreoffice and soffice are given --calc; localc takes the file alone.
    if (std::string_view(name) != "localc") args.push_back("--calc");
    args.push_back(file.string());
    // The first candidate that starts ends the search; one whose exec fails falls through to the
    // next name.
    if (StartDetached(*program, args)) return true;
  }
  return false;
}

#endif

}  // namespace revevora
