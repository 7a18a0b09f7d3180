#pragma once
// What the operating system says about folders: whether this process can create a
// file in one, and where a user's application data lives. One platform unit answers
// (FolderAccess_posix.cpp, FolderAccess_windows.cpp); the callers stay portable.
#include <filesystem>
#include <string_view>

namespace revevora {

// True when this process can create a file in `folder` now. It is asked by doing it:
// a probe file is created exclusively under a fresh name and removed at once. So the
// answer is what the file system does, whatever decides it: permission bits, a
// read-only mount, access control lists, or an administrator (root), for whom the
// permission bits do not count. False for a folder that does not exist or is no
// folder. Leaves nothing behind.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// The user's data folder of the application `applicationName`, as Qt's
// QStandardPaths::AppDataLocation names it for an application without an
// organisation name: "$XDG_DATA_HOME/<name>", or "$HOME/.local/share/<name>" when
// XDG_DATA_HOME is unset or empty (HOME unset or empty counts as "/"); on Windows
// "%APPDATA%\<name>" (the roaming application data folder). Not created.
// The window takes Qt's own answer; the command-line tool, which links no Qt, takes
// this one, and a window test holds the two to the same folder.
std::filesystem::path UserAppDataFolder(std::string_view applicationName);

}  // namespace revevora
