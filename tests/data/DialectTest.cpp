// Every feature of the program's SQL dialect, run as the sheets write it, on a
// small in-memory table whose answers are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Database.hpp"
#include "data/Dialect.hpp"
#include "data/Query.hpp"
#include "data/Schema.hpp"

namespace revevora {
namespace {

// Each test gets a fresh database whose main schema is in memory, with three MEMORY tables. The
// expected answers below are worked from these rows. TUTGA has A (SEC 1, grid 3,4), B (SEC 0, grid
// 6,8) and C (SEC 1, GRIDX null, GRIDY 1). YENINOKTA has Y1 at (10,20). NOKTA has N1, which has
// EPOK2, and N2, which has none.
class DialectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Connect();  // no file name: in-memory main schema
    // The MEMORY tables must exist before the inserts below name them. Their columns come from the
    // schema's lists, including the ID and other columns that the inserts leave out and the cases
    // read.
    db.CreateMemoryTable("TUTGA", TutgaColumns());
    db.CreateMemoryTable("YENINOKTA", YeniNoktaColumns());
    db.CreateMemoryTable("NOKTA", NoktaColumns());
    db.ExecSQL(
        "INSERT INTO MEMORY TUTGA (SEC, NO, X, GRIDX, GRIDY) VALUES (1, 'A', 1, 3, 4);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, X, GRIDX, GRIDY) VALUES (0, 'B', 2, 6, 8);"
        "INSERT INTO MEMORY TUTGA (SEC, NO, X, GRIDX, GRIDY) VALUES (1, 'C', 3, NULL, 1);"
        "INSERT INTO MEMORY YENINOKTA (SEC, NokNo, GRIDX, GRIDY) VALUES (1, 'Y1', 10, 20);"
        "INSERT INTO MEMORY NOKTA (NO, X1, VX, EPOK1, EPOK2) VALUES ('N1', 100, -0.02, 2000, "
        "2003.5);"
        "INSERT INTO MEMORY NOKTA (NO, X1, VX, EPOK1) VALUES ('N2', 200, 0.01, 2000);");
  }

  // The first column of every row, as text, joined by "|".
  std::string Column(const std::string& sql, const Params& params = {}) {
    // Parameters are bound after the SQL is set and before Open, so the statement runs with its
    // values in place.
    Query q(db);
    q.SetSQL(sql);
    for (const auto& [n, v] : params) q.SetParam(n, v);
    q.Open();
    std::string out;
    // The first flag turns false in the loop's step, so "|" goes only between rows. An empty
    // result gives "", and a null value shows as an empty field (as in "|6|3" below).
    for (bool first = true; !q.Eof(); q.Next(), first = false)
      out += (first ? "" : "|") + ValueAsString(q.FieldValue(0));
    return out;
  }

  Database db;
};

TEST_F(DialectTest, EveryFeatureRunsAsWritten) {
  struct Case {
    const char* feature;
    const char* sql;
    const char* expected;
  };
  // Traces from the fixture. AVG over A and C is 3, because C's null GRIDX is skipped. Max minus
  // Min of GRIDY is 8 - 1 = 7. For B, sqrt(36 + 64) = 10. The union drops C for its null GRIDX and
  // sorts by the third column (A, B, Y1), which gives the IDs 1|2|1.
  const Case cases[] = {
      {"MEMORY prefix, COUNT, boolean column as condition",
       "Select Count(*) from memory tutga where sec", "2"},
      {"AVG", "Select AVG(GRIDX) FROM MEMORY TUTGA WHERE SEC", "3"},
      {"MAX and MIN", "Select Max(GRIDY) - Min(GRIDY) from memory TUTGA", "7"},
      {"SQRT of SQR", "Select SQRT(SQR(GRIDX) + SQR(GRIDY)) FROM MEMORY TUTGA WHERE [NO] = 'B'",
       "10"},
      {"ATAN and ABS", "Select ABS(ATAN(-1)) * 4 FROM MEMORY TUTGA WHERE X = 1",
       "3.14159265358979"},
      {"CASE WHEN",
       "Select CASE WHEN GRIDX > 4 THEN 'far' ELSE 'near' END FROM MEMORY TUTGA "
       "WHERE GRIDX IS NOT NULL ORDER BY X",
       "near|far"},
      {"x NOT NULL", "Select [NO] FROM MEMORY TUTGA WHERE GRIDX NOT NULL ORDER BY X", "A|B"},
      {"DISTINCT and ORDER BY ASC", "Select DISTINCT SEC FROM MEMORY TUTGA ORDER BY SEC ASC",
       "0|1"},
      {"UNION of parenthesised selects, constant column",
       "(Select ID, SEC,[NO], GRIDX, GRIDY,1 TIP FROM MEMORY TUTGA WHERE GRIDX IS NOT NULL)"
       "UNION "
       "(Select ID, SEC,NOKNO, GRIDX, GRIDY,2 TIP FROM MEMORY YENINOKTA WHERE GRIDX IS NOT NULL)"
       " ORDER BY 3",
       "1|2|1"},
      {"aliases with and without AS, [NO]",
       "Select TIP FROM (Select [NO] AS NUMARA, X1 GRIDX, 2 TIP FROM MEMORY NOKTA) "
       "WHERE GRIDX = 100 AND NUMARA = 'N1'",
       "2"},
      {"|| and a text literal in double quotes",
       "SELECT DISTINCT [NO]||\"-\"||SEC AS ELLIBINLIK FROM MEMORY TUTGA ORDER BY ELLIBINLIK",
       "A-1|B-0|C-1"},
      {"double quotes inside a text literal stay text",
       "Select 'say \"hi\"' || \"it's\" FROM MEMORY TUTGA WHERE X = 1", "say \"hi\"it's"},
  };
  for (const auto& c : cases) {
    // Names the failing feature in the report, since the loop runs every case in one test.
    SCOPED_TRACE(c.feature);
    EXPECT_EQ(Column(c.sql), c.expected);
  }
}

TEST_F(DialectTest, UpdateWithArithmeticAndNamedParameters) {
  // Only N1 has both epochs, so only its X2 is set: 100 + 3.5 * -0.02.
  db.ExecSQL(
      "update memory nokta set X2 = X1 + (EPOK2 - EPOK1)*VX , Y2 = Y1 + (EPOK2 - EPOK1)*VY "
      "WHERE EPOK1 NOT NULL AND EPOK2 NOT NULL");
  Query q(db);
  q.SetSQL("Select X2 FROM MEMORY NOKTA ORDER BY ID");
  q.Open();
  EXPECT_NEAR(q.AsFloat("X2"), 100 - 0.07, 1e-9);  // 3.5 years at -0.02 m/a
  q.Next();
  EXPECT_TRUE(q.IsNull("x2"));  // no EPOK2: right coordinates untouched

  // The bound name may be given with or without its colon and in any ASCII case: "OlcuEpok" binds
  // :OlcuEpok and ":elipsoid_id" binds :ELIPSOID_ID.
  db.ExecSQL("update memory nokta set epok2 = :OlcuEpok", {{"OlcuEpok", 2010.37}});
  db.ExecSQL("update memory nokta set ELIPSOID_ID = :ELIPSOID_ID", {{":elipsoid_id", 3}});
  // Both rows now show the same epoch and ellipsoid, N2 included, because neither update has a
  // WHERE clause.
  EXPECT_EQ(Column("Select EPOK2 || '/' || ELIPSOID_ID FROM MEMORY NOKTA"), "2010.37/3|2010.37/3");
  // Nothing is bound to :Epok here, so the statement must fail rather than store null.
  EXPECT_THROW(db.ExecSQL("update memory nokta set epok2 = :Epok"), DatabaseError)
      << "a parameter without a value must not silently become null";
}

// The table name arrives as a parameter. Row order is by the computed distance, so the expected
// text is a trace of that sort.
TEST_F(DialectTest, NearestPointWithTableParameter) {
  const char* sql =
      "Select GRIDX, GRIDY, SQRT(SQR(GRIDX - :AraX) + SQR(GRIDY - :AraY)) as Kenar "
      "FROM MEMORY :TABLO ORDER BY Kenar";
  // From (6,7): B at (6,8) is 1 away and A at (3,4) is sqrt(18) ≈ 4.24 away. C's null GRIDX makes
  // its distance null, so C comes first.
  EXPECT_EQ(Column(sql, {{"AraX", 6.0}, {"AraY", 7.0}, {"TABLO", std::string("TUTGA")}}),
            "|6|3");  // SQLite sorts a null distance first
  // The table name is accepted in lower case. Y1 is the only YENINOKTA row, and its GRIDX is 10.
  EXPECT_EQ(Column(sql, {{"AraX", 0.0}, {"AraY", 0.0}, {"TABLO", std::string("yeninokta")}}), "10");
  // Anything but the name of an existing table is refused before SQLite sees it.
  for (const char* bad : {"NOSUCH", "TUTGA; DROP TABLE TUTGA", "TUTGA WHERE 1=0", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Column(sql, {{"AraX", 0.0}, {"AraY", 0.0}, {"TABLO", std::string(bad)}}),
                 DatabaseError);
  }
  // TUTGA still has its three rows, so none of the refused names ran any part of its text.
  EXPECT_EQ(Column("Select COUNT(*) FROM MEMORY TUTGA"), "3");
}

TEST_F(DialectTest, SeveralStatementsAndInsertSelectBetweenSchemas) {
  // This HELMERT2D is in the main schema. The memory table made next has the same name and column
  // order, so SELECT * can copy rows either way.
  db.ExecSQL(
      "CREATE TABLE HELMERT2D (ID INTEGER PRIMARY KEY, NOKNO VARCHAR(20), X1 FLOAT);"
      "INSERT INTO HELMERT2D (NOKNO, X1) VALUES (\"P1\", 1.5);");
  db.CreateMemoryTable(
      "HELMERT2D",
      {{"ID", FieldType::AutoInc, 0}, {"NOKNO", FieldType::Text, 20}, {"X1", FieldType::Float, 0}});
  // The four statements run in order in one call. The trailing newline after the last semicolon
  // must be accepted as an empty remainder.
  db.ExecSQL(
      "DELETE FROM MEMORY HELMERT2D;INSERT INTO MEMORY HELMERT2D (SELECT * FROM HELMERT2D);"
      "DELETE FROM HELMERT2D;INSERT INTO HELMERT2D (SELECT * FROM MEMORY HELMERT2D);\n");
  // The row made the round trip from main to MEMORY and back. NOKNO || X1 joins "P1" and "1.5".
  EXPECT_EQ(Column("Select NOKNO || X1 FROM MEMORY HELMERT2D"), "P11.5");
  EXPECT_EQ(Column("Select NOKNO FROM main.HELMERT2D"), "P1");
}

// The main context has no default schema. The backup context sends unqualified table names to XX
// but leaves MEMORY names alone. The expected strings are compared exactly, spaces included.
TEST(DialectTranslation, RewritesOnlyWhatSqliteReadsDifferently) {
  DialectContext main;
  DialectContext backup;
  backup.defaultSchema = "XX";
  struct Case {
    const DialectContext* context;
    const char* in;
    const char* out;
  };
  // Cases traced. "memory nokta" becomes MEMORY.nokta. A double-quoted "a""b" becomes the text
  // 'a"b'. Quotes inside text literals and comments stay as written. The parentheses around an
  // INSERT's SELECT and around union operands become spaces. Column lists and IN subqueries keep
  // their parentheses. Names after FROM, INTO, UPDATE and TABLE get "XX". in the backup context.
  const Case cases[] = {
      {&main, "select * from memory nokta", "select * from MEMORY.nokta"},
      {&main, "SELECT a FROM MEMORY.T", "SELECT a FROM MEMORY.T"},
      {&main, "SELECT \"a\"\"b\", 'c\"d' FROM t -- \"x\"", "SELECT 'a\"b', 'c\"d' FROM t -- \"x\""},
      {&main, "INSERT INTO t (SELECT * FROM MEMORY t)", "INSERT INTO t  SELECT * FROM MEMORY.t "},
      {&main, "(SELECT a FROM t)UNION(SELECT b FROM u)", " SELECT a FROM t UNION SELECT b FROM u "},
      {&main, "INSERT INTO t (a, b) SELECT 1, 2", "INSERT INTO t (a, b) SELECT 1, 2"},
      {&main, "SELECT x FROM t WHERE y IN (SELECT y FROM u)",
       "SELECT x FROM t WHERE y IN (SELECT y FROM u)"},
      {&backup, "UPDATE SonDonusum SET Tur = :DonusumTuru",
       "UPDATE \"XX\".SonDonusum SET Tur = :DonusumTuru"},
      {&backup, "DROP TABLE IF EXISTS H; CREATE TABLE H (ID INTEGER)",
       "DROP TABLE IF EXISTS \"XX\".H; CREATE TABLE \"XX\".H (ID INTEGER)"},
      {&backup, "DELETE FROM H;INSERT INTO H (SELECT * FROM MEMORY H);",
       "DELETE FROM \"XX\".H;INSERT INTO \"XX\".H  SELECT * FROM MEMORY.H ;"},
      {&backup, "select a from CompareParamTb c, SonDonusum where 1",
       "select a from \"XX\".CompareParamTb c, \"XX\".SonDonusum where 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateDialect(c.in, *c.context), c.out) << c.in;
}

}  // namespace
}  // namespace revevora
