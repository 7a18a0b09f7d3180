#pragma once
// The sheet "Epok Kaydırma İşlemleri": the points of its table NOKTA carried
// between two epochs with their velocities, then converted to geographic and
// 3° Transverse Mercator grid coordinates, written to coordinate files and sent to
// workbooks. UI-free: the window's view and the command-line tool drive the same
// operations, and the user is asked only through UserInterface.
//
// Columns of NOKTA: the left side (X1, Y1, Z1, EPOK1) is the input, the right side
// (X2, Y2, Z2, EPOK2) the shifted coordinates; Vx, Vy, Vz in m/year; epochs in
// decimal years; ENLEM and BOYLAM in radians; GridX the northing, GridY the easting
// (false easting 500000 m), all lengths in metres.
//
// What keeps the computation sound:
// - Without a zone the grid coordinates are not computed (they stay empty and the
//   user is told): there is no central meridian to compute them on.
// - A row without source coordinates (a row read without velocities, after a shift)
//   gets empty derived values rather than stopping the whole run on a division by
//   zero; rows are written only after every row has been computed, so a failure
//   leaves NOKTA as it was.
//
// Availability rules only read. Clearing derived values whose source is gone is an
// operation of its own (ClearDerivedWithoutSource), which the window runs when
// NOKTA or the source side changes; it rewrites the table only when something is
// left to clear and is not tried again until NOKTA changes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.hpp"
#include "common/Separators.hpp"
#include "data/Value.hpp"
#include "reports/CellValue.hpp"
#include "sheets/Rows.hpp"
#include "sheets/SheetObserver.hpp"

namespace revevora {

class Program;
class RowsReportSource;
class UserInterface;

// One point of NOKTA.
struct NoktaRow {
  std::string NO;
  OptionalNumber X1, Y1, Z1;  // the left side: the coordinates read
  OptionalNumber Vx, Vy, Vz;  // m/year
  OptionalNumber EPOK1;
  OptionalNumber X2, Y2, Z2;  // the right side: shifted
  OptionalNumber EPOK2;
  OptionalNumber ENLEM, BOYLAM, h_Elipsoidal;  // radians, metres
  OptionalNumber GridX, GridY, GridZ;          // northing, easting, height
  std::optional<std::int64_t> Elipsoid_ID;
};


class EpochSheet {
 public:
  // The views of the grid, by their tags.
  enum View { kEpokKaydirma = 1, kCografi = 2, kGrid = 3 };

  // What the shift mode changes in the window (UpdateShiftModeCaptions).
  struct ShiftModeTexts {
    std::string epok1Caption;     // the EPOK1 column of the "Epok Kaydırma" view
    std::string epok2Caption;     // the EPOK2 column
    std::string noktaOkuCaption;  // the read command
    bool arsivRefEpokEnabled = false;
    bool dayanakRefEpokEnabled = false;
    std::string oteleCaption;  // the shift command
  };

  // Texts of the sheet's controls.
  static constexpr const char* kCaption = "Epok Kaydırma İşlemleri";
  static constexpr const char* kModeItems[2] = {"Dayanak noktalarını ölçü epoğuna",
                                                "Yeni noktaları arşiv ref. epoğuna"};
  static constexpr const char* kViewCaptions[3] = {"Epok Kaydırma", "Coğrafi Koordinatlar",
                                                   "Grid Koordinatları"};
  static constexpr const char* kInitialEpochLabel = ".............";
  static constexpr const char* kClearedEpochLabel = ".........";
  static constexpr const char* kDateFormat = "dd/mm/yyyy";
  static constexpr double kMaxRefEpok = 2015.0;

  // Display patterns of NOKTA's columns.
  static constexpr const char* kCoordinatePattern = "#######0.0000";
  static constexpr const char* kEpochPattern = "#.00";
  static constexpr const char* kHeightPattern = "0.0000";
  static constexpr const char* kEpochLabelPattern = "0.00";
  static constexpr const char* kEditPattern = "0.###########";

  // Sets the first shift mode. `program` and `ui` must outlive the sheet.
  EpochSheet(Program& program, UserInterface& ui);
  EpochSheet(const EpochSheet&) = delete;
  EpochSheet& operator=(const EpochSheet&) = delete;

  // --- The sheet's values -------------------------------------------------------
  int KaydirmaTipi() const { return mode_; }
  const std::optional<std::chrono::year_month_day>& OlcuTarihi() const { return date_; }
  const std::string& SonucOlcuTarihText() const { return epochLabel_; }
  // A blank edit counts as 0.
  double ArsivRefEpok() const { return arsivRefEpok_.value_or(0.0); }
  double DayanakRefEpok() const { return dayanakRefEpok_.value_or(0.0); }
  const std::optional<double>& ArsivRefEpokValue() const { return arsivRefEpok_; }
  const std::optional<double>& DayanakRefEpokValue() const { return dayanakRefEpok_; }
  // The selected entry of the zone list (0 → 24°, … 7 → 45°), or none.
  const std::optional<int>& DOMEntry() const { return domEntry_; }
  void SetDOMEntry(std::optional<int> entry);  // RangeError outside 0..7
  // The source side of the computation: 0 left, 1 right.
  int CografiGridSecim() const { return side_; }
  int ActiveView() const { return view_; }
  void SetActiveView(int view);  // RangeError outside 1..3
  const ShiftModeTexts& Texts() const { return texts_; }
  static ShiftModeTexts TextsOfMode(int mode);

  // The views: told when the rows change, the current row moves, or a value above
  // changes from inside the sheet (a read selects a zone, new rows reset the
  // side, a mode change renames).
  void AddObserver(SheetObserver* observer) { observers_.Add(observer); }
  void RemoveObserver(SheetObserver* observer) { observers_.Remove(observer); }

  // --- NOKTA ------------------------------------------------------------------------
  // NOKTA's columns, in the table's layout: ID (the row number from 1) first, and
  // six columns the layout carries empty last (SEC, X, Y, Z, DOM, EPOK).
  static const std::vector<Column<NoktaRow>>& NoktaColumns();
  const std::vector<NoktaRow>& NoktaRows() const { return rows_; }
  // NOKTA as grids, files and reports read it; its edits are the sheet's setters.
  RowSource& Nokta() { return table_; }
  const RowSource& Nokta() const { return table_; }
  // The row the commands act on (-1 for an empty table).
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);  // RangeError outside the rows
  // The grid's edit of an epoch or a velocity (EPOK1, EPOK2, Vx, Vy, Vz; RangeError
  // for another column). Makes the shifted values stale when it changes a value.
  void SetNoktaValue(int row, std::string_view column, std::optional<double> value);
  // New rows for NOKTA as a whole (the velocity sheet's estimated points): the
  // table starts again from them, from the left side, on the last row.
  void ReplaceNoktaRows(std::vector<NoktaRow> rows);

  // --- Operations -----------------------------------------------------------------
  // The read command: asks for a file, reads it (ReadPointFile), shows the read
  // error in the error box or, for a file that gives no point, an information
  // naming the first refused line, and always ends with DOMHesapla.
  void actNoktaOkuExecute();
  // Reads `file` into NOKTA: lines of 4, 7 or 8 words (number, X, Y, Z [, Vx, Vy,
  // Vz [, EPOK1]]) become rows, other lines and lines that do not convert are
  // skipped. Throws FileReadError, or NoPointLineError when no line gives a point
  // (an empty file too); NOKTA is then unchanged. Does not run DOMHesapla.
  void ReadPointFile(const std::filesystem::path& file);
  // The zone from the longitude of the current row's left coordinates.
  void DOMHesapla();

  void grpKaydirmaTipiChanging(int NewIndex);  // RangeError outside 0..1
  void UpdateShiftModeCaptions(int mode);

  // The measurement date; none is the empty date ("Sil"). Writes MeasurementEpoch
  // into EPOK2 (mode 0) or EPOK1 (mode 1) of every row. A date that does not exist
  // (31 February) is refused with an information message naming it; the date then
  // counts as empty and the epoch column it fills is emptied, so that no shift
  // uses an epoch of a date the user did not mean. The result tells whether the
  // date was taken.
  bool edOlcuTarihiDateTimeChange(std::optional<std::chrono::year_month_day> date);
  // The reference epochs, none for a blank edit. A value outside 0 to 2015 (or not
  // a number) is refused with an information message; the edit then counts as
  // blank and the epoch column it fills is emptied (an edit refreshed at every
  // keystroke has written the digits typed before the refused one). The result
  // tells whether the value was taken.
  bool edArsivRefEpokChange(std::optional<double> epoch);
  bool edDayanakRefEpokChange(std::optional<double> epoch);

  // Whether the shifted (X2, Y2, Z2) or the derived (geographic and grid) values
  // belong to an older date, epoch, velocity, ellipsoid, zone or source side than
  // the sheet's: set by those changes, cleared by the shift and the computation.
  // Stale values stay visible (the view marks them) but are not saved or exported.
  bool ShiftStale() const { return shiftStale_; }
  bool DerivedStale() const { return derivedStale_; }

  // Gives every row the ellipsoid `id` (Elipsoid.ID).
  void ElipsoidSec(std::int64_t id);

  void actOteleExecute();
  bool actOteleUpdate() const;

  // The computation. Without a zone only the geographic coordinates are computed
  // and the user is told; without an ellipsoid on the first row nothing is
  // computed and the user is told to choose one.
  void actCalculateCogAndGridCoordinatesExecute();
  bool actCalculateCogAndGridCoordinatesUpdate() const { return CheckComputeSource(); }
  // Whether the current row has the source side's X (X1 left, X2 right).
  bool CheckComputeSource() const;
  // Derived values must not outlive their source: when the source check fails on a
  // table that is not empty, every row's geographic and grid values become 0.
  // Nothing is written when nothing is left to clear, nor again while NOKTA is
  // unchanged since the last clearing.
  void ClearDerivedWithoutSource();
  // Whether the right source choice is usable (the current row has X2).
  bool SagKaynakEnabled() const;
  void rgCografiGridSecimChanging(int NewIndex);  // RangeError outside 0..1
  // Recomputes when the source check answers yes, clears derived values otherwise.
  void rgCografiGridSecimClick();

  // The coordinate file of the active view (1: NO X2 Y2 Z2, 3: NO GridY GridX GridZ).
  void actSaveNoktaExecute();
  bool actSaveNoktaUpdate() const;
  // The command's caption, which follows the view ("KARTEZYEN …", "GRID …", or
  // empty for the geographic view, which saves no file).
  const std::string& actSaveNoktaCaption() const { return saveCaption_; }
  // Writes the file for view 1 or 3: "," between the fields for a ".csv" name
  // (letter case ignored), one space otherwise; numbers in the display pattern with
  // the program's separators; lines ended by CR LF. The file is replaced whole or not
  // at all. Throws Error when it cannot be written.
  void WriteCoordinateFile(const std::filesystem::path& file, int view) const;
  static constexpr const char* kFilterCartesian =
      "Text Dosyası (*.txt)|*.txt|Virgülle Ayrılmış Dosya (*.csv)|*.csv";
  static constexpr const char* kFilterGrid =
      "Text Dosyası (*.txt)|*.txt|Virgülle Ayrılmış Dosya (*.csv)|*.csv|"
      "Netcad Nokta Dosyası (*.ncn)|*.ncn";

  // The workbook of the active view, handed to the spreadsheet program.
  void actSendToExcelExecute();
  bool actSendToExcelUpdate() const;
  std::string actSendToExcelHint() const;
  // Fills the template of `view` from NOKTA and returns the temporary workbook
  // (the caller owns the file). Throws Error for a missing template.
  std::filesystem::path BuildExcelReport(int view);

  // Whether any row of NOKTA has a value in `column`, wherever the current row is
  // (for callers without a current row, such as the command-line tool).
  bool ColumnHasValues(const std::string& column) const;

  // The texts of the report keys of this sheet, as the main sheet shows them.
  std::string TarihText() const;      // "dd/mm/yyyy", empty without a date
  std::string GpsGunuText() const;    // day of year, empty without a date
  std::string RefEpokText() const;    // archive epoch rounded to a whole year
  std::string HangiEpokText() const;  // "REFERANS" or "ÖLÇÜ"

  // The program's regional separators.
  const Separators& GetSeparators() const;

 private:
  // NOKTA for readers outside the sheet.
  class NoktaTable : public TypedRows<NoktaRow> {
   public:
    explicit NoktaTable(EpochSheet& sheet);
    std::string TextAt(int row, int column, bool display) const override;
    bool Editable(int column) const override;
    void SetTextAt(int row, int column, const std::string& text) override;
    int CurrentRow() const override { return sheet_.current_; }
    void SetCurrentRow(int row) override { sheet_.SetCurrentRow(row); }

   private:
    EpochSheet& sheet_;
  };

  // Whether the current row of NOKTA has a value in `column`.
  bool HasCurrentValue(OptionalNumber NoktaRow::*column) const;
  bool ColumnHasValues(OptionalNumber NoktaRow::*column) const;
  void Changed();
  // NOKTA's rows changed: derived values may be back; the views reset.
  void RowsChanged();
  // Sets `column` of every row to `value`.
  void SetEveryRow(OptionalNumber NoktaRow::*column, std::optional<double> value);
  bool SheetKey(const RowsReportSource& source, const std::string& field, CellValue& value,
                bool subSheet) const;
  // An epoch or velocity changed: the shifted values (and what was derived from
  // them) are stale.
  void ShiftInputChanged();
  void DerivedInputChanged();
  // Empties the epoch column `column` of every row (a refused date or epoch).
  void ClearEpochColumn(OptionalNumber NoktaRow::*column);
  bool HasEllipsoid() const;

  Program& program_;
  UserInterface& ui_;
  std::vector<NoktaRow> rows_;
  int current_ = -1;
  NoktaTable table_{*this};
  SheetObservers observers_;
  // Whether derived values may be left that the source check would clear: false
  // after a clearing, true again when NOKTA's rows change.
  bool derivedMayRemain_ = true;
  int mode_ = 0;
  std::optional<std::chrono::year_month_day> date_;
  std::string epochLabel_ = kInitialEpochLabel;
  std::optional<double> arsivRefEpok_;
  std::optional<double> dayanakRefEpok_;
  std::optional<int> domEntry_;
  int side_ = 0;
  bool shiftStale_ = false;
  bool derivedStale_ = false;
  int view_ = kEpokKaydirma;
  ShiftModeTexts texts_;
  std::string saveCaption_;
};

}  // namespace revevora
