// The exhaustive combination search of TDonusum2D.
//
// It gives exactly the combinations, the order and the results of the plain
// nested enumeration that selects each combination and calls Solve, but keeps
// the selected indices itself: a combination changes the Sec flags of only the
// points that enter or leave it, the solve visits only the selected points, and
// the combination text is rewritten only from the first index that changed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <thread>

#include "geodesy/Combinatorics.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "transform/Donusum_2D.hpp"
#include "transform/FixedText.hpp"
#include "transform/SearchKernel.hpp"

namespace revevora {

using search::RoundedPpm;

// The criteria are tested in turn, and each later test runs only while accepted is still true. The
// scale test applies only to Helmert. For example, olcek_ = 1.0000123 gives |(1 − 1.0000123)·1e6|
// = 12.3 ppm, which is rounded and compared with OlcekLimit.
bool TDonusum2D::Accepted(const std::vector<int>& mandatory, bool mandatoryPossible) const {
  bool accepted = true;
  if (criteria_.Contains(crOlcek) && donusumTuru_ == dtHelmert) {
    accepted = RoundedPpm(std::fabs((1 - olcek_) * 1000000)) <= compareParams_.OlcekLimit;
  }
  if (criteria_.Contains(crM0) && accepted) accepted = m0_ <= compareParams_.M0Limit;
  if (criteria_.Contains(crMaxDuzeltme) && accepted) {
    const double limit = compareParams_.DuzeltmeLimit;
    if (std::fabs(vxMax_) > limit || std::fabs(vyMax_) > limit) accepted = false;
  }
  // A mandatory text that did not parse makes every combination fail. Otherwise each mandatory
  // index must be selected.
  if (criteria_.Contains(crZorunlu) && accepted) {
    accepted = mandatoryPossible;
    for (const int m : mandatory) {
      if (!accepted) break;
      accepted = points_[static_cast<std::size_t>(m)].Sec;
    }
  }
  // Reads selected_ and selectedCount_, so these must hold the current combination, as Solve and
  // the search loop leave them.
  if (criteria_.Contains(crTumuUyusumlu) && accepted) {
    const int* idx = selected_.data();
    for (int i = 0; i < selectedCount_ && accepted; ++i) {
      accepted = points_[static_cast<std::size_t>(idx[i])].Uyusumlu;
    }
  }
  return accepted;
}

bool TDonusum2D::AutoSearch(const Separators& sep) {
  results_.clear();
  lines_.clear();
  if (criteria_.Empty()) throw EDonusum2DException("Dönüşüm kriterleri belirlenmemiş!");

  const int pointCount = PointCount();
  // The default minimum of 4 points matches the refusal of fewer in ComputeCriticalValue. Affine
  // needs 5 because its critical value has no value at 4.
  int low = 4;
  if (criteria_.Contains(crMinNok)) low = compareParams_.MinNok;
  int high = pointCount;
  if (criteria_.Contains(crMaxNok)) high = compareParams_.MaxNok;
  if (pointCount < high) high = pointCount;
  if (donusumTuru_ == dtAfin && low < 5) low = 5;
  // A combination has at least one point.
  if (low < 1) low = 1;

  // Reports the total number of solves before searching. For example, 6 points with low 4 and high
  // 6 give C(6,4)+C(6,5)+C(6,6) = 15+6+1 = 22.
  std::int64_t count = 0;
  for (int k = low; k <= high; ++k) {
    // Saturates: with hundreds of points the count leaves the 64-bit range.
    const std::int64_t c = Combination(pointCount, k);
    count = c > INT64_MAX - count ? INT64_MAX : count + c;
  }
  if (OnSearchCount) OnSearchCount(count);
  // An empty range still reports its count, then returns true with no results.
  if (low > high) return true;

  // Mandatory texts as 0-based indices; one outside the list can never be met.
  std::vector<int> mandatory;
  bool mandatoryPossible = true;
  for (const std::string& text : mandatory_) {
    int index = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text must be a number from 1 to pointCount. A text such as "3a" or "0" marks the
    // mandatory criterion as never met instead of throwing.
    if (ec != std::errc() || end != text.data() + text.size() || index < 1 || index > pointCount) {
      mandatoryPossible = false;
    } else {
      mandatory.push_back(index - 1);
    }
  }

  const int threads = EffectiveThreadCount();
  if (threads > 1) {
    const int result = ParallelSearch(sep, low, high, mandatory, mandatoryPossible, threads);
    // A negative result falls through to the sequential search. Otherwise a result of 1 returns
    // true and any other value returns false.
    if (result >= 0) return result == 1;
  }
  return SequentialSearch(sep, low, high, mandatory, mandatoryPossible);
}

int TDonusum2D::EffectiveThreadCount() const {
  if (threadCount_ > 0) return threadCount_;
  // hardware_concurrency may return 0, hence the floor of 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool TDonusum2D::SequentialSearch(const Separators& sep, int low, int high,
                                  const std::vector<int>& mandatory, bool mandatoryPossible) {
  const int pointCount = PointCount();
  const bool descending = criteria_.Contains(crCoktanAza);
  const bool helmert = donusumTuru_ == dtHelmert;
  std::vector<int> combination, previous;
  // textStart[i] is the offset in stepCombination_ where the text of index i begins, including its
  // leading comma.
  std::vector<std::size_t> textStart(static_cast<std::size_t>(high) + 1);
  combination.reserve(static_cast<std::size_t>(high));
  previous.reserve(static_cast<std::size_t>(high));
  stepCombination_.clear();
  stepCombination_.reserve(static_cast<std::size_t>(high) * 12);
  bool first = true;

  // Sizes run from high down when crCoktanAza is set, and from low up otherwise.
  for (int step = 0; step <= high - low; ++step) {
    const int k = descending ? high - step : low + step;
    combination.resize(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) combination[static_cast<std::size_t>(i)] = i;
    // A new size rewrites the whole text. Within one size, a step keeps the prefix: {0,1,3} gives
    // "1,2,4", and the next combination {0,1,4} has changedFrom 2, so the text is cut at
    // textStart[2] = 3 and ",5" is appended.
    int changedFrom = 0;
    for (;;) {
      // The text from the first changed index on.
      stepCombination_.resize(textStart[static_cast<std::size_t>(changedFrom)]);
      for (int i = changedFrom; i < k; ++i) {
        textStart[static_cast<std::size_t>(i)] = stepCombination_.size();
        if (i > 0) stepCombination_ += ',';
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits,
                                             combination[static_cast<std::size_t>(i)] + 1);
        stepCombination_.append(digits, end);
      }

      // Select exactly this combination and solve it.
      if (first) {
        // The first solve goes through the full Solve. This clears every Sec flag and the
        // residuals of every unselected point, which the incremental path later relies on.
        SelectAll(false);
        for (const int i : combination) points_[static_cast<std::size_t>(i)].Sec = true;
        Solve();
        first = false;
      } else {
        // Clearing before setting leaves a point that is in both combinations selected.
        for (const int i : previous) points_[static_cast<std::size_t>(i)].Sec = false;
        for (const int i : combination) points_[static_cast<std::size_t>(i)].Sec = true;
        selectedCount_ = k;
        std::copy(combination.begin(), combination.end(), selected_.begin());
        // previous is passed so that points leaving the combination get their residuals zeroed.
        SolveSelected(selected_.data(), k, previous.data(), static_cast<int>(previous.size()));
      }
      previous = combination;

      const bool accepted = Accepted(mandatory, mandatoryPossible);
      if (accepted) {
        // The limit is checked before the push, so results_ never exceeds resultLimit_.
        if (results_.size() >= resultLimit_) {
          throw Error("Toplam sonuç sayısı 2147483647'yi buldu. Artık devam edilemez");
        }
        results_.push_back(stepCombination_);
      }
      if (OnSearchStep) {
        AssignFixed3(stepM0Text_, m0_, sep.decimal);
        if (helmert) {
          AssignFixed3(stepOlcekText_, std::fabs((1 - olcek_) * 1000000), sep.decimal);
        } else {
          stepOlcekText_ = "--";
        }
        bool stop = false;
        // The index passed is that of the last result, or −1 while there is none.
        OnSearchStep(accepted, static_cast<int>(results_.size()) - 1, k, stepCombination_,
                     stepM0Text_, stepOlcekText_, vxMax_, vyMax_, stop);
        // A stop request ends the search with false and keeps the results found so far.
        if (stop) return false;
      }

      // The next combination in lexicographic order.
      int i = k - 1;
      while (i >= 0 && combination[static_cast<std::size_t>(i)] == pointCount - k + i) --i;
      // The last combination of this size has been solved.
      if (i < 0) break;
      ++combination[static_cast<std::size_t>(i)];
      for (int j = i + 1; j < k; ++j) {
        combination[static_cast<std::size_t>(j)] = combination[static_cast<std::size_t>(j) - 1] + 1;
      }
      changedFrom = i;
    }
  }
  // Reached only when every size has been searched without a stop.
  return true;
}

}  // namespace revevora
