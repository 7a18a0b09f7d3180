#pragma once
// The program-wide state of one run and the start steps that build it, free of
// widgets. The main window runs the steps in order (its `FormCreate`) and stops at
// the first that throws; the state reached so far stays usable.
//
// Order of the start steps:
//   HakkindaCreate (the About lines), SetProgramFolder, SetDataFolder (the caller
//   chooses it with DataFolderFor), DbFilecontrol,
//   CreateAndOpenTables, IlkAyarlamalar, CreateEstimationMatrices.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Separators.hpp"
#include "data/ProgramDatabase.hpp"
#include "geodesy/Ellipsoid.hpp"

namespace revevora {

class TDonusum2D;
class UserInterface;

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The product line, first line of the About text and the window's caption after
  // a complete start.
  static constexpr const char* kProductLine = "Revevora 3.1";

  // The lines of the About text.
  static std::vector<std::string> HakkindaCreate();
  // The line naming the data file in use, added below them once it is known.
  static std::string HakkindaDataFileLine(const std::filesystem::path& dataFile);

  // Start step 2. `folder` is the folder of the running program file, found at run
  // time by the caller; `FormatsFolder` follows it.
  void SetProgramFolder(const std::filesystem::path& folder);
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  const std::filesystem::path& FormatsFolder() const { return formatsFolder_; }
  // The folder of data.abs (DataFolderFor); the program folder until set.
  void SetDataFolder(const std::filesystem::path& folder) { dataFolder_ = folder; }
  std::filesystem::path DataFile() const;

  // Start steps 3 and 4 (the database file and the tables; errors name the script
  // or the table that failed).
  void DbFilecontrol();
  void CreateAndOpenTables();

  // Start step 5: the epoch sheet's first shift mode, MeasurementEpoch := 0, the
  // transformation engine created empty.
  void IlkAyarlamalar();

  // Start step 6: the surface-polynomial estimator's matrices. Nothing to allocate
  // until that estimator joins the program.
  void CreateEstimationMatrices();

  // The regional separators every table formats and parses with.
  void SetSeparators(Separators separators);
  const Separators& GetSeparators() const { return separators_; }

  // "Standart Parametreler": asks, and on Yes drops an unposted ellipsoid edit and
  // runs the standard-parameters script; the Elipsoid table is refreshed whether
  // the script succeeded or not, and a failure then goes on to the caller.
  void btnDefaltAyarlarClick(UserInterface& ui);

  // The texts of the "Standart Parametreler" question.
  static constexpr const char* kDefaultParamsCaption = "Onayla";
  static constexpr const char* kDefaultParamsQuestion =
      "Elipsoid parametrelerini programın başlangıçtaki ayarlarına döndürmek istiyor musunuz?";

  // The display pattern of both eccentricities.
  static constexpr const char* kEccentricityPattern = "0.0000000000000000000";

  ProgramDatabase& Db() { return database_; }

  // Filled from the current Elipsoid row before each conversion run.
  TEllipsoidParams CurrentEllipsoid{};
  // The epoch of the measurement date of the epoch sheet, decimal year.
  long double MeasurementEpoch = 0.0L;

  // The one transformation engine; null until IlkAyarlamalar.
  TDonusum2D* Donusum() const { return donusum_.get(); }

 private:
  void InstallElipsoidEvents();

  std::filesystem::path programFolder_;
  std::filesystem::path formatsFolder_;
  std::filesystem::path dataFolder_;
  Separators separators_{};
  ProgramDatabase database_;
  std::unique_ptr<TDonusum2D> donusum_;
};

}  // namespace revevora
