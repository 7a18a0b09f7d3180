// revevora-cli velocity --cross-validate: the file's columns and lines, the
// summaries on standard error, and the run without new points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliRun.hpp"

namespace {

namespace fs = std::filesystem;
using test::Split;
using Result = test::CliResult;

// Data returns a test-data path in single quotes for the command line; Write puts text into the
// folder in binary mode and returns its argument form from In.
class VelocityCrossValidationCliTest : public test::CliFolderTest {
 protected:
  static std::string Data(const std::string& name) {
    return "'" REVEVORA_TEST_DATA_DIR "/" + name + "'";
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
    return In(name);
  }
};

TEST_F(VelocityCrossValidationCliTest, WithoutNewPointsWritesOneLinePerStationAndMethod) {
  // S5 stands 0.3 m from S1: the weighted average refuses both; the polynomial has
  // no such rule and estimates every station.
  const std::string tutga = Write("tutga.txt",
                                  "S1 4121000 2652000 4069000 -0.0200 0.0100 0.0090\n"
                                  "S2 4161000 2627000 4079000 -0.0220 0.0120 0.0100\n"
                                  "S3 4091000 2697000 4064000 -0.0180 0.0090 0.0080\n"
                                  "S4 4136000 2672000 4034000 -0.0210 0.0110 0.0070\n"
                                  "S5 4121000.3 2652000 4069000 -0.0190 0.0100 0.0110\n");
  // Without --new only the cross-validation runs, so standard output stays empty.
  const Result r = Run("velocity --tutga " + tutga + " --cross-validate " + In("cv.csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Splitting on '\n' leaves an empty last element after the final newline.
  const auto lines = Split(test::Slurp(folder / "cv.csv"), '\n');
  ASSERT_EQ(lines.size(), 12u);  // header, 5 weighted, 5 polynomial, the final empty one
  EXPECT_EQ(lines[0], "NO,Method,Vx,Vy,Vz,EstVx,EstVy,EstVz,dN,dE,dU");
  EXPECT_EQ(lines[11], "");
  for (std::size_t i = 1; i <= 10; ++i) {
    SCOPED_TRACE(lines[i]);
    const auto f = Split(lines[i], ',');
    ASSERT_EQ(f.size(), 11u);
    // (i - 1) % 5 + 1 walks S1 to S5 twice: i = 3 gives S3 and i = 7 gives S2.
    EXPECT_EQ(f[0], "S" + std::to_string((i - 1) % 5 + 1));
    EXPECT_EQ(f[1], i <= 5 ? "weighted" : "polynomial");
    // Only the weighted rows of S1 and S5 are refused; columns 5 to 10 (estimate and local
    // difference) are empty there.
    const bool refused = i <= 5 && (f[0] == "S1" || f[0] == "S5");
    if (refused) {
      for (int c = 5; c < 11; ++c) EXPECT_EQ(f[c], "");
      continue;
    }
    // The local frame keeps the length: |known − estimated| in m/year against
    // |(dN, dE, dU)| in mm/year.
    double cartesian = 0, local = 0;
    for (int c = 0; c < 3; ++c) {
      // Columns 2 to 4 hold the known velocity, 5 to 7 the estimate and 8 to 10 the difference in
      // the local frame.
      const double d = std::stod(f[2 + c]) - std::stod(f[5 + c]);
      cartesian += d * d;
      local += std::stod(f[8 + c]) * std::stod(f[8 + c]);
    }
    // local is in mm/year and cartesian in m/year, hence the factor 1000; a rotation keeps the
    // length, so the two must agree to 1e-9.
    EXPECT_NEAR(std::sqrt(local), 1000 * std::sqrt(cartesian), 1e-9);
    if (i <= 5) {
      // The weighted estimate is rounded to four decimals, as the run rounds it.
      for (int c = 5; c < 8; ++c) {
        // A value with four decimals times 1e4 is a whole number, e.g. -0.0213 gives -213.
        const double v = std::stod(f[c]) * 1e4;
        EXPECT_NEAR(v, std::round(v), 1e-6);
      }
    }
  }
  // S1's known Vx -0.0200 is printed as -0.02, without trailing zeros.
  EXPECT_EQ(Split(lines[1], ',')[2], "-0.02");
  const auto err = Split(r.err, '\n');
  // Three summary lines plus the empty element after the last newline.
  ASSERT_EQ(err.size(), 4u) << r.err;
  // The weighted summary counts 3 estimated and 2 refused, S1 and S5.
  EXPECT_EQ(err[0].rfind("Ağırlıklı Ortalama: 3 nokta kestirildi, 2 nokta kestirilemedi. Yatay: RMS ",
                         0),
            0u)
      << err[0];
  EXPECT_EQ(err[1].rfind("Yüzey Polinomu: 5 nokta kestirildi. Yatay: RMS ", 0), 0u) << err[1];
  EXPECT_EQ(err[2].rfind("Yatay RMS'si küçük olan yöntem: ", 0), 0u) << err[2];
}

// Cross-validation beside a full run with new points, then refused runs that must print nothing on
// standard output and write no x.csv.
TEST_F(VelocityCrossValidationCliTest, BesideARunAndItsRefusals) {
  const std::string files = "velocity --tutga " + Data("tutga.txt") + " --new " + Data("new.txt");
  const Result r = Run(files + " --ref-epoch 2005 --epoch 2005 --cross-validate " + In("cv.csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The run's own table still goes to standard output while the CSV goes to cv.csv.
  EXPECT_EQ(Split(r.out, '\n').at(0), "NO,X,Y,Z,VX,VY,VZ,EPOK,UsedRef");
  // The same 12 lines as the run without new points.
  EXPECT_EQ(Split(test::Slurp(folder / "cv.csv"), '\n').size(), 12u);
  EXPECT_NE(r.err.find("ONREF noktası zaten TUTGA noktası"), std::string::npos);
  EXPECT_NE(r.err.find("Yüzey Polinomu: 5 nokta kestirildi"), std::string::npos);

  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  // An empty message means only the status and the empty standard output are checked; status 2
  // marks argument combinations refused before anything is read.
  const Case cases[] = {
      {files + " --ref-epoch 2005 --epoch 2005 --tutga-select T002,T003,T004 --cross-validate " +
           In("x.csv"),
       1, "Hata: Çapraz doğrulama için en az 4 TUTGA noktası seçilmelidir!\n"},
      // A run that estimates nothing writes no file.
      {files + " --ref-epoch 2005 --epoch 2005 --new-select ONREF --cross-validate " + In("x.csv"),
       1,
       "ONREF noktası zaten TUTGA noktası. Hız hesabına gerek yok!\n"
       "Hata: Hiçbir noktanın hızı kestirilemedi\n"},
      {"velocity --tutga " + Data("tutga.txt") + " --cross-validate " + In("no/x.csv"), 1, ""},
      {"velocity --tutga " + Data("tutga.txt") + " --epoch 2005 --cross-validate " + In("x.csv"),
       2, ""},
      {"velocity --tutga " + Data("tutga.txt") + " --out " + In("x.xlsx") +
           " --cross-validate " + In("x.csv"),
       2, ""},
      {"velocity --tutga " + Data("tutga.txt"), 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    if (!c.message.empty()) {
      // Standard error must match exactly, so no further line may be printed.
      EXPECT_EQ(result.err, c.message);
    }
  }
  // None of the cases, not even the status-1 ones, may leave x.csv behind.
  EXPECT_FALSE(fs::exists(folder / "x.csv"));
  const Result help = Run("velocity --help");
  EXPECT_NE(help.out.find("--cross-validate"), std::string::npos);
}

}  // namespace
