/*
 * The program folder is kept unless it carries the installed marker or a real attempt to create a
 * file in it fails. Otherwise the user's folder is used, made absolute where possible and
 * normalised.
 */
#include "data/DataFolder.hpp"

#include "data/FolderAccess.hpp"

namespace revevora {

std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& userDataFolder) {
  std::error_code ec;
  const bool installed = std::filesystem::exists(programFolder / kInstalledMarkerName, ec);
  if (!installed && CanCreateFilesIn(programFolder)) return programFolder;
  const std::filesystem::path absolute = std::filesystem::absolute(userDataFolder, ec);
  return (ec ? userDataFolder : absolute).lexically_normal();
}

}  // namespace revevora
