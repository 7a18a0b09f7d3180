#pragma once
// Whole-table loops whose rows stand alone (each row's result depends only on
// that row) run on every core: the rows are cut into one contiguous block per
// thread, so the results are exactly those of a plain loop. Small tables stay on
// the calling thread, where starting threads would cost more than it saves.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace revevora {

inline constexpr std::size_t kParallelRowsFrom = 16384;

// The number of blocks ForRowBlocks cuts `count` rows into.
inline std::size_t RowBlockCount(std::size_t count) {
  return count < kParallelRowsFrom ? 1 : std::max(1u, std::thread::hardware_concurrency());
}

// Calls body(block, begin, end) for the blocks of [0, count), block numbered from
// 0 in row order; the first exception a block throws is rethrown after every
// block has ended.
template <class Body>
void ForRowBlocks(std::size_t count, Body&& body) {
  const std::size_t threads = RowBlockCount(count);
  if (threads == 1) {
    body(std::size_t{0}, std::size_t{0}, count);
    return;
  }
  const std::size_t block = (count + threads - 1) / threads;
  std::vector<std::exception_ptr> errors(threads);
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  const auto run = [&](std::size_t t) {
    try {
      body(t, std::min(count, t * block), std::min(count, (t + 1) * block));
    } catch (...) {
      errors[t] = std::current_exception();
    }
  };
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(run, t);
  run(0);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

}  // namespace revevora
