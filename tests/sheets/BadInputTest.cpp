// The bad-input catalogue of docs/bad-input.md, one row per case: each reader is
// run on the file in a process of its own (revevora_bad_input_reader), so that a
// crash fails the row instead of the test program, and what it held at its peak
// is measured there. Expected: the outcome the readers' rules give (rows read,
// lines skipped, or the input refused with a Turkish message), never a crash,
// and memory bounded by a few times the file (plus 48 bytes a line, the cost of
// holding a line, and a fixed allowance).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/Database.hpp"
#include "data/ProgramDatabase.hpp"
#include "reports/XlsxPackage.hpp"
#include "support/ProgramFolder.hpp"

namespace revevora {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; -1 for a crash or a signal
  long count = -1;  // rows, lines, points or sheets read
  long heldBytes = 0;
  std::string message;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BadInputTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = folder.path() / "girdi" / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  Outcome Run(const std::string& reader, const fs::path& file) {
    const fs::path out = folder.path() / "reader.out", err = folder.path() / "reader.err";
    std::cout.flush();
    std::fflush(nullptr);  // else the child would write the parent's pending output again
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Freed memory goes back at once, so that the peak is what the reader holds.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0", 1);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
        ::_exit(127);
      const std::string program = REVEVORA_BAD_INPUT_READER;
      const std::string programFolder = folder.path().string();
      ::execl(program.c_str(), program.c_str(), reader.c_str(), file.c_str(), programFolder.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    long before = 0, after = 0;
    std::istringstream(Slurp(out)) >> before >> after >> o.count;
    o.heldBytes = (after - before) * 1024;
    o.message = Slurp(err);
    return o;
  }

  struct Row {
    std::string reader;
    int status;
    long count;           // -1: not checked
    std::string message;  // a part of the message; "" for none
  };

  // Runs every reader of `rows` on `file` and checks each outcome and its memory.
  // A stream (no size of its own) is allowed `streamBytes`: what its reader may
  // hold before the stream's bound refuses it.
  void Check(const std::string& what, const fs::path& file, const std::vector<Row>& rows,
             long lines = 0, long streamBytes = 0) {
    std::error_code ec;
    const bool regular = fs::is_regular_file(file, ec);
    const auto size = regular ? static_cast<long>(fs::file_size(file)) : 0l;
    const std::string before = regular && size <= (1 << 20) ? Slurp(file) : std::string();
    for (const Row& row : rows) {
      const Outcome o = Run(row.reader, file);
      SCOPED_TRACE(what + " / " + row.reader);
      EXPECT_EQ(o.status, row.status) << o.message;
      if (row.count >= 0) {
        EXPECT_EQ(o.count, row.count);
      }
      if (row.message.empty()) {
        EXPECT_EQ(o.message, "");
      } else {
        EXPECT_NE(o.message.find(row.message), std::string::npos) << o.message;
      }
      EXPECT_LE(o.heldBytes, 4 * size + 48 * lines + streamBytes + (32l << 20))
          << "held " << o.heldBytes;
      std::cout << "[ held     ] " << what << " / " << row.reader << ": " << o.heldBytes / 1024
                << " KiB for a file of " << size / 1024 << " KiB\n";
      if (!before.empty() && o.status != 0) {
        EXPECT_EQ(Slurp(file), before) << "a refused file was changed";
      }
    }
  }

  test::ProgramFolder folder;
};

constexpr const char* kNotANumber = "geçerli bir sayı değil";
constexpr const char* kNoWorkbook = "çalışma kitabı okunamadı. Dosya bozuk olabilir!";
constexpr const char* kJdfRefused = "1. satır kabul edilmedi";
// A point reader that finds not one point keeps its table and says so.
constexpr const char* kNoPoint = "Dosyada okunabilecek nokta satırı yok";
constexpr const char* kLineTooLong = "1. satırı 64 KiB'tan uzun";

TEST_F(BadInputTest, BinaryFile) {
  std::mt19937 random(16);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const fs::path file = Write("ikili.bin", bytes);
  Check("binary", file,
        {{"lines", 0, -1, ""},
         {"epoch", 1, -1, kNoPoint},
         {"common", 0, 0, ""},
         {"system", 1, -1, kNotANumber},
         {"workbook", 1, -1, kNoWorkbook},
         {"jeoformat", 1, -1, kNoPoint},
         {"jdf", 1, -1, kJdfRefused}},
        bytes.size() / 64);
}

TEST_F(BadInputTest, EmptyFile) {
  const fs::path file = Write("bos.txt", "");
  Check("empty", file,
        {{"lines", 0, 0, ""},
         {"epoch", 1, -1, kNoPoint},
         {"common", 0, 0, ""},
         {"system", 0, 0, ""},
         {"workbook", 1, -1, kNoWorkbook},
         {"jeoformat", 1, -1, kNoPoint},
         {"jdf", 0, 0, ""}});
}

TEST_F(BadInputTest, OneLineOf100Megabytes) {
  std::string bytes(100 << 20, 'a');
  bytes[50 << 20] = ' ';  // two words, so the word splitter copies them
  const fs::path file = Write("uzun.txt", bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  // Refused once the line passes its bound, without reading the rest.
  Check("100 MB line", file,
        {{"lines", 1, -1, kLineTooLong},
         {"epoch", 1, -1, kLineTooLong},
         {"system", 1, -1, kLineTooLong},
         {"common", 1, -1, kLineTooLong},
         {"jeoformat", 1, -1, kLineTooLong},
         {"jdf", 1, -1, kLineTooLong}});
}

// Endless streams end within seconds and bounded memory: /dev/zero at its first
// byte (the text ends at a zero byte), a FIFO fed point lines without end at the
// size bound.
TEST_F(BadInputTest, EndlessStreams) {
  Check("/dev/zero", "/dev/zero",
        {{"lines", 0, 0, ""},
         {"epoch", 1, -1, kNoPoint},
         {"jeoformat", 1, -1, kNoPoint},
         {"jdf", 1, -1, "Dosya okunurken bir hata oluştu"}});
  const fs::path fifo = folder.path() / "sonsuz";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&fifo] {
    const int out = ::open(fifo.c_str(), O_WRONLY);
    const std::string lines = [] {
      std::string text;
      for (int i = 0; i < 2000; ++i) text += "P1 4121000 2652000 4069000\n";
      return text;
    }();
    while (out >= 0 && ::write(out, lines.data(), lines.size()) > 0) {
    }
    if (out >= 0) ::close(out);
  });
  // The bytes read so far, grown by doubling: at most one and a half times the bound.
  Check("endless FIFO", fifo, {{"lines", 1, -1, "256 MiB'tan büyük"}}, 0, 3l << 27);
  writer.join();
}

// A Jdf file whose tail a crash left as zeros: refused whole at the line where
// the zeros start, even where what stands before them reads as whole statements.
TEST_F(BadInputTest, JdfWithZeroedTail) {
  const std::string row = "INSERT INTO jeoFormat (sklnok_no, proje_adi) values ('N1', 'P');\r\n";
  const fs::path file = Write("kesik.Jdf", row + row + std::string(4 * row.size(), '\0'));
  Check("zeroed tail", file, {{"jdf", 1, -1, "3. satır kabul edilmedi (dosya burada sıfır baytlarla"}});
}

TEST_F(BadInputTest, TenMillionLines) {
  constexpr long kLines = 10'000'000;
  std::string bytes;
  bytes.reserve(2 * kLines);
  for (long i = 0; i < kLines; ++i) bytes += "x\n";
  const fs::path file = Write("satirlar.txt", bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  Check("10 million lines", file,
        {{"lines", 0, kLines, ""},
         {"epoch", 1, -1, kNoPoint},
         {"jeoformat", 1, -1, kNoPoint},
         {"jdf", 1, -1, kJdfRefused}},
        kLines);
}

TEST_F(BadInputTest, ZeroByteEndsTheText) {
  const fs::path file =
      Write("sifir.txt", std::string("P1 1 2 3\nP2 4 5 6\n\0P3 7 8 9\nP4 1 2 3\n", 38));
  Check("zero byte", file,
        {{"lines", 0, 2, ""}, {"epoch", 0, 2, ""}, {"system", 0, 2, ""}, {"common", 0, 0, ""}});
}

TEST_F(BadInputTest, NanInfAndOutOfRangeWords) {
  for (const char* word :
       {"nan", "NaN", "inf", "-Infinity", "1e400", "-1e309", "1e-400", "-2e-324", "0x1p3"}) {
    const fs::path file =
        Write(std::string("sayi_") + word + ".txt",
              std::string("P1 ") + word + " 2 3\nP2 1 2 3\nC1 1 2 3 " + word + "\n");
    Check(word, file,
          {{"epoch", 0, 1, ""},  // the line is skipped
           {"system", 1, -1, kNotANumber},
           {"common", 1, -1, kNotANumber}});
  }
}

TEST_F(BadInputTest, BothDecimalSeparatorsMixed) {
  const fs::path file = Write("karisik.txt", "P1 1.5 2,5 3\nP2 1,5 2.5 3.5\nC1 1.5 2,5 3 4\n");
  // The common file's commas separate fields when the decimal separator is a
  // point (the NetCAD layout), so "2,5" is 25 there; a decimal comma in a
  // point file is not a number anywhere else.
  Check("mixed separators", file,
        {{"epoch", 1, -1, kNoPoint}, {"system", 1, -1, kNotANumber}, {"common", 0, 1, ""}});
  const fs::path comma = Write("karisik_virgul.txt", "C1 1,5 2.5 3 4\n");
  EXPECT_EQ(Run("common", comma).status, 0);  // the loader's separator is the point
}

TEST_F(BadInputTest, WrongWordCounts) {
  const fs::path file = Write("kelime.txt", "A\nA 1\nB 1 2 3 4\nC 1 2 3 4 5\nD 1 2 3 4 5 6 7 8\n");
  // The epoch reader takes 4, 7 or 8 words, the common loader 5 (the B line),
  // the system loader number, Y, X of any line with three or more.
  Check("wrong word counts", file,
        {{"epoch", 1, -1, kNoPoint}, {"common", 0, 1, ""}, {"system", 0, 3, ""}});
}

TEST_F(BadInputTest, PointNumberOf200Characters) {
  const std::string name(200, 'N');
  const fs::path file = Write("uzunad.txt", name + " 4121948.5 2652187.9 4069023.8\n");
  Check("200-character point number", file, {{"epoch", 0, 1, ""}, {"system", 0, 1, ""}});
}

class BadDatabaseTest : public BadInputTest {
 protected:
  // A sound data.abs of the program, as bytes.
  std::string SoundDatabase() {
    {
      ProgramDatabase created;
      created.DbFilecontrol(folder.path());
    }
    const std::string bytes = Slurp(folder.path() / "data.abs");
    fs::remove(folder.path() / "data.abs");
    return bytes;
  }
  fs::path Place(const std::string& bytes) {
    const fs::path file = folder.path() / "data.abs";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }
};

TEST_F(BadDatabaseTest, TruncatedForeignAndNotADatabase) {
  const std::string sound = SoundDatabase();
  ASSERT_GT(sound.size(), 4096u);
  Check("sound data.abs", Place(sound), {{"database", 0, 10, ""}});
  Check("truncated data.abs", Place(sound.substr(0, sound.size() / 2)),
        {{"database", 1, -1, "data.abs"}});
  Check("data.abs cut in the header", Place(sound.substr(0, 50)),
        {{"database", 1, -1, "data.abs"}});
  Check("text as data.abs", Place("Bu bir veritabanı değil\n"), {{"database", 1, -1, "data.abs"}});
  // Another program's SQLite file under the program's name: a sound database
  // without the program's tables, refused before anything is written to it.
  fs::remove(folder.path() / "data.abs");
  {
    Database foreign;
    foreign.SetFileName(folder.path() / "data.abs");
    foreign.CreateDatabase();
    foreign.Connect();
    foreign.ExecSQL("CREATE TABLE Musteri (Ad VARCHAR(20)); INSERT INTO Musteri VALUES ('x')");
  }
  Check("foreign data.abs", folder.path() / "data.abs",
        {{"database", 1, -1, "'Elipsoid' tablosu bulunamadı"}});
  std::string flipped = sound;
  for (std::size_t i = 4096; i < flipped.size(); i += 97)
    flipped[i] = static_cast<char>(~flipped[i]);
  Check("damaged pages", Place(flipped), {{"database", 1, -1, "data.abs"}});
}

TEST_F(BadInputTest, TemplatesThatAreNotWorkbooks) {
  Check("text as a template", Write("metin.xlsx", "<html>rapor</html>\n"),
        {{"workbook", 1, -1, kNoWorkbook}});
  const std::string sound = Slurp(folder.path() / "GRID_KART_COG.xlsx");
  Check("truncated template", Write("yarim.xlsx", sound.substr(0, sound.size() / 2)),
        {{"workbook", 1, -1, kNoWorkbook}});
}

// Parts named out of their folder are held in memory by name, never unpacked to
// the disk; a relationship that points out of the package finds no part.
TEST_F(BadInputTest, PackageEntriesThatEscapeTheirFolder) {
  XlsxPackage package = XlsxPackage::Read(folder.path() / "GRID_KART_COG.xlsx");
  package.SetPart("../../kacak.txt", "x");
  package.SetPart("/tmp/kacak-revevora.txt", "x");
  const fs::path escaping = folder.path() / "girdi" / "kacak.xlsx";
  fs::create_directories(escaping.parent_path());
  package.Write(escaping);
  Check("entries out of their folder", escaping, {{"workbook", 0, 3, ""}});
  EXPECT_FALSE(fs::exists(folder.path() / "kacak.txt"));
  EXPECT_FALSE(fs::exists(folder.path().parent_path() / "kacak.txt"));
  EXPECT_FALSE(fs::exists("/tmp/kacak-revevora.txt"));

  std::string rels = package.Part("xl/_rels/workbook.xml.rels");
  const auto at = rels.find("worksheets/sheet1.xml");
  ASSERT_NE(at, std::string::npos);
  rels.replace(at, 21, "../../../../etc/passwd");
  package.SetPart("xl/_rels/workbook.xml.rels", rels);
  const fs::path outside = folder.path() / "girdi" / "disari.xlsx";
  package.Write(outside);
  Check("relationship out of the package", outside, {{"workbook", 1, -1, "Dosya bozuk"}});
}

// Found by xlsx_xml_fuzz: a cell named with more letters than any column
// overflowed the column count.
TEST_F(BadInputTest, CellReferenceOfManyLetters) {
  XlsxPackage package = XlsxPackage::Read(folder.path() / "GRID_KART_COG.xlsx");
  std::string sheet = package.Part("xl/worksheets/sheet1.xml");
  const auto at = sheet.find("<c r=\"");
  ASSERT_NE(at, std::string::npos);
  sheet.insert(at + 6, "ZZZZZZZZZZZZ");
  package.SetPart("xl/worksheets/sheet1.xml", sheet);
  const fs::path file = folder.path() / "girdi" / "sutun.xlsx";
  fs::create_directories(file.parent_path());
  package.Write(file);
  const Outcome o = Run("workbook", file);
  EXPECT_TRUE(o.status == 0 || o.message.find("Dosya bozuk") != std::string::npos)
      << o.status << " " << o.message;
}

TEST_F(BadInputTest, PackageThatExpandsWithoutBound) {
  XlsxPackage package = XlsxPackage::Read(folder.path() / "GRID_KART_COG.xlsx");
  package.SetPart("xl/media/bomba.bin", std::string(200 << 20, '\0'));
  const fs::path bomb = folder.path() / "girdi" / "bomba.xlsx";
  fs::create_directories(bomb.parent_path());
  package.Write(bomb);
  package = XlsxPackage();
  EXPECT_LT(fs::file_size(bomb), 1u << 20);
  Check("zip bomb", bomb, {{"workbook", 1, -1, kNoWorkbook}});
}

}  // namespace
}  // namespace revevora
