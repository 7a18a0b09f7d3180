// revevora-cli jeoformat run as a separate program: the CSV, the Jdf round trip
// through files, a refused Jdf, the forms and the usage errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliRun.hpp"
#include "support/WorkbookReadBack.hpp"

namespace {

namespace fs = std::filesystem;

// 39°55'12"N 32°51'20"E and 38°05'30"N 27°11'10"E on GRS80 (see the sheet's tests).
constexpr const char* kPoints =
    "N1 4115446.9784 2657875.9033 4071754.5839 0.01 0.02 0.03 2005.0\r\n"
    "N2 4470911.6331 2296366.6104 3913462.9407 0.01 0.02 0.03 2005.0\r\n";

using test::Slurp;
using Result = test::CliResult;

// Fixture: each test starts from CliFolderTest's folder and adds points.txt holding kPoints,
// written in binary mode so its CRLF line endings reach the program unchanged.
class JeoFormatCliTest : public test::CliFolderTest {
 protected:
  void SetUp() override {
    CliFolderTest::SetUp();
    std::ofstream(folder / "points.txt", std::ios::binary) << kPoints;
  }
};

// Three runs: import the points and save a.Jdf, load a.Jdf and save b.Jdf, then load b.Jdf; the
// two saves must match byte for byte and the two loads must print the same table.
TEST_F(JeoFormatCliTest, ImportSaveLoadSaveIsByteForByteAndPrintsTheTable) {
  const Result first = Run("jeoformat --points " + In("points.txt") + " --save-jdf " + In("a.Jdf"));
  ASSERT_EQ(first.status, 0) << first.err;
  // rfind with start 0 only matches at position 0, so the header must open the output, not just
  // appear in it.
  EXPECT_EQ(first.out.rfind("sklnok_no,proje_adi,sklnok_adi,", 0), 0u) << first.out;
  // The leading "\n" anchors the match at a line start; N1's row has empty columns, then I29,b,1,
  // then its X coordinate unchanged to four decimals.
  EXPECT_NE(first.out.find("\nN1,,,,,,I29,b,1,,4115446.9784,"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\nN2,"), std::string::npos);

  const Result second = Run("jeoformat --jdf " + In("a.Jdf") + " --save-jdf " + In("b.Jdf"));
  ASSERT_EQ(second.status, 0) << second.err;
  // Equal bytes show that saving a loaded Jdf adds, drops and reorders nothing.
  EXPECT_EQ(Slurp(folder / "b.Jdf"), Slurp(folder / "a.Jdf"));
  const Result third = Run("jeoformat --jdf " + In("b.Jdf"));
  // Compared with second, not first: both come from loading a Jdf, while first came from the point
  // import.
  EXPECT_EQ(third.out, second.out);
}

// A valid Jdf with one statement line appended must be refused with status 1, nothing on standard
// output, and neither the Jdf nor the workbook target created.
TEST_F(JeoFormatCliTest, RefusedJdfPrintsAndWritesNothing) {
  ASSERT_EQ(Run("jeoformat --points " + In("points.txt") + " --save-jdf " + In("a.Jdf")).status, 0);
  for (const std::string added : {"DROP TABLE jeoFormat;\r\n", "UPDATE jeoFormat SET x = 0;\r\n"}) {
    SCOPED_TRACE(added);
    // bad.Jdf is rewritten on each pass, so the second case holds only its own appended line.
    std::ofstream(folder / "bad.Jdf", std::ios::binary) << Slurp(folder / "a.Jdf") << added;
    const Result r = Run("jeoformat --jdf " + In("bad.Jdf") + " --save-jdf " + In("c.Jdf") +
                         " --form hgk --out " + In("c.xlsx"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("Dosya açılırken bir hata oluştu!"), std::string::npos) << r.err;
    // The message names the refused line by its number, and the next check requires its text.
    EXPECT_NE(r.err.find("4. satır kabul edilmedi"), std::string::npos) << r.err;
    // substr(0, 10) takes the statement's first ten characters, e.g. "DROP TABLE", so the message
    // must quote the refused text itself.
    EXPECT_NE(r.err.find(added.substr(0, 10)), std::string::npos) << r.err;
    // Both targets are still missing, so the refusal comes before anything is written.
    EXPECT_FALSE(fs::exists(folder / "c.Jdf"));
    EXPECT_FALSE(fs::exists(folder / "c.xlsx"));
  }
}

TEST_F(JeoFormatCliTest, FormsAreWrittenToTheNamedWorkbook) {
  const Result a4 = Run("jeoformat --points " + In("points.txt") +
                        " --form tkgm-a4 --sheet50 L18-d --out " + In("a4.xlsx"));
  ASSERT_EQ(a4.status, 0) << a4.err;
  // ReadWorkbook opens the .xlsx written by the run, so the cells can be checked by name.
  const auto wb = revevora::test::ReadWorkbook(folder / "a4.xlsx");
  ASSERT_EQ(wb.sheets, (std::vector<std::string>{"ITRF-Sayfa1"}));
  EXPECT_EQ(wb.Text("ITRF-Sayfa1", "A13"), "N2");
  // A13 holds N2, the second and last point, and A14 is empty, so no row follows the points.
  EXPECT_FALSE(wb.Has("ITRF-Sayfa1", "A14"));
  // The --sheet50 value lands in D7 with a leading space.
  EXPECT_EQ(wb.Text("ITRF-Sayfa1", "D7"), " L18-d");

  std::string text = kPoints;
  // Every '.' becomes ',', including in the epoch; the appended N3 line keeps '.' and, under
  // --decimal ',', is not read as a point.
  for (char& c : text)
    if (c == '.') c = ',';
  std::ofstream(folder / "comma.txt", std::ios::binary) << text << "N3 1.5 2.5 3.5\r\n";
  const Result comma = Run("jeoformat --points " + In("comma.txt") +
                           " --decimal , --form sirali --out " + In("s.xlsx"));
  ASSERT_EQ(comma.status, 0) << comma.err;
  EXPECT_TRUE(fs::exists(folder / "s.xlsx"));
  // The standard output keeps '.'; the line written with '.' did not convert.
  EXPECT_NE(comma.out.find("\nN1,,,,,,I29,b,1,,4115446.9784,"), std::string::npos) << comma.out;
  // N3 is missing from the table, while N1 is still printed with '.'.
  EXPECT_EQ(comma.out.find("\nN3"), std::string::npos);

  // One line of three words and no number: not a point line.
  std::ofstream(folder / "none.txt", std::ios::binary) << "A B C\r\n";
  const Result empty =
      Run("jeoformat --points " + In("none.txt") + " --form hgk --out " + In("e.xlsx"));
  // The file gives no point: refused at the import, before any form is made.
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("Dosyada okunabilecek nokta satırı yok"), std::string::npos)
      << empty.err;
  EXPECT_NE(empty.err.find("(1. satır): \"A B C\""), std::string::npos) << empty.err;
  EXPECT_FALSE(fs::exists(folder / "e.xlsx"));
}

// Argument errors end with status 2, a missing file with 1 and --help with 0.
TEST_F(JeoFormatCliTest, UsageErrors) {
  struct Case {
    std::string arguments, says;
  };
  // --sheet50 was accepted above with tkgm-a4; one case checks that it is refused with hgk.
  const Case cases[] = {
      {"jeoformat", "--points DOSYA ya da --jdf DOSYA gerekli"},
      {"jeoformat --points a --jdf b", "birlikte kullanılmaz"},
      {"jeoformat --points a --form hgk", "--out DOSYA.xlsx gerekli"},
      {"jeoformat --points a --form pdf --out x", "--form hgk, tkgm, sirali ya da tkgm-a4"},
      {"jeoformat --points a --form hgk --out x --sheet50 I29-b", "--sheet50 yalnız"},
      {"jeoformat --points a --decimal ';'", "--decimal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const Result help = Run("jeoformat --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--save-jdf"), std::string::npos);
  // A Jdf that does not exist gives the same open-error message as a refused one, with status 1,
  // not a usage error.
  const Result missing = Run("jeoformat --jdf " + In("none.Jdf"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Dosya açılırken bir hata oluştu!"), std::string::npos);
}

}  // namespace
