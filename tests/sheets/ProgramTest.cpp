// The program-wide state and start steps without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>

#include "data/Field.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

class AnsweringUi : public UserInterface {
 public:
  bool DosyadanOkuSor(const std::string&, std::string&, const std::string&, const std::string&,
                      bool) override {
    return false;
  }
  void ShowErrorMessage(const std::string& text) override { ADD_FAILURE() << text; }
  void ShowInformation(const std::string& text) override { ADD_FAILURE() << text; }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    asked.push_back(caption + "|" + text);
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void OpenWorkbook(const std::filesystem::path&) override {}
  std::deque<bool> answers;
  std::vector<std::string> asked;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("revevora-program-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(REVEVORA_PROGRAM_DIR) / "SQL", folder / "SQL");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Start(Program& program) {
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
    program.CreateEstimationMatrices();
  }
  static bool LocateGrs80(Table& t) { return t.Locate("ADI", Value{std::string("GRS80")}); }

  std::filesystem::path folder;
};

TEST(ProgramAboutTest, AboutLinesInOrder) {
  const auto lines = Program::HakkindaCreate();
  ASSERT_GE(lines.size(), 17u);
  EXPECT_EQ(lines[0], "Revevora 3.1");
  for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(lines[i], "") << i;  // blank, 8 blank, blank
  EXPECT_EQ(lines[11], "Teşekkürler...");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 3], "");
}

TEST_F(ProgramTest, StartStepsBuildTheRunState) {
  Program program;
  EXPECT_EQ(program.Donusum(), nullptr);
  program.MeasurementEpoch = 2005.5L;
  Start(program);
  EXPECT_EQ(program.ProgramFolder(), folder);
  EXPECT_EQ(program.FormatsFolder(), folder / "JeodezikFormatlar");
  EXPECT_EQ(program.MeasurementEpoch, 0.0L);
  ASSERT_NE(program.Donusum(), nullptr);
  EXPECT_EQ(program.Donusum()->PointCount(), 0);
  EXPECT_TRUE(program.Db().tbElipsoid.Active());
  EXPECT_TRUE(program.Db().tbNokta.Active());
}

TEST_F(ProgramTest, EccentricitiesShowNineteenDecimalsWithTheUsersSeparator) {
  for (const Separators sep : {kPointSeparators, kTurkishSeparators}) {
    SCOPED_TRACE(sep.decimal);
    Program program;
    program.SetSeparators(sep);
    Start(program);
    Table& t = program.Db().tbElipsoid;
    ASSERT_TRUE(LocateGrs80(t));
    const std::string prefix = std::string("0") + sep.decimal + "0818191910428";
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").DisplayText().substr(0, prefix.size()), prefix);
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").DisplayText().size(), 21u);
    t.Edit();
    t.FieldByName("Eksantrisite_2").Clear();
    EXPECT_EQ(t.FieldByName("Eksantrisite_2").DisplayText(),
              std::string("0") + sep.decimal + "0000000000000000000");
    EXPECT_EQ(t.FieldByName("Eksantrisite_2").Text(), "");
    t.Cancel();
    // The first eccentricity's 19-decimal edit text reads back to the stored value.
    const double e = t.FieldByName("Eksantrisite_1").AsFloat();
    t.Edit();
    t.FieldByName("Eksantrisite_1").SetText(t.FieldByName("Eksantrisite_1").Text());
    EXPECT_EQ(t.FieldByName("Eksantrisite_1").AsFloat(), e);
    t.Cancel();
  }
}

TEST_F(ProgramTest, StandardParametersAskFirstAndRestoreOnYes) {
  Program program;
  Start(program);
  Table& t = program.Db().tbElipsoid;
  ASSERT_TRUE(LocateGrs80(t));
  const double a = t.FieldByName("Byk_Eksen_a").AsFloat();
  t.Edit();
  t.FieldByName("Byk_Eksen_a").SetFloat(1.0);
  t.Post();

  AnsweringUi ui;
  ui.answers = {false, true};
  program.btnDefaltAyarlarClick(ui);
  ASSERT_TRUE(LocateGrs80(t));
  EXPECT_EQ(t.FieldByName("Byk_Eksen_a").AsFloat(), 1.0);

  t.Edit();
  t.FieldByName("Kck_Eksen_b").SetFloat(2.0);  // unposted
  program.btnDefaltAyarlarClick(ui);
  EXPECT_EQ(t.State(), TableState::Browse);
  ASSERT_TRUE(LocateGrs80(t));
  EXPECT_EQ(t.FieldByName("Byk_Eksen_a").AsFloat(), a);
  EXPECT_NE(t.FieldByName("Kck_Eksen_b").AsFloat(), 2.0);
  ASSERT_EQ(ui.asked.size(), 2u);
  EXPECT_EQ(ui.asked[0], std::string("Onayla|") + Program::kDefaultParamsQuestion);
}

TEST_F(ProgramTest, AFailingStepRaisesAndLeavesTheEarlierState) {
  std::filesystem::remove(folder / "SQL" / "ElipsoidTbCreate.SQL");
  Program program;
  program.SetProgramFolder(folder);
  EXPECT_THROW(program.DbFilecontrol(), Error);
  EXPECT_EQ(program.Donusum(), nullptr);
  EXPECT_FALSE(program.Db().tbElipsoid.Active());
}

}  // namespace
}  // namespace revevora
