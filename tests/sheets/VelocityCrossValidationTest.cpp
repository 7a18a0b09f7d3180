// The velocity sheet's cross-validation command and the standing of its estimated
// points: what the sheet hands to the estimation unit (the ticked references,
// carried to the measurement epoch), when the command is available, and what the
// run remembers per SONUC row. The figures themselves are the unit's own tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"
#include "support/ProgramFolder.hpp"
#include "support/ScriptedUi.hpp"

namespace revevora::testing {
namespace {

std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Five references around Ankara, 25-50 km apart, and velocities of a few cm/year.
constexpr const char* kTutga =
    "A 4121000 2652000 4069000 -0.0121 0.0113 0.0092\n"
    "B 4163000 2626000 4080000 -0.0208 0.0147 0.0101\n"
    "C 4090000 2699000 4063000 -0.0083 0.0212 0.0044\n"
    "D 4137000 2673000 4032000 -0.0150 0.0095 0.0120\n"
    "E 4099000 2619000 4100000 -0.0170 0.0188 0.0061\n";

class VelocityCrossValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.SetProgramFolder(folder);
    program.DbFilecontrol();
    program.CreateAndOpenTables();
    program.IlkAyarlamalar();
    program.CreateEstimationMatrices();
    Sheet().ReadTutgaFile(Write("tutga.txt", kTutga));
  }
  VelocitySheet& Sheet() { return program.Velocity(); }
  Table& Tutga() { return program.Db().tbTutga; }
  const RowSource& Sonuc() { return program.Velocity().Sonuc(); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void Tick(int count) {
    for (int row = 0; row < Tutga().RecordCount(); ++row)
      Sheet().SetSelected(VelocitySheet::kReferencePoints, row, row < count);
  }

  test::ProgramFolder programFolder;
  const std::filesystem::path& folder = programFolder.path();
  test::ScriptedUi ui;
  Program program{ui};
};

TEST_F(VelocityCrossValidationTest, NeedsFourTickedReferencesAndUsesTheCarriedOnes) {
  Tick(3);
  EXPECT_FALSE(Sheet().actCaprazDogrulamaUpdate());
  EXPECT_THROW(Sheet().CaprazDogrula(), RangeError);
  Tick(4);
  EXPECT_TRUE(Sheet().actCaprazDogrulamaUpdate());

  // Ten years between the epochs: the stations are estimated at their carried
  // coordinates, as new points measured then would be.
  Sheet().SetTutgaRefEpok(2000.0);
  Sheet().SetOlcuEpok(2010.0);
  const auto both = Sheet().actCaprazDogrulamaExecute();
  ASSERT_TRUE(both);
  EXPECT_TRUE(ui.information.empty());
  std::vector<TReferencePoint> carried;
  const long double v[4][3] = {{-0.0121, 0.0113, 0.0092},
                               {-0.0208, 0.0147, 0.0101},
                               {-0.0083, 0.0212, 0.0044},
                               {-0.0150, 0.0095, 0.0120}};
  const long double p[4][3] = {{4121000, 2652000, 4069000},
                               {4163000, 2626000, 4080000},
                               {4090000, 2699000, 4063000},
                               {4137000, 2673000, 4032000}};
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    TReferencePoint r;
    r.NO = names[i];
    r.ShiftedX = p[i][0] + 10 * static_cast<long double>(static_cast<double>(v[i][0]));
    r.ShiftedY = p[i][1] + 10 * static_cast<long double>(static_cast<double>(v[i][1]));
    r.ShiftedZ = p[i][2] + 10 * static_cast<long double>(static_cast<double>(v[i][2]));
    r.Vx = static_cast<double>(v[i][0]);
    r.Vy = static_cast<double>(v[i][1]);
    r.Vz = static_cast<double>(v[i][2]);
    carried.push_back(r);
  }
  for (int method = 0; method < 2; ++method) {
    SCOPED_TRACE(method);
    const TCrossValidation& got = (*both)[static_cast<std::size_t>(method)];
    EXPECT_EQ(got.Method, method);
    ASSERT_EQ(got.Records.size(), 4u);
    // Without the shift the stations would move by up to 0.2 m: the polynomial's
    // estimate would differ in its last digits, the test's tolerance far below it.
    const auto grs80 = [&] {
      const long double invF = 298.257222101L, f = 1 / invF, e = std::sqrt(2 * f - f * f);
      return MakeEllipsoidParams(6378137.0L, invF, 6378137.0L * (1 - f), e,
                                 std::sqrt(e * e / (1 - e * e)));
    }();
    const TCrossValidation expected = CrossValidate(carried, method, grs80);
    for (std::size_t k = 0; k < 4; ++k) {
      ASSERT_TRUE(got.Records[k].Estimated);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(static_cast<double>((*got.Records[k].Estimated)[c]),
                    static_cast<double>((*expected.Records[k].Estimated)[c]), 1e-12);
    }
  }
  // The command changes no table and not the last run's state.
  EXPECT_EQ(Sonuc().RowCount(), 0);
  EXPECT_EQ(Sheet().ReferenceCount(), 0);
}

TEST_F(VelocityCrossValidationTest, RefusesTheEpochsTheRunRefuses) {
  Tick(5);
  Sheet().SetTutgaRefEpok(1979.0);
  Sheet().SetOlcuEpok(2005.0);
  EXPECT_FALSE(Sheet().actCaprazDogrulamaExecute());
  Sheet().SetTutgaRefEpok(2005.0);
  Sheet().SetOlcuEpok(2031.0);
  EXPECT_FALSE(Sheet().actCaprazDogrulamaExecute());
  EXPECT_EQ(ui.information, (std::vector<std::string>{VelocitySheet::kRefEpochRefused,
                                                      VelocitySheet::kEpochRefused}));
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(VelocityCrossValidationTest, EachEstimatedRowKeepsItsStandingAndOutsidePointsAreNoticed) {
  Tick(5);
  Sheet().SetTutgaRefEpok(2005.0);
  Sheet().SetOlcuEpok(2005.0);
  // IN among the stations, 5 km from A; FAR 150 km beyond the network.
  Sheet().ReadNewPointFile(Write("new.txt", "IN " + Num(4121000 + 3000) + " " +
                                                Num(2652000 - 4000) + " 4069000\n" +
                                                "FAR 4000000 2750000 4180000\n"),
                           0);
  for (int row = 0; row < 2; ++row) Sheet().SetSelected(VelocitySheet::kNewPoints, row, true);
  Sheet().actNoktaKestirExecute();
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0],
            "Seçili TUTGA noktalarının çevrelediği alanın dışında kalan noktalar: FAR. Bu "
            "noktaların hızları ara değer değil dış kestirimdir (yüzey polinomunda daha da "
            "belirgin); dikkatle kullanın!");
  ASSERT_EQ(Sonuc().RowCount(), 7);  // five reference rows, IN, FAR
  for (int row = 0; row < 5; ++row) EXPECT_FALSE(Sheet().Standing(row)) << row;
  const auto in = Sheet().Standing(5);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->NearestNO, "A");
  EXPECT_NEAR(static_cast<double>(in->NearestDistanceKm), 5.0, 1e-9);
  EXPECT_FALSE(in->OutsideOutline);
  const auto far = Sheet().Standing(6);
  ASSERT_TRUE(far);
  EXPECT_TRUE(far->OutsideOutline);

  // A second run with three references: its rows carry their own standing, the
  // first run's rows keep theirs.
  ui.information.clear();
  Tick(3);
  Sheet().actNoktaKestirExecute();
  ASSERT_EQ(Sonuc().RowCount(), 9);
  EXPECT_EQ(Sheet().Standing(5)->OutsideOutline, false);
  ASSERT_TRUE(Sheet().Standing(7));
  EXPECT_EQ(Sheet().Standing(7)->NearestNO, "A");

  Sheet().actClearHizRaporTableExecute();
  Sheet().actNoktaKestirExecute();
  ASSERT_EQ(Sonuc().RowCount(), 7);
  EXPECT_EQ(Sheet().Standing(5)->NearestNO, "A");
  EXPECT_FALSE(Sheet().Standing(7));
}

}  // namespace
}  // namespace revevora::testing
