#pragma once
// The program of one run, free of widgets: the state that lives for the whole run
// (the database with all tables, the one transformation engine, the regional
// separators, the measurement epoch) and every sheet, which reach each other
// through it. The window builds one and gives each view its sheet; the
// command-line tool builds one in the same way; tests build one with scripted
// answers.
//
// Order of the start steps, which the caller runs and stops at the first that
// throws (the state reached so far stays usable):
//   HakkindaCreate (the About lines), SetProgramFolder, SetDataFolder (the caller
//   chooses it with DataFolderFor), DbFilecontrol,
//   CreateAndOpenTables, IlkAyarlamalar, CreateEstimationMatrices.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Separators.hpp"
#include "data/ProgramDatabase.hpp"

namespace revevora {

class EllipsoidSheet;
class EpochSheet;
class JeoFormatSheet;
class TDonusum2D;
class TransformSheet;
class UserInterface;
class VelocitySheet;

class Program {
 public:
  // Creates the sheets, bound to tables that are not open yet. `ui` answers every
  // sheet's questions and must outlive the program.
  explicit Program(UserInterface& ui);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The product line, first line of the About text and the window's caption after
  // a complete start.
  static constexpr const char* kProductLine = "Revevora 3.1";
  // The licence, as the About text and `revevora-cli --version` state it.
  static constexpr const char* kLicenceLine =
      "Lisans: GPL-3.0-or-later (GNU Genel Kamu Lisansı, sürüm 3 ya da daha sonraki bir sürüm)";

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

  // Start step 5: MeasurementEpoch := 0, the transformation engine created empty.
  // The epoch sheet's first shift mode is set when the sheet is created.
  void IlkAyarlamalar();

  // Start step 6: the surface-polynomial estimator's matrices, sized once.
  void CreateEstimationMatrices();

  // The regional separators every table formats and parses with.
  void SetSeparators(Separators separators);
  const Separators& GetSeparators() const { return separators_; }

  ProgramDatabase& Db() { return database_; }
  UserInterface& Ui() { return ui_; }

  // The sheets.
  EllipsoidSheet& Ellipsoids() { return *ellipsoids_; }
  EpochSheet& Epoch() { return *epoch_; }
  TransformSheet& Transform() { return *transform_; }
  VelocitySheet& Velocity() { return *velocity_; }
  JeoFormatSheet& JeoFormat() { return *jeoFormat_; }

  // The epoch of the measurement date of the epoch sheet, decimal year.
  long double MeasurementEpoch = 0.0L;

  // The one transformation engine; null until IlkAyarlamalar.
  TDonusum2D* Donusum() const { return donusum_.get(); }

 private:
  UserInterface& ui_;
  std::filesystem::path programFolder_;
  std::filesystem::path formatsFolder_;
  std::filesystem::path dataFolder_;
  Separators separators_{};
  ProgramDatabase database_;  // before the sheets, which bind to its tables
  std::unique_ptr<TDonusum2D> donusum_;
  std::unique_ptr<EllipsoidSheet> ellipsoids_;
  std::unique_ptr<EpochSheet> epoch_;
  std::unique_ptr<VelocitySheet> velocity_;
  std::unique_ptr<TransformSheet> transform_;
  std::unique_ptr<JeoFormatSheet> jeoFormat_;
};

}  // namespace revevora
