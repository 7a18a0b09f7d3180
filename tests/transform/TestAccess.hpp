#pragma once
// Lowers the engine's limits so that the tests reach them with small point sets.
#include <cstddef>
#include <cstdint>

#include "transform/Donusum_2D.hpp"

namespace revevora {

struct TDonusum2DTestAccess {
  static void SetResultLimit(TDonusum2D& engine, std::size_t limit) { engine.resultLimit_ = limit; }
  static void SetSearchBlockSize(TDonusum2D& engine, std::int64_t size) {
    engine.searchBlockSize_ = size;
  }
};

}  // namespace revevora
