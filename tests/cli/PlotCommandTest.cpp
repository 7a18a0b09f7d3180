// revevora-cli plot run as a program: what it refuses, and the image it writes
// (a PNG of the size asked for; its drawing is compared with the window's in the
// window tests).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunPython.hpp"
#include "cli/CliRun.hpp"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk (big-endian, bytes 16 to 23).
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  // Reads four bytes from at as one big-endian number; each byte goes through unsigned char first
  // so a value above 127 is not sign-extended, e.g. 00 00 01 F4 gives 500.
  const auto u32 = [&](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
           (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           unsigned(static_cast<unsigned char>(bytes[at + 3]));
  };
  // The 8-byte signature, the 4-byte chunk length and "IHDR" come first, so the width starts at
  // byte 16 and the height at byte 20.
  return {u32(16), u32(20)};
}

using test::Slurp;
using Result = test::CliResult;

// Fixture files: t.txt has three stations with coordinates and velocities, n.txt one new point,
// c.txt two points with two coordinate pairs each, and far.txt one station for the no-zone
// refusal.
class PlotCommandTest : public test::CliFolderTest {
 protected:
  void SetUp() override {
    CliFolderTest::SetUp();
    std::ofstream(folder / "t.txt") << "T1 4121000 2652000 4069000 -0.02 0.01 0.009\n"
                                       "T2 4161000 2627000 4079000 -0.022 0.012 0.01\n"
                                       "T3 4091000 2697000 4064000 -0.018 0.009 0.008\n";
    std::ofstream(folder / "n.txt") << "N1 4125000 2660000 4066000\n";
    std::ofstream(folder / "c.txt") << "P1 500100 4400100 500110 4400120\n"
                                       "P2 502100 4401100 502110 4401120\n";
    // With Y = 0 and Z = 0 the point lies on the X axis, where the longitude is 0.
    std::ofstream(folder / "far.txt") << "F1 6378137 0 0 0 0 0\n";  // longitude 0°: no zone
  }
  // Arguments starting with "@" name files of the test's folder.
  test::CliResult Exec(std::vector<std::string> arguments) const {
    // rfind("@", 0) == 0 tests the prefix; "@a.png" becomes the path of a.png in the folder, and
    // other arguments pass through unchanged.
    for (std::string& a : arguments)
      if (a.rfind("@", 0) == 0) a = (folder / a.substr(1)).string();
    return CliFolderTest::Exec(arguments);
  }
};

// Without --size the image is 500 pixels square; --size 240 gives 240 × 240.
TEST_F(PlotCommandTest, WritesAPngOfTheSizeAskedFor) {
  struct Case {
    std::vector<std::string> args;
    unsigned size;
  } cases[] = {
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--new", "@n.txt", "--select", "all", "--png",
        "@a.png"},
       500},
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--select", "T1,T3", "--png", "@a.png",
        "--size", "240"},
       240},
      {{"plot", "--mode", "2", "--common", "@c.txt", "--select", "P2", "--png", "@a.png"}, 500},
  };
  for (const Case& c : cases) {
    // Removed before each case, so a PNG left by the previous case cannot pass the checks.
    fs::remove(folder / "a.png");
    const Result r = Exec(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = Slurp(folder / "a.png");
    // More than 24 bytes, so PngSize reads bytes 16 to 23 inside the string.
    ASSERT_GT(png.size(), 24u);
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(PngSize(png), std::make_pair(c.size, c.size));
  }
}

// Argument errors give status 2 and file or data errors give 1; in every case a.png must not exist
// afterwards.
TEST_F(PlotCommandTest, RefusesBadInputAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"plot", "--png", "@a.png"}, 2, "--mode 1 ya da 2 gerekli"},
      {{"plot", "--mode", "3", "--png", "@a.png"}, 2, "--mode 1 ya da 2 olmalıdır"},
      {{"plot", "--mode", "1", "--tutga", "@t.txt"}, 2, "--png ya da --svg DOSYA gerekli"},
      {{"plot", "--mode", "1", "--png", "@a.png"}, 2, "--tutga ya da --new gerekli"},
      {{"plot", "--mode", "2", "--sys2", "@c.txt", "--png", "@a.png"}, 2, "--common ya da --sys1"},
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--png", "@a.png", "--size", "20"},
       2,
       "--size 50 ile 10000"},
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--png", "@a.png", "--size", "5x"},
       2,
       "--size 50 ile 10000"},
      {{"plot", "--mode", "1", "--tutga", "@yok.txt", "--png", "@a.png"},
       1,
       "Dosya okunurken bir hata oluştu"},
      {{"plot", "--mode", "1", "--tutga", "@far.txt", "--png", "@a.png"},
       1,
       "Noktaların dilimi bulunamadı"},
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--select", "T9", "--png", "@a.png"},
       1,
       "'T9' numaralı nokta"},
      {{"plot", "--mode", "2", "--common", "@t.txt", "--png", "@a.png"},
       1,
       "Dosyada okunabilecek nokta satırı yok"},
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--png", "@yok/a.png"}, 1, "klasörü yok"},
      // Both targets are checked before the first is written.
      {{"plot", "--mode", "1", "--tutga", "@t.txt", "--png", "@a.png", "--svg", "@klasor"},
       1,
       "bu adda bir klasör var"},
  };
  // klasor is made before the cases so the last case's --svg target is a folder.
  fs::create_directories(folder / "klasor");
  for (const Case& c : cases) {
    const Result r = Exec(c.args);
    EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // In the last case --png comes first, yet a.png is absent: both targets are checked before
    // either is written.
    EXPECT_FALSE(fs::exists(folder / "a.png")) << c.message;
  }
}

// A point named A&<B> must appear in the SVG escaped, and the run must still write the PNG beside
// it.
TEST_F(PlotCommandTest, SvgHoldsTheSameDrawingWithItsNumbersEscaped) {
  std::ofstream(folder / "odd.txt") << "A&<B> 500100 4400100 500110 4400120\n"
                                       "P2 502100 4401100 502110 4401120\n";
  const Result r = Exec({"plot", "--mode", "2", "--common", "@odd.txt", "--select", "P2", "--svg",
                         "@a.svg", "--png", "@a.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = Slurp(folder / "a.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find(">A&amp;&lt;B&gt;</text>"), std::string::npos) << svg;
  // The raw name never appears, so no unescaped copy was left elsewhere in the file.
  EXPECT_EQ(svg.find("A&<"), std::string::npos);
  // Two triangles, the selected one filled red; P1 at the bottom-left corner.
  std::size_t polygons = 0;
  // After each hit, ++at moves the search one character past it, so each "<polygon" is counted
  // once.
  for (std::size_t at = 0; (at = svg.find("<polygon", at)) != std::string::npos; ++at) ++polygons;
  EXPECT_EQ(polygons, 2u);
  // The selected triangle is the one filled #ff0000.
  EXPECT_NE(svg.find("fill=\"#ff0000\""), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "a.png"));
  // Well-formed for an XML reader.
  EXPECT_NO_THROW(revevora::test::ParseXml((folder / "a.svg").string()));

  // The drawing alone, without the image (and without the image's application).
  fs::remove(folder / "a.png");
  // Both outputs are removed so the next run's results come only from it.
  fs::remove(folder / "a.svg");
  const Result alone = Exec({"plot", "--mode", "2", "--common", "@odd.txt", "--svg", "@a.svg"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(fs::exists(folder / "a.svg"));
  // With --svg alone no PNG is written.
  EXPECT_FALSE(fs::exists(folder / "a.png"));
}

}  // namespace
