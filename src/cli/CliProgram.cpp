/*
 * Prepares a Program for one command-line run. It first sets the folder and separators, then
 * creates the in-memory schema from the SQL scripts, then optionally merges the Elipsoid rows from
 * the window's data file, and finally runs the program's own start steps.
 */
#include "cli/CliProgram.hpp"

#include <system_error>

#include "data/DataFolder.hpp"
#include "data/FolderAccess.hpp"
#include "data/ProgramDatabase.hpp"
#include "sheets/Program.hpp"

namespace revevora {

std::filesystem::path WindowDataFile(const std::filesystem::path& programFolder) {
  return DataFolderFor(programFolder, UserAppDataFolder(kApplicationName)) / kDataFileName;
}

void StartCommandLineProgram(Program& program, const std::filesystem::path& programFolder,
                             Separators separators) {
  program.SetProgramFolder(programFolder);
  program.SetSeparators(separators);
  ProgramDatabase& pdb = program.Db();
  pdb.db.SetFileName({});
  pdb.db.Connect();
  // The scripts run in this order from the folder's SQL subfolder; a missing script throws before
  // any table is opened.
  for (const char* script : {"ElipsoidTbCreate.SQL", "ElipsoidTbDefParams.SQL", "JeoFrmtCreate.SQL",
                             "GorevliTbCreate.SQL"})
    pdb.db.ExecScriptFile(programFolder / "SQL" / script);
  const auto file = WindowDataFile(programFolder);
  std::error_code ec;
  // The error_code overload makes a path that cannot be checked count as absent, so the merge is
  // skipped rather than the run failing.
  if (std::filesystem::exists(file, ec)) {
    pdb.db.Attach(file, "KAYNAK");
    // INSERT OR REPLACE lets a data-file row with the same ID overwrite the script's default row.
    // KAYNAK is detached on both the failing and the succeeding path, and the error is rethrown.
    try {
      pdb.db.ExecSQL(
          "INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, "
          "Eksantrisite_1, Eksantrisite_2) SELECT ID, ADI, Byk_Eksen_a, BasiklikTersi, "
          "Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2 FROM KAYNAK.Elipsoid");
    } catch (...) {
      pdb.db.Detach("KAYNAK");
      throw;
    }
    pdb.db.Detach("KAYNAK");
  }
  // These steps run only once the Elipsoid table holds its final rows.
  program.CreateAndOpenTables();
  program.IlkAyarlamalar();
  program.CreateEstimationMatrices();
}

}  // namespace revevora
