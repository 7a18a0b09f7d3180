// The workbook layer on its own: what it writes must read back the same both
// through itself and through openpyxl.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <limits>

#include "ReportTestSupport.hpp"
#include "support/WorkbookReadBack.hpp"
#include "common/Error.hpp"
#include "reports/Workbook.hpp"

namespace revevora {
namespace {

class WorkbookTest : public test::TempFolderTest {};

TEST_F(WorkbookTest, CellsRoundTripAndClearingKeepsTheFormat) {
  Workbook book = Workbook::Open(test::ProgramFile("HizHesabi.xlsx"));
  Worksheet& s = book.Sheet("hız kestirimi");  // ASCII letter case ignored
  s.SetCell("B8", 4208830.1234);
  s.SetCell("A8", std::string("  Çığ Öşü"));
  s.SetCell("H10", std::string("a\x01z"));         // a control character XML cannot hold
  s.SetCell("H11", std::string("_x0041_ aynen"));  // looks like that character escape
  // Bytes that are not well-formed UTF-8 (an encoded surrogate, an overlong
  // zero, a code point beyond U+10FFFF, a lone lead byte) and the
  // non-character U+FFFF: an XML reader refuses the sheet if they go in as they are.
  const std::pair<std::string, std::string> unsafe[] = {
      {"a\xED\xA0\x80"
       "b",
       "a???b"},
      {"a\xC0\x80"
       "b",
       "a??b"},
      {"a\xF4\x90\x80\x80"
       "b",
       "a????b"},
      {"a\xC3", "a?"},
      {"a\xEF\xBF\xBF"
       "b",
       "a\xEF\xBF\xBF"
       "b"},
  };
  for (std::size_t i = 0; i < std::size(unsafe); ++i) {
    s.SetCell(30 + static_cast<int>(i), 1, unsafe[i].first);
  }
  s.SetCell(20, 3, -1e-7);
  s.SetCell("C8", CellValue{});  // clears "{Y}"
  s.ClearRange("I8", "D8");      // corners in any order
  EXPECT_THROW(s.SetCell("E8", std::numeric_limits<double>::quiet_NaN()), RangeError);
  EXPECT_THROW(s.SetCell("E0", 1.0), RangeError);
  // A cell holds 32 767 characters (UTF-16 units): one more is refused naming the
  // cell, and the cell keeps what it had.
  const std::string most = std::string(32766, 'a') + "ğ", twoUnits = "\xF0\x9F\x98\x80";
  s.SetCell("J8", most);
  s.SetCell("J9", std::string(32765, 'a') + twoUnits);
  try {
    s.SetCell("J8", most + "a");
    ADD_FAILURE() << "a text longer than a cell holds was written";
  } catch (const RangeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "J8 hücresine yazılacak metin 32767 karakterden uzun: çalışma kitabının bir "
              "hücresi bunu tutamaz!");
  }
  EXPECT_THROW(s.SetCell("J9", std::string(32766, 'a') + twoUnits), RangeError);
  const auto file = folder_ / "hucre.xlsx";
  book.Save(file);

  Workbook again = Workbook::Open(file);
  Worksheet& t = again.SheetAt(0);
  EXPECT_DOUBLE_EQ(AsNumber(t.Cell("B8")), 4208830.1234);
  EXPECT_EQ(AsText(t.Cell("A8")), "  Çığ Öşü");
  EXPECT_EQ(AsText(t.Cell("H10")), "a\x01z");
  EXPECT_EQ(AsText(t.Cell("H11")), "_x0041_ aynen");
  EXPECT_EQ(AsText(t.Cell("J8")), most);
  EXPECT_TRUE(IsEmpty(t.Cell("E8")));
  EXPECT_EQ(AsText(t.Cell("A1")), "HIZ KESTİRİM HESAP RAPORU");  // a shared string
  for (std::size_t i = 0; i < std::size(unsafe); ++i) {
    EXPECT_EQ(AsText(t.Cell(30 + static_cast<int>(i), 1)), unsafe[i].second) << i;
  }

  const auto wb = test::ReadWorkbook(file);  // throws when the sheet is not well-formed XML
  const std::string n = "Hız Kestirimi";
  EXPECT_EQ(wb.Text(n, "A8"), "  Çığ Öşü");
  EXPECT_EQ(wb.Text(n, "A30"), "a???b");
  EXPECT_EQ(wb.Text(n, "J8"), most);
  EXPECT_DOUBLE_EQ(wb.Number(n, "C20"), -1e-7);
  // openpyxl 3.0 leaves the _xHHHH_ escape of inline strings undecoded (Excel and
  // LibreOffice decode it), so those two cells are checked through our reader only.
  EXPECT_EQ(wb.Text(n, "H10"), "a_x0001_z");
  for (const char* cleared : {"C8", "D8", "E8", "I8"}) {
    EXPECT_FALSE(wb.Has(n, cleared)) << cleared;
    EXPECT_EQ(wb.font.at(n + "!" + cleared).substr(0, 8), "Arial|9.") << cleared;
  }
  EXPECT_EQ(wb.font.at(n + "!E8"), "Arial|9.0|0.0000|thin");
}

TEST_F(WorkbookTest, RepeatedRowsCarryTheirMergesAndMoveWhatIsBelow) {
  Workbook book = Workbook::Open(test::ProgramFile("JeodezikFormatlar/TKGM_A4_format.xlsx"));
  Worksheet& s = book.ActiveSheet();
  s.SetCell("A13", std::string("N1"));
  s.RepeatRows(13, 1, 3);
  EXPECT_EQ(AsText(s.Cell("A15")), "N1");
  EXPECT_EQ(AsText(s.Cell("A13")), "N1");
  EXPECT_EQ(AsText(s.Cell("B40")), "Düzenleyen");  // B38 in the template, two rows down
  s.SetRowHeight(14, 30);
  s.SetBold(15, 1);
  s.SetZoom(90);
  const auto file = folder_ / "bant.xlsx";
  book.Save(file);

  const auto wb = test::ReadWorkbook(file);
  const std::string n = "ITRF-Sayfa1";
  for (const char* merge : {"B13:C13", "B14:C14", "B15:C15", "Q15:U15", "B40:D40", "A7:C7"}) {
    EXPECT_TRUE(wb.merges.count(n + "!" + merge)) << merge;
  }
  EXPECT_FALSE(wb.merges.count(n + "!B38:D38"));
  EXPECT_EQ(wb.Text(n, "A26"), "Nokta No");  // lower headings moved from row 24
  EXPECT_EQ(wb.names.at(n + "!_xlnm.Print_Area"), "'ITRF-Sayfa1'!$A$1:$X$44");
  EXPECT_DOUBLE_EQ(wb.Height(n, 14), 30.0);
  EXPECT_TRUE(wb.bold.count(n + "!A15"));
  EXPECT_FALSE(wb.bold.count(n + "!A14"));
  EXPECT_EQ(wb.zoom.at(n), 90);
}

TEST_F(WorkbookTest, SheetNamesAreCheckedAndBrokenFilesRefused) {
  Workbook book = Workbook::Open(test::ProgramFile("GRID_KART_COG.xlsx"));
  EXPECT_THROW(book.CopySheet("GRID", "kart"), RangeError);  // names ignore letter case
  EXPECT_THROW(book.CopySheet("GRID", "A/B"), RangeError);
  EXPECT_THROW(book.CopySheet("GRID", std::string(32, 'x')), RangeError);
  EXPECT_THROW(book.CopySheet("YOK", "Yeni"), RangeError);
  Worksheet& copy = book.CopySheet("KART", "KART (2)");
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"KART (2)", "GRID", "KART", "COG"}));
  EXPECT_EQ(&book.ActiveSheet(), &copy);
  EXPECT_EQ(*book.DefinedName("MasterData", copy), "'KART (2)'!$A$7:$D$7");
  EXPECT_EQ(*book.DefinedName("MasterData", book.Sheet("KART")), "KART!$A$7:$D$7");

  const auto broken = folder_ / "bozuk.xlsx";
  std::ofstream(broken, std::ios::binary) << "bu bir çalışma kitabı değil";
  try {
    Workbook::Open(broken);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              broken.string() + " çalışma kitabı okunamadı. Dosya bozuk olabilir!");
  }
}

// The window runs under the user's C locale; on a Turkish system strtod stops at
// a decimal point, so a height of 25.5 would read back as 25 and be raised again.
TEST_F(WorkbookTest, HeightsAndWidthsReadBackUnderATurkishLocale) {
  Workbook book = Workbook::Open(test::ProgramFile("HizHesabi.xlsx"));
  Worksheet& s = book.SheetAt(0);
  s.SetRowHeight(8, 25.5);
  s.SetColumnWidth(2, 17.25);
  const auto file = folder_ / "yerel.xlsx";
  book.Save(file);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "no tr_TR.UTF-8 locale here";
  Workbook again = Workbook::Open(file);
  const double height = again.SheetAt(0).RowHeight(8);
  const double width = again.SheetAt(0).ColumnWidth(2);
  std::setlocale(LC_ALL, "C");
  EXPECT_DOUBLE_EQ(height, 25.5);
  EXPECT_DOUBLE_EQ(width, 17.25);
}

}  // namespace
}  // namespace revevora
