// FolderAccess on Windows: an exclusive create through the wide API for the probe,
// the roaming application data folder (%APPDATA%) for the data folder, as Qt's
// QStandardPaths names it there.
#include <windows.h>
#undef ReplaceFile
#include <knownfolders.h>
#include <shlobj.h>

#include <random>
#include <string>

#include "data/FolderAccess.hpp"

namespace revevora {

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path probe =
        folder / (L".revevora-yazma-denemesi-" + std::to_wstring(seed()));
    // CREATE_NEW refuses an existing name; the file goes when its handle closes.
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

std::filesystem::path UserAppDataFolder(std::string_view applicationName) {
  std::filesystem::path base;
  PWSTR wide = nullptr;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &wide)) && wide) {
    base = std::filesystem::path(wide);
  } else if (const wchar_t* env = ::_wgetenv(L"APPDATA"); env && *env) {
    base = std::filesystem::path(env);
  } else {
    base = std::filesystem::temp_directory_path();
  }
  ::CoTaskMemFree(wide);
  return base / std::filesystem::path(std::u8string(applicationName.begin(), applicationName.end()));
}

}  // namespace revevora
