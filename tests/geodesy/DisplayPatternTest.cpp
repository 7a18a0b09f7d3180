#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "common/Error.hpp"
#include "geodesy/DisplayPattern.hpp"

namespace revevora {
namespace {

struct PatternCase {
  const char* pattern;
  std::optional<long double> value;  // nothing: a null table value
  const char* point;                 // with '.' as decimal and ',' as thousands separator
  const char* turkish;               // with ',' as decimal and '.' as thousands separator
};

// Every pattern the program shows numbers with, plus the rounding, sign and
// section rules. Halves are chosen exactly representable in binary so the
// half-away-from-zero rule, not binary noise, decides.
const PatternCase kPatternCases[] = {
    {"#######0.0000", 4412345.6789L, "4412345.6789", "4412345,6789"},
    {"#######0.0000", 0.0L, "0.0000", "0,0000"},
    {"#######0.0000", -12.34567L, "-12.3457", "-12,3457"},
    {"#######0.0000", 123456789.5L, "123456789.5000", "123456789,5000"},
    {"#######0.0000", 0.03125L, "0.0313", "0,0313"},
    {"#######0.0000", -0.03125L, "-0.0313", "-0,0313"},
    {"#######0.0000", -0.00004L, "0.0000", "0,0000"},
    {"#######0.0000", std::nullopt, "", ""},
    {"######0.0000", -3987654.32149L, "-3987654.3215", "-3987654,3215"},
    {"######0.0000", 12345678.5L, "12345678.5000", "12345678,5000"},
    {"######0.0000", std::nullopt, "", ""},
    {"######0.000", 1.0625L, "1.063", "1,063"},
    {"######0.000", -1.0625L, "-1.063", "-1,063"},
    {"###0.000", 12345.678L, "12345.678", "12345,678"},
    {"##0.000", -0.0004L, "0.000", "0,000"},
    {"##0.0", 99.95L, "100.0", "100,0"},
    {"##0.0", 0.25L, "0.3", "0,3"},
    {"0.0000", 1.23456L, "1.2346", "1,2346"},
    {"0.00000", 3.1415926L, "3.14159", "3,14159"},
    {"0.00000", 59.999996L, "60.00000", "60,00000"},
    {"0.00", 2008.372L, "2008.37", "2008,37"},
    {"0.00", 0.125L, "0.13", "0,13"},
    {"0.00", -0.125L, "-0.13", "-0,13"},
    {"0.00", 1234567.0L, "1234567.00", "1234567,00"},
    {"#.00", 0.5L, ".50", ",50"},
    {"#.00", 2008.5L, "2008.50", "2008,50"},
    {"#.00", 0.0L, ".00", ",00"},
    {"#.00", -0.5L, "-.50", "-,50"},
    {"0.0", 0.05L, "0.1", "0,1"},
    {"0.0", -0.05L, "-0.1", "-0,1"},
    {"0.0", std::nullopt, "", ""},
    {"0.000", 1234.5625L, "1234.563", "1234,563"},
    {"0.0000000000", 1.0L / 3.0L, "0.3333333333", "0,3333333333"},
    {"0.0000000000", 2.0L / 3.0L, "0.6666666667", "0,6666666667"},
    // 19 decimals: the digits past the 18 the extended type carries are zeros.
    {"0.0000000000000000000", 1.0L / 3.0L, "0.3333333333333333330", "0,3333333333333333330"},
    {"0.0000000000000000000", 0.0L, "0.0000000000000000000", "0,0000000000000000000"},
    {",0;(,0)", 1234567.0L, "1,234,567", "1.234.567"},
    {",0;(,0)", -1234567.0L, "(1,234,567)", "(1.234.567)"},
    {",0;(,0)", 0.0L, "0", "0"},
    {",0;(,0)", -0.4L, "0", "0"},
    {",0;(,0)", 999.5L, "1,000", "1.000"},
    {",0;(,0)", -999.5L, "(1,000)", "(1.000)"},
    {",0;(,0)", 12.0L, "12", "12"},
    {"###,###,###,###,###", 1234567.0L, "1,234,567", "1.234.567"},
    {"###,###,###,###,###", 1041029.0L, "1,041,029", "1.041.029"},
    {"###,###,###,###,###", 1234.5L, "1,235", "1.235"},
    {"###,###,###,###,###", 123.0L, "123", "123"},
    {"###,###,###,###,###", 0.0L, "", ""},
    {"###,###,###,###,###", -2345.0L, "-2,345", "-2.345"},
    {"0.00000000000000E+0000", 0.5L, "5.00000000000000E-0001", "5,00000000000000E-0001"},
    {"0.00000000000000E+0000", -12.5L, "-1.25000000000000E+0001", "-1,25000000000000E+0001"},
    {"0.00000000000000E+0000", 0.0L, "0.00000000000000E+0000", "0,00000000000000E+0000"},
    {"0.00000000000000E+0000", 6378137.0L, "6.37813700000000E+0006", "6,37813700000000E+0006"},
    {"0.00000000000000E+0000", 123456789012345.5L, "1.23456789012346E+0014",
     "1,23456789012346E+0014"},
    {"0.00000000000000E+0000", 9.999999999999999e-301L, "1.00000000000000E-0300",
     "1,00000000000000E-0300"},
    {"0.00000000000000E+0000", 1e-4000L, "1.00000000000000E-4000", "1,00000000000000E-4000"},
    {"0.00E-00", 1234.0L, "1.23E03", "1,23E03"},
    {"0", 2.5L, "3", "3"},
    {"0", -2.5L, "-3", "-3"},
    {"0", 0.4L, "0", "0"},
    {"0", -0.4L, "0", "0"},
    {"0", 0.0L, "0", "0"},
    {"0", 12345678.0L, "12345678", "12345678"},
    {"0.##", 1.5L, "1.5", "1,5"},
    {"0.##", 2.0L, "2", "2"},
    {"0.00 'm'", 1.5L, "1.50 m", "1,50 m"},
    // The footer of the transformation results: letters are copied as they are.
    {"Toplam Sonuç : 0", 1234.0L, "Toplam Sonuç : 1234", "Toplam Sonuç : 1234"},
    {"Toplam Sonuç : 0", 0.0L, "Toplam Sonuç : 0", "Toplam Sonuç : 0"},
    {",0;(,0);\"yok\"", 0.2L, "yok", "yok"},
    {"0.00;", -1.5L, "-1.50", "-1,50"},
};

TEST(DisplayPattern, FormatsEveryPatternWithBothSeparatorSets) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " +
                 (c.value ? FormatGeneral(*c.value, kPointSeparators, 18) : "null"));
    EXPECT_EQ(FormatPattern(c.pattern, c.value, kPointSeparators), c.point);
    EXPECT_EQ(FormatPattern(c.pattern, c.value, kTurkishSeparators), c.turkish);
  }
}

// "%.3f" and "%.6f" of the transformation texts: what C's printf writes, with the
// decimal separator handed in, for every value that is not a rounding tie. Two
// documented differences: a tie (a decimal digit 5 and nothing after it within
// the 18 carried digits) rounds half away from zero, as every display pattern
// does, where printf rounds the binary value (to even on an exact tie); and a
// negative value that rounds to zero is written without a minus.
TEST(DisplayPattern, FixedTextIsPrintfWithTheSeparatorHandedIn) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-8, 6);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    // Rotations in grad up to ±200, ppm values, and tiny values near zero.
    const long double v =
        static_cast<long double>(unit(rng)) * std::pow(10.0L, exponent(rng)) * (i % 3 ? 1 : 2);
    for (const int decimals : {3, 6}) {
      const long double scaled = std::fabs(v) * std::pow(10.0L, decimals);
      if (std::fabs(scaled - std::floor(scaled) - 0.5L) < 1e-9L) continue;  // near a tie
      char text[64];
      std::snprintf(text, sizeof text, "%.*Lf", decimals, v);
      std::string expected = text;
      if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
        expected.erase(0, 1);  // no "-0.000"
      }
      for (const Separators& sep : {kPointSeparators, kTurkishSeparators}) {
        std::string withSeparator = expected;
        withSeparator[withSeparator.find('.')] = sep.decimal;
        ASSERT_EQ(FormatFixed(v, decimals, sep), withSeparator) << text;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 39000);
  // The ties themselves, where printf rounds to even or by the binary value.
  EXPECT_EQ(FormatFixed(1.0625L, 3, kTurkishSeparators), "1,063");       // printf: 1.062
  EXPECT_EQ(FormatFixed(0.0005L, 3, kPointSeparators), "0.001");         // printf: 0.000
  EXPECT_EQ(FormatFixed(-0.0000004L, 6, kPointSeparators), "0.000000");  // printf: -0.000000
}

TEST(DisplayPattern, NonFiniteValuesAreNamedNotFormatted) {
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(FormatPattern("0.00", std::numeric_limits<long double>::quiet_NaN(), kPointSeparators),
            "NAN");
  EXPECT_EQ(FormatPattern("0.00", inf, kPointSeparators), "INF");
  EXPECT_EQ(FormatPattern("0.00", -inf, kPointSeparators), "-INF");
  EXPECT_EQ(FormatGeneral(-inf, kPointSeparators), "-INF");
  EXPECT_EQ(FormatFixed(inf, 3, kPointSeparators), "INF");
}

TEST(DisplayPattern, EmptyPatternIsTheGeneralText) {
  EXPECT_EQ(FormatPattern("", 12.5L, kTurkishSeparators), "12,5");
}

struct GeneralCase {
  long double value;
  const char* point;
  const char* turkish;
};

const GeneralCase kGeneralCases[] = {
    {4412345.6789L, "4412345.6789", "4412345,6789"},
    {100.0L, "100", "100"},
    {0.0L, "0", "0"},
    {-0.5L, "-0.5", "-0,5"},
    {0.1L, "0.1", "0,1"},
    {0.1 + 0.2, "0.3", "0,3"},  // a double sum: 15 digits hide its binary noise
    {1.0L / 3.0L, "0.333333333333333", "0,333333333333333"},
    {2.0L / 3.0L, "0.666666666666667", "0,666666666666667"},
    {-0.0123L, "-0.0123", "-0,0123"},
    {123456789012345.0L, "123456789012345", "123456789012345"},
    {1e15L, "1E15", "1E15"},
    {-2.5e20L, "-2.5E20", "-2,5E20"},
    {0.0001L, "0.0001", "0,0001"},
    {0.00001L, "1E-5", "1E-5"},
    {1.5e-7L, "1.5E-7", "1,5E-7"},
    {-0.003214L, "-0.003214", "-0,003214"},
    {999999999999999.5L, "1E15", "1E15"},
};

TEST(DisplayPattern, GeneralTextIsShortestWithFifteenDigits) {
  for (const GeneralCase& c : kGeneralCases) {
    SCOPED_TRACE(c.point);
    EXPECT_EQ(FormatGeneral(c.value, kPointSeparators), c.point);
    EXPECT_EQ(FormatGeneral(c.value, kTurkishSeparators), c.turkish);
  }
  EXPECT_EQ(FormatGeneral(1.0L / 3.0L, kPointSeparators, 3), "0.333");
  EXPECT_EQ(FormatGeneral(1234.0L, kPointSeparators, 3), "1.23E3");
}

TEST(DisplayPattern, FixedTextRoundsHalfAwayFromZero) {
  EXPECT_EQ(FormatFixed(1.0625L, 3, kPointSeparators), "1.063");
  EXPECT_EQ(FormatFixed(-1.0625L, 3, kPointSeparators), "-1.063");
  EXPECT_EQ(FormatFixed(-0.0004L, 3, kPointSeparators), "0.000");
  EXPECT_EQ(FormatFixed(2.5L, 0, kPointSeparators), "3");
  EXPECT_EQ(FormatFixed(1234.5L, 2, kTurkishSeparators), "1234,50");
  EXPECT_EQ(FormatFixed(0.000012L, 6, kTurkishSeparators), "0,000012");
  EXPECT_EQ(FormatFixed(9.9996L, 3, kPointSeparators), "10.000");
  EXPECT_THROW(FormatFixed(1.0L, -1, kPointSeparators), RangeError);
}

}  // namespace
}  // namespace revevora

namespace revevora {
namespace {

// A value that is a double is formatted through the double's conversion: it must
// give the digits the extended type's conversion gives for the same value, ties
// and all, over values of every magnitude the tables hold.
TEST(DisplayPattern, DoubleValuesFormatAsTheirExtendedValue) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 9);
  for (int i = 0; i < 200000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    if (i % 4 == 1) value = std::round(value * 1e4) / 1e4;  // as a point file writes it
    if (i % 4 == 2) value = std::ldexp(std::round(std::ldexp(value, 20)), -20);  // short binary
    char viaDouble[64], viaExtended[64];
    std::snprintf(viaExtended, sizeof viaExtended, "%.17Le", static_cast<long double>(value));
    const auto end =
        std::to_chars(viaDouble, viaDouble + 63, value, std::chars_format::scientific, 17).ptr;
    *end = '\0';
    ASSERT_STREQ(viaDouble, viaExtended) << i;
  }
}

}  // namespace
}  // namespace revevora
