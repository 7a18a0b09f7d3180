#include "sheets/Program.hpp"

#include "common/Text.hpp"
#include "data/DataFolder.hpp"
#include "data/Field.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/UserInterface.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {

Program::Program() { InstallElipsoidEvents(); }

Program::~Program() = default;

std::vector<std::string> Program::HakkindaCreate() {
  return {
      kProductLine,
      "",
      // The disclaimer block of eight lines, empty as the program has always had it.
      // clang-format off
      "", "", "", "", "", "", "", "",
      // clang-format on
      "",
      "Teşekkürler...",
      "",
      // The contact lines: the project's own, not a person's.
      "Revevora Projesi",
      "GPS sıklaştırma hesapları için masaüstü hesap aracı - geliştirme ekibi",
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
  formatsFolder_ = folder / "JeodezikFormatlar";
  dataFolder_ = folder;
}

std::filesystem::path Program::DataFile() const { return dataFolder_ / kDataFileName; }

void Program::DbFilecontrol() { database_.DbFilecontrol(programFolder_, dataFolder_); }

void Program::CreateAndOpenTables() { database_.CreateAndOpenTables(); }

void Program::IlkAyarlamalar() {
  // The epoch sheet's first shift mode (UpdateShiftModeCaptions with mode 0) is set
  // by the sheet itself when it is created (EpochSheet), before this step runs.
  MeasurementEpoch = 0.0L;
  donusum_ = std::make_unique<TDonusum2D>();
}

void Program::CreateEstimationMatrices() {
  // The surface-polynomial estimator allocates its fixed-size matrices here.
}

void Program::SetSeparators(Separators separators) {
  separators_ = separators;
  for (Table* table : {&database_.tbElipsoid, &database_.tbGorevliler, &database_.tbJeoFormat,
                       &database_.tbYeniNokta, &database_.tbTutga, &database_.tbSonuc,
                       &database_.tbNokta, &database_.tbHelmert, &database_.tbSonucHelmert}) {
    table->SetSeparators(separators);
  }
}

void Program::InstallElipsoidEvents() {
  // tbElipsoidlerEksantrisite_1GetText, for both eccentricities: an empty value
  // shows as zero in the pattern. The edit text of an empty value stays empty, so
  // that opening its cell does not turn it into a zero.
  auto eccentricityText = [this](const Field&, int, const Value& value, std::string& text,
                                 bool displayText) {
    if (IsNullValue(value)) {
      text = displayText ? FormatPattern(kEccentricityPattern, 0.0L, separators_) : "";
      return;
    }
    long double number = 0.0L;
    if (const auto* d = std::get_if<double>(&value)) {
      number = *d;
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
      number = static_cast<long double>(*i);
    } else {
      text = std::get<std::string>(value);
      return;
    }
    text = FormatPattern(kEccentricityPattern, number, separators_);
  };
  // The fields are known once the table is open: bind the event then.
  database_.tbElipsoid.AfterOpen = [this, eccentricityText](Table& table) {
    for (const char* name : {"Eksantrisite_1", "Eksantrisite_2"}) {
      if (Field* field = table.FindField(name)) field->OnGetText = eccentricityText;
    }
  };
}

void Program::btnDefaltAyarlarClick(UserInterface& ui) {
  if (!ui.AskYesNo(kDefaultParamsCaption, kDefaultParamsQuestion)) return;
  Table& table = database_.tbElipsoid;
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Cancel();
  database_.DefaultElipsoidParams();
}

}  // namespace revevora
