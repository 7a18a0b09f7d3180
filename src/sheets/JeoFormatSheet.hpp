#pragma once
// The sheet "Jeodezik Formatlar": the geodetic-format table jeoFormat, filled from a
// point file (number, X, Y, Z and optionally velocities, epoch and sigmas), its
// derived columns kept by field rules, the map sheet names, the agency forms (HGK,
// TKGM, ordered summary and the TKGM A4 pages), the staff who sign them, and the
// geodetic-format files (.Jdf). UI-free: the window's view and the command-line
// tool drive the same operations.
//
// Units: enlem_wgs84 and boylam_wgs84 are stored in radians and shown in degrees;
// lengths in metres, velocities in m/year, bas_epoğu a decimal year.
//
// Field rules, added to jeoFormat's fields when the table is first opened; each
// fires on every assignment, also of an unchanged value, and the values it sets
// fire their own rules:
//   enlem_wgs84  → enlder_wgs84, enldak_wgs84, enl_san_wgs84
//   boylam_wgs84 → boyder_wgs84, boydak_wgs84, boy_san_wgs84, then dom6, then dom3
//   dom6 / dom3  → saga6_wgs84, yu6_wgs84 / saga3_wgs84, yu3_wgs84 (from x, y, z)
//   paf100, paf50, paf25 → pafta25000 (only while all three have values)
// An empty angle empties its parts (and the zones); a zone without x, y, z or
// without a value empties its grid coordinates. The grid rules compute on GRS80
// (the WGS84 columns are on that ellipsoid whatever another sheet uses); when the
// Elipsoid table has no row named GRS80, on its current row.
//
// What keeps the table and the forms sound:
// - The common report keys answer from the record being filled when jeoFormat is
//   the report's table: the report walk does not move the table's cursor, so a
//   key read from the cursor would repeat one point on every row.
// - "Paftaları Hesapla" computes every row before writing any: a point outside the
//   map series stops it with a message naming the point and changes nothing.
// - A geodetic-format file is read as data, not run as SQL (see JdfFile), and a
//   refused file leaves the table as it was.
// - The TKGM A4 zone line gets its pattern back on every page, so that every page
//   shows its own first point's zone.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Separators.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "reports/CellValue.hpp"

namespace revevora {

class Program;
class Table;
class UserInterface;

class JeoFormatSheet {
 public:
  // The three views, in the order of their tabs.
  enum View { kHgk = 0, kTkgm = 1, kSirali = 2 };
  // The menu's tags.
  enum FormTag {
    kFormHgk = 0,
    kFormTkgm = 1,
    kFormTkgmA4Sheet = 2,
    kFormSirali = 3,
    kFormTkgmA4All = 12
  };

  static constexpr const char* kCaption = "Jeodezik Formatlar";
  static constexpr const char* kImportCaption = "Kart.Koord. ve Hızları Dosyadan Oku";
  static constexpr const char* kImportTitle = "Nokta Koordinat ve Hız Bilgilerini oku";
  static constexpr const char* kJdfFilter = "Jeodezik Format Dosyası (*.Jdf)|*.Jdf";
  static constexpr const char* kJdfSaveTitle = "Jeodezik Format Dosyası Kaydet";
  static constexpr const char* kJdfLoadTitle = "Jeodezik Format Dosyası Oku";
  static constexpr const char* kSaveFailed = "Dosya kaydedilirken bir hata oluştu!";
  static constexpr const char* kLoadFailed = "Dosya açılırken bir hata oluştu!";
  static constexpr const char* kTkgmA4Missing =
      "TKGM_A4_format.xls dosyasına rastlanamadı. Programı yeniden yükleyiniz!";
  static constexpr const char* kViewCaptions[3] = {"HGK Formatı", "TKGM Formatı",
                                                   "Sıralı Koordine Özet Cetveli"};

  // Display patterns.
  static constexpr const char* kPatternA = "#######0.0000";
  static constexpr const char* kSecondsPattern = "0.00000";
  static constexpr const char* kDegreesPattern = "0.0000000000";

  // Templates in the formats folder.
  static constexpr const char* kTemplateHgk = "hgk_format.xlsx";
  static constexpr const char* kTemplateTkgm = "TKGM_format.xlsx";
  static constexpr const char* kTemplateSirali = "sirali_koord.xlsx";
  static constexpr const char* kTemplateTkgmA4 = "TKGM_A4_format.xlsx";

  // The staff columns of GOREVLILER, as the boxes show them.
  static constexpr const char* kStaffColumns[6] = {"DUZENLEYEN", "DUZENL_GOREV", "PROJEMUD",
                                                   "FIRMASI",    "KONTMUH",      "KONTMUHGOREV"};

  // Binds the field rules and display texts when jeoFormat opens. `program` and
  // `ui` must outlive the sheet.
  JeoFormatSheet(Program& program, UserInterface& ui);
  ~JeoFormatSheet();
  JeoFormatSheet(const JeoFormatSheet&) = delete;
  JeoFormatSheet& operator=(const JeoFormatSheet&) = delete;

  Table& JeoFormat() const;
  Table& Gorevliler() const;

  // --- Values --------------------------------------------------------------------
  // The file label: the file last saved or loaded, "..." after an import.
  const std::string& lblFile() const { return lblFile_; }
  // The view shown; the TKGM view shows latitude and longitude as degree text.
  int ActiveView() const { return view_; }
  void SetActiveView(int view);  // RangeError outside 0..2
  // Told when a value above changes from inside the sheet.
  std::function<void()> OnValuesChanged;

  // --- Import ----------------------------------------------------------------------
  // Asks for a point file and imports it; an unreadable file is shown in the
  // error box, a file that gives no point in an information naming the first
  // refused line, and neither changes anything.
  void btnJeoFileOkuClick();
  // Imports `file`: lines of 4 to 14 words (No X Y Z [Vx Vy Vz [Epok [σφ σλ σh
  // [σx σy σz]]]]) replace the table's rows; other lines, and lines whose numbers
  // do not convert or whose point lies outside the map series, are dropped. Throws
  // FileReadError, or NoPointLineError when no line converts (an empty file too);
  // the table is then unchanged.
  void ReadPointFile(const std::filesystem::path& file);

  // --- Map sheets ------------------------------------------------------------------
  // paf100, paf50, paf25 (and so pafta25000) and pafta5000 of the current row,
  // which must be in Edit or Insert state, from its stored degree, minute and
  // second parts (empty parts count as 0). Throws RangeError outside the series.
  void ComputeMapSheets();
  // "Paftaları Hesapla": every row shown. Throws RangeError naming the first point
  // outside the series; then no row has changed.
  void actPaftalariHesaplaExecute();
  bool actPaftalariHesaplaUpdate() const;

  // --- Forms -----------------------------------------------------------------------
  // Whether the menu "Jeodezik Formatlar" is enabled (rows, no row being edited).
  bool btnPrintReportEnabled() const { return actPaftalariHesaplaUpdate(); }
  // The 1:50 000 sheets of the rows (paf100 + "-" + paf50), sorted, without
  // repeats; rows missing either part are left out.
  std::vector<std::string> Sheet50List() const;
  // A menu choice: 0 HGK, 1 TKGM, 3 ordered summary, 12 TKGM A4 for every row,
  // 2 TKGM A4 for the rows of `sheet50`. Builds the workbook and hands it over;
  // nothing happens while jeoFormat is empty.
  void miHGKClick(int tag, const std::string& sheet50 = {});
  // The workbook of a template form (tag 0, 1 or 3), a temporary file the caller
  // owns. Throws Error for a missing template.
  std::filesystem::path BuildFormReport(int tag);
  // The TKGM A4 workbook for every row, or for the rows of one 1:50 000 sheet
  // (the sheet name bound as a value). The table shows every row afterwards, also
  // after a failure. Nothing (and the message in the error box) when the template
  // is missing.
  std::optional<std::filesystem::path> BuildTkgmA4Workbook(
      const std::optional<std::string>& sheet50 = std::nullopt);
  // Fills `target`, a copy of the template, from the rows the table shows: ten
  // points a page, the template's sheet first, then ITRF-Sayfa2, ITRF-Sayfa3 …
  void FillTkgmA4Workbook(const std::filesystem::path& target);

  // --- Staff -----------------------------------------------------------------------
  // The staff row's value of a column (empty without a row).
  std::string StaffText(const std::string& column) const;
  // Typing in a staff box: edits the row (creates it in an empty table).
  void SetStaffText(const std::string& column, const std::string& text);
  // Leaving a staff box: stores the row when it is being edited.
  void DBEdit1Exit();

  // --- Geodetic-format files -------------------------------------------------------
  void actSaveJeoFormatExecute();
  bool actSaveJeoFormatUpdate() const { return actPaftalariHesaplaUpdate(); }
  void actLoadJeoFormatExecute();
  bool actLoadJeoFormatUpdate() const;
  // Writes every row of jeoFormat (a pending edit posted first) to `file`, replaced
  // whole or not at all. Throws Error.
  void SaveJdf(const std::filesystem::path& file);
  // Replaces jeoFormat's rows by the file's, as they stand there (no rule runs).
  // Throws FileReadError or JdfRefusedError; then the table keeps its rows.
  void LoadJdf(const std::filesystem::path& file);

  // The ellipsoid the rules compute on.
  TEllipsoidParams RuleEllipsoid() const;

 private:
  void Bind(Table& table);
  void Changed();
  void SetLabel(const std::string& text);

  Program& program_;
  UserInterface& ui_;
  bool bound_ = false;
  // While set (an import), the rules use it instead of looking GRS80 up per row.
  std::optional<TEllipsoidParams> importEllipsoid_;
  std::string lblFile_;
  int view_ = kHgk;
};

}  // namespace revevora
