// The combination search on several threads.
//
// The enumeration (sizes in the search's order, each size's combinations in
// lexicographic order) is cut into blocks of consecutive combinations. A block
// starts anywhere: its first combination is found from its rank. Worker threads
// and the calling thread solve blocks ahead into a ring of buffers; the calling
// thread hands out each block's step events strictly in order, and solves a block
// itself whenever the one it has to hand out next is not ready. At most the ring's
// blocks are in flight, so memory does not grow with the search.
//
// Everything the caller sees is decided on the calling thread in enumeration order
// (results, the limit, Stop), so a stop after step k leaves the results of step k.
// Workers never touch the engine; when the search ends, stops or fails, the engine
// is brought into the state the one-thread search leaves by real solves of the few
// combinations that last wrote each point (RestoreSearchState).
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "transform/Donusum_2D.hpp"
#include "transform/FixedText.hpp"
#include "transform/SearchKernel.hpp"

namespace revevora {

namespace {

using search::TCombinationSolver;
using search::TSearchSetup;
using search::TStepRecord;

// Binomial counts from this on are not split into blocks (the search could not
// end anyway, and the ranks stay exact below it).
constexpr std::uint64_t kRankLimit = std::uint64_t{1} << 62;
// The rank table is (P + 1)·(max + 1) entries; beyond this the search runs on one thread.
constexpr std::size_t kLargestTable = std::size_t{1} << 22;

// The next k-subset of {0 … p − 1} in lexicographic order; false after the last.
// changedFrom is the first position that changed.
bool NextCombination(int* c, int k, int p, int& changedFrom) {
  int i = k - 1;
  while (i >= 0 && c[i] == p - k + i) --i;
  if (i < 0) return false;
  ++c[i];
  for (int j = i + 1; j < k; ++j) c[j] = c[j - 1] + 1;
  changedFrom = i;
  return true;
}

// C(n, j) for 0 <= n <= p, 0 <= j <= k, saturating at kRankLimit.
class TBinomials {
 public:
  TBinomials(int p, int k)
      : k_(k), table_(static_cast<std::size_t>(p + 1) * static_cast<std::size_t>(k + 1), 0) {
    for (int n = 0; n <= p; ++n) {
      At(n, 0) = 1;
      for (int j = 1; j <= std::min(n, k); ++j) {
        const std::uint64_t sum = At(n - 1, j - 1) + (j <= n - 1 ? At(n - 1, j) : 0);
        At(n, j) = std::min(sum, kRankLimit);
      }
    }
  }
  std::uint64_t operator()(int n, int j) const {
    if (j < 0 || j > k_ || n < j) return 0;
    return table_[Index(n, j)];
  }

 private:
  std::size_t Index(int n, int j) const {
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(k_ + 1) +
           static_cast<std::size_t>(j);
  }
  std::uint64_t& At(int n, int j) { return table_[Index(n, j)]; }
  int k_;
  std::vector<std::uint64_t> table_;
};

// The k-subset of {0 … p − 1} of lexicographic rank r (from 0).
void Unrank(std::uint64_t r, int k, int p, const TBinomials& binomials, int* c) {
  int v = 0;
  for (int i = 0; i < k; ++i) {
    for (;;) {
      const std::uint64_t with = binomials(p - 1 - v, k - 1 - i);  // subsets with c[i] = v
      if (r < with) break;
      r -= with;
      ++v;
    }
    c[i] = v++;
  }
}

// The enumeration cut into blocks.
struct TPlan {
  int pointCount = 0, low = 0, high = 0;
  bool descending = false;
  std::uint64_t blockSize = 1;
  std::vector<std::uint64_t> sizeCount;  // per step
  std::vector<std::int64_t> firstBlock;  // per step, and the total at the end

  int Steps() const { return high - low + 1; }
  int SizeOf(int step) const { return descending ? high - step : low + step; }
  std::int64_t Blocks() const { return firstBlock.back(); }
  // The step of block b, the rank of its first combination and its length.
  void Locate(std::int64_t b, int& step, std::uint64_t& start, std::int64_t& count) const {
    step = static_cast<int>(std::upper_bound(firstBlock.begin(), firstBlock.end(), b) -
                            firstBlock.begin()) -
           1;
    start = static_cast<std::uint64_t>(b - firstBlock[static_cast<std::size_t>(step)]) * blockSize;
    count = static_cast<std::int64_t>(
        std::min(blockSize, sizeCount[static_cast<std::size_t>(step)] - start));
  }
};

struct TBlock {
  TStepRecord* records = nullptr;  // blockSize entries of the ring's one array
  std::int64_t index = -1;         // the block held; -1 when the buffer is free
  std::int64_t count = 0;          // records filled
  bool ready = false;
  bool failed = false;  // Solve fails on the combination after the last record
  std::exception_ptr error;
};

struct TShared {
  std::mutex mutex;
  std::condition_variable workWaiting;   // a worker waits for a free buffer
  std::condition_variable readyWaiting;  // the caller waits for its next block
  std::int64_t nextClaim = 0, nextDeliver = 0, total = 0;
  std::atomic<bool> stop{false};
  std::vector<TBlock> ring;

  bool Claimable() const {
    return nextClaim < total && nextClaim < nextDeliver + static_cast<std::int64_t>(ring.size());
  }
  // Takes the next block; the mutex is held.
  TBlock& Claim(std::int64_t& b) {
    b = nextClaim++;
    TBlock& block = ring[static_cast<std::size_t>(b % static_cast<std::int64_t>(ring.size()))];
    block.index = b;
    block.count = 0;
    block.ready = false;
    block.failed = false;
    block.error = nullptr;
    return block;
  }
};

// What one thread needs to solve blocks.
struct TBlockSolver {
  TBlockSolver(const TSearchSetup& setup, const TPlan& plan, const TBinomials& binomials)
      : solver(setup),
        plan(plan),
        binomials(binomials),
        combination(static_cast<std::size_t>(plan.pointCount) + 1) {}

  void Run(std::int64_t b, TBlock& out, const std::atomic<bool>& stop) {
    int step = 0;
    std::uint64_t start = 0;
    std::int64_t count = 0;
    plan.Locate(b, step, start, count);
    const int k = plan.SizeOf(step);
    int* c = combination.data();
    Unrank(start, k, plan.pointCount, binomials, c);
    int changedFrom = 0;
    for (std::int64_t j = 0; j < count; ++j) {
      // A stopped search ends here without finishing the block: nobody reads it.
      if ((j & 63) == 0 && stop.load(std::memory_order_relaxed)) {
        out.count = j;
        return;
      }
      bool solved = false;
      try {
        solved = solver.Solve(c, k, changedFrom, out.records[j]);
      } catch (...) {
        out.error = std::current_exception();
      }
      if (!solved) {
        out.count = j;
        out.failed = true;
        return;
      }
      if (j + 1 < count) NextCombination(c, k, plan.pointCount, changedFrom);
    }
    out.count = count;
  }

  TCombinationSolver solver;
  const TPlan& plan;
  const TBinomials& binomials;
  std::vector<int> combination;
};

void Work(TShared& shared, const TSearchSetup& setup, const TPlan& plan,
          const TBinomials& binomials) {
  // Without its scratch a worker takes no block; the calling thread solves them.
  std::optional<TBlockSolver> solver;
  try {
    solver.emplace(setup, plan, binomials);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::unique_lock lock(shared.mutex);
  for (;;) {
    shared.workWaiting.wait(lock, [&] {
      return shared.stop.load() || shared.nextClaim >= shared.total || shared.Claimable();
    });
    if (shared.stop.load() || shared.nextClaim >= shared.total) return;
    std::int64_t b = 0;
    TBlock& block = shared.Claim(b);
    lock.unlock();
    solver->Run(b, block, shared.stop);
    lock.lock();
    block.ready = true;
    if (b == shared.nextDeliver) shared.readyWaiting.notify_one();
  }
}

// Starts the workers and stops and joins them, also when the search throws.
class TWorkers {
 public:
  TWorkers(TShared& shared, const TSearchSetup& setup, const TPlan& plan,
           const TBinomials& binomials, int count)
      : shared_(shared) {
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back(Work, std::ref(shared), std::cref(setup), std::cref(plan),
                              std::cref(binomials));
      } catch (const std::system_error&) {
        break;  // fewer threads; the calling thread solves what they would have
      }
    }
  }
  ~TWorkers() { Stop(); }
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  void Stop() {
    {
      std::lock_guard lock(shared_.mutex);
      shared_.stop.store(true);
    }
    shared_.workWaiting.notify_all();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

 private:
  TShared& shared_;
  std::vector<std::thread> threads_;
};

// The lexicographically last k-subset of {0 … p − 1} before c (of the same size k)
// that holds the point x, which c does not hold, into s; false when none.
bool LastBeforeHolding(const int* c, int k, int x, int p, int* s) {
  for (int i = k - 1; i >= 0; --i) {
    // s keeps c[0 … i − 1] and puts a smaller value at i; later positions take
    // the largest values that still hold x.
    const int lowest = i == 0 ? 0 : c[i - 1] + 1;
    if (x < lowest) continue;
    int n = i;
    if (x < c[i]) {
      s[n++] = x;
    } else {
      // x > c[i]: position i takes c[i] − 1 and x comes later.
      if (c[i] - 1 < lowest || i == k - 1) continue;
      s[n++] = c[i] - 1;
      if (x < p - (k - n)) s[n++] = x;
    }
    std::copy(c, c + i, s);
    for (; n < k; ++n) s[n] = p - (k - n);
    return true;
  }
  return false;
}

// The lexicographically last k-subset of {0 … p − 1} holding x, into s.
void LastHolding(int k, int x, int p, int* s) {
  int n = 0;
  if (x < p - k) s[n++] = x;
  for (; n < k; ++n) s[n] = p - (k - n);
}

}  // namespace

void TDonusum2D::SolveCombination(const int* c, int n) {
  SelectAll(false);
  for (int i = 0; i < n; ++i) points_[static_cast<std::size_t>(c[i])].Sec = true;
  Solve();
}

void TDonusum2D::RestoreSearchState(const std::vector<int>& c, int step, int low, int high) {
  // Each point's fields were last written by the last combination up to c that
  // holds it; solving those in enumeration order, then c, writes every field as
  // the one-thread search left it.
  const int p = PointCount();
  const int k = static_cast<int>(c.size());
  const bool descending = criteria_.Contains(crCoktanAza);
  const int previousK = step > 0 ? (descending ? high - (step - 1) : low + (step - 1)) : 0;
  // One row per writer: its step, then its indices.
  const std::size_t stride = static_cast<std::size_t>(std::max(k, previousK)) + 1;
  std::vector<int> rows(stride * static_cast<std::size_t>(p), -1);
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(p));
  for (int x = 0; x < p; ++x) {
    if (std::binary_search(c.begin(), c.end(), x)) continue;
    int* row = rows.data() + order.size() * stride;
    if (LastBeforeHolding(c.data(), k, x, p, row + 1)) {
      row[0] = step;
    } else if (step > 0) {
      row[0] = step - 1;
      LastHolding(previousK, x, p, row + 1);
    } else {
      continue;
    }
    order.push_back(order.size() * stride);
  }
  const auto less = [&](std::size_t a, std::size_t b) {
    return std::lexicographical_compare(rows.begin() + static_cast<std::ptrdiff_t>(a),
                                        rows.begin() + static_cast<std::ptrdiff_t>(a + stride),
                                        rows.begin() + static_cast<std::ptrdiff_t>(b),
                                        rows.begin() + static_cast<std::ptrdiff_t>(b + stride));
  };
  const auto same = [&](std::size_t a, std::size_t b) {
    return std::equal(rows.begin() + static_cast<std::ptrdiff_t>(a),
                      rows.begin() + static_cast<std::ptrdiff_t>(a + stride),
                      rows.begin() + static_cast<std::ptrdiff_t>(b));
  };
  std::sort(order.begin(), order.end(), less);
  order.erase(std::unique(order.begin(), order.end(), same), order.end());
  for (const std::size_t r : order) {
    SolveCombination(rows.data() + r + 1, rows[r] == step ? k : previousK);
  }
  SolveCombination(c.data(), k);
}

int TDonusum2D::ParallelSearch(const Separators& sep, int low, int high,
                               const std::vector<int>& mandatory, bool mandatoryPossible,
                               int threads) {
  const int pointCount = PointCount();
  if (static_cast<std::size_t>(pointCount + 1) * static_cast<std::size_t>(high + 1) >
      kLargestTable) {
    return -1;
  }
  const TBinomials binomials(pointCount, high);
  TPlan plan;
  plan.pointCount = pointCount;
  plan.low = low;
  plan.high = high;
  plan.descending = criteria_.Contains(crCoktanAza);
  plan.blockSize = static_cast<std::uint64_t>(std::max<std::int64_t>(1, searchBlockSize_));
  plan.sizeCount.reserve(static_cast<std::size_t>(plan.Steps()));
  plan.firstBlock.reserve(static_cast<std::size_t>(plan.Steps()) + 1);
  plan.firstBlock.push_back(0);
  for (int step = 0; step < plan.Steps(); ++step) {
    const std::uint64_t n = binomials(pointCount, plan.SizeOf(step));
    if (n >= kRankLimit) return -1;
    plan.sizeCount.push_back(n);
    plan.firstBlock.push_back(plan.firstBlock.back() +
                              static_cast<std::int64_t>((n + plan.blockSize - 1) / plan.blockSize));
  }
  if (plan.Blocks() <= 1) return -1;

  const TSearchSetup setup = search::MakeSetup(*this, mandatory, mandatoryPossible, low, high);
  TShared shared;
  shared.total = plan.Blocks();
  const std::int64_t ringSize = std::min<std::int64_t>(shared.total, 4 * std::int64_t{threads});
  shared.ring.resize(static_cast<std::size_t>(ringSize));
  std::vector<TStepRecord> records(static_cast<std::size_t>(ringSize) * plan.blockSize);
  for (std::size_t i = 0; i < shared.ring.size(); ++i) {
    shared.ring[i].records = records.data() + i * plan.blockSize;
  }
  TBlockSolver own(setup, plan, binomials);
  TWorkers workers(shared, setup, plan, binomials, threads - 1);

  // The calling thread's own walk through the enumeration, for the texts.
  const bool helmert = donusumTuru_ == dtHelmert;
  std::vector<int> combination;
  combination.reserve(static_cast<std::size_t>(high));
  std::vector<std::size_t> textStart(static_cast<std::size_t>(high) + 1);
  stepCombination_.clear();
  stepCombination_.reserve(static_cast<std::size_t>(high) * 12);
  int step = -1;
  bool delivered = false;  // a step event's combination exists to restore to

  for (std::int64_t b = 0; b < shared.total; ++b) {
    TBlock& block = shared.ring[static_cast<std::size_t>(b % ringSize)];
    {
      std::unique_lock lock(shared.mutex);
      while (!(block.index == b && block.ready)) {
        if (shared.Claimable()) {
          std::int64_t mine = 0;
          TBlock& target = shared.Claim(mine);
          lock.unlock();
          own.Run(mine, target, shared.stop);
          lock.lock();
          target.ready = true;
        } else {
          shared.readyWaiting.wait(lock);
        }
      }
    }

    int blockStep = 0;
    std::uint64_t start = 0;
    std::int64_t count = 0;
    plan.Locate(b, blockStep, start, count);
    const int k = plan.SizeOf(blockStep);
    // Moves the walk on to the block's next combination and rewrites its text.
    const auto advance = [&](std::int64_t j) {
      int changedFrom = 0;
      if (start + static_cast<std::uint64_t>(j) == 0) {
        step = blockStep;
        combination.resize(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) combination[static_cast<std::size_t>(i)] = i;
      } else {
        NextCombination(combination.data(), k, pointCount, changedFrom);
      }
      stepCombination_.resize(textStart[static_cast<std::size_t>(changedFrom)]);
      for (int i = changedFrom; i < k; ++i) {
        textStart[static_cast<std::size_t>(i)] = stepCombination_.size();
        if (i > 0) stepCombination_ += ',';
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits,
                                             combination[static_cast<std::size_t>(i)] + 1);
        stepCombination_.append(digits, end);
      }
    };

    for (std::int64_t j = 0; j < block.count; ++j) {
      advance(j);
      delivered = true;
      const TStepRecord& r = block.records[j];
      if (r.accepted) {
        if (results_.size() >= resultLimit_) {
          workers.Stop();
          RestoreSearchState(combination, step, low, high);
          throw Error("Toplam sonuç sayısı 2147483647'yi buldu. Artık devam edilemez");
        }
        results_.push_back(stepCombination_);
      }
      if (OnSearchStep) {
        AssignFixed3(stepM0Text_, r.m0, sep.decimal);
        if (helmert) {
          AssignFixed3(stepOlcekText_, r.ppm, sep.decimal);
        } else {
          stepOlcekText_ = "--";
        }
        bool stop = false;
        const std::uint64_t before = changeCount_;
        try {
          OnSearchStep(r.accepted, static_cast<int>(results_.size()) - 1, k, stepCombination_,
                       stepM0Text_, stepOlcekText_, r.vxMax, r.vyMax, stop);
        } catch (...) {
          workers.Stop();
          if (changeCount_ == before) RestoreSearchState(combination, step, low, high);
          throw;
        }
        if (stop) {
          workers.Stop();
          // A handler that changed the engine (LoadResult) has set the state it wants.
          if (changeCount_ == before) RestoreSearchState(combination, step, low, high);
          return 0;
        }
      }
    }

    if (block.failed) {
      workers.Stop();
      if (delivered) RestoreSearchState(combination, step, low, high);
      advance(block.count);
      // The real solve raises the error with its message and leaves the fields
      // of the steps before the fault, as the one-thread search does.
      SolveCombination(combination.data(), k);
      if (block.error) std::rethrow_exception(block.error);
      throw std::logic_error("combination search: a parallel solve failed where Solve did not");
    }

    {
      std::lock_guard lock(shared.mutex);
      block.index = -1;
      block.ready = false;
      shared.nextDeliver = b + 1;
    }
    shared.workWaiting.notify_all();
  }
  workers.Stop();
  RestoreSearchState(combination, step, low, high);
  return 1;
}

}  // namespace revevora
