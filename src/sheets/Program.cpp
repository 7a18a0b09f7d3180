/*
 * Holds the state that lasts for a run and owns the five sheets. The constructor creates the
 * sheets against database tables that are not open yet. The start steps then set the folders,
 * check the database file, open the tables, create the transformation engine and size the velocity
 * sheet's matrices. The destructor removes the sheets before the database goes.
 */
#include "sheets/Program.hpp"

#include "common/Text.hpp"
#include "data/DataFolder.hpp"
#include "sheets/BackupWorkFiles.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/TransformSheet.hpp"
#include "sheets/UserInterface.hpp"
#include "sheets/VelocitySheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {

Program::Program(UserInterface& ui)
    : ui_(ui),
      ellipsoids_(std::make_unique<EllipsoidSheet>(*this, ui)),
      epoch_(std::make_unique<EpochSheet>(*this, ui)),
      velocity_(std::make_unique<VelocitySheet>(*this, ui)),
      transform_(std::make_unique<TransformSheet>(*this, ui)),
      jeoFormat_(std::make_unique<JeoFormatSheet>(*this, ui)) {}

// This is defined here, where the sheet types are complete, because unique_ptr needs the full type
// to delete them. The resets run in the reverse of the creation order.
Program::~Program() {
  // The sheets unbind from tables that are still there.
  jeoFormat_.reset();
  transform_.reset();
  velocity_.reset();
  epoch_.reset();
  ellipsoids_.reset();
}

// Returns a fixed list. The data file line is not part of it; the caller adds it through
// HakkindaDataFileLine.
std::vector<std::string> Program::HakkindaCreate() {
  return {
      kProductLine,
      "",
      // The disclaimer block: eight lines kept empty.
      // clang-format off
      "", "", "", "", "", "", "", "",
      // clang-format on
      "",
      "Teşekkürler...",
      "",
      // The contact lines: the project's own, not a person's.
      "Revevora Projesi",
      "GPS sıklaştırma hesapları için masaüstü hesap aracı - geliştirme ekibi",
      kLicenceLine,
      "",
      "",
      "Hata bildirimi ve öneriler için: projenin kaynak deposundaki konu (issue) sayfası",
  };
}

std::string Program::HakkindaDataFileLine(const std::filesystem::path& dataFile) {
  return "Veri dosyası: " + PathText(dataFile);
}

void Program::SetProgramFolder(const std::filesystem::path& folder) {
  programFolder_ = folder;
  // For a folder /opt/rv, the formats folder becomes /opt/rv/JeodezikFormatlar.
  formatsFolder_ = folder / "JeodezikFormatlar";
  // This overwrites any data folder set earlier, so SetDataFolder has to be called after this
  // step.
  dataFolder_ = folder;
}

std::filesystem::path Program::DataFile() const { return dataFolder_ / kDataFileName; }

void Program::DbFilecontrol() { database_.DbFilecontrol(programFolder_, dataFolder_); }

void Program::CreateAndOpenTables() { database_.CreateAndOpenTables(); }

void Program::IlkAyarlamalar() {
  MeasurementEpoch = 0.0L;
  // Assigning a new engine destroys any earlier one, so a second call starts again from an empty
  // engine.
  donusum_ = std::make_unique<TDonusum2D>();
  // What a killed backup save left in the temporary folder goes at the next start.
  RemoveStaleBackupWorkFiles();
}

void Program::CreateEstimationMatrices() {
  velocity_->CreateEstimationMatrices();
}

void Program::SetSeparators(Separators separators) {
  separators_ = separators;
  // Only these six tables receive the separators. The value is also kept in separators_ for
  // GetSeparators.
  for (Table* table : {&database_.tbElipsoid, &database_.tbGorevliler, &database_.tbJeoFormat,
                       &database_.tbTutga,
                       &database_.tbHelmert, &database_.tbSonucHelmert}) {
    table->SetSeparators(separators);
  }
}

}  // namespace revevora
