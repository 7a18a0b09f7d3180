#pragma once
// The file helpers of the report runs: a fresh name in the temporary folder for
// a filled workbook, and a whole-file copy.
#include <filesystem>
#include <string_view>

namespace revevora {

// A new file in the system's temporary folder (TMPDIR, else /tmp) named "~",
// random letters and `extension` (given with its dot, e.g. ".xlsx"). Names are
// drawn until one does not exist; the file is then created empty and exclusively,
// so no other process can take or plant the name. The caller owns the file.
// Throws Error when the folder cannot be written.
std::filesystem::path UniqueTempFileName(std::string_view extension);

// Whether `name` (a file name, no folder) has the form UniqueTempFileName gives
// with `extension`.
bool IsUniqueTempFileName(std::string_view name, std::string_view extension);

// Copies `source` whole to `target`, creating it or replacing it whole
// (ReplaceFile): on failure the target is as it was and Error is thrown with the
// file named.
void CopyFileByStream(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace revevora
