// The transformation sheet's readers of outside files: a backup (*.DYD, first
// byte odd) and the single-file point load (even), each over a sheet that holds
// four known points. The file read is left byte for byte as it was; a refused
// file leaves the points as they were; whatever happens, every row of HELMERT2D
// has its engine point, in the same order.
#include <sstream>

#include "FuzzSupport.hpp"
#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "transform/Donusum_2D.hpp"

using namespace revevora;

namespace {

bool RowsMatchEngine(Program& program) {
  Table& h = program.Db().tbHelmert;
  const TDonusum2D& engine = *program.Donusum();
  if (h.RecordCount() != engine.PointCount()) return false;
  const int col = h.FieldByName("NOKNO").Index();
  for (int r = 0; r < h.RecordCount(); ++r)
    if (ValueAsString(h.ValueAt(r, col)) != engine.Points()[std::size_t(r)].NokNo) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  const bool backup = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static std::ostringstream messages;
  static CliUserInterface ui(messages);
  static Program* program = [] {
    auto* p = new Program(ui);
    StartCommandLineProgram(*p, REVEVORA_PROGRAM_DIR, kPointSeparators);
    return p;
  }();
  messages.str({});
  TransformSheet& sheet = program->Transform();
  sheet.LoadAllFromFile(fuzz::WriteInput(
      "known.txt", "A 100 200 110 210\nB 300 200 310 210\nC 300 400 310 410\nD 100 400 110 410\n"));
  const std::filesystem::path file = fuzz::WriteInput(backup ? "yedek.DYD" : "ortak.txt", bytes);
  bool refused = false;
  try {
    if (backup)
      sheet.LoadBackup(file);
    else
      sheet.LoadAllFromFile(file);
  } catch (const Error&) {
    refused = true;
  }
  REVEVORA_FUZZ_CHECK(fuzz::ReadBack(file) == bytes);
  REVEVORA_FUZZ_CHECK(RowsMatchEngine(*program));
  if (refused && !backup) REVEVORA_FUZZ_CHECK(program->Donusum()->PointCount() == 4);
  return 0;
}
