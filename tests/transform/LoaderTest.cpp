#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pointfiles/PointFile.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

namespace fs = std::filesystem;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("revevora_transform_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& bytes) {
    const fs::path file = dir_ / ("f" + std::to_string(count_++) + ".txt");
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  fs::path dir_;
  int count_ = 0;
};

TEST_F(LoaderTest, SystemFilesMatchPointsByNumber) {
  TDonusum2D engine;
  // Number, Y, X; extra words ignored; short lines skipped; a repeated number
  // overwrites; Windows-1254 names come through.
  engine.LoadSystemFile(Write("A\t512000.5   4512000.25 extra\r\nshort 1\r\n"
                              "B 512100 4512100\r\nA 512001.5 4512001.25\r\n\xDE\xDD\xDE 1 2\r\n"),
                        1, kPointSeparators);
  ASSERT_EQ(engine.PointCount(), 3);
  EXPECT_EQ(engine.Lines().size(), 5u);
  EXPECT_EQ(engine.GetPoint(1).NokNo, "A");
  EXPECT_EQ(engine.GetPoint(1).Y1, 512001.5L);
  EXPECT_EQ(engine.GetPoint(1).X1, 4512001.25L);
  EXPECT_EQ(engine.GetPoint(3).NokNo, "ŞİŞ");

  TPointRec2D a = engine.GetPoint(1);
  a.Sec = true;
  a.Uyusumlu = true;
  engine.SetPoint(1, a);
  // System 2 with decimal commas: fills A, adds C with system-1 coordinates 0.
  engine.LoadSystemFile(Write("C 7,5 8,25\nA 600000,125 4600000,5\n"), 2, kTurkishSeparators);
  ASSERT_EQ(engine.PointCount(), 4);
  EXPECT_EQ(engine.GetPoint(1).Y2, 600000.125L);
  EXPECT_EQ(engine.GetPoint(1).X2, 4600000.5L);
  EXPECT_TRUE(engine.GetPoint(1).Sec);        // kept for a known point
  EXPECT_FALSE(engine.GetPoint(1).Uyusumlu);  // reset by the load
  EXPECT_EQ(engine.GetPoint(4).NokNo, "C");
  EXPECT_EQ(engine.GetPoint(4).X1, 0);
  EXPECT_EQ(engine.GetPoint(4).X2, 8.25L);
  EXPECT_FALSE(engine.GetPoint(4).Sec);
}

TEST_F(LoaderTest, AFailedLoadLeavesTheEngineAsItWas) {
  TDonusum2D engine;
  engine.LoadCommonFile(Write("P1 1 2 3 4\nP2 5 6 7 8\n"), kPointSeparators);
  engine.AddResult("1,2");
  const auto check = [&] {
    ASSERT_EQ(engine.PointCount(), 2);
    EXPECT_EQ(engine.GetPoint(2).X2, 8);
    EXPECT_EQ(engine.Results().size(), 1u);
    EXPECT_EQ(engine.Lines().size(), 2u);
  };
  // A decimal point on a comma system: the message names the line and word.
  try {
    engine.LoadSystemFile(Write("Q1 1,5 2,5\nQ2 3.5 4,5\n"), 1, kTurkishSeparators);
    FAIL() << "no error";
  } catch (const EDonusum2DException& e) {
    EXPECT_STREQ(e.what(), "Dosyanın 2. satırındaki \"3.5\" geçerli bir sayı değil!");
  }
  check();
  EXPECT_THROW(engine.LoadCommonFile(Write("Q1 1 2 3 4\nQ2 1 2 3 nan\n"), kPointSeparators),
               EDonusum2DException);
  check();
  // Beyond a double's range: a long double holds it, the results could not.
  for (const char* word : {"1e400", "-1e309", "inf", "NaN", "1e-400x"}) {
    EXPECT_THROW(
        engine.LoadCommonFile(Write(std::string("Q1 1 2 3 ") + word + "\n"), kPointSeparators),
        EDonusum2DException)
        << word;
    check();
    EXPECT_THROW(
        engine.LoadSystemFile(Write(std::string("Q1 1 ") + word + "\n"), 2, kPointSeparators),
        EDonusum2DException)
        << word;
    check();
  }
  EXPECT_THROW(engine.LoadCommonFile(dir_ / "missing.txt", kPointSeparators), FileReadError);
  check();
  EXPECT_THROW(engine.LoadSystemFile(dir_, 2, kPointSeparators), FileReadError);
  check();
}

TEST_F(LoaderTest, CommonFileTakesLinesOfFiveWords) {
  TDonusum2D engine;
  engine.AddPoint();
  engine.AddMandatory(1);
  engine.LoadCommonFile(Write("P1 10 20 30 40\nP1 11 21 31 41\nheader line\n"
                              "P3 1 2 3 4 5\n\nP4 1.5e1 -2 +3 4.\n"),
                        kPointSeparators);
  ASSERT_EQ(engine.PointCount(), 3);  // the old point is gone; P1 twice
  EXPECT_TRUE(engine.Mandatory().empty());
  EXPECT_EQ(engine.GetPoint(2).NokNo, "P1");
  EXPECT_EQ(engine.GetPoint(2).Y1, 11);
  EXPECT_EQ(engine.GetPoint(2).X1, 21);
  EXPECT_EQ(engine.GetPoint(2).Y2, 31);
  EXPECT_EQ(engine.GetPoint(2).X2, 41);
  EXPECT_EQ(engine.GetPoint(3).Y1, 15);
  EXPECT_FALSE(engine.GetPoint(3).Sec);
}

TEST_F(LoaderTest, CommonFileReadsNetcadTransformationFilesInBothSeparators) {
  // The point lines of a NetCAD file: number in 10 characters and a comma, four
  // numbers in 14 characters each followed by a comma; the header, the
  // coefficient line, the filler and the trailer have other word counts.
  const std::string point =
      "$AMAT\r\n 1.00000000000000E+0000 0.00000000000000E+0000 0.00000000000000E+0000 "
      "0.00000000000000E+0000 0.00000000000000E+0000 1.00000000000000E+0000\r\n$NOK\r\n"
      "        P1,   512345.678,  4512345.12,      512346.5,       4512346,\r\n"
      "      P222,      512000.1,     4512000.2,   512000.3,   4512000.4,\r\n"
      "          ,         0.000,         0.000,         0.000,         0.000,\r\n$SON\r\n";
  std::string comma = point;
  for (std::size_t i = comma.find("$NOK"); i < comma.find("    ,"); ++i) {
    if (comma[i] == '.') comma[i] = ',';
  }
  for (const auto& [bytes, sep] :
       {std::pair{point, kPointSeparators}, {comma, kTurkishSeparators}}) {
    SCOPED_TRACE(sep.decimal);
    TDonusum2D engine;
    engine.LoadCommonFile(Write(bytes), sep);
    ASSERT_EQ(engine.PointCount(), 2);
    EXPECT_EQ(engine.GetPoint(1).NokNo, "P1");
    EXPECT_EQ(engine.GetPoint(1).Y1, 512345.678L);
    EXPECT_EQ(engine.GetPoint(1).X1, 4512345.12L);
    EXPECT_EQ(engine.GetPoint(1).Y2, 512346.5L);
    EXPECT_EQ(engine.GetPoint(1).X2, 4512346.0L);
    EXPECT_EQ(engine.GetPoint(2).NokNo, "P222");
    EXPECT_EQ(engine.GetPoint(2).X2, 4512000.4L);
  }
}

}  // namespace
}  // namespace revevora
