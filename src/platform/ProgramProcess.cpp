/*
 * Asks the system for the running executable's folder, for the arguments as UTF-8 and for a UTF-8
 * console. Each function has a Windows version and a POSIX version, and the POSIX ones read
 * /proc/self/exe, copy argv and leave the console alone.
 */
#include "platform/ProgramProcess.hpp"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
// windows.h names ReplaceFile and CreateFile as macros; nothing here means them.
#undef ReplaceFile
#include <shellapi.h>
#endif

namespace revevora {

#ifdef _WIN32

std::filesystem::path RunningProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::filesystem::current_path();
    // A result equal to the buffer size means the name was cut. For example, a 300-character path
    // fills the first 260 slots, and the loop retries with 520.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);  // a long path: the name was cut
  }
}

// argc and argv are ignored here; entry 0 of the wide list is the program name and is skipped.
std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (!wide) return args;
  for (int i = 1; i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    // With -1 the reported size includes the terminating null, so the string is one shorter; a
    // size of 0 gives an empty argument.
    std::string text(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    if (size > 1)
      ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
    args.push_back(std::move(text));
  }
  ::LocalFree(wide);
  return args;
}

void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

#else

std::filesystem::path RunningProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // Starting at argv+1 drops the program name; with argc 0 the range argv..argv is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void UseUtf8Console() {}

#endif

}  // namespace revevora
