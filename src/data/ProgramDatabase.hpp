#pragma once
// The program's database and the tables that live for the whole run: data.abs in
// the program folder as the main schema ("MYDB"), the working tables in MEMORY.
//
// Start-up: DbFilecontrol(programFolder), then CreateAndOpenTables(). The SQL
// scripts are read from programFolder/"SQL".
#include <filesystem>
#include <string>

#include "data/Database.hpp"
#include "data/Table.hpp"

namespace revevora {

class ProgramDatabase {
 public:
  ProgramDatabase();

  // Finds or creates programFolder/"data.abs" and connects. A new file gets the
  // five scripts in order; an existing one is checked first (never written when it
  // is not a sound database) and runs no script. A missing script raises an error
  // naming it.
  void DbFilecontrol(const std::filesystem::path& programFolder);

  // Creates the in-memory tables empty and opens them (YENINOKTA, TUTGA, SONUC,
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
  std::filesystem::path ScriptPath(const std::string& scriptName) const;

  Database db;  // declared first: every table below refers to it
  Table tbElipsoid;
  Table tbGorevliler;
  Table tbJeoFormat;
  Table tbYeniNokta;
  Table tbTutga;
  Table tbSonuc;
  Table tbNokta;
  Table tbHelmert;
  Table tbSonucHelmert;

 private:
  std::filesystem::path programFolder_;
};

}  // namespace revevora
