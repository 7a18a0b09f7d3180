// revevora-cli run as a separate program on fixture files: standard output,
// standard error, exit status and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.hpp"
#include "cli/EpochCommand.hpp"
#include "data/Database.hpp"
#include "data/ProgramDatabase.hpp"
#include "support/ProgramFolder.hpp"
#include "support/WorkbookReadBack.hpp"

namespace {

namespace fs = std::filesystem;
using test::Split;

using test::Slurp;
using Result = test::CliResult;

class CliTest : public test::CliFolderTest {
 protected:
  // A fixture file's full path in single quotes, ready to paste into a shell command line.
  static std::string Data(const std::string& name) {
    return "'" REVEVORA_TEST_DATA_DIR "/" + name + "'";
  }
};

// The CSV lines by point number, each as its fields by column name.
std::map<std::string, std::map<std::string, std::string>> ParseCsv(const std::string& text) {
  // Rows are keyed by the second field, the point number; a repeated number overwrites the earlier
  // row column by column.
  std::map<std::string, std::map<std::string, std::string>> rows;
  auto lines = Split(text, '\n');
  const auto header = Split(lines.at(0), ',');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Skips the empty piece after the final line feed and any blank line.
    if (lines[i].empty()) continue;
    const auto fields = Split(lines[i], ',');
    // A short or long line is reported but still kept, filled up to the shorter of the two counts.
    EXPECT_EQ(fields.size(), header.size()) << lines[i];
    auto& row = rows[fields.at(1)];
    for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) row[header[c]] = fields[c];
  }
  return rows;
}

// Four decimals with the given separator: 479341.12345 gives 479341.1235 with '.' and 479341,1235
// with ','.
std::string Fixed4(double value, char decimal) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = decimal;
  return s;
}

// data.abs changed by another program so that a row is no ellipsoid: the run that
// uses it is refused naming the column, prints no table and writes no file.
TEST_F(CliTest, AnEllipsoidRowThatCannotBeIsRefusedWhereUsed) {
  revevora::test::ProgramFolder programFolder;
  {
    revevora::ProgramDatabase created;
    // The scope closes the database once data.abs exists in the test's program folder.
    created.DbFilecontrol(programFolder.path());
  }
  const std::vector<std::string> args = {"--points", REVEVORA_TEST_DATA_DIR "/points.txt",
                                         "--compute", "--out", (folder / "grid.txt").string()};
  struct Case {
    const char* set;
    const char* column;
  };
  // Each update also restores the column the previous case broke (6378137 and 298.257222101 are
  // GRS80's values), so only the named column is wrong in each run.
  for (const Case& c :
       {Case{"Byk_Eksen_a = 0", "Byk_Eksen_a"},
        Case{"Byk_Eksen_a = 6378137, BasiklikTersi = 1", "BasiklikTersi"},
        Case{"BasiklikTersi = 298.257222101, Eksantrisite_1 = 9e999", "Eksantrisite_1"}}) {
    SCOPED_TRACE(c.set);
    {
      // Opens data.abs directly, as another program would, and closes it before the command runs.
      revevora::Database db;
      db.SetFileName(programFolder.path() / "data.abs");
      db.Connect();
      db.ExecSQL(std::string("update Elipsoid set ") + c.set + " where ADI = 'GRS80'");
    }
    std::ostringstream out, err;
    // Run in process; no --ellipsoid is given, so the run meets the GRS80 row the update spoiled
    // and must fail with status 1.
    EXPECT_EQ(revevora::RunEpochCommand(args, programFolder.path(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(c.column), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "grid.txt"));
  }
}

TEST_F(CliTest, ShiftComputeAndWriteGridFileAndWorkbook) {
  const Result r = Run("epoch --points " + Data("points.txt") +
                       " --date 2008-05-15 --base-epoch 2005 --shift --compute --out " +
                       In("grid.csv") + " --view grid --xlsx " + In("rapor.xlsx"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Split(r.out, '\n').at(0),
            "ID,NO,X1,Y1,Z1,Vx,Vy,Vz,EPOK1,X2,Y2,Z2,EPOK2,ENLEM,BOYLAM,h_Elipsoidal,GridX,GridY,"
            "GridZ,Elipsoid_ID,SEC,X,Y,Z,DOM,EPOK");
  const auto rows = ParseCsv(r.out);
  ASSERT_EQ(rows.size(), 5u);
  const auto& ankr = rows.at("ANKR");
  // 15 May is day 136 of 2008 (31+29+31+30+15), so the second epoch is about 2008.37235.
  const double epoch2 = 2008.0 + 136.0 / 365.25;
  EXPECT_DOUBLE_EQ(std::stod(ankr.at("EPOK2")), epoch2);
  EXPECT_DOUBLE_EQ(std::stod(ankr.at("EPOK1")), 2005.0);
  // X2 = X1 + (epoch2 - 2005) * Vx: 3.37235 * -0.0203 is about -0.06846, so about 4121948.43154.
  EXPECT_NEAR(std::stod(ankr.at("X2")), 4121948.5 + (epoch2 - 2005.0) * -0.0203, 1e-8);
  EXPECT_EQ(ankr.at("Elipsoid_ID"), "1");   // GRS80
  EXPECT_EQ(rows.at("ANK2").at("X2"), "");  // no velocity
  // Zone 33 from the last point: ANKR (32.76°E) lies just west of the meridian.
  EXPECT_NEAR(std::stod(ankr.at("GridY")), 479341.0, 1.0);

  // The grid file: number, easting, northing, height with commas, CR LF.
  const auto lines = Split(Slurp(folder / "grid.csv"), '\n');
  // Lines split on LF still end in CR, which the expected lines below carry.
  ASSERT_EQ(lines.size(), 6u);  // five lines and the empty rest after the last LF
  // Easting (GridY) comes before northing (GridX); each expected line is looked for anywhere, so
  // line order is not checked.
  for (const auto& [no, row] : rows) {
    const std::string expected = no + "," + Fixed4(std::stod(row.at("GridY")), '.') + "," +
                                 Fixed4(std::stod(row.at("GridX")), '.') + "," +
                                 Fixed4(std::stod(row.at("GridZ")), '.') + "\r";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }

  EXPECT_EQ(revevora::test::ReadWorkbook(folder / "rapor.xlsx").sheets,
            (std::vector<std::string>{"GRID", "KART", "COG"}));
}

TEST_F(CliTest, DecimalCommaForFilesPointForStandardOutput) {
  // Fixture numbers use decimal commas; mode 1 puts the archive epoch on the right side.
  const Result r = Run("epoch --points " + Data("points_comma.txt") +
                       " --decimal , --mode 1 --archive-epoch 2005 --date 2008-05-15 --shift "
                       "--out " +
                       In("kart.txt"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = ParseCsv(r.out);
  ASSERT_EQ(rows.size(), 5u);
  const auto& ankr = rows.at("ANKR");
  // Standard output keeps the decimal point even though the input used commas.
  EXPECT_DOUBLE_EQ(std::stod(ankr.at("X1")), 4121948.5);
  EXPECT_DOUBLE_EQ(std::stod(ankr.at("EPOK2")), 2005.0);  // mode 1: archive epoch on the right
  // The file's first line: number and X2, Y2, Z2 separated by blanks, decimal commas and CR LF.
  const std::string first = Split(Slurp(folder / "kart.txt"), '\n').at(0);
  EXPECT_EQ(first, "ANKR " + Fixed4(std::stod(ankr.at("X2")), ',') + " " +
                       Fixed4(std::stod(ankr.at("Y2")), ',') + " " +
                       Fixed4(std::stod(ankr.at("Z2")), ',') + "\r");
}

TEST_F(CliTest, RefusedInputWritesNothing) {
  // Shared tail: every case asks for a shift into o.txt, so any case that wrote would leave the
  // file behind.
  const std::string out = " --shift --base-epoch 2005 --date 2008-05-15 --out " + In("o.txt");
  const struct {
    std::string arguments, message;
  } cases[] = {
      {"epoch --points " + In("yok.txt") + out,
       "Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!"},
      {"epoch --points " + Data("points.txt") + " --ellipsoid Yok" + out, "Elipsoid Bulunamadı"},
      {"epoch --points " + Data("points.txt") + " --zone 48" + out, "listede yok: 48"},
      {"epoch --points " + Data("points.txt") + " --zone 25" + out, "listede yok: 25"},
      {"epoch --points " + Data("points.txt") + " --base-epoch 2016 --shift --out " + In("o.txt"),
       "0 ile 2015"},
      {"epoch --points " + Data("points.txt") + " --date 2008-05-15 --shift --out " + In("o.txt"),
       "--base-epoch"},
      {"epoch --points " + Data("points.txt") + " --compute --out " + In("o.txt") +
           " --view cartesian",
       "--shift"},
      {"epoch --points " + Data("points.txt") + " --compute --zone 33" + out + " --xlsx " +
           In("yok/r.xlsx"),
       "klasörü yok"},
  };
  // The tool's temporary workbooks go to a folder of the test's own, which a
  // refusal must leave empty (the report is built before the targets are checked).
  const fs::path temporary = folder / "tmp";
  fs::create_directories(temporary);
  // TMPDIR is given through the shell as a variable assignment in front of the command.
  const std::string tmpdir = "TMPDIR='" + temporary.string() + "' ";
  for (const auto& c : cases) {
    const Result r = Run(c.arguments, tmpdir);
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
    // Checked after every case, so a case that wrote o.txt also fails every case after it.
    EXPECT_FALSE(fs::exists(folder / "o.txt")) << c.arguments;
    EXPECT_TRUE(fs::is_empty(temporary)) << c.arguments;
  }
}

// A velocity of 1e308 reads (it is a finite number) but shifts to infinity: the
// run is refused, prints no table and writes no file.
TEST_F(CliTest, ShiftToInfinityIsRefused) {
  // 1e308 is a finite velocity, but 3.37 years times 1e308 exceeds the largest double, about
  // 1.8e308, so ANKR shifts to infinity.
  std::ofstream(folder / "hiz.txt") << "ANKR 4121948.5 2652187.9 4069023.8 1e308 0.0081 0.0105 "
                                       "2005.00\nKRTL 4208000.0 2334000.0 4171000.0 0 0 0 2005\n";
  const Result r =
      Run("epoch --points " + In("hiz.txt") +
          " --date 2008-05-15 --base-epoch 2005 --shift --compute --out " + In("o.txt"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Öteleme yapılamadı: 'ANKR'"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(folder / "o.txt"));
  // The refusal names the point, not the non-finite value it met.
  for (const char* word : {"inf", "nan", "Inf", "NaN"})
    EXPECT_EQ(r.err.find(word), std::string::npos) << word;
}

// File names with blanks, quotes, Turkish letters and a leading dash reach the
// readers and writers as they are.
TEST_F(CliTest, FileNamesAsTheyAre) {
  const std::string source = Slurp(REVEVORA_TEST_DATA_DIR "/points.txt");
  // Names with blanks, quotes, shell characters and a leading dash; Exec passes them without a
  // shell, so nothing is expanded or split.
  for (const std::string stem : {"nokta listesi", "it's \"tırnak\"", "Güneş Işık Çağ Öğe Şü",
                                 "-noktalar", "--help", "a;b$(x)`y`", " baştaki boşluk"}) {
    // Binary mode keeps the fixture's bytes, line ends included.
    std::ofstream(folder / (stem + ".txt"), std::ios::binary) << source;
    const Result r = Exec({"epoch", "--points", (folder / (stem + ".txt")).string(), "--date",
                           "2008-05-15", "--base-epoch", "2005", "--shift", "--out",
                           (folder / (stem + " çıktı.csv")).string()});
    ASSERT_EQ(r.status, 0) << stem << ": " << r.err;
    EXPECT_EQ(ParseCsv(r.out).size(), 5u) << stem;
    // Five lines and the empty piece after the last line feed.
    EXPECT_EQ(Split(Slurp(folder / (stem + " çıktı.csv")), '\n').size(), 6u) << stem;
  }
  // Relative names with a leading dash, from the folder itself.
  const Result r = Exec({"epoch", "--points", "-noktalar.txt"});
  EXPECT_EQ(r.status, 1);  // run from elsewhere: not found, said so, not taken for an option
  EXPECT_NE(r.err.find("-noktalar.txt"), std::string::npos) << r.err;
}

TEST_F(CliTest, UsageErrorsAndHelp) {
  // Each line is a malformed or conflicting command line, such as 30 February 2008, a day-first
  // date or a zone with a fraction.
  for (const std::string arguments :
       {"", "bilinmeyen", "epoch", "epoch --points", "epoch --points a --mode 2",
        "epoch --points a --date 2008-02-30", "epoch --points a --date 15.05.2008",
        "epoch --points a --base-epoch iki", "epoch --points a --archive-epoch 2005",
        "epoch --points a --mode 1 --base-epoch 2005", "epoch --points a --side middle",
        "epoch --points a --view grid", "epoch --points a --decimal ';'",
        "epoch --points a --zone 33.5"}) {
    const Result r = Run(arguments);
    // Usage errors end with 2, set apart from the refusals of valid commands, which end with 1.
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_NE(r.err, "") << arguments;
    EXPECT_EQ(r.out, "") << arguments;
  }
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("epoch"), std::string::npos);
  const Result epochHelp = Run("epoch --help");
  EXPECT_EQ(epochHelp.status, 0);
  for (const char* option :
       {"--points", "--mode", "--date", "--base-epoch", "--archive-epoch", "--ellipsoid", "--zone",
        "--side", "--shift", "--compute", "--out", "--view", "--xlsx", "--decimal"})
    EXPECT_NE(epochHelp.out.find(option), std::string::npos) << option;
}

}  // namespace

// --- velocity ------------------------------------------------------------------------

// SONUC's CSV lines, each as its fields by column name, in order.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  // Unlike ParseCsv, rows stay in output order, a repeated number keeps both rows, and field
  // counts are not checked.
  std::vector<std::map<std::string, std::string>> rows;
  const auto lines = Split(text, '\n');
  const auto header = Split(lines.at(0), ',');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const auto fields = Split(lines[i], ',');
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) row[header[c]] = fields[c];
    rows.push_back(row);
  }
  return rows;
}

TEST_F(CliTest, VelocityWeightedReportWorkbookAndRefusedPoint) {
  const Result r = Run("velocity --tutga " + Data("tutga.txt") + " --new " + Data("new.txt") +
                       " --ref-epoch 2005 --epoch 2005 --out " + In("hiz.xlsx"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The one notice on ONREF goes to standard error while the run still succeeds.
  EXPECT_EQ(r.err, "ONREF noktası zaten TUTGA noktası. Hız hesabına gerek yok!\n");
  EXPECT_EQ(Split(r.out, '\n').at(0), "NO,X,Y,Z,VX,VY,VZ,EPOK,UsedRef");
  const auto rows = CsvRows(r.out);
  // Row order is fixed, so indexes name the rows.
  ASSERT_EQ(rows.size(), 7u);  // five reference rows, then P1 and P2
  EXPECT_EQ(rows[0].at("NO"), "T005");
  EXPECT_EQ(rows[4].at("NO"), "TUTGA000");  // cut to 8 characters
  EXPECT_EQ(rows[4].at("UsedRef"), "REFERANS");
  EXPECT_EQ(rows[5].at("NO"), "P1");
  EXPECT_EQ(rows[6].at("NO"), "P2");  // the empty quoted field and the fifth word
  // Point numbers of the references used, joined with semicolons.
  EXPECT_EQ(rows[6].at("UsedRef"), "TUTGA000;T002;T003;T004;T005");
  // Four decimals: every velocity is a whole number of tenths of a millimetre.
  for (const char* c : {"VX", "VY", "VZ"}) {
    // Scaling by 1e4 turns four decimals into a whole number: -0.0201 gives -201.
    const double v = std::stod(rows[5].at(c)) * 1e4;
    EXPECT_NEAR(v, std::round(v), 1e-6) << rows[5].at(c);
  }
  EXPECT_LT(std::stod(rows[5].at("VX")), -0.018);
  EXPECT_GT(std::stod(rows[5].at("VX")), -0.022);
  const auto wb = revevora::test::ReadWorkbook(folder / "hiz.xlsx");
  // The workbook holds the same reference label as the CSV, in cell H8 of its first sheet.
  EXPECT_EQ(wb.Text(wb.sheets.at(0), "H8"), "REFERANS");
}

TEST_F(CliTest, VelocityPolynomialSelectionAndHandOver) {
  const Result r = Run("velocity --tutga " + Data("tutga.txt") + " --new " + Data("new.txt") +
                       " --ref-epoch 2005 --epoch 2010.5 --method polynomial"
                       " --tutga-select TUTGA00001,T002,T003,T004 --new-select P1,ONREF"
                       " --to-epoch-sheet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // the polynomial never refuses a point
  const auto rows = CsvRows(r.out);
  ASSERT_EQ(rows.size(), 2u);  // NOKTA: the estimated points only
  EXPECT_EQ(rows[0].at("NO"), "P1");
  EXPECT_EQ(rows[1].at("NO"), "ONREF");
  // EPOK1 is the measurement epoch given; X2 stays empty because no shift was asked for.
  EXPECT_EQ(rows[0].at("EPOK1"), "2010.5");
  EXPECT_EQ(rows[0].at("X2"), "");
  EXPECT_EQ(rows[0].at("X1"), "4126000");
  EXPECT_NE(rows[0].at("Vx"), "");
}

TEST_F(CliTest, VelocityRefusals) {
  const std::string files = "velocity --tutga " + Data("tutga.txt") + " --new " + Data("new.txt");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {files + " --ref-epoch 1979.99 --epoch 2031", 1,
       "Hata: Tutga referans epok değeri kabul edilebilir sınırlar içinde değil!\n"},
      {files + " --ref-epoch 2030 --epoch 2030.01", 1,
       "Hata: Ölçü epok değeri kabul edilebilir sınırlar içinde değil!\n"},
      {files + " --ref-epoch 2005 --epoch 2005 --tutga-select T002,T003", 1,
       "Hata: Hız kestirimi için en az 3 TUTGA noktası seçilmelidir!\n"},
      {files + " --ref-epoch 2005 --epoch 2005 --new-select ONREF --out " + In("x.xlsx"), 1,
       "ONREF noktası zaten TUTGA noktası. Hız hesabına gerek yok!\n"
       "Hata: Hiçbir noktanın hızı kestirilemedi\n"},
      {files + " --ref-epoch 2005 --epoch 2005 --tutga-select NONE,T002,T003", 1,
       "Hata: 'NONE' numaralı nokta TUTGA tablosunda yok\n"},
      {"velocity --tutga " + In("missing.txt") + " --new " + Data("new.txt") +
           " --ref-epoch 2005 --epoch 2005",
       1,
       "Hata: '" + (folder / "missing.txt").string() +
           "': Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!\n"},
      {files + " --epoch 2005", 2, ""},
      {files + " --ref-epoch 2005 --epoch 2005 --grid", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    // Usage errors (status 2) carry no fixed message; for them only status and empty output are
    // checked.
    if (!c.message.empty()) {
      EXPECT_EQ(r.err, c.message);
    }
  }
  // Even the case that got as far as estimating with --out wrote no workbook.
  EXPECT_FALSE(fs::exists(folder / "x.xlsx"));
}

// TUTGA keeps 8 characters of a number: ANKR0001 and ANKR0001X are both kept as
// ANKR0001. Reading says so; a name that answers to both, or a selection holding
// both, is refused, and nothing is estimated from it.
TEST_F(CliTest, VelocityNumbersAlikeAfterTheCutAreNeverChosenByName) {
  // ANKR0001X has nine characters and so is stored as ANKR0001 like the row above it.
  std::ofstream(folder / "tutga.txt") << "ANKR0001 4121000 2652000 4069000 -0.0200 0.0100 0.0090\n"
                                         "ANKR0001X 4131000 2642000 4062000 0.5000 0.5000 0.5000\n"
                                         "T002 4161000 2627000 4079000 -0.0220 0.0120 0.0100\n"
                                         "T003 4091000 2697000 4064000 -0.0180 0.0090 0.0080\n"
                                         "T004 4136000 2672000 4034000 -0.0210 0.0110 0.0070\n";
  const std::string files = "velocity --tutga " + In("tutga.txt") + " --new " + Data("new.txt") +
                            " --new-select P1 --ref-epoch 2005 --epoch 2005";
  // The reading notice comes first in every case, whether the run goes ahead or not.
  const std::string notice =
      "TUTGA nokta numaraları 8 karakterle saklanır; şu noktalar aynı numarayla okundu: "
      "ANKR0001, ANKR0001X ('ANKR0001' olarak). Bu noktalar numaralarıyla ayırt edilemez!\n";
  struct Case {
    std::string select;
    std::string refusal;  // empty: the run goes ahead
  };
  const Case cases[] = {
      {" --tutga-select ANKR0001X,T002,T003",
       "Hata: 'ANKR0001X' seçimi belirsiz: TUTGA tablosunda 'ANKR0001' numaralı 2 nokta var "
       "(numaralar en çok 8 karakterle saklanır)\n"},
      {" --tutga-select ANKR0001,T002,T003",
       "Hata: 'ANKR0001' seçimi belirsiz: TUTGA tablosunda 'ANKR0001' numaralı 2 nokta var "
       "(numaralar en çok 8 karakterle saklanır)\n"},
      {"",  // all
       "Hata: ANKR0001 numarası birden çok işaretli TUTGA noktasında var; raporda hangisinin "
       "kullanıldığı ayırt edilemez. Bu noktalardan yalnız birini işaretleyin!\n"},
      {" --tutga-select T002,T003,T004", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    const Result r = Run(files + c.select);
    // Standard error must be exactly the notice, plus the refusal when there is one.
    EXPECT_EQ(r.err, notice + c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
    } else {
      ASSERT_EQ(r.status, 0);
      const auto rows = CsvRows(r.out);
      ASSERT_FALSE(rows.empty());
      // With neither of the two alike numbers selected, the estimate rests on the other three
      // only.
      EXPECT_EQ(rows.back().at("UsedRef"), "T002;T003;T004");
    }
  }
}

TEST_F(CliTest, VelocityFromGridPointsMatchesTheCartesianRun) {
  // The epoch command writes the new points' grid coordinates (No Sağa Yukarı h);
  // read back as grid points they must give the same velocities as the Cartesian run.
  const Result grid = Run("epoch --points " + Data("new.txt") + " --zone 33 --compute --out " +
                          In("grid.txt") + " --view grid");
  ASSERT_EQ(grid.status, 0) << grid.err;
  // Both runs share the epochs and the single selected point.
  const std::string common = " --ref-epoch 2005 --epoch 2005 --new-select P1";
  const Result cartesian =
      Run("velocity --tutga " + Data("tutga.txt") + " --new " + Data("new.txt") + common);
  const Result fromGrid = Run("velocity --tutga " + Data("tutga.txt") + " --new " + In("grid.txt") +
                              " --grid --zone 33" + common);
  ASSERT_EQ(cartesian.status, 0) << cartesian.err;
  ASSERT_EQ(fromGrid.status, 0) << fromGrid.err;
  const auto a = CsvRows(cartesian.out), b = CsvRows(fromGrid.out);
  // Five reference rows and P1.
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[5].at("NO"), "P1");
  // P1's Cartesian X comes back from its grid coordinates to within a millimetre.
  EXPECT_NEAR(std::stod(b[5].at("X")), 4126000.0, 1e-3);
  // The printed velocities are compared as text, so they must match to all four decimals.
  for (const char* c : {"VX", "VY", "VZ"}) EXPECT_EQ(a[5].at(c), b[5].at(c)) << c;
}

namespace {

// Eight points on a ring, system 2 shifted with errors of one or two centimetres.
std::string TransformRing(char decimal) {
  std::string s;
  for (int i = 0; i < 8; ++i) {
    // Eight points 45 degrees apart on a 1000 m circle around x 4400000, y 500000.
    const double a = 2 * std::numbers::pi * i / 8;
    const double x = 4400000 + 1000 * std::cos(a), y = 500000 + 1000 * std::sin(a);
    char line[200];
    // Columns: number, y and x of system 1, then system 2 moved by 20 and 10 with a small error;
    // P1 (i = 0) is P1 500000.000 4401000.000 500019.980 4401009.980.
    std::snprintf(line, sizeof line, "P%d %.3f %.3f %.3f %.3f\n", i + 1, y, x,
                  y + 20 + ((i * 3) % 5 - 2) * 0.01, x + 10 + ((i * 7) % 5 - 2) * 0.01);
    s += line;
  }
  // The comma form is written by swapping every decimal point.
  if (decimal == ',')
    for (char& c : s)
      if (c == '.') c = ',';
  return s;
}

// The two tables of the transform command's output.
std::pair<std::string, std::string> TransformTables(const std::string& out) {
  // The two tables are separated by one blank line; the first keeps its final line feed.
  const auto at = out.find("\n\n");
  EXPECT_NE(at, std::string::npos) << out;
  return {out.substr(0, at + 1), out.substr(at + 2)};
}

}  // namespace

TEST_F(CliTest, TransformAutoWritesFilesAndRestoreAloneGivesTheSameTables) {
  std::ofstream(folder / "ring.txt") << TransformRing('.');
  const Result r =
      Run("transform --common " + In("ring.txt") + " --auto --max 8 --dns " + In("f.DNS") +
          " --dns-reverse " + In("r.DNS") + " --backup " + In("b.DYD") + " --xlsx " + In("r.xlsx"));
  ASSERT_EQ(r.status, 0) << r.err;
  // 163 is the number of sets of at least four of the eight points: 70 + 56 + 28 + 8 + 1.
  EXPECT_NE(r.err.find("163 adet olası sonuç var."), std::string::npos) << r.err;
  const auto [points, results] = TransformTables(r.out);
  EXPECT_EQ(Split(points, '\n').at(0), "ID,SEC,NOKNO,X1,Y1,X2,Y2,UYUSUMLU,VX,VY,T,C,y22,x22,Ty");
  const auto lines = Split(results, '\n');
  EXPECT_EQ(lines.at(0), "ID,NoktaSayisi,VxMax,VyMax,m0,Olcek,Noktalar,NoktalarIDList");
  // The last accepted combination is the one shown and written.
  const std::string last = lines.at(lines.size() - 2);
  EXPECT_EQ(last.substr(last.size() - 9), "\"5,6,7,8\"") << last;
  // Points 5 to 8 are marked 1 in the column after ID and points 1 to 4 are marked 0, matching the
  // combination shown.
  for (int p = 1; p <= 8; ++p)
    EXPECT_NE(points.find("," + std::string(p >= 5 ? "1" : "0") + ",P" + std::to_string(p) + ","),
              std::string::npos)
        << p;
  const std::string dns = Slurp(folder / "f.DNS");
  EXPECT_EQ(std::count(dns.begin(), dns.end(), '\n'), 404);
  // The DNS file names only points of the chosen combination: P5 is there, P1 is not.
  EXPECT_NE(dns.find("        P5,"), std::string::npos);
  EXPECT_EQ(dns.find("        P1,"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "r.DNS"));
  const auto wb = revevora::test::ReadWorkbook(folder / "r.xlsx");
  EXPECT_EQ(wb.Text("Uyuşum", "A15"), "P5");

  // Restoring from the backup file alone must reproduce the results table and a points table of
  // the same length.
  const Result restored = Run("transform --restore " + In("b.DYD"));
  ASSERT_EQ(restored.status, 0) << restored.err;
  const auto [points2, results2] = TransformTables(restored.out);
  EXPECT_EQ(results2, results);
  EXPECT_EQ(Split(points2, '\n').size(), Split(points, '\n').size());
}

TEST_F(CliTest, TransformManualAndRefusals) {
  std::ofstream(folder / "ring.txt") << TransformRing(',');
  const Result manual = Run("transform --decimal , --common " + In("ring.txt") +
                            " --manual --select P1,P2,P3,P4,P5 --kind affine");
  ASSERT_EQ(manual.status, 0) << manual.err;
  const auto [points, results] = TransformTables(manual.out);
  // The first result row starts with ID -1 and five points, the five selected by hand.
  EXPECT_EQ(Split(results, '\n').at(1).substr(0, 5), "-1,5,");
  EXPECT_NE(results.find(",..,---,"), std::string::npos) << results;
  const struct {
    const char* arguments;
    int status;
    const char* message;
  } cases[] = {
      {"--common RING --manual --select P1,P2,P3", 1, "Ortak nokta sayısı minimum 4 olmalıdır !"},
      {"--common RING --manual --select P1,P2,P3,P99", 1, "'P99' numaralı nokta"},
      {"--common RING --auto --mandatory P42", 1, "'P42' numaralı nokta"},
      {"--common RING --auto --manual", 2, "birlikte kullanılamaz"},
      {"--common RING", 2, "--manual ya da --auto gerekli"},
      {"--common RING --auto --m0 1.5", 2, "pozitif tam sayı"},
      {"--restore " REVEVORA_TEST_DATA_DIR "/points.txt", 1, "geçerli bir veritabanı"},
      {"--common RING --manual --dns /no/such/folder/f.DNS", 1, "klasörü yok"},
  };
  // RING becomes the ring file and its decimal comma; the restore case has no RING and is run as
  // written.
  for (const auto& c : cases) {
    std::string arguments = c.arguments;
    const auto at = arguments.find("RING");
    if (at != std::string::npos) arguments.replace(at, 4, In("ring.txt") + " --decimal ,");
    const Result r = Run("transform " + arguments);
    // Refusals of valid commands end with 1, usage errors with 2; neither prints any table.
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}
