#pragma once
// The folder where the file prompts open, kept between runs. The program keeps its
// settings only in its data file, so the folder is a row of the table of saved
// control states, CompareParamTb, under a name no control has ("OpenDialog1"),
// with the folder as its text. A data file without that table (or a refused read
// or write) simply has no remembered folder: the prompts then open in the user's
// documents folder, and nothing is reported, since no data is at stake.
#include <optional>
#include <string>

namespace revevora {

class Database;

inline constexpr const char* kRememberedFolderName = "OpenDialog1";

// The folder stored in the main schema of `db`, as UTF-8; empty when none.
std::optional<std::string> ReadRememberedFolder(Database& db);
// Stores `folder` (UTF-8), replacing the one before. False when it could not be
// written.
bool WriteRememberedFolder(Database& db, const std::string& folder);

}  // namespace revevora
