// The epoch sheet's operations on small point files, without a window.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "EpochTestSupport.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "pointfiles/PointFile.hpp"
#include "support/CodePageReadBack.hpp"
#include "pointfiles/RefusedLines.hpp"

namespace revevora::testing {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::int64_t kGrs80 = 1;
constexpr std::int64_t kHayford = 3;

class EpochSheetTest : public EpochSheetFixture {};

// --- Reading -------------------------------------------------------------------------

TEST_F(EpochSheetTest, ReadsLinesOfFourSevenAndEightWordsOnly) {
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_EQ(ui.prompts.at(0), "Koordinat Dosyası oku|*.*|Tüm Dosyalar|*.*|open");
  EXPECT_TRUE(ui.errors.empty());
  // The header line (4 words, not numbers), 5/6/9 words, the bad number and the
  // blank lines are dropped.
  ASSERT_EQ(Nokta().RowCount(), 5);
  EXPECT_EQ(Nokta().ColumnCount(), 26);  // the table's layout, as files and reports name it
  EXPECT_EQ(TextAt(0, "NO"), "ANKR");
  EXPECT_DOUBLE_EQ(At(0, "X1"), 4121948.5);
  EXPECT_DOUBLE_EQ(At(0, "Vx"), -0.0203);
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2005.0);
  EXPECT_EQ(TextAt(1, "NO"), "ISTA");  // tab and runs of blanks between the words
  EXPECT_DOUBLE_EQ(At(1, "Z1"), 4171267.1);
  EXPECT_DOUBLE_EQ(At(1, "Vz"), 0.009);
  EXPECT_TRUE(NullAt(1, "EPOK1"));
  EXPECT_EQ(TextAt(2, "NO"), "COKUZUNNOKTAADI_1234");  // cut to 20 characters
  EXPECT_TRUE(NullAt(2, "Vx"));
  EXPECT_EQ(TextAt(4, "NO"), "ANK2");
  // The table stands on the last row read; its longitude (32.76°) gives zone 33.
  EXPECT_EQ(Sheet().CurrentRow(), 4);
  EXPECT_EQ(Sheet().DOMEntry(), 3);
}

TEST_F(EpochSheetTest, DecimalCommaFileInTurkishLocaleAndPointFileRejectedThere) {
  program.SetSeparators(kTurkishSeparators);
  ReadThroughCommand(Data("points_mixed_comma.txt"));
  ASSERT_EQ(Nokta().RowCount(), 5);
  EXPECT_DOUBLE_EQ(At(0, "X1"), 4121948.5);
  EXPECT_DOUBLE_EQ(At(3, "Vy"), 0.01);
  // The same file with points: no line converts, so NOKTA keeps its points and the
  // user learns which separator the file used.
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_EQ(Nokta().RowCount(), 5);
  EXPECT_DOUBLE_EQ(At(0, "X1"), 4121948.5);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find(kNoPointLineMessage), std::string::npos);
  EXPECT_NE(ui.information[0].find("ondalık ayracı olarak \".\""), std::string::npos);
  EXPECT_NE(ui.information[0].find("ayracı \",\""), std::string::npos);
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(EpochSheetTest, EmptyFileAndCancelledPromptKeepThePoints) {
  ReadThroughCommand(Data("points_mixed.txt"));
  ReadThroughCommand(Data("empty.txt"));
  EXPECT_EQ(Nokta().RowCount(), 5);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find("Dosyada dolu satır yok."), std::string::npos);
  Sheet().actNoktaOkuExecute();  // no file queued: cancelled
  EXPECT_EQ(Nokta().RowCount(), 5);
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(EpochSheetTest, UnreadableFileShowsTheMessageAndKeepsNokta) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().SetDOMEntry(std::nullopt);
  ReadThroughCommand(folder / "yok.txt");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!");
  EXPECT_EQ(Nokta().RowCount(), 5);
  EXPECT_EQ(TextAt(0, "NO"), "ANKR");
  EXPECT_EQ(Sheet().DOMEntry(), 3);  // the zone is still worked out after a failed read
  EXPECT_THROW(Sheet().ReadPointFile(folder), FileReadError);  // a folder is no file
}

TEST_F(EpochSheetTest, ZoneOutsideTheListLeavesNoSelection) {
  // Longitude 20.0°: central meridian 21, before the list's first entry.
  ReadThroughCommand(Write("west.txt", "P 5000000.0 1819851.0 3800000.0\n"));
  ASSERT_EQ(Nokta().RowCount(), 1);
  EXPECT_FALSE(Sheet().DOMEntry().has_value());
}

TEST_F(EpochSheetTest, EveryOpeningResetsTheSourceSide) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().rgCografiGridSecimChanging(1);
  int told = 0;
  struct Told : SheetObserver {
    int& n;
    explicit Told(int& c) : n(c) {}
    void AvailabilityChanged() override { ++n; }
  } observer(told);
  Sheet().AddObserver(&observer);
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_EQ(Sheet().CografiGridSecim(), 0);
  EXPECT_GT(told, 0);
  Sheet().RemoveObserver(&observer);
}

// --- Mode, date and epochs --------------------------------------------------------------

TEST_F(EpochSheetTest, ModeCaptions) {
  EXPECT_EQ(Sheet().Texts().epok1Caption, "Ref. Epoğu");  // mode 0 from the start
  EXPECT_EQ(Sheet().Texts().oteleCaption, "Ötele <Ölçü Epoğuna>");
  EXPECT_TRUE(Sheet().Texts().dayanakRefEpokEnabled);
  EXPECT_FALSE(Sheet().Texts().arsivRefEpokEnabled);
  Sheet().grpKaydirmaTipiChanging(1);
  const auto& t = Sheet().Texts();
  EXPECT_EQ(t.epok1Caption, "Ölçü Epoğu");
  EXPECT_EQ(t.epok2Caption, "Ref. Epoğu");
  EXPECT_EQ(t.noktaOkuCaption, "Hesaplanan Nokta Koord. Oku");
  EXPECT_EQ(t.oteleCaption, "Ötele <Ref. Epoğuna>");
  EXPECT_TRUE(t.arsivRefEpokEnabled);
  EXPECT_FALSE(t.dayanakRefEpokEnabled);
  EXPECT_THROW(Sheet().grpKaydirmaTipiChanging(2), RangeError);
}

TEST_F(EpochSheetTest, MeasurementDateOfALeapYearInBothModesAndClearing) {
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_EQ(Sheet().SonucOlcuTarihText(), ".............");
  const year_month_day may15{year(2008), month(5), day(15)};  // day 136
  const double epoch = 2008.0 + 136.0 / 365.25;
  Sheet().edOlcuTarihiDateTimeChange(may15);
  EXPECT_EQ(Sheet().SonucOlcuTarihText(), "2008.37");
  EXPECT_DOUBLE_EQ(static_cast<double>(program.MeasurementEpoch), epoch);
  for (int row = 0; row < 5; ++row) EXPECT_DOUBLE_EQ(At(row, "EPOK2"), epoch) << row;
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2005.0);  // mode 0 leaves the left epoch alone
  // Shown with two decimals, edited with the whole value.
  EXPECT_EQ(CellTextAt(0, "EPOK2"), "2008.37");
  EXPECT_EQ(CellTextAt(0, "EPOK2", false), "2008.37234770705");

  // Mode 1 writes the date into the left epoch; a mode change alone moves nothing.
  program.SetSeparators(kTurkishSeparators);
  Sheet().grpKaydirmaTipiChanging(1);
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2005.0);
  const year_month_day jan1{year(2007), month(1), day(1)};
  Sheet().edOlcuTarihiDateTimeChange(jan1);
  EXPECT_EQ(Sheet().SonucOlcuTarihText(), "2007,00");
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2007.0 + 1.0 / 365.25);
  EXPECT_DOUBLE_EQ(At(0, "EPOK2"), epoch);

  Sheet().edOlcuTarihiDateTimeChange(std::nullopt);  // "Sil"
  EXPECT_EQ(Sheet().SonucOlcuTarihText(), ".........");
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2007.0 + 1.0 / 365.25);
  EXPECT_DOUBLE_EQ(At(0, "EPOK2"), epoch);
  EXPECT_EQ(Sheet().TarihText(), "");

  // Every day of 1899 is the empty date, not only 30/12/1899: nothing is written.
  for (const year_month_day empty : {year_month_day{year(1899), month(12), day(31)},
                                     year_month_day{year(1899), month(1), day(1)}}) {
    Sheet().edOlcuTarihiDateTimeChange(jan1);
    Sheet().edOlcuTarihiDateTimeChange(std::nullopt);
    Sheet().edOlcuTarihiDateTimeChange(empty);
    EXPECT_EQ(Sheet().SonucOlcuTarihText(), ".........");
    EXPECT_FALSE(Sheet().OlcuTarihi().has_value());
    EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2007.0 + 1.0 / 365.25);
  }
}

TEST_F(EpochSheetTest, ReferenceEpochsFillTheirColumnBlankAsZeroAndRefuseOutOfRange) {
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_TRUE(Sheet().edDayanakRefEpokChange(2005.0));
  for (int row = 0; row < 5; ++row) EXPECT_DOUBLE_EQ(At(row, "EPOK1"), 2005.0);
  EXPECT_TRUE(Sheet().edArsivRefEpokChange(std::nullopt));  // a blank edit counts as 0
  for (int row = 0; row < 5; ++row) EXPECT_DOUBLE_EQ(At(row, "EPOK2"), 0.0);

  // A refused value keeps nothing of the value before it, which in the window is
  // the digits typed on the way ("201" before "2016"): the edit counts as blank,
  // its column is emptied and the shift is unavailable.
  for (double refused : {-0.5, 2015.01, std::nan("")}) {
    ASSERT_TRUE(Sheet().edDayanakRefEpokChange(2005.0));
    EXPECT_FALSE(Sheet().edDayanakRefEpokChange(refused)) << refused;
    EXPECT_FALSE(Sheet().DayanakRefEpokValue().has_value());
    EXPECT_TRUE(NullAt(0, "EPOK1"));
    EXPECT_FALSE(Sheet().actOteleUpdate());
  }
  EXPECT_EQ(ui.information.size(), 3u);
  EXPECT_EQ(ui.information[0], "Dayanak Nok. Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
}

// --- Shift ----------------------------------------------------------------------------

TEST_F(EpochSheetTest, ShiftOfThreeAndAHalfYears) {
  ReadThroughCommand(Data("points_mixed.txt"));
  EXPECT_FALSE(Sheet().actOteleUpdate());  // mode 0 needs the base epoch
  Sheet().edDayanakRefEpokChange(2005.0);
  EXPECT_TRUE(Sheet().actOteleUpdate());
  Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2008), month(7), day(2)});
  // EPOK2 3.5 years after EPOK1 on the first row, by a grid edit.
  Edit(0, "EPOK2", 2008.5);
  Edit(0, "Vx", -0.02);
  Sheet().actOteleExecute();
  EXPECT_NEAR(At(0, "X2"), 4121948.5 - 0.07, 1e-9);
  EXPECT_NEAR(At(0, "Y2"), 2652187.9 + 3.5 * 0.0081, 1e-9);
  // Rows without velocities get no right coordinates.
  EXPECT_TRUE(NullAt(2, "X2"));
  EXPECT_TRUE(NullAt(4, "Z2"));
  EXPECT_FALSE(NullAt(3, "Z2"));

  // A row without an epoch keeps its right coordinates.
  Edit(3, "EPOK1", std::nullopt);
  Edit(3, "Vx", 5.0);
  const double kept = At(3, "X2");
  Sheet().actOteleExecute();
  EXPECT_DOUBLE_EQ(At(3, "X2"), kept);

  // Mode 1 needs the archive epoch instead.
  Sheet().grpKaydirmaTipiChanging(1);
  EXPECT_FALSE(Sheet().actOteleUpdate());
  Sheet().edArsivRefEpokChange(2005.0);
  EXPECT_TRUE(Sheet().actOteleUpdate());
}

// A velocity that reads as a number but shifts beyond the range of a double
// refuses the whole shift, naming the point; no row changes.
TEST_F(EpochSheetTest, ShiftToInfinityIsRefusedAndChangesNothing) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().edDayanakRefEpokChange(2005.0);
  Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2008), month(7), day(2)});
  Sheet().actOteleExecute();
  const int rows = Nokta().RowCount();
  std::vector<std::string> before;
  for (int r = 0; r < rows; ++r)
    for (const char* c : {"X2", "Y2", "Z2"}) before.push_back(TextAt(r, c));
  for (const char* column : {"Vx", "Vy", "Vz"}) {
    for (const double velocity : {1e308, -1.7e308}) {
      Edit(0, column, velocity);
      try {
        Sheet().actOteleExecute();
        ADD_FAILURE() << column << " " << velocity;
      } catch (const ArithmeticError& e) {
        EXPECT_NE(std::string(e.what()).find("sonlu bir sayı değil"), std::string::npos);
      }
      std::vector<std::string> after;
      for (int r = 0; r < rows; ++r)
        for (const char* c : {"X2", "Y2", "Z2"}) after.push_back(TextAt(r, c));
      EXPECT_EQ(after, before) << column;
    }
    Edit(0, column, 0.01);
  }
}

TEST_F(EpochSheetTest, ShiftUnavailableOnAnEmptyTable) {
  Sheet().edDayanakRefEpokChange(2005.0);
  EXPECT_FALSE(Sheet().actOteleUpdate());
}

// --- Ellipsoid ------------------------------------------------------------------------

TEST_F(EpochSheetTest, TheEllipsoidOfOneRowGoesToEveryRow) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().SetCurrentRow(2);
  Sheet().ElipsoidSec(kHayford);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(At(row, "Elipsoid_ID"), kHayford) << row;
  EXPECT_EQ(Sheet().CurrentRow(), 2);
  EXPECT_EQ(CellTextAt(2, "Elipsoid_ID"), "International 1924 (Hayford)");
}

// --- Geographic and grid coordinates --------------------------------------------------

TEST_F(EpochSheetTest, ComputeWithoutAnEllipsoidSaysWhyAndReportsAnUnknownOne) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  EXPECT_TRUE(NullAt(0, "ENLEM"));
  EXPECT_TRUE(ui.errors.empty());
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find("elipsoid seçin"), std::string::npos);

  Sheet().ElipsoidSec(999);
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Elipsoid Bulunamadı");
  EXPECT_TRUE(NullAt(0, "ENLEM"));
}

TEST_F(EpochSheetTest, ComputeFillsEveryRowAndShowsDegreeText) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().ElipsoidSec(kGrs80);
  Sheet().SetCurrentRow(1);
  ASSERT_TRUE(Sheet().actCalculateCogAndGridCoordinatesUpdate());
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  EXPECT_TRUE(ui.information.empty());
  EXPECT_EQ(Sheet().CurrentRow(), 1);  // the cursor stays where the user left it
  for (int row = 0; row < 5; ++row) {
    EXPECT_FALSE(NullAt(row, "GridX")) << row;
    EXPECT_DOUBLE_EQ(At(row, "GridZ"), At(row, "h_Elipsoidal"));
  }
  // Zone 33: the easting of ANKR (32.76°E) lies west of the false easting.
  EXPECT_LT(At(0, "GridY"), 500000.0);
  EXPECT_GT(At(0, "GridY"), 470000.0);
  const std::string latitude = CellTextAt(0, "ENLEM");
  EXPECT_EQ(latitude.substr(0, 5), "39° ");
  EXPECT_EQ(latitude.back(), 'N');
  EXPECT_EQ(CellTextAt(0, "BOYLAM").back(), 'E');
  EXPECT_EQ(CellTextAt(0, "Elipsoid_ID"), "GRS80");
}

TEST_F(EpochSheetTest, WithoutAZoneOnlyGeographicCoordinatesAreComputed) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().ElipsoidSec(kGrs80);
  Sheet().SetDOMEntry(std::nullopt);
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_NE(ui.information[0].find("Dilim Orta Meridyeni"), std::string::npos);
  EXPECT_FALSE(NullAt(0, "ENLEM"));
  EXPECT_TRUE(NullAt(0, "GridX"));
  EXPECT_TRUE(NullAt(0, "GridY"));
  EXPECT_TRUE(NullAt(0, "GridZ"));
}

TEST_F(EpochSheetTest, RightSideRowsWithoutShiftedCoordinatesStayEmpty) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().ElipsoidSec(kGrs80);
  Sheet().edDayanakRefEpokChange(2005.0);
  Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2008), month(5), day(15)});
  Sheet().actOteleExecute();
  Sheet().SetCurrentRow(0);  // ANKR has velocities, so X2
  Sheet().rgCografiGridSecimChanging(1);
  Sheet().rgCografiGridSecimClick();  // recomputes at once
  EXPECT_FALSE(NullAt(0, "ENLEM"));
  EXPECT_FALSE(NullAt(3, "ENLEM"));
  EXPECT_TRUE(NullAt(2, "ENLEM"));  // no velocity, no right coordinates
  EXPECT_TRUE(NullAt(4, "GridX"));
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(EpochSheetTest, RightSourceWithoutCoordinatesDisablesComputeAndClearsDerivedValues) {
  ReadThroughCommand(Data("points_mixed.txt"));
  Sheet().ElipsoidSec(kGrs80);
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  ASSERT_FALSE(NullAt(0, "ENLEM"));
  EXPECT_FALSE(Sheet().SagKaynakEnabled());  // the current row has no X2
  Sheet().rgCografiGridSecimChanging(1);

  // The rule only reads: the derived values are still there after it.
  int resets = 0;
  struct Counter : SheetObserver {
    int& n;
    explicit Counter(int& c) : n(c) {}
    void RowsReset() override { ++n; }
    void RowChanged(int) override { ++n; }
  } counter(resets);
  Sheet().AddObserver(&counter);
  EXPECT_FALSE(Sheet().actCalculateCogAndGridCoordinatesUpdate());
  EXPECT_EQ(resets, 0);
  EXPECT_FALSE(NullAt(0, "ENLEM"));

  Sheet().ClearDerivedWithoutSource();
  for (int row = 0; row < 5; ++row)
    for (const char* column : {"ENLEM", "BOYLAM", "h_Elipsoidal", "GridX", "GridY", "GridZ"})
      EXPECT_EQ(At(row, column), 0.0) << row << column;
  // Nothing left to clear: the table is not reread again.
  resets = 0;
  Sheet().ClearDerivedWithoutSource();
  Sheet().RemoveObserver(&counter);
  EXPECT_EQ(resets, 0);

  // Rows that arrive with derived values (new rows for the table) are cleared at
  // the next clearing.
  std::vector<NoktaRow> arriving = Sheet().NoktaRows();
  for (NoktaRow& row : arriving) row.GridX = 5.0;
  Sheet().ReplaceNoktaRows(arriving);
  Sheet().rgCografiGridSecimChanging(1);
  ASSERT_EQ(At(0, "GridX"), 5.0);
  Sheet().ClearDerivedWithoutSource();
  for (int row = 0; row < 5; ++row) EXPECT_EQ(At(row, "GridX"), 0.0) << row;

  // A click on the side without a source clears as well.
  Sheet().rgCografiGridSecimChanging(0);
  Sheet().actCalculateCogAndGridCoordinatesExecute();
  ASSERT_NE(At(0, "GridX"), 0.0);
  Sheet().rgCografiGridSecimChanging(1);
  Sheet().rgCografiGridSecimClick();
  EXPECT_EQ(At(0, "GridX"), 0.0);
}

// --- Coordinate files -----------------------------------------------------------------

class CoordinateFileTest : public EpochSheetFixture {
 protected:
  void Prepare(Separators separators) {
    program.SetSeparators(separators);
    ReadThroughCommand(Write("p.txt", separators.decimal == ','
                                          ? "A 4121948,5 2652187,9 4069023,8 -0,02 0,01 0,01\n"
                                            "B 4121900 2652100 4069000\n"
                                          : "A 4121948.5 2652187.9 4069023.8 -0.02 0.01 0.01\n"
                                            "B 4121900 2652100 4069000\n"));
    Sheet().ElipsoidSec(kGrs80);
    Sheet().edDayanakRefEpokChange(2005.0);
    Edit(0, "EPOK2", 2006.0);
    Sheet().actOteleExecute();
    Sheet().actCalculateCogAndGridCoordinatesExecute();
  }
};

TEST_F(CoordinateFileTest, GridFileSeparatorsByExtensionInBothLocales) {
  for (const Separators sep : {kPointSeparators, kTurkishSeparators}) {
    Prepare(sep);
    Sheet().SetActiveView(EpochSheet::kGrid);
    ASSERT_TRUE(Sheet().actSaveNoktaUpdate());
    EXPECT_EQ(Sheet().actSaveNoktaCaption(), "GRID Koordinatları Dosyaya Kaydet");
    for (const char* name : {"g.csv", "g.CSV", "g.ncn", "g.txt"}) {
      ui.files.push_back((folder / name).string());
      // The second locale writes over the first one's files: asked, and confirmed.
      const bool exists = std::filesystem::exists(folder / name);
      if (exists) ui.answers.push_back(true);
      const std::size_t asked = ui.questions.size();
      Sheet().actSaveNoktaExecute();
      EXPECT_EQ(ui.questions.size(), asked + (exists ? 1 : 0)) << name;
      EXPECT_EQ(ui.statuses.back(), "Koordinat dosyası kaydedildi: " + (folder / name).string());
      const std::string text = Slurp(folder / name);
      const bool csv = name[2] == 'c' || name[2] == 'C';
      const std::string s = csv ? "," : " ";
      const auto f = [&](const char* column, int row) {
        return FormatPattern("#######0.0000", At(row, column), sep);
      };
      EXPECT_EQ(text, "A" + s + f("GridY", 0) + s + f("GridX", 0) + s + f("GridZ", 0) + "\r\n" +
                          "B" + s + f("GridY", 1) + s + f("GridX", 1) + s + f("GridZ", 1) + "\r\n")
          << name;
      // Four decimals, the locale's separator inside the numbers.
      EXPECT_NE(text.find(std::string(1, sep.decimal) + "0"), std::string::npos);
    }
    EXPECT_EQ(ui.prompts.back(),
              "Koordinat Dosyası Oluştur|*.txt|Text Dosyası (*.txt)|*.txt|Virgülle Ayrılmış Dosya "
              "(*.csv)|*.csv|Netcad Nokta Dosyası (*.ncn)|*.ncn|save");
  }
  // With the decimal comma a ".csv" line carries commas inside and between numbers.
  const std::string csv = Slurp(folder / "g.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.begin() + csv.find('\r'), ','), 3 + 3);
}

TEST_F(CoordinateFileTest, TurkishPointNamesReachAWindows1254Reader) {
  Prepare(kPointSeparators);
  const auto rename = [this](int row, const char* name) { Rename(row, name); };
  rename(0, "Iğdır_Şİ");
  for (const auto& [name, view] : {std::pair{"k.txt", EpochSheet::kEpokKaydirma},
                                   std::pair{"g.csv", EpochSheet::kGrid},
                                   std::pair{"g.ncn", EpochSheet::kGrid}}) {
    SCOPED_TRACE(name);
    Sheet().WriteCoordinateFile(folder / name, view);
    const std::string text = test::DecodeCp1254(folder / name);
    EXPECT_EQ(text.substr(0, text.find_first_of(" ,")), "Iğdır_Şİ");
    EXPECT_EQ(Slurp(folder / name).substr(0, 8), "I\xF0""d\xFDr_\xDE\xDD");  // one byte a letter
  }
  // A letter that code page lacks keeps the whole file in UTF-8.
  rename(1, "Əli");
  Sheet().WriteCoordinateFile(folder / "k.txt", EpochSheet::kEpokKaydirma);
  EXPECT_TRUE(Slurp(folder / "k.txt").starts_with("Iğdır_Şİ "));
}

TEST_F(CoordinateFileTest, CartesianFileWritesEmptyTextForRowsWithoutShift) {
  Prepare(kPointSeparators);
  Sheet().SetActiveView(EpochSheet::kEpokKaydirma);
  Sheet().SetCurrentRow(0);
  ASSERT_TRUE(Sheet().actSaveNoktaUpdate());
  EXPECT_EQ(Sheet().actSaveNoktaCaption(), "KARTEZYEN Koordinatları Dosyaya Kaydet");
  Sheet().WriteCoordinateFile(folder / "k.txt", EpochSheet::kEpokKaydirma);
  EXPECT_EQ(Slurp(folder / "k.txt"),
            "A 4121948.4800 2652187.9100 4069023.8100\r\n"
            "B   \r\n");
  // Overwrites whole and leaves nothing beside it.
  Sheet().WriteCoordinateFile(folder / "k.txt", EpochSheet::kEpokKaydirma);
  EXPECT_FALSE(std::filesystem::exists(folder / "k.txt.yaziliyor~"));
  EXPECT_THROW(Sheet().WriteCoordinateFile(folder / "yok" / "k.txt", EpochSheet::kEpokKaydirma),
               Error);
}

TEST_F(CoordinateFileTest, AvailabilityAndCaptionsByView) {
  EXPECT_EQ(Sheet().actSaveNoktaCaption(), "KARTEZYEN Koordinatları Dosyaya Kaydet");
  EXPECT_FALSE(Sheet().actSaveNoktaUpdate());  // empty table
  EXPECT_FALSE(Sheet().actSendToExcelUpdate());
  Prepare(kPointSeparators);
  Sheet().SetCurrentRow(Nokta().RowCount() - 1);  // B: no right coordinates, but geographic ones
  Sheet().SetActiveView(EpochSheet::kEpokKaydirma);
  EXPECT_FALSE(Sheet().actSaveNoktaUpdate());
  EXPECT_FALSE(Sheet().actSendToExcelUpdate());
  EXPECT_EQ(Sheet().actSendToExcelHint(), "Epok Kaydırma Hesabını Excel'e Gönder");
  Sheet().SetActiveView(EpochSheet::kCografi);
  EXPECT_FALSE(Sheet().actSaveNoktaUpdate());
  EXPECT_EQ(Sheet().actSaveNoktaCaption(), "");
  EXPECT_TRUE(Sheet().actSendToExcelUpdate());
  EXPECT_EQ(Sheet().actSendToExcelHint(), "Grid-Kart-Coğrafi Koordinatları Excel'e Gönder");
  Sheet().SetActiveView(EpochSheet::kGrid);
  EXPECT_TRUE(Sheet().actSaveNoktaUpdate());
}

}  // namespace
}  // namespace revevora::testing

namespace revevora::testing {
namespace {

// --- Stale results and refused input --------------------------------------------------

class EpochStaleTest : public EpochSheetFixture {
 protected:
  // Read, epochs, ellipsoid, shift and compute: everything current.
  void ShiftAndCompute() {
    ReadThroughCommand(Data("points_mixed.txt"));
    Sheet().ElipsoidSec(kGrs80);
    Sheet().edDayanakRefEpokChange(2005.0);
    Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2008), month(5), day(15)});
    Sheet().actOteleExecute();
    Sheet().actCalculateCogAndGridCoordinatesExecute();
    Sheet().SetCurrentRow(0);
    ASSERT_FALSE(Sheet().ShiftStale());
    ASSERT_FALSE(Sheet().DerivedStale());
  }
  // Whether the shifted and the derived values may be saved and exported.
  std::pair<bool, bool> Saveable() {
    Sheet().SetActiveView(EpochSheet::kEpokKaydirma);
    const bool shifted = Sheet().actSaveNoktaUpdate() && Sheet().actSendToExcelUpdate();
    Sheet().SetActiveView(EpochSheet::kGrid);
    const bool derived = Sheet().actSaveNoktaUpdate() && Sheet().actSendToExcelUpdate();
    Sheet().SetActiveView(EpochSheet::kCografi);
    return {shifted, derived && Sheet().actSendToExcelUpdate()};
  }
};

// Each change leaves the results of the old values stale (not saved, not exported)
// until the shift or the computation runs again; a change that does not touch them
// leaves them current.
TEST_F(EpochStaleTest, AChangedInputMakesItsResultsUnavailableUntilComputedAgain) {
  const struct {
    const char* name;
    int side;
    std::function<void(EpochSheet&)> change;
    bool shiftStale, derivedStale;
  } cases[] = {
      {"date, left source", 0,
       [](EpochSheet& s) {
         s.edOlcuTarihiDateTimeChange(year_month_day{year(2009), month(5), day(15)});
       },
       true, false},
      {"date, right source", 1,
       [](EpochSheet& s) {
         s.edOlcuTarihiDateTimeChange(year_month_day{year(2009), month(5), day(15)});
       },
       true, true},
      {"base epoch", 0, [](EpochSheet& s) { s.edDayanakRefEpokChange(2006.0); }, true,
       false},
      {"velocity typed into the grid", 0,
       [](EpochSheet& s) { s.SetNoktaValue(s.CurrentRow(), "Vx", 0.5); },
       true, false},
      {"ellipsoid", 0, [](EpochSheet& s) { s.ElipsoidSec(kHayford); }, false, true},
      {"the same ellipsoid again", 0, [](EpochSheet& s) { s.ElipsoidSec(kGrs80); }, false,
       false},
      {"zone", 0, [](EpochSheet& s) { s.SetDOMEntry(4); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShiftAndCompute();
    if (c.side == 1) {
      Sheet().rgCografiGridSecimChanging(1);
      Sheet().rgCografiGridSecimClick();  // recomputes from the right side
      ASSERT_FALSE(Sheet().DerivedStale());
    }
    ASSERT_EQ(Saveable(), std::make_pair(true, true));
    c.change(Sheet());
    EXPECT_EQ(Sheet().ShiftStale(), c.shiftStale);
    EXPECT_EQ(Sheet().DerivedStale(), c.derivedStale);
    EXPECT_EQ(Saveable(), std::make_pair(!c.shiftStale, !c.derivedStale));
    if (c.shiftStale) Sheet().actOteleExecute();
    // A new shift under the right source leaves the derived values stale too.
    EXPECT_EQ(Sheet().DerivedStale(), c.derivedStale);
    Sheet().actCalculateCogAndGridCoordinatesExecute();
    EXPECT_EQ(Saveable(), std::make_pair(true, true));
  }
}

// A refused reference epoch or an impossible date does not leave behind the epoch
// of what was typed before it: the column it fills is emptied and the message
// names the value.
TEST_F(EpochStaleTest, ARefusedEpochOrDateEmptiesTheColumnItFills) {
  ShiftAndCompute();
  Sheet().grpKaydirmaTipiChanging(1);
  ASSERT_TRUE(Sheet().edArsivRefEpokChange(202.0));  // the digits before "2020"
  EXPECT_FALSE(Sheet().edArsivRefEpokChange(2020.0));
  EXPECT_FALSE(Sheet().ArsivRefEpokValue().has_value());
  EXPECT_FALSE(Sheet().actOteleUpdate());
  for (int row = 0; row < 5; ++row) EXPECT_TRUE(NullAt(row, "EPOK2")) << row;
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0], "Arşive Esas Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
  EXPECT_TRUE(Sheet().ShiftStale());

  // Mode 1: the date fills EPOK1.
  ASSERT_TRUE(Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2024), month(2), day(28)}));
  EXPECT_FALSE(Sheet().edOlcuTarihiDateTimeChange(year_month_day{year(2024), month(2), day(31)}));
  EXPECT_FALSE(Sheet().OlcuTarihi().has_value());
  EXPECT_EQ(Sheet().SonucOlcuTarihText(), EpochSheet::kClearedEpochLabel);
  for (int row = 0; row < 5; ++row) EXPECT_TRUE(NullAt(row, "EPOK1")) << row;
  ASSERT_EQ(ui.information.size(), 2u);
  EXPECT_EQ(ui.information[1].rfind("31.02.2024 diye bir tarih yok", 0), 0u);
  EXPECT_TRUE(ui.errors.empty());
}

}  // namespace
}  // namespace revevora::testing
