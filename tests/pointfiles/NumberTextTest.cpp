#include <gtest/gtest.h>

#include <string>

#include "pointfiles/NumberText.hpp"

namespace revevora {
namespace {

// Each case is written with '.' as the separator and run once with '.' and once
// with ',' (every '.' of the text swapped for ',').
struct NumberCase {
  const char* text;
  bool valid;
  long double value;
};

std::string WithSeparator(std::string text, char sep) {
  for (char& c : text) {
    if (c == '.') c = sep;
  }
  return text;
}

TEST(ParseNumber, AcceptsAndRefusesInBothSeparators) {
  const NumberCase cases[] = {
      {"4512345.123", true, 4512345.123L},
      {"-0.5", true, -0.5L},
      {"+12", true, 12.0L},
      {"12.", true, 12.0L},
      {".25", true, 0.25L},
      {"1.5e3", true, 1500.0L},
      {"1.5E+3", true, 1500.0L},
      {"-25e-2", true, -0.25L},
      {"0", true, 0.0L},
      {"", false, 0},
      {".", false, 0},
      {"+", false, 0},
      {"-.e5", false, 0},
      {"1.2.3", false, 0},
      {"12a", false, 0},
      {"a12", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1 2", false, 0},
      {" 12", false, 0},
      {"+-1", false, 0},
      {"nan", false, 0},
      {"NaN", false, 0},
      {"inf", false, 0},
      {"-infinity", false, 0},
      {"0x1p3", false, 0},
      {"1e5000", false, 0},
      // Beyond a double, where every number is stored: above its largest value or
      // below its smallest, which would be stored as infinity or 0.
      {"1e400", false, 0},
      {"-1e309", false, 0},
      {"1e-400", false, 0},
      {"-2e-324", false, 0},
      {"1e-320", true, 1e-320L},  // a subnormal double still holds it
      {"0e-400", true, 0.0L},
  };
  for (const char sep : {'.', ','}) {
    for (const auto& c : cases) {
      const std::string text = WithSeparator(c.text, sep);
      SCOPED_TRACE(text);
      const auto value = ParseNumber(text, sep);
      ASSERT_EQ(value.has_value(), c.valid);
      if (c.valid) {
        EXPECT_EQ(*value, c.value);
      }
    }
  }
}

TEST(ParseNumber, RefusesTheOtherSeparatorAndThousandsSeparators) {
  // A decimal point on a comma system and a decimal comma on a point system.
  EXPECT_FALSE(ParseNumber("4512345.123", ','));
  EXPECT_FALSE(ParseNumber("4512345,123", '.'));
  // Thousands separators in either convention.
  EXPECT_FALSE(ParseNumber("4,512,345.123", '.'));
  EXPECT_FALSE(ParseNumber("4.512.345,123", ','));
  EXPECT_FALSE(ParseNumber("4 512 345", '.'));
}

TEST(ParseNumber, KeepsExtendedPrecision) {
  // 17 significant digits do not survive a double; the 80-bit type keeps them.
  const auto value = ParseNumber("4512345.1234567891", '.');
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 4512345.1234567891L);
  EXPECT_NE(*value, static_cast<long double>(4512345.1234567891));
  // 19 significant digits, the most the 64-bit significand tells apart, rounded
  // exactly as the compiler rounds the literal; on every platform (the C++
  // library's from_chars for long double is not exact everywhere).
  const struct {
    const char* text;
    char separator;
    long double expected;
  } cases[] = {
      {"4512345,123456789012", ',', 4512345.123456789012L},
      {"-38.12345678901234567", '.', -38.12345678901234567L},
      {"0,1234567890123456789e-3", ',', 0.1234567890123456789e-3L},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseNumber(c.text, c.separator);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(ParseNumber, ReadsLongWords) {
  const std::string longZeros = "0." + std::string(100, '0') + "1";
  const auto value = ParseNumber(longZeros, '.');
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 1e-101L);
  EXPECT_FALSE(ParseNumber(std::string(100, '1') + "x", '.'));
}

}  // namespace
}  // namespace revevora
