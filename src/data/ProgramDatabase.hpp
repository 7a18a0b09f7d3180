#pragma once
// The program's database and the tables that live for the whole run: data.abs in
// the data folder as the main schema ("MYDB"), the working tables in MEMORY.
//
// Start-up: DbFilecontrol(programFolder, dataFolder), then CreateAndOpenTables().
// The SQL scripts are read from programFolder/"SQL"; the data folder is the program
// folder in portable use and the user's data folder for an installed program
// (DataFolderFor).
#include <filesystem>
#include <string>

#include "data/Database.hpp"
#include "data/Table.hpp"

namespace revevora {

class ProgramDatabase {
 public:
  ProgramDatabase();

  // Finds or creates dataFolder/"data.abs" and connects. A new file gets the five
  // scripts of programFolder/"SQL" in order, the data folder being created first
  // when missing; an existing one is checked first (never written when it is not a
  // sound database) and runs no script. A missing script raises an error naming it,
  // a data folder that cannot be created one naming the folder.
  void DbFilecontrol(const std::filesystem::path& programFolder,
                     const std::filesystem::path& dataFolder);
  // The same with the data file in the program folder.
  void DbFilecontrol(const std::filesystem::path& programFolder) {
    DbFilecontrol(programFolder, programFolder);
  }

  // Creates the in-memory tables empty and opens them (TUTGA, SONUC,
  // NOKTA, HELMERT2D, HELMERTSONUC2D), opens Elipsoid, empties and opens
  // jeoFormat, creates GOREVLILER when missing and opens it.
  void CreateAndOpenTables();

  // Runs "SQL/ElipsoidTbDefParams.SQL"; refreshes Elipsoid afterwards whether the
  // script succeeded or not.
  void DefaultElipsoidParams();

  // The scripts of the persistent tables; `schema` is where they create them.
  void CreateTbElipsoid();
  void CreateTbJeoFormat();
  void CreateTbGorevli();
  void CreateTbHelmert(const std::string& schema = "main");

  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  const std::filesystem::path& DataFile() const { return db.FileName(); }
  std::filesystem::path ScriptPath(const std::string& scriptName) const;

  Database db;  // declared first: every table below refers to it
  Table tbElipsoid;
  Table tbGorevliler;
  Table tbJeoFormat;
  Table tbTutga;
  Table tbHelmert;
  Table tbSonucHelmert;

 private:
  std::filesystem::path programFolder_;
};

}  // namespace revevora
