// The TKGM A4 page operations in the order the A4 automation uses them: staff
// cells once, then per ten points a page (copy of the active sheet before it,
// zoom 75, cleared tables, title, map sheet), the points cell by cell.
#include <gtest/gtest.h>

#include <cstdio>

#include "ReportTestSupport.hpp"
#include "support/WorkbookReadBack.hpp"
#include "reports/ReportFiles.hpp"
#include "reports/Workbook.hpp"

namespace revevora {
namespace {

class TkgmA4Test : public test::TempFolderTest {};

// Replaces only the first "%s"; a pattern without one comes back unchanged. For example,
// FormatS("a %s b", "X") gives "a X b", and a second call on that result does nothing.
std::string FormatS(const std::string& pattern, const std::string& value) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

// 25 points give pages starting at points 1, 11 and 21, holding 10, 10 and 5 points.
TEST_F(TkgmA4Test, TwentyFivePointsGiveThreePagesWithTheirOwnTitlesAndTables) {
  const auto templ = test::ProgramFile("JeodezikFormatlar/TKGM_A4_format.xlsx");
  const std::string before = test::FileBytes(templ);
  // All edits go to a copy, so the template's bytes stay unchanged (checked after Save).
  const auto target = UniqueTempFileName(".xlsx");
  CopyFileByStream(templ, target);
  Workbook book = Workbook::Open(target);

  Worksheet* sheet = &book.ActiveSheet();
  const std::pair<const char*, const char*> staff[] = {
      {"B39", "Ali Veli"},  {"B40", "Harita Müh."}, {"F39", "Can Demir"},
      {"F40", "Ölçü Ltd."}, {"N39", "Ece Kaya"},    {"N40", "Kontrol Müh."}};
  // The staff cells are written once on the first sheet, before any copy, so every copied page
  // carries them.
  for (const auto& [cell, text] : staff) sheet->SetCell(cell, std::string(text));

  int r = 13;
  for (int i = 1; i <= 25; ++i) {
    const std::string no = "N" + std::to_string(i);
    const std::string project = i <= 20 ? "KUZEY" : "GÜNEY";
    // i % 10 == 1 starts a page at i = 1, 11, 21. For the copies, i / 10 + 1 gives the names
    // Sayfa2 and Sayfa3.
    if (i % 10 == 1) {
      if (i >= 11) {
        // The copy is taken from the active sheet, placed first and made active. So the next copy
        // starts from the newest page, and the final order is Sayfa3, Sayfa2, Sayfa1.
        sheet =
            &book.CopySheet(book.ActiveSheet().Name(), "ITRF-Sayfa" + std::to_string(i / 10 + 1));
        sheet->SetZoom(75);
      }
      // A copy arrives holding the previous page's points, so both tables are emptied before the
      // new ones are written.
      sheet->ClearRange("A13", "X22");
      sheet->ClearRange("A26", "X35");
      // A5 is reset to the pattern because a copy holds the previous page's filled title. Page 3
      // (i = 21) then gets "GÜNEY".
      sheet->SetCell("A5", std::string("%s  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ"));
      sheet->SetCell("A5", FormatS(sheet->CellText("A5"), project));
      // M9 is not reset. On a copy it already reads "… 33 - 3" with no "%s", so FormatS leaves it
      // unchanged.
      sheet->SetCell("M9", FormatS(sheet->CellText("M9"), "33 - 3"));
      sheet->SetCell("D7", " I21-c" + std::to_string(i));
      r = 13;
    }
    // The upper table uses rows 13–22 and the lower table the same point 13 rows down, at rows
    // 26–35.
    const std::string row = std::to_string(r), lower = std::to_string(r + 13);
    sheet->SetCell("A" + row, no);
    sheet->SetCell("B" + row, "Ad" + std::to_string(i));
    sheet->SetCell("E" + row, std::string("40 12 34.56789"));
    sheet->SetCell("Q" + row, std::string("4512345.678"));
    sheet->SetCell("V" + row, std::string("Beton"));
    sheet->SetCell("A" + lower, no);
    sheet->SetCell("E" + lower, std::string("4208830.1234"));
    sheet->SetCell("U" + lower, std::string("101.25"));
    ++r;
  }
  book.Save(target);
  EXPECT_EQ(test::FileBytes(templ), before);

  const auto wb = test::ReadWorkbook(target);
  ASSERT_EQ(wb.sheets, (std::vector<std::string>{"ITRF-Sayfa3", "ITRF-Sayfa2", "ITRF-Sayfa1"}));
  EXPECT_EQ(wb.active, "ITRF-Sayfa3");
  EXPECT_EQ(wb.zoom.at("ITRF-Sayfa2"), 75);
  EXPECT_EQ(wb.zoom.at("ITRF-Sayfa3"), 75);

  struct Page {
    const char* sheet;
    int first, count;
    const char* title;
  };
  for (const Page& p : {Page{"ITRF-Sayfa1", 1, 10, "KUZEY"}, Page{"ITRF-Sayfa2", 11, 10, "KUZEY"},
                        Page{"ITRF-Sayfa3", 21, 5, "GÜNEY"}}) {
    SCOPED_TRACE(p.sheet);
    EXPECT_EQ(wb.Text(p.sheet, "A5"),
              std::string(p.title) + "  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ");
    EXPECT_EQ(wb.Text(p.sheet, "D7"), " I21-c" + std::to_string(p.first));
    EXPECT_EQ(wb.Text(p.sheet, "M9"), "Dilim Orta Meridyeni ve Genişliği  :  33 - 3");
    for (int k = 0; k < 10; ++k) {
      const std::string upper = std::to_string(13 + k), lower = std::to_string(26 + k);
      if (k < p.count) {
        const std::string no = "N" + std::to_string(p.first + k);
        EXPECT_EQ(wb.Text(p.sheet, "A" + upper), no);
        EXPECT_EQ(wb.Text(p.sheet, "Q" + upper), "4512345.678");
        EXPECT_EQ(wb.Text(p.sheet, "A" + lower), no);
        EXPECT_EQ(wb.Text(p.sheet, "U" + lower), "101.25");
      } else {
        EXPECT_FALSE(wb.Has(p.sheet, "A" + upper)) << upper;
        EXPECT_FALSE(wb.Has(p.sheet, "B" + upper)) << upper;
        EXPECT_FALSE(wb.Has(p.sheet, "A" + lower)) << lower;
      }
    }
    for (const auto& [cell, text] : staff) EXPECT_EQ(wb.Text(p.sheet, cell), text);
    EXPECT_EQ(wb.Text(p.sheet, "A11"), "Nokta No");
    // The copy carries the form: merges and its own print area.
    EXPECT_TRUE(wb.merges.count(std::string(p.sheet) + "!B13:C13"));
    EXPECT_TRUE(wb.merges.count(std::string(p.sheet) + "!Q35:T35"));
    EXPECT_EQ(wb.names.at(std::string(p.sheet) + "!_xlnm.Print_Area"),
              "'" + std::string(p.sheet) + "'!$A$1:$X$42");
  }
}

}  // namespace
}  // namespace revevora
