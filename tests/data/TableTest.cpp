// The data set: cursor, edit buffer, events, listeners, filter, and the column
// text conversion with both decimal separators.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"

namespace revevora {
namespace {

// Fixture: each case gets a connected Database holding the memory table T, with columns in the
// order ID, NO, X, SEC, N. Raw row vectors, ValueAt and EditTextAt below index columns in this
// order, so ID is 0 and X is 2.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Connect();
    // NO is declared with size 8; the text-length case relies on that width.
    db.CreateMemoryTable("T", {{"ID", FieldType::AutoInc, 0},
                               {"NO", FieldType::Text, 8},
                               {"X", FieldType::Float, 0},
                               {"SEC", FieldType::Boolean, 0},
                               {"N", FieldType::Integer, 0}});
    // Open has to follow CreateMemoryTable, because the Table member is constructed before SetUp
    // runs and so before T exists.
    table.Open();
  }

  // Appends and posts one row, leaving ID and N unset: ID gets its auto-increment key at Post, and
  // N stays null. The cursor is left on the posted row.
  void AddRow(const std::string& no, double x, bool sec) {
    table.Append();
    table.FieldByName("NO").SetString(no);
    table.FieldByName("X").SetFloat(x);
    table.FieldByName("SEC").SetBoolean(sec);
    table.Post();
  }

  // Reads NO on each row from First until Eof, e.g. "A;B;C;". Under a filter only matching rows
  // appear. It leaves the cursor at Eof, so callers reposition afterwards.
  std::string Numbers() {
    std::string out;
    for (table.First(); !table.Eof(); table.Next()) out += table.FieldByName("NO").AsString() + ";";
    return out;
  }

  Database db;
  Table table{db, "T", "MEMORY"};
};

// Logs every listener callback as a string, so a case can compare the exact order of calls.
// RowChanged includes the row index, e.g. "row0".
struct Recorder : TableListener {
  std::vector<std::string> calls;
  void TableReset(Table&) override { calls.push_back("reset"); }
  void RowChanged(Table&, int row) override { calls.push_back("row" + std::to_string(row)); }
  void CurrentChanged(Table&) override { calls.push_back("current"); }
  void StateChanged(Table&) override { calls.push_back("state"); }
};

TEST_F(TableTest, PostWritesRowsThatAnotherDataSetReadsBack) {
  AddRow("P1", 1.25, true);
  AddRow("P2", -2, false);
  // The cursor stays on the second posted row, whose key is 2, so keys count up from 1.
  EXPECT_EQ(table.FieldByName("ID").AsInteger(), 2) << "the auto-increment key is filled at post";
  table.First();
  table.Edit();
  // The lower-case "x" still finds column X; field lookup ignores case.
  table.FieldByName("x").SetFloat(7.5);
  table.Post();

  // Lower-case table names open the same memory table, and this second data set sees the edited
  // first row.
  Table other(db, "t", "memory");
  other.Open();
  ASSERT_EQ(other.RecordCount(), 2);
  EXPECT_EQ(other.FieldByName("NO").AsString(), "P1");
  EXPECT_DOUBLE_EQ(other.FieldByName("X").AsFloat(), 7.5);
  EXPECT_TRUE(other.FieldByName("SEC").AsBoolean());
  // N was never assigned, so it is null; a null reads as 0 through AsInteger and as "" through
  // AsString.
  EXPECT_TRUE(other.FieldByName("N").IsNull());
  EXPECT_EQ(other.FieldByName("N").AsInteger(), 0);
  EXPECT_EQ(other.FieldByName("N").AsString(), "");
  EXPECT_TRUE(db.AnyDataSetOpen());
  other.Close();
  table.Close();
  // AnyDataSetOpen stays true until the last of the two data sets is closed.
  EXPECT_FALSE(db.AnyDataSetOpen());
}

TEST_F(TableTest, CursorWalksEveryRowAndDeleteKeepsPosition) {
  for (const char* no : {"A", "B", "C"}) AddRow(no, 0, false);
  EXPECT_EQ(Numbers(), "A;B;C;");
  // Last sets Eof at once. Next onto the last row does not, which is why Numbers still reads C.
  table.Last();
  EXPECT_TRUE(table.Eof());
  table.Prior();
  EXPECT_EQ(table.FieldByName("NO").AsString(), "B");
  // Deleting B moves the cursor to the following row, C, not back to A.
  table.Delete();
  EXPECT_EQ(table.FieldByName("NO").AsString(), "C");
  EXPECT_EQ(Numbers(), "A;C;");
  table.EmptyTable();
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Eof() && table.Bof());
  // Delete on an empty table throws rather than doing nothing.
  EXPECT_THROW(table.Delete(), DatabaseError);
}

TEST_F(TableTest, ChangeEventFiresOnEveryAssignmentAlsoWithTheSameValue) {
  int changes = 0;
  table.FieldByName("X").OnChange.Add([&](Field& f) {
    ++changes;
    EXPECT_EQ(f.Name(), "X");
  });
  table.Append();
  table.FieldByName("X").SetFloat(2);
  // Assigning the same value again still fires OnChange; there is no comparison with the old
  // value.
  table.FieldByName("X").SetFloat(2);
  table.FieldByName("X").SetText("2");
  EXPECT_EQ(changes, 3);
  table.Post();
  // After Post the table is browsing, so assignment without Edit throws and fires no change.
  EXPECT_THROW(table.FieldByName("X").SetFloat(3), DatabaseError) << "browse state";
  EXPECT_EQ(changes, 3);
  // Settings of a field outlive closing and reopening the table.
  table.Close();
  table.Open();
  table.Edit();
  // Clear counts as an assignment, and the handler added before Close still runs, bringing the
  // count to 4.
  table.FieldByName("X").Clear();
  EXPECT_EQ(changes, 4);
}

TEST_F(TableTest, SuspendedViewsHearOneResetWhenTheLastResumeComes) {
  Recorder views;
  table.AddListener(&views);
  // Disabling nests: two disables need two enables before views hear anything.
  table.DisableControls();
  table.DisableControls();
  AddRow("A", 1, false);
  table.First();
  table.Edit();
  table.FieldByName("X").SetFloat(5);
  table.Post();
  // The first enable only lowers the nesting to one, so the views stay silent.
  table.EnableControls();
  EXPECT_TRUE(table.ControlsDisabled());
  EXPECT_TRUE(views.calls.empty());
  // The last enable replaces every suppressed row, state and current event with a single reset.
  table.EnableControls();
  EXPECT_FALSE(table.ControlsDisabled());
  EXPECT_EQ(views.calls, std::vector<std::string>{"reset"});
  table.EnableControls();  // one too many is harmless
  views.calls.clear();
  // Once resumed, Edit reports a state change and the assignment reports row 0, the current row.
  table.Edit();
  table.FieldByName("X").SetFloat(6);
  EXPECT_EQ(views.calls, (std::vector<std::string>{"state", "row0"}));
  // views is a local object, so it is taken off the table before the case ends.
  table.RemoveListener(&views);
}

TEST_F(TableTest, AppendRowsStoresWholeRowsWithoutRowEventsAndTellsViewsOnce) {
  AddRow("A", 1, false);
  int posts = 0, changes = 0;
  table.BeforePost.Add([&](Table&) { ++posts; });
  table.FieldByName("X").OnChange.Add([&](Field&) { ++changes; });
  Recorder views;
  table.AddListener(&views);
  // Each inner vector is a whole row in column order; an empty Value is null. The first row leaves
  // ID null to get a key, and the second gives -1 explicitly.
  std::vector<std::vector<Value>> rows = {
      {Value{}, Value{std::string("B")}, Value{2.5}, Value{std::int64_t{1}}, Value{}},
      {Value{std::int64_t{-1}}, Value{std::string("C")}, Value{}, Value{}, Value{std::int64_t{7}}}};
  // AppendRows runs neither BeforePost nor OnChange, and views get one reset for the whole batch.
  table.AppendRows(rows);
  EXPECT_EQ(posts, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(views.calls, std::vector<std::string>{"reset"});
  // The cursor ends on the last appended row, index 2.
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(table.FieldByName("NO").AsString(), "C");
  EXPECT_EQ(table.FieldByName("ID").AsInteger(), -1) << "an explicit key is kept";
  // What the database holds is what the table shows, the key filled in.
  Table other(db, "T", "MEMORY");
  other.Open();
  ASSERT_EQ(other.RecordCount(), 3);
  EXPECT_EQ(Numbers(), "A;B;C;");
  // Row 1 (B), column 0 (ID) got 2, the key after A's 1, while C keeps its explicit -1.
  EXPECT_EQ(table.ValueAt(1, 0), Value{std::int64_t{2}});
  other.Locate("NO", Value{std::string("B")});
  EXPECT_DOUBLE_EQ(other.FieldByName("X").AsFloat(), 2.5);
  // A row of the wrong shape is refused; the rows before it stay.
  std::vector<std::vector<Value>> bad = {
      {Value{}, Value{std::string("D")}, Value{}, Value{}, Value{}}, {Value{}}};
  // The second row has one value instead of five. D, appended before it, stays, so the count
  // becomes 4.
  EXPECT_THROW(table.AppendRows(bad), DatabaseError);
  EXPECT_EQ(table.RecordCount(), 4);
  table.RemoveListener(&views);
}

TEST_F(TableTest, PostsWhileSuspendedAreCommittedAsOneBatch) {
  // While controls are disabled, posts gather in a batch that the table commits itself, outside
  // any caller transaction.
  table.DisableControls();
  AddRow("A", 1, false);
  EXPECT_FALSE(db.InTransaction()) << "the batch is the table's, not the caller's";
  // Starting a transaction with the batch open makes the batch part of it, so the rollback removes
  // A as well as B.
  db.StartTransaction();  // a caller's transaction takes the open batch over
  AddRow("B", 2, false);
  db.Rollback();
  table.EnableControls();
  Query q(db);
  // The query counts what the database holds, independent of the table's cached rows.
  q.SetSQL("SELECT COUNT(*) AS N FROM MEMORY T");
  q.Open();
  EXPECT_EQ(q.AsInteger("N"), 0) << "the rollback took back what the batch had posted";
  // The table shows the rollback only after Refresh rereads its rows.
  table.Refresh();
  EXPECT_TRUE(table.IsEmpty());
}

TEST_F(TableTest, LocateIsExactAndCaseSensitiveFieldNamesAreNot) {
  for (const char* no : {"abc", "ABC", "ab"}) AddRow(no, 1.5, false);
  table.First();
  // The field name matches regardless of case, but the value must match exactly: "ABC" is found at
  // row 1, not "abc" at row 0.
  EXPECT_TRUE(table.Locate("no", std::string("ABC")));
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_FALSE(table.Locate("NO", std::string("Abc")));
  // There is no prefix matching: "a" does not find "abc" or "ab".
  EXPECT_FALSE(table.Locate("NO", std::string("a")));
  EXPECT_EQ(table.RecNo(), 1) << "a failed locate keeps the cursor";
  // The search starts at the top, not at the cursor: from row 1 it finds 1.5 on row 0.
  EXPECT_TRUE(table.Locate("X", 1.5));
  EXPECT_EQ(table.RecNo(), 0);
  // A null Value matches the null N of each row, so the first row is found.
  EXPECT_TRUE(table.Locate("N", Value{})) << "null matches null";
  EXPECT_THROW(table.Locate("NOSUCH", 1.0), DatabaseError);
}

TEST_F(TableTest, BookmarkReturnsToItsRowUntilTheRowIsDeleted) {
  for (const char* no : {"A", "B", "C"}) AddRow(no, 0, false);
  // MoveTo takes a zero-based index, so 1 is row B.
  table.MoveTo(1);
  const auto mark = table.GetBookmark();
  table.First();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName("NO").AsString(), "B");
  table.Refresh();
  EXPECT_EQ(table.RecNo(), 1) << "refresh stays on the same row";
  // Deleting the marked row invalidates the bookmark, and GotoBookmark then throws.
  table.Delete();
  EXPECT_FALSE(table.BookmarkValid(mark));
  EXPECT_THROW(table.GotoBookmark(mark), DatabaseError);
}

TEST_F(TableTest, BookmarksHoldForRowIdsZeroAndBelow) {
  // The results table keys a solution by hand -1 and the first combination 0.
  Table results(db, "R", "MEMORY");
  // The Table object exists before R is created, but Open only comes after.
  db.CreateMemoryTable("R", {{"ID", FieldType::AutoInc, 0}, {"Noktalar", FieldType::Memo, 0}});
  results.Open();
  // A bookmark is empty when there is no stored row: in an empty table, or on a row still being
  // inserted.
  EXPECT_FALSE(results.GetBookmark()) << "an empty table has no row to mark";
  for (const int id : {-1, 0, 1}) {
    results.Append();
    EXPECT_FALSE(results.GetBookmark()) << "a row being inserted has no row id yet";
    results.FieldByName("ID").SetInteger(id);
    results.FieldByName("Noktalar").SetString("S" + std::to_string(id));
    results.Post();
  }
  for (const int id : {0, -1}) {
    // Ids 0 and -1 still give usable bookmarks, so an id of zero or below is not treated as "no
    // row".
    ASSERT_TRUE(results.Locate("ID", std::int64_t{id}));
    const auto mark = results.GetBookmark();
    results.Last();
    ASSERT_TRUE(results.BookmarkValid(mark));
    results.GotoBookmark(mark);
    EXPECT_EQ(results.FieldByName("Noktalar").AsString(), "S" + std::to_string(id));
  }
  // Going to an empty bookmark throws.
  EXPECT_THROW(results.GotoBookmark(std::nullopt), DatabaseError);
}

TEST_F(TableTest, FilterIsAParameterisedConditionInTheDialect) {
  AddRow("A", 1, true);
  AddRow("B", 2, false);
  AddRow("C", 3, true);
  // Parameters are written as :Name, and the map key may omit the colon. SEC alone is a boolean
  // condition. Only C has X above 1.5 together with SEC true.
  table.SetFilter("X > :Min AND SEC", {{"Min", 1.5}});
  EXPECT_EQ(Numbers(), "C;");
  // The key ":max" matches :Max regardless of colon and case. AND binds tighter than OR: B passes
  // via NO = "B", A via X 1 < 1.5, and C fails with X 3.
  table.SetFilter("NO = \"B\" OR NO NOT NULL AND X < :Max", {{":max", 1.5}});
  EXPECT_EQ(Numbers(), "A;B;");
  table.ClearFilter();
  EXPECT_EQ(table.RecordCount(), 3);
  // A missing parameter and an incomplete condition both throw. The table stays unfiltered, as
  // ClearFilter left it.
  EXPECT_THROW(table.SetFilter("X > :Missing"), DatabaseError);
  EXPECT_THROW(table.SetFilter("X >"), DatabaseError);
  EXPECT_FALSE(table.Filtered()) << "a refused condition leaves the table as it was";
  table.Refresh();
  EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(TableTest, EventsRunAroundPostDeleteAndNewRows) {
  int scrolls = 0;
  // OnNewRecord runs during Append, so SEC is already set before any assignment.
  table.OnNewRecord.Add([](Table& t) { t.FieldByName("SEC").SetBoolean(false); });
  table.AfterScroll.Add([&](Table&) { ++scrolls; });
  table.BeforePost.Add([](Table& t) {
    if (t.FieldByName("NO").AsString() == "RED") throw Error("reddedildi");
  });
  table.Append();
  EXPECT_FALSE(table.FieldByName("SEC").IsNull());
  table.FieldByName("NO").SetString("RED");
  EXPECT_THROW(table.Post(), Error);
  // A BeforePost handler that throws aborts the post; the row stays in Insert until Cancel
  // discards it.
  EXPECT_EQ(table.State(), TableState::Insert) << "a refused post keeps the edit";
  table.Cancel();
  EXPECT_TRUE(table.IsEmpty());
  AddRow("A", 1, false);
  AddRow("B", 1, false);
  table.First();
  table.Next();
  // The count comes from moving between rows: First from B to A, then Next back to B.
  EXPECT_EQ(scrolls, 2);
  table.Next();  // already on the last row: no scroll
  EXPECT_EQ(scrolls, 2);
  // A throwing BeforeDelete stops the delete, so both rows remain.
  table.BeforeDelete.Add([](Table&) { throw Error("silinemez"); });
  EXPECT_THROW(table.Delete(), Error);
  EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(TableTest, EveryListenerOfAnEventRunsInTheOrderAdded) {
  std::vector<std::string> calls;
  bool added = false;
  table.AfterScroll.Add([&](Table&) { calls.push_back("a"); });
  table.AfterScroll.Add([&](Table&) {
    calls.push_back("b");
    // Added while the event runs: first heard at the next firing.
    if (!added) table.AfterScroll.Add([&](Table&) { calls.push_back("c"); });
    added = true;
  });
  table.FieldByName("X").OnChange.Add([&](Field&) { calls.push_back("x1"); });
  table.FieldByName("X").OnChange.Add([&](Field&) { calls.push_back("x2"); });
  AddRow("A", 1, false);
  AddRow("B", 2, false);
  table.First();
  table.Next();
  // Trace: each AddRow assigns X once (x1, x2 twice). First moves B to A (a, b, and c is added).
  // Next then runs a, b, c.
  EXPECT_EQ(calls, (std::vector<std::string>{"x1", "x2", "x1", "x2", "a", "b", "a", "b", "c"}));

  // A listener that refuses stops the run: the later ones do not run and the
  // caller sees its exception, as with a single handler.
  calls.clear();
  table.BeforePost.Add([&](Table&) { calls.push_back("first"); });
  // A throwing listener stops the run: "never" is skipped, and the table stays in Edit.
  table.BeforePost.Add([](Table&) { throw Error("reddedildi"); });
  table.BeforePost.Add([&](Table&) { calls.push_back("never"); });
  table.Edit();
  EXPECT_THROW(table.Post(), Error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(table.State(), TableState::Edit);
  table.BeforePost.Clear();
  // After Clear, the event converts to false, since no listeners are left.
  EXPECT_FALSE(table.BeforePost);
  table.Post();
  EXPECT_EQ(table.State(), TableState::Browse);
}

TEST_F(TableTest, ColumnTextFollowsTheSeparatorsBothWays) {
  struct Case {
    Separators sep;
    const char* text;
    bool accepted;
    const char* display;  // with DisplayFormat "#######0.0000"
  };
  // Point separators take only "."; Turkish separators take only ",". Thousands grouping is
  // refused either way. "-0.00004" rounds to "0.0000" with no sign. Empty text is accepted as
  // null.
  const Case cases[] = {
      {kPointSeparators, "1234.5", true, "1234.5000"},
      {kPointSeparators, "-0.00004", true, "0.0000"},
      {kPointSeparators, "1,5", false, ""},
      {kPointSeparators, "1,234.5", false, ""},
      {kTurkishSeparators, "1234,5", true, "1234,5000"},
      {kTurkishSeparators, "1.5", false, ""},
      {kTurkishSeparators, "1.234,5", false, ""},
      {kTurkishSeparators, "abc", false, ""},
      {kTurkishSeparators, "", true, ""},
  };
  Field& x = table.FieldByName("X");
  x.DisplayFormat = "#######0.0000";
  table.Append();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    table.SetSeparators(c.sep);
    // Resetting to 99 before each case lets a refused text be checked for leaving the value
    // unchanged.
    x.SetFloat(99);
    if (!c.accepted) {
      EXPECT_THROW(x.SetText(c.text), Error);
      EXPECT_DOUBLE_EQ(x.AsFloat(), 99) << "a refused text leaves the value";
      continue;
    }
    x.SetText(c.text);
    EXPECT_EQ(x.DisplayText(), c.display);
    // With EditFormat empty, Text falls back to DisplayFormat.
    EXPECT_EQ(x.Text(), c.display) << "no edit format: the display format serves";
  }
  try {
    x.SetText("abc");
    FAIL();
  } catch (const Error& e) {
    // The exact error message is compared, including its non-ASCII letters.
    EXPECT_STREQ(e.what(), "'abc' geçerli bir sayı değil");
  }
  x.SetText("");
  EXPECT_TRUE(x.IsNull());
  x.SetFloat(0.1);
  table.SetSeparators(kTurkishSeparators);
  x.EditFormat = "0.00";
  // EditFormat "0.00" with a comma separator turns 0.1 into "0,10". With DisplayFormat cleared,
  // the display shows the short form "0,1".
  EXPECT_EQ(x.Text(), "0,10");
  x.DisplayFormat.clear();
  EXPECT_EQ(x.DisplayText(), "0,1");
  // The row being appended is row 0 of this empty table, and EditTextAt reads its edit buffer.
  EXPECT_EQ(table.EditTextAt(0, x.Index()), "0,10");
}

TEST_F(TableTest, DisplayTextEventReplacesTheTextOfAnyRow) {
  AddRow("A", 0.5, false);
  AddRow("B", 1.5, false);
  table.Append();  // a third row, X null, still being inserted
  Field& x = table.FieldByName("X");
  x.DisplayFormat = "0.00";
  // The handler receives the already formatted text and may replace it. It changes only display
  // text, so edit text stays "0.50".
  x.OnGetText = [](const Field&, int row, const Value& value, std::string& text, bool display) {
    if (display) text = std::to_string(row) + ":" + (IsNullValue(value) ? "yok" : text + " N");
  };
  EXPECT_EQ(table.DisplayTextAt(0, x.Index()), "0:0.50 N");
  EXPECT_EQ(table.DisplayTextAt(1, x.Index()), "1:1.50 N");
  // The null on the inserting row, index 2, also goes through the handler.
  EXPECT_EQ(x.DisplayText(), "2:yok") << "also for a null, on the row being inserted";
  EXPECT_EQ(table.EditTextAt(0, x.Index()), "0.50") << "the handler left edit text alone";
  // Reading rows 0 and 1 by index leaves the cursor on row 2.
  EXPECT_EQ(table.RecNo(), 2) << "views read rows without moving the cursor";
}

TEST_F(TableTest, TextColumnReadAsANumberFollowsTheSeparators) {
  struct Case {
    Separators sep;
    const char* text;
    double value;
  };
  // The trimmed text must parse wholly with the current decimal separator, or it reads as 0. So "
  // -1.5e2 " gives -150, while "0.012" under a comma separator gives 0.
  const Case cases[] = {
      {kTurkishSeparators, "0,012", 0.012}, {kPointSeparators, "0.012", 0.012},
      {kTurkishSeparators, "0.012", 0},     {kPointSeparators, "0,012", 0},
      {kPointSeparators, " -1.5e2 ", -150}, {kPointSeparators, "12abc", 0},
  };
  Field& no = table.FieldByName("NO");
  table.Append();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    table.SetSeparators(c.sep);
    no.SetString(c.text);
    EXPECT_EQ(no.AsFloat(), c.value);
  }
  // The free conversion functions apply the same whole-text rule without a table.
  EXPECT_EQ(ValueAsFloat(Value{std::string("12abc")}), 0) << "the whole text or nothing";
  EXPECT_EQ(ValueAsInteger(Value{std::string("12abc")}), 0);
  EXPECT_EQ(ValueAsInteger(Value{std::string("-12")}), -12);
}

TEST_F(TableTest, TextIsCutToTheDeclaredLengthInCharacters) {
  Field& no = table.FieldByName("NO");
  EXPECT_EQ(no.Size(), 8);
  table.Append();
  const std::pair<const char*, const char*> cases[] = {
      {"1234567890", "12345678"},
      {"ĞÜŞİÖÇığü", "ĞÜŞİÖÇığ"},  // nine two-byte letters: eight kept, none split
      {"AB", "AB"},
  };
  // Both SetText and SetString cut to 8 characters, counting UTF-8 characters rather than bytes.
  for (const auto& [in, out] : cases) {
    no.SetText(in);
    EXPECT_EQ(no.AsString(), out);
    no.SetString(in);
    EXPECT_EQ(no.AsString(), out);
  }
  // "AB" was the last value assigned, so it is what Post stores and Refresh reads back.
  table.Post();
  table.Refresh();
  EXPECT_EQ(table.FieldByName("NO").AsString(), "AB");
  // "kö" is three bytes but two characters: a limit of 1 keeps "k", and a limit of 2 keeps both.
  EXPECT_EQ(CutToCharacters("kö", 1), "k");
  EXPECT_EQ(CutToCharacters("kö", 2), "kö");
}

TEST_F(TableTest, NumbersStoredAreFiniteAndOfTheColumnsKind) {
  table.Append();
  // A NaN is refused with ArithmeticError rather than stored.
  EXPECT_THROW(table.FieldByName("X").SetFloat(std::numeric_limits<double>::quiet_NaN()),
               ArithmeticError);
  // An integer column rounds 2.6 to 3 instead of truncating it.
  table.FieldByName("N").SetFloat(2.6);
  EXPECT_EQ(table.FieldByName("N").AsInteger(), 3);
  EXPECT_THROW(table.FieldByName("N").SetText("2,5"), Error);
  // The boolean column accepts "True" and refuses text it does not recognise.
  table.FieldByName("SEC").SetText("True");
  EXPECT_TRUE(table.FieldByName("SEC").AsBoolean());
  EXPECT_THROW(table.FieldByName("SEC").SetText("belki"), Error);
}

}  // namespace
}  // namespace revevora
