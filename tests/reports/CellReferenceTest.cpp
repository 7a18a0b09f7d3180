/*
 * Checks parsing of A1-style addresses into row and column, the naming of 1-based column numbers,
 * and the rewriting of defined-name formulas when rows are inserted or a sheet is copied under a
 * new name.
 */
#include <gtest/gtest.h>

#include "common/Error.hpp"
#include "reports/CellReference.hpp"

namespace revevora {
namespace {

TEST(CellReferenceTest, AddressesAndColumnNames) {
  // CellAddress holds the row first: "B39" is row 39, column 2.
  EXPECT_EQ(ParseCellAddress("B39"), (CellAddress{39, 2}));
  EXPECT_EQ(ParseCellAddress("$X$22"), (CellAddress{22, 24}));
  EXPECT_EQ(ParseCellAddress("xfd1048576"), (CellAddress{1048576, 16384}));
  // Refused: no row, no column, row 0, wrong order, past XFD or row 1048576, a trailing blank, or
  // a range. Each raises RangeError.
  for (const char* bad : {"", "A", "12", "A0", "1A", "AAAA1", "XFE1", "A1048577", "B3 ", "A1:B2"}) {
    EXPECT_THROW(ParseCellAddress(bad), RangeError) << bad;
  }
  EXPECT_EQ(ColumnName(1), "A");
  EXPECT_EQ(ColumnName(26), "Z");
  EXPECT_EQ(ColumnName(27), "AA");
  // 50 = 1 × 26 + 24, so "A" is followed by the 24th letter, "X".
  EXPECT_EQ(ColumnName(50), "AX");
  EXPECT_EQ(ColumnName(16384), "XFD");
  EXPECT_THROW(ColumnName(0), RangeError);
  EXPECT_EQ(CellName(7, 9), "I7");
}

TEST(CellReferenceTest, DefinedNameFormulasFollowRowsAndSheetCopies) {
  struct Case {
    const char* formula;
    const char* sheet;
    const char* newSheet;
    int fromRow, delta;
    const char* expected;
  };
  // Rows at or after fromRow move by delta (row 7 with fromRow 7 becomes 10, row 8 with fromRow 9
  // stays). Sheet names match without regard to case. An empty newSheet keeps the name; a new one
  // is quoted only when it needs it.
  const Case cases[] = {
      // A band above the insertion point stays; a print area spanning it grows.
      {"'Hız Kestirimi'!$A$8:$I$8", "Hız Kestirimi", "", 9, 2, "'Hız Kestirimi'!$A$8:$I$8"},
      {"GRID!$A$1:$I$30", "grid", "", 9, 5, "GRID!$A$1:$I$35"},
      {"GRID!$6:$7,GRID!$A:$A", "GRID", "", 7, 3, "GRID!$6:$10,GRID!$A:$A"},
      {"KART!$A$7", "GRID", "", 1, 3, "KART!$A$7"},  // another sheet
      {"'ITRF-Sayfa1'!$A$1:$X$42", "ITRF-Sayfa1", "ITRF-Sayfa2", 0, 0, "'ITRF-Sayfa2'!$A$1:$X$42"},
      {"'O''Neil'!B2", "O'Neil", "Yeni", 0, 0, "Yeni!B2"},
      {"SUM(GRID!A1:A9)", "GRID", "", 5, 1, "SUM(GRID!A1:A10)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewriteSheetReferences(c.formula, c.sheet, c.newSheet, c.fromRow, c.delta),
              c.expected)
        << c.formula;
  }
  // With fromRow 3 and delta 2, C3 and E5 move down two rows while A1 stays.
  EXPECT_EQ(ShiftRowsInRangeList("A1:C3 E5", 3, 2), "A1:C5 E7");
  EXPECT_EQ(QuoteSheetName("GRID"), "GRID");
  EXPECT_EQ(QuoteSheetName("Hız Kestirimi"), "'Hız Kestirimi'");
}

}  // namespace
}  // namespace revevora
