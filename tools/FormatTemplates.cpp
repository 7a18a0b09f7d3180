// The agency forms of the geodetic-format sheet (JeodezikFormatlar/): the HGK
// and TKGM point lists and the ordered summary, filled by the report engine
// from jeoFormat, and the TKGM A4 page, filled cell by cell ten points a page.
#include "TemplateBuilder.hpp"
#include "Templates.hpp"

namespace revevora::tools {
namespace {

// Excel number-format codes shared by the column lists: four or three decimals for metres, whole
// numbers, five decimals for arc seconds, nine for decimal degrees, and General, which shows a
// value without a fixed pattern. AddList centres columns whose code is "@" or holds a quoted word
// and leaves the rest to the right.
constexpr const char* kMetre4 = "0.0000";
constexpr const char* kMetre3 = "0.000";
constexpr const char* kWhole = "0";
constexpr const char* kSeconds = "0.00000";
constexpr const char* kDegrees = "0.000000000";
constexpr const char* kGeneral = "General";

// The signature block below a list: three people, names and duties, read
// from the staff table by the report keys; columns first..middle-1,
// middle..right-1 and right..last (0 = the list's last column).
void StaffFooter(ListSheet& list, int middle, int right, int last = 0, int first = 1) {
  // Footer columns are 1-based like every TextCell (Text subtracts one), so the column count
  // itself is the last column: 26 columns give 26, column Z.
  if (last == 0) last = static_cast<int>(list.columns.size());
  // Rows 2 to 4 are offsets, not sheet rows: AddList adds the band row to each, so with the band
  // on row 6 the captions land on row 8 and the names and duties on rows 9 and 10. Each entry is
  // row, column, text, bold, last column; Text merges only when the last column lies right of the
  // column, so a block one column wide (middle - 1 equal to first) is written as a single cell.
  list.footer = {
      {2, first, "Düzenleyen", true, middle - 1},
      {3, first, "{DUZENLEYEN}", false, middle - 1},
      {4, first, "{DUZENL_GOREV}", false, middle - 1},
      {2, middle, "Proje Müdürü", true, right - 1},
      {3, middle, "{PROJEMUD}", false, right - 1},
      {4, middle, "{FIRMASI}", false, right - 1},
      {2, right, "Kontrol Mühendisi", true, last},
      {3, right, "{KONTMUH}", false, last},
      {4, right, "{KONTMUHGOREV}", false, last},
  };
}

}  // namespace

// Each column below is band, caption, placeholder key, number format and width. AddList draws them
// in this order, merges a band over neighbouring columns that share it and merges a band-less
// caption down over both heading rows, so reordering entries changes both the printed order and
// the merged bands.
bool WriteHgkFormat(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list;
  list.name = "HGK";
  list.title = "HGK FORMATI - SIKLAŞTIRMA NOKTALARI KOORDİNAT LİSTESİ";
  list.subtitle = "Proje : {PROJE}";
  list.headingRow = 4;  // band on row 6
  list.paper = 8;       // A3
  // The columns of the "HGK Formatı" view, in its order and with its bands.
  const std::string sk = "Sıklaştırma Noktası", paf = "Pafta", kar = "Kartezyen Koordinatlar (m)",
                    sig = "Standart Sapmalar (m)", hiz = "İnter-Sismik Hızlar (m/yıl)",
                    eb = "Enlem - Boylam (WGS84)", g6 = "6 Derece GRID WGS84",
                    g3 = "3 Derece GRID WGS84", wgs = "WGS84", eb50 = "Enlem - Boylam (ED50)",
                    g650 = "6 Derece GRID ED50", g350 = "3 Derece GRID ED50", ed50 = "ED50",
                    tes = "Tesis Bilgileri", yer = "Yeri", gsig = "Coğrafi Std. Sapmalar (m)";
  // The 75 columns are positions 1 to 75; the page breaks and footer below count in them, so
  // adding or removing a column shifts every one of those numbers. "@" marks text columns, kept as
  // typed rather than read as numbers.
  list.columns = {
      {sk, "Numarası", "{sklnok_no}", "@", 10},
      {sk, "Adı", "{sklnok_adi}", "@", 14},
      {"", "Kısa Adı", "{sklkisa_adi}", "@", 8},
      {"", "Jeodezik No", "{jeodezik_no}", "@", 10},
      {paf, "1/250 000", "{paf250}", "@", 9},
      {paf, "1/100 000", "{paf100}", "@", 8},
      {paf, "1/50 000", "{paf50}", "@", 7},
      {paf, "1/25 000", "{paf25}", "@", 7},
      {"", "Datum Kodu", "{datum_kodu}", "@", 6},
      {kar, "X", "{x}", kMetre4, 13},
      {kar, "Y", "{y}", kMetre4, 13},
      {kar, "Z", "{z}", kMetre4, 13},
      {sig, "Sigma-x", "{xsig}", kMetre4, 8},
      {sig, "Sigma-y", "{ysig}", kMetre4, 8},
      {sig, "Sigma-z", "{zsig}", kMetre4, 8},
      {hiz, "Vx", "{vx}", kMetre4, 8},
      {hiz, "Vy", "{vy}", kMetre4, 8},
      {hiz, "Vz", "{vz}", kMetre4, 8},
      {hiz, "Sigma-Vx", "{svx}", kMetre4, 8},
      {hiz, "Sigma-Vy", "{svy}", kMetre4, 8},
      {hiz, "Sigma-Vz", "{svz}", kMetre4, 8},
      // Decimal degrees through the keys: the table holds radians.
      {eb, "Enlem (°)", "{enlemwgs84}", kDegrees, 12},
      {eb, "Der.", "{enlder_wgs84}", kWhole, 5},
      {eb, "Dak.", "{enldak_wgs84}", kWhole, 5},
      {eb, "Saniye", "{enl_san_wgs84}", kSeconds, 9},
      {eb, "Boylam (°)", "{boylamwgs84}", kDegrees, 12},
      {eb, "Der.", "{boyder_wgs84}", kWhole, 5},
      {eb, "Dak.", "{boydak_wgs84}", kWhole, 5},
      {eb, "Saniye", "{boy_san_wgs84}", kSeconds, 9},
      {"", "h Elipsoidal (m)", "{elp_yuk}", kMetre4, 10},
      {gsig, "Enlem", "{enl_sig}", kMetre4, 8},
      {gsig, "Boylam", "{boy_sig}", kMetre4, 8},
      {gsig, "Yükseklik", "{yuks_sig}", kMetre4, 8},
      {g6, "DOM", "{dom6}", kWhole, 5},
      {g6, "Sağa", "{saga6_wgs84}", kMetre4, 13},
      {g6, "Yukarı", "{yu6_wgs84}", kMetre4, 13},
      {g3, "DOM", "{dom3}", kWhole, 5},
      {g3, "Sağa", "{saga3_wgs84}", kMetre4, 13},
      {g3, "Yukarı", "{yu3_wgs84}", kMetre4, 13},
      {wgs, "Başl. Epoğu", "{bas_epoğu}", "0.00", 10},
      {wgs, "Datum", "{datum_wgs84}", "@", 8},
      {wgs, "Elipsoid", "{elipsoid_wgs84}", "@", 8},
      // ED50 values are typed in by the user; shown as typed.
      {eb50, "Enlem", "{enlem_ed50}", kGeneral, 10},
      {eb50, "Derece", "{enlder_ed50}", kWhole, 6},
      {eb50, "Dakika", "{enldak_ed50}", kWhole, 6},
      {eb50, "Saniye", "{enl_san_ed50}", kSeconds, 9},
      {eb50, "Boylam", "{boylam_ed50}", kGeneral, 10},
      {eb50, "Derece", "{boyder_ed50}", kWhole, 6},
      {eb50, "Dakika", "{boydak_ed50}", kWhole, 6},
      {eb50, "Saniye", "{boy_san_ed50}", kSeconds, 9},
      {g650, "Sağa", "{saga6_ed50}", kMetre4, 13},
      {g650, "Yukarı", "{yu6_ed50}", kMetre4, 13},
      {g350, "Sağa", "{saga3_ed50}", kMetre4, 13},
      {g350, "Yukarı", "{yu3_ed50}", kMetre4, 13},
      {"", "Ort. Yüks. (m)", "{ort_yuk}", kMetre4, 10},
      {ed50, "Datum", "{datum_ed50}", "@", 8},
      {ed50, "Elipsoid", "{elipsoid_ed50}", "@", 8},
      {tes, "Tesis Türü", "{tesis_turu}", "@", 12},
      {tes, "Kot Türü", "{kot_turu}", "@", 8},
      {tes, "Cinsi", "{cinsi}", "@", 8},
      {tes, "Tesis Tarihi", "{tesis_tarihi}", "@", 9},
      {tes, "Tesisi Yapan", "{tesisi_yapan}", "@", 10},
      {tes, "Son Keşif Tar.", "{son_keşif_trh}", "@", 9},
      {yer, "İli", "{il}", "@", 10},
      {yer, "İlçesi", "{ilçesi}", "@", 10},
      {yer, "Köyü", "{köyü}", "@", 10},
      {"", "dx", "{dx}", kMetre4, 9},
      {"", "dy", "{dy}", kMetre4, 9},
      {"", "dz", "{dz}", kMetre4, 9},
      {"", "rx", "{rx}", kGeneral, 8},
      {"", "ry", "{ry}", kGeneral, 8},
      {"", "rz", "{rz}", kGeneral, 8},
      {"", "k", "{k}", "@", 8},
      {"", "Gravite", "{gravite}", "@", 9},
      {"", "Manyetik", "{manyetik}", "@", 9},
  };
  // Too wide for one page at a readable size: printed over four A3 pages that
  // break between bands, the point's number and name (the "Sıklaştırma
  // Noktası" band) repeated on each.
  list.printScale = 75;
  // Columns A and B, the point's number and name, print at the left of every page; AddList also
  // freezes the view to the right of them.
  list.repeatColumns = 2;
  // Breaks fall after the 21st column (end of the velocity band), the 39th (end of the 3-degree
  // WGS84 grid) and the 57th (end of the ED50 band), giving pages of columns 1-21, 22-39, 40-57
  // and 58-75. AddList also merges the title and subtitle only over the first 21 columns so they
  // sit on page one.
  list.pageBreaksAfter = {21, 39, 57};
  // On the first page, clear of the repeated columns.
  StaffFooter(list, 9, 15, 21, 3);
  b.AddList(list);
  // libxlsxwriter writes the file only when the workbook is closed, so Close's result is the one
  // that tells whether the template reached the disk.
  return b.Close();
}

// No printScale, repeated columns or page breaks are set here, so the layout rests on ListSheet's
// defaults for them; with a scale of zero PageSetup fits all 26 columns to one page wide.
bool WriteTkgmFormat(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list;
  list.name = "TKGM";
  list.title = "TKGM FORMATI - {PROJE} PROJESİ SIKLAŞTIRMA NOKTALARI";
  list.subtitle = "Dilim Orta Meridyeni ve Genişliği : {DOM_GENISLIK}";
  list.headingRow = 4;  // band on row 6
  list.paper = 8;       // A3
  // Latitude and longitude are text columns fed by the same keys the COG sheet shows under
  // degree-minute-second captions; projected coordinates and heights use three decimals, Cartesian
  // values and sigmas four.
  list.columns = {
      {"Nokta", "No", "{sklnok_no}", "@", 10},
      {"Nokta", "Adı", "{sklnok_adi}", "@", 14},
      {"ED50", "Nokta No", "{jeodezik_no}", "@", 10},
      {"", "Referans Epoku", "{bas_epoğu}", "0.00", 9},
      {"", "Datum", "{datum_wgs84}", "@", 8},
      {"", "Elipsoid", "{elipsoid_wgs84}", "@", 8},
      {"Pafta", "Adı (25000)", "{pafta25000}", "@", 11},
      {"COĞRAFİ KOORDİNATLARI", "Enlem", "{COGENLEM}", "@", 15},
      {"COĞRAFİ KOORDİNATLARI", "Boylam", "{COGBOYLAM}", "@", 15},
      {"STANDART SAPMALARI", "Sig_Enlem", "{enl_sig}", kMetre4, 9},
      {"STANDART SAPMALARI", "Sig_Boylam", "{boy_sig}", kMetre4, 9},
      {"STANDART SAPMALARI", "Sigma_h", "{yuks_sig}", kMetre4, 9},
      {"3 Derece", "DOM", "{dom3}", kWhole, 8},
      {"PROJEKSİYON KOORDİNATLARI", "SAĞA", "{saga3_wgs84}", kMetre3, 12},
      {"PROJEKSİYON KOORDİNATLARI", "YUKARI", "{yu3_wgs84}", kMetre3, 12},
      {"Elipsoid", "Yüksekliği", "{elp_yuk}", kMetre3, 10},
      {"Ortametrik", "Yükseklik", "{ort_yuk}", kMetre3, 10},
      {"KARTEZYEN KOORDİNATLARI", "X", "{x}", kMetre4, 13},
      {"KARTEZYEN KOORDİNATLARI", "Y", "{y}", kMetre4, 13},
      {"KARTEZYEN KOORDİNATLARI", "Z", "{z}", kMetre4, 13},
      {"İNTER-SİSMİK HIZLARI", "Vx", "{vx}", kMetre4, 8},
      {"İNTER-SİSMİK HIZLARI", "Vy", "{vy}", kMetre4, 8},
      {"İNTER-SİSMİK HIZLARI", "Vz", "{vz}", kMetre4, 8},
      {"Tesis", "Türü", "{tesis_turu}", "@", 12},
      {"Niteliği", "Ek Bilgi", "{cinsi}", "@", 10},
      {"Yapımcı", "Kuruluş", "{tesisi_yapan}", "@", 11},
  };
  // With 26 columns: Düzenleyen over 1-9, Proje Müdürü over 10-17, Kontrol Mühendisi over 18-26.
  StaffFooter(list, 10, 18);
  b.AddList(list);
  return b.Close();
}

// A seven-column portrait summary; no paper size is set, so it prints on ListSheet's default
// paper.
bool WriteSiraliKoord(const std::string& file) {
  TemplateBuilder b(file);
  ListSheet list;
  list.name = "Sıralı Koordine Özet";
  list.title = "SIRALI KOORDİNE ÖZET CETVELİ";
  list.subtitle = "{PROJE} PROJESİ";
  // Info cells keep their own rows, unlike footer cells, which AddList shifts: this one fills row
  // 3, merged across all seven columns, between the subtitle on row 2 and the headings on row 4.
  list.info = {{3, 1, "Dilim Orta Meridyeni ve Genişliği : {DOM_GENISLIK}", false, 7}};
  list.headingRow = 4;  // band on row 6
  list.landscape = false;
  list.columns = {
      {"Nokta", "No", "{sklnok_no}", "@", 12},
      {"ITRF96", "SAĞA DEĞER", "{saga3_wgs84}", kMetre3, 14},
      {"ITRF96", "YUKARI DEĞER", "{yu3_wgs84}", kMetre3, 14},
      {"ITRF96", "h-ELİPSOİT", "{elp_yuk}", kMetre3, 11},
      {"HELMERT", "ORTOMETRİK H", "{ort_yuk}", kMetre3, 13},
      {"PAFTA", "1/5000", "{pafta5000}", "@", 12},
      {"", "DOM", "{dom3}", kWhole, 6},
  };
  // With seven columns: Düzenleyen over 1-2, Proje Müdürü over 3-5, Kontrol Mühendisi over 6-7.
  StaffFooter(list, 3, 6);
  b.AddList(list);
  return b.Close();
}

// Unlike the list forms, this sheet is drawn directly with libxlsxwriter: a fixed page of labels,
// headings and bordered empty cells, two ten-row tables and a signature block, with no placeholder
// keys and no MasterData band.
bool WriteTkgmA4Format(const std::string& file) {
  TemplateBuilder b(file);
  lxw_workbook* book = b.Book();
  lxw_worksheet* s = b.AddSheet("ITRF-Sayfa1");

  // The office and title lines need 11 and 12 point Arial, sizes the builder's shared formats do
  // not provide, so they get formats of their own.
  lxw_format* office = workbook_add_format(book);
  format_set_font_name(office, "Arial");
  format_set_font_size(office, 11);
  format_set_bold(office);
  format_set_align(office, LXW_ALIGN_CENTER);
  lxw_format* title = workbook_add_format(book);
  format_set_font_name(title, "Arial");
  format_set_font_size(title, 12);
  format_set_bold(title);
  format_set_align(title, LXW_ALIGN_CENTER);
  // libxlsxwriter keeps horizontal and vertical alignment apart, so this second call adds vertical
  // centring without losing the horizontal one.
  format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
  lxw_format* section = b.Label(true);
  lxw_format* heading = b.Heading();
  lxw_format* cell = b.Plain(true);
  // Hair-line bottom border only: the blank lines to write on, used for the sheet name and the
  // signature fields.
  lxw_format* underline = workbook_add_format(book);
  format_set_font_name(underline, "Arial");
  format_set_font_size(underline, 9);
  format_set_bottom(underline, LXW_BORDER_HAIR);

  // Columns A..X: narrow columns joined per value, as the paper form is drawn.
  const double widths[24] = {14, 10, 10, 11, 13, 13, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5,
                             4,  4,  4,  4,  4,  4,  4,   4,   4,   4,   4,   4};
  // worksheet_set_column takes zero-based columns, so c runs from 0 (A) to 23 (X).
  for (int c = 0; c < 24; ++c) worksheet_set_column(s, c, c, widths[c], nullptr);
  // Lets the layout be written in sheet letters: libxlsxwriter's name macros turn an A1-style
  // range into zero-based rows and columns, so "A11:A12" merges rows 10-11 of column 0.
  const auto merge = [&](const char* range, const char* text, lxw_format* f) {
    lxw_row_t r1, r2;
    lxw_col_t c1, c2;
    r1 = lxw_name_to_row(range);
    c1 = lxw_name_to_col(range);
    r2 = lxw_name_to_row_2(range);
    c2 = lxw_name_to_col_2(range);
    worksheet_merge_range(s, r1, c1, r2, c2, text, f);
  };

  merge("A1:X1", "TAPU VE KADASTRO GENEL MÜDÜRLÜĞÜ", office);
  merge("A2:X2", "TUTGA SIKLAŞTIRMA NOKTALARI", office);
  // Title pattern: %s takes the project name of the page's first point.
  merge("A5:X5", "%s  PROJESİ TUTGA SIKLAŞTIRMA NOKTALARI ÖZET CETVELİ", title);
  // Zero-based row 4 is sheet row 5, the title line, raised to 22 points for the 12-point text.
  worksheet_set_row(s, 4, 22, nullptr);
  merge("A7:C7", "1/50 000 Pafta Adı :", section);
  // Empty underlined field to write the sheet name on.
  merge("D7:H7", "", underline);
  merge("M7:X7", "Datum : ITRF96 (GRS80 Elipsoidi)", section);
  merge("A9:C9", "Projeksiyon :", section);
  merge("D9:H9", "Transvers Merkator (3 derece)", b.Label());
  // Zone pattern: %s takes dom3 + " - 3" of the page's first point.
  merge("M9:X9", "Dilim Orta Meridyeni ve Genişliği  :  %s", section);

  // Upper table: rows 11-12 headings, 13-22 points.
  worksheet_write_string(s, 9, 0, "A) KOORDİNATLAR VE STANDART SAPMALAR", section);
  merge("A11:A12", "Nokta No", heading);
  merge("B11:C12", "Nokta Adı", heading);
  merge("D11:D12", "Pafta\n(1/25 000)", heading);
  merge("E11:F11", "Coğrafi Koordinatlar", heading);
  // E12 and F12 stay single cells under the merged E11:F11 band.
  worksheet_write_string(s, 11, 4, "Enlem", heading);
  worksheet_write_string(s, 11, 5, "Boylam", heading);
  merge("G11:L11", "Standart Sapmalar (m)", heading);
  merge("G12:H12", "Enlem", heading);
  merge("I12:J12", "Boylam", heading);
  merge("K12:L12", "Yükseklik", heading);
  merge("M11:U11", "Projeksiyon Koordinatları (m)", heading);
  merge("M12:P12", "Sağa (Y)", heading);
  merge("Q12:U12", "Yukarı (X)", heading);
  merge("V11:X12", "Cinsi", heading);
  // r is the sheet row, so r - 1 is the index libxlsxwriter needs; n puts the same row into each
  // range.
  for (int r = 13; r <= 22; ++r) {
    const std::string n = std::to_string(r);
    worksheet_write_blank(s, r - 1, 0, cell);
    // Values wider than one narrow column are merged per row; A and D-F are single cells written
    // blank with the bordered format so the grid prints even when no point fills it.
    for (const char* span : {"B%:C%", "G%:H%", "I%:J%", "K%:L%", "M%:P%", "Q%:U%", "V%:X%"}) {
      std::string range = span;
      // Each replace takes the first remaining '%', so the two calls fill both ends: for row 13,
      // "G%:H%" becomes "G13:H13".
      range.replace(range.find('%'), 1, n);
      range.replace(range.find('%'), 1, n);
      merge(range.c_str(), "", cell);
    }
    for (int c : {3, 4, 5}) worksheet_write_blank(s, r - 1, c, cell);
    worksheet_set_row(s, r - 1, 16, nullptr);
  }

  // Lower table: rows 24-25 headings, 26-35 points.
  worksheet_write_string(s, 22, 0, "B) KARTEZYEN KOORDİNATLAR, HIZLAR VE YÜKSEKLİKLER", section);
  merge("A24:A25", "Nokta No", heading);
  merge("B24:B25", "Jeodezik No", heading);
  merge("C24:C25", "Tesis Türü", heading);
  merge("D24:D25", "Tesisi Yapan", heading);
  merge("E24:J24", "Kartezyen Koordinatlar (m)", heading);
  // The X and Y captions sit in single cells E25 and F25, while Z takes the merged G25:J25,
  // matching the point rows below.
  worksheet_write_string(s, 24, 4, "X", heading);
  worksheet_write_string(s, 24, 5, "Y", heading);
  merge("G25:J25", "Z", heading);
  merge("K24:P24", "İnter-Sismik Hızlar (m/yıl)", heading);
  merge("K25:L25", "Vx", heading);
  merge("M25:N25", "Vy", heading);
  merge("O25:P25", "Vz", heading);
  merge("Q24:X24", "Yükseklikler (m)", heading);
  merge("Q25:T25", "Elipsoidal (h)", heading);
  merge("U25:X25", "Ortometrik (H)", heading);
  for (int r = 26; r <= 35; ++r) {
    const std::string n = std::to_string(r);
    // Columns A to F (zero-based 0-5) are single cells in this table; G onwards is merged as in
    // the headings.
    for (int c : {0, 1, 2, 3, 4, 5}) worksheet_write_blank(s, r - 1, c, cell);
    for (const char* span : {"G%:J%", "K%:L%", "M%:N%", "O%:P%", "Q%:T%", "U%:X%"}) {
      std::string range = span;
      range.replace(range.find('%'), 1, n);
      range.replace(range.find('%'), 1, n);
      merge(range.c_str(), "", cell);
    }
    worksheet_set_row(s, r - 1, 16, nullptr);
  }

  // Signatures: names in B39, F39, N39; duties (the project manager's firm) in
  // B40, F40, N40; a line to sign on in row 42.
  merge("B38:D38", "Düzenleyen", section);
  merge("F38:L38", "Proje Müdürü", section);
  merge("N38:X38", "Kontrol Mühendisi", section);
  // Zero-based rows 38, 39 and 41 are sheet rows 39, 40 and 42, the same rows as the underlined
  // fields below.
  worksheet_write_string(s, 38, 0, "Adı Soyadı :", b.Label());
  worksheet_write_string(s, 39, 0, "Görevi / Firması :", b.Label());
  worksheet_write_string(s, 41, 0, "İmza :", b.Label());
  for (const char* range : {"B39:D39", "B40:D40", "B42:D42", "F39:L39", "F40:L40", "F42:L42",
                            "N39:X39", "N40:X40", "N42:X42"}) {
    merge(range, "", underline);
  }
  // Zero-based 41 is sheet row 42, the İmza line.
  worksheet_set_row(s, 41, 30, nullptr);  // room for a signature

  b.PageSetup(s, true);
  // Set after PageSetup so the whole print area goes onto one page wide and one page tall.
  worksheet_fit_to_pages(s, 1, 1);
  // Rows 0-41 and columns 0-23: A1 to X42, ending on the signature line.
  worksheet_print_area(s, 0, 0, 41, 23);
  // Zoom changes only the on-screen view, not the printed page.
  worksheet_set_zoom(s, 75);
  return b.Close();
}

}  // namespace revevora::tools
