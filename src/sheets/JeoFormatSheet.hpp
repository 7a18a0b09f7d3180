#pragma once
// The sheet "Jeodezik Formatlar": the geodetic-format table jeoFormat, filled from a
// point file (number, X, Y, Z and optionally velocities, epoch and sigmas), its
// derived columns kept by column rules, the map sheet names, the agency forms (HGK,
// TKGM, ordered summary and the TKGM A4 pages), the staff who sign them, and the
// geodetic-format files (.Jdf). UI-free: the window's view and the command-line
// tool drive the same operations.
//
// Units: enlem_wgs84 and boylam_wgs84 are stored in radians and shown in degrees;
// lengths in metres, velocities in m/year, bas_epoğu a decimal year.
//
// Column rules, run by the sheet's setter on every assignment, also of an
// unchanged value; the values a rule sets run their own rules:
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
//   the report's table: the report walk does not move the current row, so a key
//   read from the current row would repeat one point on every row.
// - "Paftaları Hesapla" computes every row before writing any: a point outside the
//   map series stops it with a message naming the point and changes nothing.
// - A geodetic-format file is read as data, not run as SQL (see JdfFile), and a
//   refused file leaves the table as it was.
// - The TKGM A4 zone line gets its pattern back on every page, so that every page
//   shows its own first point's zone.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Separators.hpp"
#include "data/Value.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "reports/CellValue.hpp"
#include "sheets/Rows.hpp"
#include "sheets/SheetObserver.hpp"

namespace revevora {

class Program;
class Table;
class UserInterface;

// One point of jeoFormat. A text column may be empty (no value) or hold an empty
// text, which a geodetic-format file keeps apart (NULL and ''). The INTEGER
// columns (degrees, minutes, zones) are kept as numbers: a whole number is an
// integer of the table, and a file's fraction stays as the file gave it.
struct JeoFormatRow {
  using OptionalText = std::optional<std::string>;
  OptionalText sklnok_no, proje_adi, sklnok_adi, sklkisa_adi, jeodezik_no, paf250, paf100, paf50,
      paf25, datum_kodu, datum_wgs84, elipsoid_wgs84, datum_ed50, elipsoid_ed50, tesis_turu,
      kot_turu, cinsi, tesis_tarihi, tesisi_yapan, son_kesif_trh, il, ilcesi, koyu, k, gravite,
      manyetik, pafta25000, pafta5000;
  OptionalNumber x, y, z, xsig, ysig, zsig, vx, vy, vz, svx, svy, svz, enlem_wgs84, enlder_wgs84,
      enldak_wgs84, enl_san_wgs84, boylam_wgs84, boyder_wgs84, boydak_wgs84, boy_san_wgs84, elp_yuk,
      enl_sig, boy_sig, yuks_sig, dom6, saga6_wgs84, yu6_wgs84, dom3, saga3_wgs84, yu3_wgs84,
      bas_epogu, enlem_ed50, enlder_ed50, enldak_ed50, enl_san_ed50, boylam_ed50, boyder_ed50,
      boydak_ed50, boy_san_ed50, saga6_ed50, yu6_ed50, saga3_ed50, yu3_ed50, ort_yuk, dx, dy, dz,
      rx, ry, rz;
};

// A column of jeoFormat: the column and the member that holds it.
struct JeoFormatColumn {
  using Member =
      std::variant<OptionalNumber JeoFormatRow::*, JeoFormatRow::OptionalText JeoFormatRow::*>;
  ColumnInfo info;
  Member member;
};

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

  // `program` and `ui` must outlive the sheet.
  JeoFormatSheet(Program& program, UserInterface& ui);
  ~JeoFormatSheet();
  JeoFormatSheet(const JeoFormatSheet&) = delete;
  JeoFormatSheet& operator=(const JeoFormatSheet&) = delete;

  Table& Gorevliler() const;

  // --- jeoFormat -----------------------------------------------------------------
  // The columns, in the table's layout (the CSV header, the Jdf statements).
  static const std::vector<JeoFormatColumn>& Columns();
  // Every row, in table order, whatever the filter shows.
  const std::vector<JeoFormatRow>& Rows() const { return rows_; }
  // The rows the filter shows, as grids, the CSV and the forms read them; its
  // edits are the sheet's setters (latitude and longitude typed in degrees).
  RowSource& JeoFormat() { return table_; }
  const RowSource& JeoFormat() const { return table_; }
  // The row the filter shows at `shown` (an index of JeoFormat()).
  const JeoFormatRow& ShownRow(int shown) const;

  // The current row, an index of Rows() (-1: none); the common report keys read it.
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);  // RangeError outside the rows
  const JeoFormatRow* CurrentRowValues() const;

  // Sets a column of row `row` (an index of Rows()) and runs its rules (see
  // above). A text is cut to the column's length; a number column takes numbers
  // only (Error otherwise). Throws RangeError for a row or column that is not
  // there.
  void SetValue(int row, std::string_view column, const Value& value);

  // A new row to fill in, appended and made current; it is kept once a value is
  // set in it and dropped when the current row moves on while it is still empty
  // (or by CancelNewRow). False when such a row is already waiting.
  bool AppendRow();
  bool CancelNewRow();
  bool NewRowPending() const { return newRow_; }

  // The filter of the grids: the rows whose `column` holds `value` (null: the
  // empty cells), compared as the column's kind; ClearFilter shows every row.
  void SetFilter(std::string_view column, const Value& value);
  void ClearFilter();
  bool Filtered() const { return filtered_; }

  // The views: told when the rows change, the current row moves, or a value
  // (the file label, the view, the staff names) changes from inside the sheet.
  void AddObserver(SheetObserver* observer) { observers_.Add(observer); }
  void RemoveObserver(SheetObserver* observer) { observers_.Remove(observer); }

  // --- Values --------------------------------------------------------------------
  // The file label: the file last saved or loaded, "..." after an import.
  const std::string& lblFile() const { return lblFile_; }
  // The view shown; the TKGM view shows latitude and longitude as degree text.
  int ActiveView() const { return view_; }
  void SetActiveView(int view);  // RangeError outside 0..2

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
  // "Paftaları Hesapla": every row shown. Throws RangeError naming the first point
  // outside the series; then no row has changed.
  void actPaftalariHesaplaExecute();
  bool actPaftalariHesaplaUpdate() const;

  // --- Forms -----------------------------------------------------------------------
  // Whether the menu "Jeodezik Formatlar" is enabled (rows shown, no new row
  // waiting to be filled in).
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
  // Fills `target`, a copy of the template, from the rows the filter shows: ten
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
  // Writes every row of jeoFormat to `file`, replaced whole or not at all. Throws
  // Error.
  void SaveJdf(const std::filesystem::path& file);
  // Replaces jeoFormat's rows by the file's, as they stand there (no rule runs).
  // Throws FileReadError or JdfRefusedError; then the table keeps its rows. The
  // file's text is read into rows statement by statement: only the text and the
  // rows are held, never a value apart from its row.
  void LoadJdf(const std::filesystem::path& file);

  // The ellipsoid the rules compute on.
  TEllipsoidParams RuleEllipsoid() const;

 private:
  // jeoFormat for readers outside the sheet: the rows the filter shows.
  class JeoTable : public RowSource {
   public:
    explicit JeoTable(JeoFormatSheet& sheet) : sheet_(sheet) {}
    std::string_view TableName() const override { return "jeoFormat"; }
    int RowCount() const override;
    int ColumnCount() const override { return static_cast<int>(Columns().size()); }
    const ColumnInfo& ColumnAt(int column) const override;
    Value ValueAt(int row, int column) const override;
    std::string TextAt(int row, int column, bool display) const override;
    const Separators& NumberSeparators() const override;
    int CurrentRow() const override;
    void SetCurrentRow(int row) override;
    bool Editable(int column) const override;
    void SetTextAt(int row, int column, const std::string& text) override;

   private:
    JeoFormatSheet& sheet_;
  };

  int RowOf(int shown) const;
  int ShownOf(int row) const;
  // Shows the rows `keep` answers yes for.
  template <class Keep>
  void Filter(const Keep& keep);
  void SetNumber(JeoFormatRow& row, OptionalNumber JeoFormatRow::*member,
                 std::optional<double> value);
  void SetText(JeoFormatRow& row, JeoFormatRow::OptionalText JeoFormatRow::*member,
               std::optional<std::string> value);
  void ZoneRule(JeoFormatRow& row, int width, OptionalNumber JeoFormatRow::*zone,
                OptionalNumber JeoFormatRow::*easting, OptionalNumber JeoFormatRow::*northing);
  // paf100, paf50, paf25 (and so pafta25000) and pafta5000 of `row`, computed
  // from its stored degree, minute and second parts (empty parts count as 0).
  struct MapSheetNames {
    std::string paf100, paf50, paf25, pafta5000;
  };
  static MapSheetNames MapSheetsOf(const JeoFormatRow& row);  // RangeError outside the series
  void SetMapSheets(JeoFormatRow& row, const MapSheetNames& names);
  // Drops a new row nobody filled in.
  void DropEmptyNewRow();
  // Replaces every row; the filter goes, the current row is `current`.
  void ReplaceRows(std::vector<JeoFormatRow> rows, int current);
  void Changed();
  void SetLabel(const std::string& text);

  Program& program_;
  UserInterface& ui_;
  std::vector<JeoFormatRow> rows_;
  JeoTable table_{*this};
  SheetObservers observers_;
  int current_ = -1;
  bool newRow_ = false;
  bool filtered_ = false;
  std::vector<int> shown_;  // the rows shown while filtered, in table order
  // While set (an import), the rules use it instead of looking GRS80 up per row.
  std::optional<TEllipsoidParams> importEllipsoid_;
  std::string lblFile_;
  int view_ = kHgk;
};

}  // namespace revevora
