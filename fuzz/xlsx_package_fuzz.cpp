// The workbook template reader on mutated .xlsx files: the zip package, then the
// workbook and worksheet XML, then a save of what was read.
#include "WorkbookExercise.hpp"

using namespace revevora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4 << 20) return 0;
  fuzz::ExerciseWorkbook(
      fuzz::WriteInput("template.xlsx", {reinterpret_cast<const char*>(data), size}));
  return 0;
}
