// The transformation engine's loaders: the system files (1 and 2) and the common
// file, with either decimal separator. A refused file must leave the points as
// they were; a loaded one holds finite coordinates only.
#include <cmath>

#include "FuzzSupport.hpp"
#include "transform/Donusum_2D.hpp"

using namespace revevora;

namespace {

bool AllFinite(const TDonusum2D& engine) {
  for (const TPointRec2D& p : engine.Points()) {
    for (long double v : {p.Y1, p.X1, p.Y2, p.X2}) {
      if (!std::isfinite(static_cast<double>(v))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Separators sep = (mode & 1) ? kTurkishSeparators : kPointSeparators;
  const std::filesystem::path file = fuzz::WriteInput("donusum.txt", bytes);

  TDonusum2D engine;
  try {
    if (mode & 2) {
      // Both systems from the same file, the second over the first.
      engine.LoadSystemFile(file, 1, sep);
      engine.LoadSystemFile(file, 2, sep);
    } else {
      engine.LoadCommonFile(file, sep);
    }
  } catch (const Error&) {
  }
  REVEVORA_FUZZ_CHECK(AllFinite(engine));

  // A second load that fails leaves the first one's points.
  const std::size_t before = engine.Points().size();
  try {
    engine.LoadCommonFile(fuzz::WriteInput("bad.txt", "A 1 2 3 x\n"), sep);
    std::abort();
  } catch (const Error&) {
  }
  REVEVORA_FUZZ_CHECK(engine.Points().size() == before);
  return 0;
}
