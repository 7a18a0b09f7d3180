/*
 * Sets up the program's database. DbFilecontrol points the Database at the data file and either
 * connects to an existing file or creates a new one and fills it by running the SQL scripts.
 * CreateAndOpenTables then rebuilds the memory tables and opens every table. Each Table is bound
 * to `db` in the constructor, which relies on `db` being declared before the tables.
 */
#include "data/ProgramDatabase.hpp"

#include "common/Text.hpp"
#include "data/DataFolder.hpp"
#include "data/Schema.hpp"

namespace revevora {

// The first three tables take the default schema; the last three live in MEMORY.
ProgramDatabase::ProgramDatabase()
    : tbElipsoid(db, "Elipsoid"),
      tbGorevliler(db, "GOREVLILER"),
      tbJeoFormat(db, "jeoFormat"),
      tbTutga(db, "TUTGA", "MEMORY"),
      tbHelmert(db, "HELMERT2D", "MEMORY"),
      tbSonucHelmert(db, "HELMERTSONUC2D", "MEMORY") {}

std::filesystem::path ProgramDatabase::ScriptPath(const std::string& scriptName) const {
  return programFolder_ / "SQL" / scriptName;
}

void ProgramDatabase::DbFilecontrol(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& dataFolder) {
  // This is stored before anything else, because ScriptPath reads it for every script run below.
  programFolder_ = programFolder;
  // Disconnecting before the file name changes lets a second call switch to another file.
  db.Disconnect();
  db.SetFileName(dataFolder / kDataFileName);
  if (db.FileExists()) {
    db.Connect();  // checks the file before anything is written to it
    return;
  }
  // The error_code form lets the failure become an Error that names the folder and the system's
  // message.
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  if (ec) {
    throw Error("Veri klasörü oluşturulamadı: '" + PathText(dataFolder) + "' (" + ec.message() +
                ")");
  }
  db.CreateDatabase();
  db.Connect();
  // DefaultElipsoidParams must follow CreateTbElipsoid, since it fills the table that script
  // creates.
  CreateTbElipsoid();
  DefaultElipsoidParams();
  CreateTbJeoFormat();
  CreateTbHelmert();
  CreateTbGorevli();
}

void ProgramDatabase::CreateTbElipsoid() { db.ExecScriptFile(ScriptPath("ElipsoidTbCreate.SQL")); }

void ProgramDatabase::CreateTbJeoFormat() { db.ExecScriptFile(ScriptPath("JeoFrmtCreate.SQL")); }

void ProgramDatabase::CreateTbGorevli() { db.ExecScriptFile(ScriptPath("GorevliTbCreate.SQL")); }

void ProgramDatabase::CreateTbHelmert(const std::string& schema) {
  db.ExecScriptFile(ScriptPath("HelmertTbCreate.SQL"), schema);
}

void ProgramDatabase::DefaultElipsoidParams() {
  // An unposted edit would otherwise be posted over the restored row.
  if (tbElipsoid.State() == TableState::Edit || tbElipsoid.State() == TableState::Insert)
    tbElipsoid.Cancel();
  try {
    db.ExecScriptFile(ScriptPath("ElipsoidTbDefParams.SQL"));
  } catch (...) {
    if (tbElipsoid.Active()) tbElipsoid.Refresh();
    throw;
  }
  if (tbElipsoid.Active()) tbElipsoid.Refresh();
}

void ProgramDatabase::CreateAndOpenTables() {
  const std::pair<Table*, const std::vector<ColumnDef>*> memoryTables[] = {
      {&tbTutga, &TutgaColumns()},
      {&tbHelmert, &Helmert2DColumns()},
      {&tbSonucHelmert, &HelmertSonuc2DColumns()}};
  for (const auto& [table, columns] : memoryTables) {
    // Each table is closed before its table is recreated, so none stays open on the old one; every
    // table reopens empty.
    table->Close();
    db.CreateMemoryTable(table->TableName(), *columns);
    table->Open();
  }
  tbElipsoid.Open();
  try {
    // Only Error is caught, and a missing jeoFormat is reported by the Open that follows.
    db.ExecSQL("Delete from jeoFormat");
  } catch (const Error&) {
    // the table starts every run empty; a missing one fails at its opening below
  }
  tbJeoFormat.Open();
  if (!db.TableExists("GOREVLILER")) CreateTbGorevli();
  tbGorevliler.Open();
}

}  // namespace revevora
