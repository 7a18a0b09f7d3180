/*
 * Stores the remembered folder as a single row of CompareParamTb in the main schema. Every Error
 * from a read or a write is caught and turned into "no folder" or false.
 */
#include "data/RememberedFolder.hpp"

#include "data/Database.hpp"
#include "data/Query.hpp"

namespace revevora {

std::optional<std::string> ReadRememberedFolder(Database& db) {
  try {
    Query q(db);
    q.SetSQL("SELECT Text FROM CompareParamTb WHERE ComponentName = :N");
    q.SetParam("N", std::string(kRememberedFolderName));
    q.Open();
    // No row and an empty stored text both count as no folder.
    if (q.IsEmpty()) return std::nullopt;
    std::string folder = q.AsString("Text");
    q.Close();
    if (folder.empty()) return std::nullopt;
    return folder;
  } catch (const Error&) {
    return std::nullopt;
  }
}

bool WriteRememberedFolder(Database& db, const std::string& folder) {
  try {
    // The delete runs before the insert, so repeated writes leave one row under the name; both
    // statements share :N.
    db.ExecSQL(
        "DELETE FROM CompareParamTb WHERE ComponentName = :N;"
        "INSERT INTO CompareParamTb (ComponentName, TextProp, Text) VALUES (:N, 1, :T)",
        {{"N", std::string(kRememberedFolderName)}, {"T", folder}});
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace revevora
