#pragma once
// Where the program's database file "data.abs" lives.
//
// Portable use (the program folder can be written: the build folder, a copied
// folder): in the program folder, so a copied folder carries its data. An installed program (the
// folder cannot be written, or it carries the package's marker file): in the user's
// data folder, which the caller names (the window: Qt's AppDataLocation; the
// command-line tool, which links no Qt: UserAppDataFolder). The SQL scripts, the
// templates and the agency forms stay in the program folder either way.
#include <filesystem>

namespace revevora {

inline constexpr const char* kDataFileName = "data.abs";

// The application name, as set on QCoreApplication; it names the user's data folder.
inline constexpr const char* kApplicationName = "Revevora";

// A file the package installs into its program folder. It makes the folder count as
// not writable also for an administrator (root), who could write it: the data of
// every user, root included, then stays out of the package's files.
inline constexpr const char* kInstalledMarkerName = "paket-kurulumu";

// The program folder itself, unchanged, when it holds no marker and a file can be
// created in it now (CanCreateFilesIn, a real attempt); otherwise `userDataFolder`,
// made absolute and lexically normal, so that the window and the command-line tool
// name it in the same words. Never throws; creates nothing.
std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& userDataFolder);

}  // namespace revevora
