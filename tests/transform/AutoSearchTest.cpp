/*
 * Tests the engine's automatic combination search through its two events. OnSearchCount reports
 * the number of combinations before any step. OnSearchStep reports each solved combination with
 * its accept flag, result index, m0 and scale texts and largest corrections, and can end the
 * search through its bool reference. Record installs both handlers, runs AutoSearch and collects
 * the steps, and Combinations reduces them to their texts. The last test builds the expected steps
 * on its own, with Subsets, Enumeration and one Solve per combination on a second engine, and
 * requires the search to match them exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAccess.hpp"
#include "TransformTestData.hpp"
#include "pointfiles/NumberText.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {

namespace {

using testdata::FillSimilarity;
using testdata::FillSquare;
using testdata::Select;

// All k-subsets of {1..p} in lexicographic order, as texts: the plain nested
// enumeration, written independently of the engine.
void Subsets(int p, int k, int from, std::vector<int>& prefix, std::vector<std::vector<int>>& out) {
  // A full prefix is a finished subset. It is emitted before any longer prefix is tried, which
  // keeps the output lexicographic.
  if (static_cast<int>(prefix.size()) == k) {
    out.push_back(prefix);
    return;
  }
  // Starting at from, one past the previous element, keeps every subset strictly increasing, so
  // none appears twice. For p = 4 and k = 2 this gives 1,2 1,3 1,4 2,3 2,4 3,4.
  for (int i = from; i <= p; ++i) {
    prefix.push_back(i);
    Subsets(p, k, i + 1, prefix, out);
    prefix.pop_back();
  }
}

// Concatenates the subsets of every size from low to high, largest size first when descending. For
// p = 6, low 4 and high 6 descending, this gives 1 of 6, 6 of 5 and 15 of 4 points: 22 in all, as
// in the first test.
std::vector<std::vector<int>> Enumeration(int p, int low, int high, bool descending) {
  std::vector<std::vector<int>> all;
  for (int s = 0; s <= high - low; ++s) {
    std::vector<int> prefix;
    // s walks the sizes; descending takes high - s (6, 5, 4) and ascending takes low + s (4, 5,
    // 6).
    Subsets(p, descending ? high - s : low + s, 1, prefix, all);
  }
  return all;
}

// Joins the numbers with commas, as in "1,2,3", the same form the engine uses for combination
// texts.
std::string Text(const std::vector<int>& combination) {
  std::string text;
  for (const int i : combination) text += (text.empty() ? "" : ",") + std::to_string(i);
  return text;
}

// One step event's arguments, without the stop flag. The defaulted == compares the long doubles
// exactly.
struct Step {
  bool accepted;
  int index, pointCount;
  std::string combination, m0Text, olcekText;
  long double vxMax, vyMax;
  bool operator==(const Step&) const = default;
};

// Runs the search and records every step.
std::vector<Step> Record(TDonusum2D& engine, const Separators& sep, std::int64_t* count = nullptr,
                         int stopAfter = -1, bool* ranToEnd = nullptr) {
  std::vector<Step> steps;
  // Both handlers hold references to this frame's locals and stay on the engine after Record
  // returns. A later AutoSearch must replace them first, as Failures does.
  engine.OnSearchCount = [&](std::int64_t c) {
    if (count) *count = c;
  };
  engine.OnSearchStep = [&](bool accepted, int index, int pointCount,
                            const std::string& combination, const std::string& m0,
                            const std::string& olcek, long double vxMax, long double vyMax,
                            bool& stop) {
    steps.push_back({accepted, index, pointCount, combination, m0, olcek, vxMax, vyMax});
    // Becomes true only when the step count reaches stopAfter. The default of -1 never matches,
    // because size is at least 1 after the push, so the search runs to its end.
    stop = static_cast<int>(steps.size()) == stopAfter;
  };
  // AutoSearch returns true when it ran through every combination and false when a step handler
  // stopped it.
  const bool end = engine.AutoSearch(sep);
  if (ranToEnd) *ranToEnd = end;
  return steps;
}

std::vector<std::string> Combinations(const std::vector<Step>& steps) {
  std::vector<std::string> texts;
  for (const auto& s : steps) texts.push_back(s.combination);
  return texts;
}

TEST(AutoSearch, OrderOfSixPointsInBothDirections) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.SetCriteria({crMaxNok, crMinNok, crCoktanAza});
  engine.CompareParams().MinNok = 4;
  engine.CompareParams().MaxNok = 6;
  std::int64_t count = 0;
  const auto down = Combinations(Record(engine, kPointSeparators, &count));
  EXPECT_EQ(count, 22);
  ASSERT_EQ(down.size(), 22u);
  // With crCoktanAza the sizes go 6, 5, 4. Index 0 is the single 6-point set, 1 to 6 are the six
  // 5-point sets, and 7 to 21 are the fifteen 4-point sets.
  EXPECT_EQ(down[0], "1,2,3,4,5,6");
  EXPECT_EQ(down[1], "1,2,3,4,5");
  EXPECT_EQ(down[6], "2,3,4,5,6");
  EXPECT_EQ(down[7], "1,2,3,4");
  EXPECT_EQ(down[8], "1,2,3,5");
  EXPECT_EQ(down[21], "3,4,5,6");
  // Only the point-count flags set: every combination is accepted.
  EXPECT_EQ(engine.Results(), down);

  // Without crCoktanAza the same 22 combinations come smallest first.
  engine.SetCriteria({crMaxNok, crMinNok});
  const auto up = Combinations(Record(engine, kPointSeparators, &count));
  EXPECT_EQ(count, 22);
  ASSERT_EQ(up.size(), 22u);
  EXPECT_EQ(up.front(), "1,2,3,4");
  EXPECT_EQ(up.back(), "1,2,3,4,5,6");
}

TEST(AutoSearch, Bounds) {
  struct Case {
    const char* name;
    TDonusumTuru kind;
    int points;
    TCriteria criteria;
    int minNok, maxNok;
    std::int64_t count;
    int smallest, largest;  // point counts of the combinations solved
  };
  // With 10 affine points the sizes run 5 to 10: 252 + 210 + 120 + 45 + 10 + 1 = 638. Without
  // crMaxNok, MaxNok 6 is ignored and all 7 points are reached: 21 + 7 + 1 = 29. Without crMinNok,
  // MinNok 1 is ignored and Helmert starts at 4: 15 + 6 = 21.
  const Case cases[] = {
      // Affine never tries 4 points, even with the min edit at 4.
      {"affine min 4 max 10", dtAfin, 10, {crMinNok, crMaxNok}, 4, 10, 638, 5, 10},
      {"max cleared: all points", dtHelmert, 7, {crMinNok, crM0}, 5, 6, 29, 5, 7},
      {"min cleared: from 4", dtHelmert, 6, {crMaxNok, crM0}, 1, 5, 21, 4, 5},
      {"fewer points than min", dtHelmert, 5, {crMinNok, crMaxNok}, 6, 15, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDonusum2D engine;
    FillSimilarity(engine, c.points, 1.0L, 3.0L, 0.02);
    engine.SetDonusumTuru(c.kind);
    engine.SetCriteria(c.criteria);
    engine.CompareParams().MinNok = c.minNok;
    engine.CompareParams().MaxNok = c.maxNok;
    // Starting at -1 lets the last case show that a count of 0 is still reported.
    std::int64_t count = -1;
    const auto steps = Record(engine, kPointSeparators, &count);
    EXPECT_EQ(count, c.count);
    ASSERT_EQ(static_cast<std::int64_t>(steps.size()), c.count);
    if (!steps.empty()) {
      EXPECT_EQ(steps.front().pointCount, c.smallest);
      EXPECT_EQ(steps.back().pointCount, c.largest);
    }
  }
}

TEST(AutoSearch, CountSaturatesBeyondSixtyFourBits) {
  TDonusum2D engine;
  // Sizes 4 to 200 out of 200 points total far more than INT64_MAX, so the reported count is
  // capped at INT64_MAX.
  engine.SetPointCount(200);  // C(200, 100) alone is about 9e58
  engine.SetCriteria({crMaxNok, crMinNok});
  engine.CompareParams().MinNok = 4;
  engine.CompareParams().MaxNok = 200;
  std::int64_t count = 0;
  engine.OnSearchCount = [&](std::int64_t c) { count = c; };
  engine.OnSearchStep = [](bool, int, int, const std::string&, const std::string&,
                           const std::string&, long double, long double, bool&) {};
  // All points at the origin: the first combination stops the search.
  EXPECT_THROW(engine.AutoSearch(kPointSeparators), EDonusum2DArithmetic);
  // The count is delivered before the first combination is solved, so it arrives even though that
  // solve throws.
  EXPECT_EQ(count, INT64_MAX);
}

TEST(AutoSearch, ScaleCriterionComparesTheRoundedPpmText) {
  // One combination of the exact square: the scale difference is the only
  // quantity near its limit.
  struct Case {
    long double ppm;
    bool accepted;
    const char* text;
  };
  // The limit is compared with the three-decimal text, not with the raw value. 3.0004 reads
  // "3.000" and passes; 3.0006 reads "3.001" and fails. The sign does not change the text.
  const Case cases[] = {{3.0004L, true, "3.000"},
                        {3.0006L, false, "3.001"},
                        {-3.0004L, true, "3.000"},
                        {-3.0006L, false, "3.001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.ppm));
    TDonusum2D engine;
    // A scale factor of 1 + ppm · 1e-6 puts the scale difference at exactly the case's ppm; for
    // example 3.0004 ppm gives 1.0000030004.
    FillSquare(engine, 1 + c.ppm * 1e-6L, 0, 0.015625L);
    engine.SetCriteria({crOlcek, crMinNok, crMaxNok});
    engine.CompareParams().MinNok = 4;
    engine.CompareParams().OlcekLimit = 3.0;
    const auto steps = Record(engine, kPointSeparators);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].accepted, c.accepted);
    EXPECT_EQ(steps[0].olcekText, c.text);
    // An accepted step carries its position in the results. The rejected step here gets -1 because
    // no result exists yet.
    EXPECT_EQ(steps[0].index, c.accepted ? 0 : -1);
  }
}

TEST(AutoSearch, MandatoryPoints) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.SetCriteria({crZorunlu, crMinNok, crMaxNok});
  engine.CompareParams().MinNok = 4;
  engine.AddMandatory(5);
  engine.AddMandatory(2);
  const auto steps = Record(engine, kPointSeparators);
  // No crCoktanAza, so the order is ascending, and 1,2,3,4 comes first. It lacks point 5 and is
  // rejected.
  ASSERT_EQ(steps.size(), 22u);
  EXPECT_EQ(steps[0].combination, "1,2,3,4");
  EXPECT_FALSE(steps[0].accepted);
  std::vector<std::string> expected;
  for (const auto& s : steps) {
    // The text is wrapped in commas so that ",2," matches only the whole number 2 and never a
    // digit inside another number.
    const std::string t = "," + s.combination + ",";
    if (t.find(",2,") != std::string::npos && t.find(",5,") != std::string::npos) {
      expected.push_back(s.combination);
    }
  }
  // Of the 4-point sets, 6 hold both 2 and 5; so do 4 of the 5-point sets and the one 6-point set,
  // 11 in all.
  EXPECT_EQ(engine.Results(), expected);  // 6 of 4, 4 of 5, 1 of 6 points
  EXPECT_EQ(expected.size(), 11u);
}

TEST(AutoSearch, StopFromTheStepEventEndsSilently) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.SetCriteria({crMaxNok, crMinNok});
  engine.CompareParams().MinNok = 4;
  bool ranToEnd = true;
  const auto steps = Record(engine, kPointSeparators, nullptr, 3, &ranToEnd);
  EXPECT_FALSE(ranToEnd);
  // The stop takes effect after the third step is recorded, and its result is kept.
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(engine.Results().size(), 3u);
  // The stopping step's result stays at index 2.
  EXPECT_EQ(steps[2].index, 2);
}

TEST(AutoSearch, Failures) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.AddResult("1,2,3,4");
  // Empty criteria make AutoSearch throw. The result added above is gone afterwards as well.
  engine.SetCriteria({});
  std::int64_t count = -1;
  try {
    Record(engine, kPointSeparators, &count);
    FAIL() << "no error";
  } catch (const EDonusum2DException& e) {
    EXPECT_STREQ(e.what(), "Dönüşüm kriterleri belirlenmemiş!");
  }
  // Still -1: OnSearchCount was never called.
  EXPECT_EQ(count, -1);  // nothing counted
  EXPECT_TRUE(engine.Results().empty());

  // Helmert from 3 points, largest first: every larger combination is solved,
  // then the first of 3 points ends the search.
  engine.SetCriteria({crMaxNok, crMinNok, crCoktanAza});
  // MinNok 3 lets a 3-point Helmert combination into the descending order. The 22 combinations of
  // 6, 5 and 4 points are solved and accepted first, and then the first 3-point combination
  // throws.
  engine.CompareParams().MinNok = 3;
  // Record's count handler refers to its own finished frame.
  engine.OnSearchCount = nullptr;
  std::vector<Step> steps;
  engine.OnSearchStep = [&](bool accepted, int, int pointCount, const std::string& combination,
                            const std::string&, const std::string&, long double, long double,
                            bool&) {
    steps.push_back({accepted, 0, pointCount, combination, "", "", 0, 0});
  };
  // The error thrown during the search propagates out of AutoSearch instead of becoming a false
  // return.
  EXPECT_THROW(engine.AutoSearch(kPointSeparators), EDonusum2DException);
  EXPECT_EQ(steps.size(), 22u);
  EXPECT_EQ(engine.Results().size(), 22u);
}

TEST(AutoSearch, ResultLimitEndsTheSearchWithAnError) {
  // Every combination is accepted; the limit is lowered to 3 so the test can reach it.
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.SetCriteria({crMaxNok, crMinNok});
  engine.CompareParams().MinNok = 4;
  TDonusum2DTestAccess::SetResultLimit(engine, 3);
  std::vector<std::string> stepped;
  engine.OnSearchStep = [&](bool, int, int, const std::string& combination, const std::string&,
                            const std::string&, long double, long double,
                            bool&) { stepped.push_back(combination); };
  // EDonusum2DException is caught first so that the limit error, if it came as that type, would
  // fail the test. The limit must arrive as the general Error.
  try {
    engine.AutoSearch(kPointSeparators);
    FAIL() << "no error";
  } catch (const EDonusum2DException&) {
    FAIL() << "the limit is a general error";
  } catch (const Error& e) {
    // The message names 2147483647 even though the limit was lowered to 3.
    EXPECT_STREQ(e.what(), "Toplam sonuç sayısı 2147483647'yi buldu. Artık devam edilemez");
  }
  // The fourth accepted combination stops before its step event; the three stay.
  EXPECT_EQ(engine.Results(), (std::vector<std::string>{"1,2,3,4", "1,2,3,5", "1,2,3,6"}));
  EXPECT_EQ(stepped, engine.Results());
  // Rejected combinations do not count towards the limit.
  engine.SetCriteria({crMaxNok, crMinNok, crZorunlu});
  engine.AddMandatory(6);
  // The step handler appends, so the first run's texts are cleared.
  stepped.clear();
  // Ascending, the accepted combinations are 1,2,3,6, then 1,2,4,6, then 1,2,5,6. The next
  // combination holding 6, 1,3,4,6, would be the fourth, and it throws before its step event.
  EXPECT_THROW(engine.AutoSearch(kPointSeparators), Error);
  EXPECT_EQ(engine.Results(), (std::vector<std::string>{"1,2,3,6", "1,2,4,6", "1,2,5,6"}));
  EXPECT_EQ(stepped.size(), 7u);  // 1,2,3,4 and 1,2,3,5 and 1,2,4,5 rejected on the way
}

// The search must give exactly what selecting each combination of the plain
// enumeration and calling Solve gives: the same accepted combinations in the
// same order, the same step arguments and the same point records at every step.
TEST(AutoSearch, EqualsThePlainEnumerationOnTenPointsWithAGrossError) {
  struct Run {
    const char* name;
    TDonusumTuru kind;
    TCriteria criteria;
    double olcekLimit;
    std::vector<int> mandatory;
  };
  const Run runs[] = {
      {"default, ascending",
       dtHelmert,
       {crM0, crMaxDuzeltme, crMaxNok, crMinNok, crTumuUyusumlu},
       3.0,
       {}},
      {"scale and mandatory, descending",
       dtHelmert,
       {crOlcek, crM0, crMaxDuzeltme, crMaxNok, crMinNok, crZorunlu, crTumuUyusumlu, crCoktanAza},
       3.0,
       {3, 9}},
      {"affine default, descending",
       dtAfin,
       {crM0, crMaxDuzeltme, crMaxNok, crMinNok, crTumuUyusumlu, crCoktanAza},
       3.0,
       {}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    // Both engines get the same points, gross error, kind, criteria, bounds and mandatory points,
    // so only the search method differs between them.
    const auto build = [&](TDonusum2D& e) {
      FillSimilarity(e, 10, 1.0L + 2.5e-6L, 12.5L, 0.02, 11);
      TPointRec2D p = e.GetPoint(7);
      p.X2 += 0.35L;  // the gross error
      e.SetPoint(7, p);
      e.SetDonusumTuru(run.kind);
      e.SetCriteria(run.criteria);
      e.CompareParams().MinNok = 4;
      e.CompareParams().MaxNok = 10;
      e.CompareParams().OlcekLimit = run.olcekLimit;
      for (const int m : run.mandatory) e.AddMandatory(m);
    };
    TDonusum2D engine, plain;
    build(engine);
    build(plain);
    // The point records are compared at every step event, which only one thread gives.
    engine.SetThreadCount(1);

    // The plain enumeration, one Solve per combination, criteria as the rules say.
    const bool descending = run.criteria.Contains(crCoktanAza);
    // Affine starts at 5 points and Helmert at 4, the same lower bounds the Bounds test shows.
    const int low = run.kind == dtAfin ? 5 : 4;
    const auto all = Enumeration(10, low, 10, descending);
    std::vector<Step> expected;
    std::vector<TPoint2DList> states;
    std::vector<std::string> results;
    for (const auto& combination : all) {
      Select(plain, combination);
      plain.Solve();
      bool accepted = true;
      if (run.criteria.Contains(crOlcek) && run.kind == dtHelmert) {
        // As in the engine, the scale check reads back the rounded Turkish text (decimal comma)
        // and compares that number with the limit, only for Helmert.
        accepted = *ParseNumber(plain.ScalePpmText(kTurkishSeparators), ',') <= run.olcekLimit;
      }
      // Every run includes crM0 and crMaxDuzeltme, so the m0 bound (0.09) and the correction bound
      // (0.14) are applied without checking the set. Each later check runs only while the
      // combination is still accepted.
      if (accepted) accepted = plain.M0() <= 0.09;
      if (accepted) accepted = std::fabs(plain.VxMax()) <= 0.14 && std::fabs(plain.VyMax()) <= 0.14;
      if (run.criteria.Contains(crZorunlu) && accepted) {
        for (const int m : run.mandatory) {
          accepted =
              accepted && std::find(combination.begin(), combination.end(), m) != combination.end();
        }
      }
      if (accepted) {
        for (const int i : combination) accepted = accepted && plain.GetPoint(i).Uyusumlu;
      }
      if (accepted) results.push_back(Text(combination));
      // For a rejected combination, results.size() - 1 is the index of the last accepted result so
      // far, or -1 before any result. The search must report the same.
      expected.push_back({accepted, static_cast<int>(results.size()) - 1,
                          static_cast<int>(combination.size()), Text(combination),
                          plain.M0Text(kTurkishSeparators),
                          run.kind == dtHelmert ? plain.ScalePpmText(kTurkishSeparators) : "--",
                          plain.VxMax(), plain.VyMax()});
      // Keeps the point records after this Solve, to be compared at the matching step event of the
      // search.
      states.push_back(plain.Points());
    }

    std::vector<Step> steps;
    std::size_t mismatchedStates = 0;
    engine.OnSearchStep = [&](bool accepted, int index, int pointCount,
                              const std::string& combination, const std::string& m0,
                              const std::string& olcek, long double vxMax, long double vyMax,
                              bool&) {
      // steps.size() is read before the push, so it is the index of the current step.
      const auto& state = states[steps.size()];
      for (int i = 0; i < 10; ++i) {
        const TPointRec2D& a = engine.Points()[i];
        const TPointRec2D& b = state[i];
        if (a.Sec != b.Sec || a.Uyusumlu != b.Uyusumlu || a.T != b.T || a.Ty != b.Ty ||
            a.VX != b.VX || a.VY != b.VY || a.x22 != b.x22 || a.y22 != b.y22 || a.dX1 != b.dX1 ||
            a.dY2 != b.dY2) {
          ++mismatchedStates;
        }
      }
      steps.push_back({accepted, index, pointCount, combination, m0, olcek, vxMax, vyMax});
    };
    // The Turkish separators make the engine's texts use the same decimal comma as the M0Text and
    // ScalePpmText values expected above.
    EXPECT_TRUE(engine.AutoSearch(kTurkishSeparators));
    EXPECT_EQ(engine.Results(), results);
    // These bounds make sure the criteria both accept and reject combinations; otherwise the
    // comparison would prove little.
    EXPECT_GT(results.size(), 10u);
    EXPECT_LT(results.size(), all.size());
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ASSERT_EQ(steps[i], expected[i]) << "step " << i << " " << expected[i].combination;
    }
    EXPECT_EQ(mismatchedStates, 0u);
    // After the search the engine must be left as plain is after solving the last combination of
    // the enumeration.
    EXPECT_EQ(engine.SelectedCount(), plain.SelectedCount());
    EXPECT_EQ(engine.M0(), plain.M0());
    EXPECT_EQ(engine.C(), plain.C());
  }
}

}  // namespace
}  // namespace revevora
