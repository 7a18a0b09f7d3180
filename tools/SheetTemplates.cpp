// The report templates of the calculation sheets, written beside the program:
// velocity estimation, epoch shifting, grid/Cartesian/geographic lists and the
// two transformation test reports. Record bands sit on the rows the sheets'
// cell callbacks expect (HizHesabi row 8, epoch reports row 7, Uyusum row 15).
#include "TemplateBuilder.hpp"
#include "Templates.hpp"

namespace revevora::tools {
namespace {

// Coordinates and velocities print with four decimals, epochs with two and transformed coordinates
// with three.
constexpr const char* kCoordinate = "0.0000";
constexpr const char* kVelocity = "0.0000";
constexpr const char* kEpoch = "0.00";
constexpr const char* kTransformed = "0.000";
// 1 (or -1) for a consistent point, 0 for an inconsistent one; a text stays as it is.
constexpr const char* kConsistency = "\"Uyuşumlu\";\"Uyuşumlu\";\"Uyuşumsuz\";@";
constexpr lxw_color_t kInconsistentFill = 0xFEA49E;  // RGB (254, 164, 158)

}  // namespace

// Nine columns with the velocity references in column H; the note on row 4 is merged across all
// nine.
bool WriteHizHesabi(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list;
  list.name = "Hız Kestirimi";
  list.title = "HIZ KESTİRİM HESAP RAPORU";
  list.subtitle = "Yeni noktaların hızlarının TUTGA noktalarının hızlarından kestirimi";
  list.info = {{4, 1, "Koyu yazılan satırlar, kestirimde kullanılan referans (TUTGA) noktalarıdır.",
                false, 9}};
  list.headingRow = 6;  // band on row 8, "Kullanılan Referanslar" in column 8 (H)
  // EPOK's "0.00##" shows at least two decimals and at most four.
  list.columns = {
      {"", "Nokta No", "{NO}", "@", 12},
      {"Kartezyen Koordinatlar (m)", "X", "{X}", kCoordinate, 14},
      {"Kartezyen Koordinatlar (m)", "Y", "{Y}", kCoordinate, 14},
      {"Kartezyen Koordinatlar (m)", "Z", "{Z}", kCoordinate, 14},
      {"Hız Vektörleri (m/yıl)", "Vx", "{VX}", kVelocity, 9},
      {"Hız Vektörleri (m/yıl)", "Vy", "{VY}", kVelocity, 9},
      {"Hız Vektörleri (m/yıl)", "Vz", "{VZ}", kVelocity, 9},
      {"", "Kullanılan Referanslar", "{UsedRef}", "@", 28},
      {"", "Epok", "{EPOK}", "0.00##", 9},
  };
  b.AddList(list);
  return b.Close();
}

namespace {

// Both epoch-shift reports share this layout and differ in title, in which coordinate band comes
// first, and in archiveEpoch. Row 3 reads: the date label over columns 1-2 and its value in 3, GPS
// day label in 4 and value in 5, epoch label over 6-7 and value in 8; with archiveEpoch the
// reference-epoch label spans 9-11 and its value takes 12, the last of the twelve columns.
bool WriteEpochShift(const std::string& file, const std::string& title, const std::string& left,
                     const std::string& right, bool archiveEpoch) {
  TemplateBuilder b(file);
  ListSheet list;
  list.name = "Epok Kaydırma";
  list.title = title;
  list.info = {
      {3, 1, "Ortalama Ölçü Tarihi :", true, 2},
      {3, 3, "{TARIH}"},
      {3, 4, "GPS Günü :", true},
      {3, 5, "{GPSGUNU}"},
      {3, 6, "Ölçü Epoğu :", true, 7},
      {3, 8, "{OLCUEPOK}"},
  };
  if (archiveEpoch) {
    list.info.push_back({3, 9, "Arşive Esas Ref. Epoğu :", true, 11});
    list.info.push_back({3, 12, "{REFEPOK}"});
  }
  list.headingRow = 5;  // band on row 7
  list.columns = {
      {"", "Nokta No", "{NO}", "@", 11},
      {left, "X", "{X1}", kCoordinate, 14},
      {left, "Y", "{Y1}", kCoordinate, 14},
      {left, "Z", "{Z1}", kCoordinate, 14},
      {left, "Epok", "{EPOK1}", kEpoch, 8},
      {"Hız Vektörleri (m/yıl)", "Vx", "{Vx}", kVelocity, 9},
      {"Hız Vektörleri (m/yıl)", "Vy", "{Vy}", kVelocity, 9},
      {"Hız Vektörleri (m/yıl)", "Vz", "{Vz}", kVelocity, 9},
      {right, "X", "{X2}", kCoordinate, 14},
      {right, "Y", "{Y2}", kCoordinate, 14},
      {right, "Z", "{Z2}", kCoordinate, 14},
      {right, "Epok", "{EPOK2}", kEpoch, 8},
  };
  b.AddList(list);
  return b.Close();
}

}  // namespace

// Reference-epoch coordinates on the left, measured-epoch coordinates on the right, without the
// archive epoch.
bool WriteTutgaEpokKaydir(const std::string& file) {
  return WriteEpochShift(file, "DAYANAK (TUTGA) NOKTALARININ ÖLÇÜ EPOĞUNA KAYDIRILMASI",
                         "Referans Epoğundaki Koordinatlar (m)", "Ölçü Epoğundaki Koordinatlar (m)",
                         false);
}

// The reverse direction: measured epoch on the left, reference epoch on the right, plus the
// archive reference epoch on row 3.
bool WriteC1C2EpokKaydir(const std::string& file) {
  return WriteEpochShift(file, "YENİ NOKTALARIN ARŞİVE ESAS REFERANS EPOĞUNA KAYDIRILMASI",
                         "Ölçü Epoğundaki Koordinatlar (m)", "Referans Epoğundaki Koordinatlar (m)",
                         true);
}

// One workbook, three sheets from one description: each later sheet copies the previous one and
// replaces name, title, info and columns, so subtitle, heading row and portrait setting carry
// over. AddList names each band as a sheet-scoped MasterData, so the three names do not clash.
bool WriteGridKartCog(const std::string& file) {
  TemplateBuilder b(file);
  const std::string epoch = "{HANGIEPOK} EPOĞU KOORDİNATLARI";

  ListSheet grid;
  grid.name = "GRID";
  grid.title = "GRID (TRANSVERS MERKATOR) KOORDİNATLARI";
  grid.subtitle = epoch;
  grid.info = {{3, 1, "Ölçü Tarihi :", true}, {3, 2, "{TARIH}"},
               {3, 3, "GPS Günü :", true},    {3, 4, "{GPSGUNU}"},
               {4, 1, "Ölçü Epoğu :", true},  {4, 2, "{OLCUEPOK}"},
               {4, 3, "Ref. Epoğu :", true},  {4, 4, "{REFEPOK}"}};
  grid.headingRow = 5;  // band on row 7
  grid.landscape = false;
  grid.columns = {
      {"", "Nokta No", "{NO}", "@", 13},
      {"GRID Koordinatları (m)", "Sağa (Y)", "{GridY}", kCoordinate, 16},
      {"GRID Koordinatları (m)", "Yukarı (X)", "{GridX}", kCoordinate, 16},
      {"GRID Koordinatları (m)", "h (Elipsoidal)", "{GridZ}", kCoordinate, 14},
  };
  b.AddList(grid);

  ListSheet kart = grid;
  kart.name = "KART";
  kart.title = "KARTEZYEN KOORDİNATLAR";
  kart.info = {{3, 1, "Ref. Epoğu :", true}, {3, 2, "{REFEPOK}"}};
  kart.columns = {
      {"", "Nokta No", "{NO}", "@", 13},
      {"Kartezyen Koordinatlar (m)", "X", "{XX}", kCoordinate, 16},
      {"Kartezyen Koordinatlar (m)", "Y", "{YY}", kCoordinate, 16},
      {"Kartezyen Koordinatlar (m)", "Z", "{ZZ}", kCoordinate, 16},
  };
  b.AddList(kart);

  // Copied from kart, so it keeps kart's single Ref. Epoğu info row as well.
  ListSheet cog = kart;
  cog.name = "COG";
  cog.title = "COĞRAFİ KOORDİNATLAR";
  cog.columns = {
      {"", "Nokta No", "{NO}", "@", 13},
      {"Coğrafi Koordinatlar", "Enlem (° ' \")", "{COGENLEM}", "@", 18},
      {"Coğrafi Koordinatlar", "Boylam (° ' \")", "{COGBOYLAM}", "@", 18},
      {"Coğrafi Koordinatlar", "h (Elipsoidal) (m)", "{h_Elipsoidal}", kCoordinate, 14},
  };
  b.AddList(cog);
  return b.Close();
}

namespace {

// Parameter lines: label merged over two columns, value merged over two or up
// to `lastColumn` (a merged cell clips its text instead of spilling over).
void Parameter(std::vector<TextCell>& info, int row, int column, const std::string& label,
               const std::string& value, const std::string& format = "", int lastColumn = 0) {
  // Example: row 4, column 1 puts the label over A4:B4 and the value over C4:D4; at column 6 with
  // lastColumn 10 the label takes F4:G4 and the value H4:J4. A non-empty format makes Text use a
  // left-aligned value format in place of the label one.
  info.push_back({row, column, label, true, column + 1});
  TextCell cell{row, column + 2, value, false, lastColumn > 0 ? lastColumn : column + 3};
  cell.numberFormat = format;
  info.push_back(cell);
}

// Header shared by both tests: the parameter block fills rows 3 to 11 above the headings on rows
// 13-14.
ListSheet UyusumList(const std::string& title) {
  ListSheet list;
  list.name = "Uyuşum";
  list.title = title;
  list.subtitle = "Dönüşüme katılan (seçili) noktalar";
  list.info = {{3, 1, "DÖNÜŞÜM PARAMETRELERİ", true, 4}};
  list.headingRow = 13;  // band on row 15
  return list;
}

// Inconsistent points in the light red of the points grid; a consistent or
// not yet tested point keeps the plain band.
void MarkInconsistent(TemplateBuilder& b, lxw_worksheet* sheet, int columns) {
  // Letter of the last (result) column: 9 gives I, 10 gives J; a single letter, so it covers at
  // most 26 columns. The rule reads =AND($I15<>"",$I15=0); the first test is needed because an
  // empty cell compares equal to 0 in Excel. The $ fixes the column, so every cell of the band row
  // tests the same result cell.
  const std::string result = std::string(1, static_cast<char>('A' + columns - 1)) + "15";
  b.HighlightBand(sheet, 15, columns, "=AND($" + result + "<>\"\",$" + result + "=0)",
                  kInconsistentFill);
}

}  // namespace

bool WriteUyusumHelmert2D(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list = UyusumList("2B HELMERT (BENZERLİK) DÖNÜŞÜMÜ UYUŞUM TESTİ");
  Parameter(list.info, 4, 1, "Öteleme X0 :", "{X0}", "0.0000");
  Parameter(list.info, 5, 1, "Öteleme Y0 :", "{Y0}", "0.0000");
  // Coefficients a and b carry twelve decimals; rotation, scale, m0 and mp have no format and keep
  // the label format.
  Parameter(list.info, 6, 1, "a :", "{ka}", "0.000000000000");
  Parameter(list.info, 7, 1, "b :", "{kb}", "0.000000000000");
  Parameter(list.info, 4, 6, "Dönüklük :", "{donukluk}");
  Parameter(list.info, 5, 6, "Ölçek :", "{olcek}");
  Parameter(list.info, 6, 6, "m0 :", "{m0}");
  Parameter(list.info, 7, 6, "mp :", "{mp}");
  // Row 9 here; the affine report moves it to row 10 because c and d take rows 8 and 9.
  Parameter(list.info, 9, 1, "Kritik Değer (C) :", "{C}", "0.000");
  // The note is merged across all nine columns of the list.
  list.info.push_back(
      {11, 1, "Test değeri T, kritik değer C'yi aşmayan noktalar uyuşumludur.", false, 9});
  list.columns = {
      {"", "Nokta No", "{NOKNO}", "@", 12},
      {"Sistem - A", "X", "{X1}", kTransformed, 13},
      {"Sistem - A", "Y", "{Y1}", kTransformed, 13},
      {"Sistem - B", "X", "{X2}", kTransformed, 13},
      {"Sistem - B", "Y", "{Y2}", kTransformed, 13},
      {"Düzeltmeler (m)", "Vx", "{VX}", kTransformed, 9},
      {"Düzeltmeler (m)", "Vy", "{VY}", kTransformed, 9},
      {"", "T", "{T}", kTransformed, 8},
      {"", "Sonuç", "{UYUSUMLU}", kConsistency, 11},
  };
  // AddList returns the new sheet, so the highlight lands on this list; nine columns put the
  // result in I.
  MarkInconsistent(b, b.AddList(list), 9);
  return b.Close();
}

bool WriteUyusumAffine2D(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list = UyusumList("2B AFİN DÖNÜŞÜMÜ UYUŞUM TESTİ");
  Parameter(list.info, 4, 1, "Öteleme X0 :", "{X0}", "0.0000");
  Parameter(list.info, 5, 1, "Öteleme Y0 :", "{Y0}", "0.0000");
  Parameter(list.info, 6, 1, "a :", "{ka}", "0.000000000000");
  Parameter(list.info, 7, 1, "b :", "{kb}", "0.000000000000");
  Parameter(list.info, 8, 1, "c :", "{kc}", "0.000000000000");
  Parameter(list.info, 9, 1, "d :", "{kd}", "0.000000000000");
  // The longer right-hand values are merged out to column 10, the list's last, H to J.
  Parameter(list.info, 4, 6, "Dönüklük (x) :", "{donukluk_x}", "", 10);
  Parameter(list.info, 5, 6, "Dönüklük (y) :", "{donukluk_y}", "", 10);
  Parameter(list.info, 6, 6, "Ölçek (x) :", "{olcek_x}", "", 10);
  Parameter(list.info, 7, 6, "Ölçek (y) :", "{olcek_y}", "", 10);
  Parameter(list.info, 8, 6, "m0 :", "{m0}", "", 10);
  Parameter(list.info, 9, 6, "mp :", "{mp}", "", 10);
  Parameter(list.info, 10, 1, "Kritik Değer (C) :", "{C}", "0.000");
  list.info.push_back({11, 1,
                       "Test değerleri Tx ve Ty, kritik değer C'yi aşmayan noktalar uyuşumludur.",
                       false, 10});
  list.columns = {
      {"", "Nokta No", "{NOKNO}", "@", 12},
      {"Sistem - A", "X", "{X1}", kTransformed, 13},
      {"Sistem - A", "Y", "{Y1}", kTransformed, 13},
      {"Sistem - B", "X", "{X2}", kTransformed, 13},
      {"Sistem - B", "Y", "{Y2}", kTransformed, 13},
      {"Düzeltmeler (m)", "Vx", "{VX}", kTransformed, 9},
      {"Düzeltmeler (m)", "Vy", "{VY}", kTransformed, 9},
      {"Test Değerleri", "Tx", "{T}", kTransformed, 8},
      {"Test Değerleri", "Ty", "{Ty}", kTransformed, 8},
      {"", "Sonuç", "{UYUSUMLU}", kConsistency, 11},
  };
  // Ten columns: the result is in J.
  MarkInconsistent(b, b.AddList(list), 10);
  return b.Close();
}

}  // namespace revevora::tools
