// The window library sets the C library's locale from the user's environment. On
// a Turkish system toupper('i') then stays 'i' (its capital is the two-byte 'İ')
// and printf writes a decimal comma. SQL keywords, names and numbers in the data
// layer must not follow either.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>

#include "data/Database.hpp"
#include "data/Query.hpp"
#include "data/Schema.hpp"

namespace revevora {
namespace {

class TurkishLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "no tr_TR.UTF-8 locale here";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  std::string Rows(Database& db, const std::string& sql, const Params& params = {}) {
    Query q(db);
    q.SetSQL(sql);
    for (const auto& [name, value] : params) q.SetParam(name, value);
    q.Open();
    std::string out;
    for (; !q.Eof(); q.Next()) out += q.AsString(q.FieldName(0)) + ";";
    return out;
  }
};

TEST_F(TurkishLocale, KeywordsNamesAndNumbersIgnoreIt) {
  ASSERT_EQ(std::toupper('i'), 'i') << "the locale does not show the dotted i";
  Database db;
  db.Connect();
  db.CreateMemoryTable("TUTGA", TutgaColumns());
  db.CreateMemoryTable("YENINOKTA", YeniNoktaColumns());
  db.ExecSQL(
      "insert into memory tutga (sec, no, gridx) values (1, 'A', 1.5);"
      "insert into memory yeninokta (sec, noKno, gridx) values (1, 'Y', 2.5);"
      "create table kopya (id integer primary key, gridx float);"
      "insert into kopya (select id, gridx from memory tutga)");
  EXPECT_EQ(Rows(db, "select gridx from kopya"), "1.5;");
  EXPECT_EQ(Rows(db, "(select no from memory tutga) union (select nokno from memory yeninokta)"),
            "A;Y;");
  db.ExecSQL("update memory tutga set gridy = :gridy", {{"GRIDY", 4.0}});
  EXPECT_EQ(Rows(db, "select gridy from memory :TABLO", {{"TABLO", std::string("tutga")}}), "4;");

  const auto columns = db.TableColumns("kopya");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].type, FieldType::AutoInc);
  EXPECT_EQ(columns[1].type, FieldType::Float);
  EXPECT_EQ(ValueAsString(Value{0.25}), "0.25");
  EXPECT_EQ(ValueAsString(Value{1e-7}), "1e-07");
}

}  // namespace
}  // namespace revevora
