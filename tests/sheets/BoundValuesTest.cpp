// No text from a file or a caption reaches SQL other than as a bound value: every
// statement the program runs is recorded (SQLite's statement trace gives the text
// as prepared, before any value is bound) while the sheets' operations run on
// point names, file names and captions that carry SQL of their own. The text must
// never show up in a statement, and it must come back whole as data.
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "EpochTestSupport.hpp"
#include "data/ProgramDatabase.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/JeoFormatSheet.hpp"

namespace revevora::testing {
namespace {

// Short enough for the 20 characters of a point number, without blanks (one
// word); quotes of both kinds, a statement end and a comment.
constexpr const char* kHostile = "Q'x\";DROP--";

class BoundValuesTest : public EpochSheetFixture {
 protected:
  void SetUp() override {
    EpochSheetFixture::SetUp();
    sqlite3_trace_v2(
        program.Db().db.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) -> int {
          const char* sql = static_cast<const char*>(text);
          // Trigger comments start with "--"; every other text is the statement.
          static_cast<std::vector<std::string>*>(context)->push_back(sql ? sql : "");
          return 0;
        },
        &statements);
  }
  void TearDown() override { sqlite3_trace_v2(program.Db().db.Handle(), 0, nullptr, nullptr); }

  std::vector<std::string> statements;
};

TEST_F(BoundValuesTest, FileAndCaptionTextNeverBecomesSql) {
  const std::string hostile = kHostile;
  // A point file whose name and point numbers carry the text.
  const auto file = Write(hostile + " noktalar.txt",
                          hostile +
                              " 4121948.5 2652187.9 4069023.8 -0.02 0.008 0.01\n"
                              "'||(SELECT\"1\") 4208830.7 2334850.2 4171267.1 0 0 0\n");
  ReadThroughCommand(file);
  ASSERT_TRUE(ui.errors.empty());
  ASSERT_EQ(Nokta().RowCount(), 2);
  EXPECT_EQ(TextAt(0, "NO"), hostile);
  EXPECT_EQ(TextAt(1, "NO"), "'||(SELECT\"1\")");

  // The epoch sheet's operations on those rows.
  Sheet().edDayanakRefEpokChange(2005.0);
  Sheet().edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
      std::chrono::year(2008), std::chrono::month(5), std::chrono::day(15)});
  Sheet().ElipsoidSec(1);
  Sheet().actOteleExecute();
  Sheet().SetDOMEntry(3);
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  Sheet().WriteCoordinateFile(folder / (hostile + " çıktı.txt"), EpochSheet::kEpokKaydirma);
  EXPECT_EQ(Slurp(folder / (hostile + " çıktı.txt")).substr(0, hostile.size() + 1), hostile + " ");
  const auto workbook = Sheet().BuildExcelReport(EpochSheet::kGrid);
  std::filesystem::remove(workbook);

  // A caption typed into the ellipsoid grid, and looked up by name as the
  // command-line tool does.
  EllipsoidSheet& ellipsoids = program.Ellipsoids();
  Table& elipsoid = ellipsoids.Elipsoid();
  elipsoid.Append();
  elipsoid.FieldByName("ADI").SetString(hostile);
  elipsoid.FieldByName("Byk_Eksen_a").SetFloat(6378137.0);
  elipsoid.FieldByName("BasiklikTersi").SetFloat(298.257222101);
  elipsoid.Post();
  const auto id = ellipsoids.FindEllipsoidId(hostile);
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(ellipsoids.EllipsoidName(*id), hostile);
  EXPECT_FALSE(ellipsoids.FindEllipsoidId("x' OR '1'='1").has_value());
  Sheet().ElipsoidSec(*id);

  ASSERT_FALSE(statements.empty());
  for (const std::string& sql : statements) {
    EXPECT_EQ(sql.find("DROP"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("Q'x"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("SELECT\"1\""), std::string::npos) << sql;
  }
  EXPECT_TRUE(program.Db().db.TableExists("Elipsoid"));
  EXPECT_TRUE(ui.errors.empty());
}

// File names chosen in the window's prompts reach the reader and the writer as
// they are: blanks, quotes, Turkish letters, a leading dash, shell characters.
TEST_F(BoundValuesTest, FileNamesFromThePromptsAsTheyAre) {
  const std::string points = Slurp(Data("points_mixed.txt"));
  for (const std::string stem : {"nokta listesi", "it's \"tırnak\"", "Güneş Işık Çağ Öğe Şü",
                                 "-noktalar", "--help", "a;b$(x)`y`", " baştaki boşluk"}) {
    ReadThroughCommand(Write(stem + ".txt", points));
    EXPECT_EQ(Nokta().RowCount(), 5) << stem;
    Sheet().edDayanakRefEpokChange(2005.0);
    Sheet().edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
        std::chrono::year(2008), std::chrono::month(5), std::chrono::day(15)});
    Sheet().actOteleExecute();
    Sheet().SetCurrentRow(0);  // a row with shifted coordinates: the save is available there
    ui.files.push_back((folder / (stem + " çıktı.txt")).string());
    Sheet().actSaveNoktaExecute();
    EXPECT_EQ(Slurp(folder / (stem + " çıktı.txt")).substr(0, 5), "ANKR ") << stem;
  }
  for (const auto& e : ui.errors) ADD_FAILURE() << e;
}

// The geodetic-format sheet: point numbers and descriptive text from a file, a
// .Jdf file's values, and a 1:50 000 sheet name reach SQL only as bound values.
TEST_F(BoundValuesTest, GeodeticFormatTextNeverBecomesSql) {
  const std::string hostile = kHostile;
  JeoFormatSheet& jeo = program.JeoFormat();
  jeo.ReadPointFile(Write("jeo.txt", hostile + " 4115446.9784 2657875.9033 4071754.5839\n"));
  const RowSource& table = jeo.JeoFormat();
  ASSERT_EQ(table.RowCount(), 1);
  jeo.SetValue(0, "proje_adi", Value{hostile + " UPDATE"});
  jeo.SaveJdf(folder / "jeo.Jdf");
  jeo.LoadJdf(folder / "jeo.Jdf");
  ASSERT_EQ(table.RowCount(), 1);
  EXPECT_EQ(ValueAsString(table.ValueAt(0, table.ColumnIndex("sklnok_no"))), hostile);
  const auto book = jeo.BuildTkgmA4Workbook(hostile);
  ASSERT_TRUE(book);
  std::filesystem::remove(*book);
  EXPECT_EQ(table.RowCount(), 1);

  ASSERT_FALSE(statements.empty());
  for (const std::string& sql : statements) {
    EXPECT_EQ(sql.find("DROP"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("Q'x"), std::string::npos) << sql;
  }
  EXPECT_TRUE(ui.errors.empty());
}

}  // namespace
}  // namespace revevora::testing
