#pragma once
// The sheet "Hız Kestirimi": velocities of newly measured points estimated from the
// known velocities of selected reference points of the national network. Three
// tables: TUTGA (reference points: X, Y, Z, Vx, Vy, Vz in m and m/year, an
// optional epoch) and YENINOKTA (the points whose velocity is wanted), both
// in-memory tables, and SONUC (the report), rows held by the sheet. Grid
// coordinates are 3° Transverse Mercator on GRS80, GridX the northing and GridY
// the easting. UI-free: the window's view and the command-line tool drive the same
// operations.
//
// The run computes every estimated row before SONUC is written, so a fault in the
// middle (a singular normal matrix, a value that is not finite) leaves the report
// as it was and is reported with a Turkish message; no NaN reaches a table.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Separators.hpp"
#include "estimation/CrossValidation.hpp"
#include "estimation/Estimators.hpp"
#include "plot/PlotPointSource.hpp"
#include "sheets/Rows.hpp"
#include "sheets/SheetObserver.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {

class Program;
class Table;

// One row of the report SONUC: a reference point (UsedRef "REFERANS", its
// coordinates and velocity as read, the reference epoch) or an estimated point.
struct SonucRow {
  std::string NO;
  OptionalNumber X, Y, Z;     // m
  OptionalNumber VX, VY, VZ;  // m/year
  OptionalNumber EPOK;
  std::string UsedRef;  // the references' numbers joined by ';', or "REFERANS"
  // What the view shows beside the report's columns, which the table, its CSV and
  // its workbook do not carry: the method that estimated the row and where the
  // point stands among the references (none for a reference row, or for a
  // reference set whose outline cannot be formed).
  std::optional<int> method;
  std::optional<TPointStanding> standing;
};

// One row of TUTGA: a reference point as its file gave it (NO cut to
// kTutgaNumberWidth characters, the velocity's epoch when the line had one), its
// tick and the grid coordinates derived in the chosen zone. The row's ID is its
// index + 1: rows are only read in bulk and never deleted one by one.
struct TutgaRow {
  bool SEC = false;
  std::string NO;
  OptionalNumber X, Y, Z;     // m
  OptionalNumber Vx, Vy, Vz;  // m/year
  OptionalNumber EPOK;
  OptionalNumber GridX, GridY;  // northing, easting (m)
};

// One row of YENINOKTA: a point whose velocity is wanted, read as Cartesian or
// as grid coordinates, the other set derived in the chosen zone.
struct YeniNoktaRow {
  bool SEC = false;
  std::string NokNo;
  OptionalNumber X, Y, Z;              // m
  OptionalNumber GridY, GridX, GridZ;  // easting, northing, height (m)
};

class VelocitySheet : public PlotPointSource {
 public:
  // Texts of the sheet.
  static constexpr const char* kCaption = "Hız Kestirimi";
  static constexpr const char* kMethodItems[2] = {"Ağırlıklı Ortalama", "Yüzey Polinomu"};
  static constexpr const char* kReferenceRow = "REFERANS";
  static constexpr const char* kCoordinatePattern = "#######0.0000";
  static constexpr const char* kNewPointCoordinatePattern = "######0.0000";
  static constexpr const char* kNewPointGridPattern = "######0.000";
  static constexpr const char* kEpochEditPattern = "0.00";
  static constexpr double kMaxEpochEdit = 2050.0;
  static constexpr double kFirstEpoch = 1980.0;
  static constexpr double kLastEpoch = 2030.0;
  static constexpr const char* kRefEpochRefused =
      "Tutga referans epok değeri kabul edilebilir sınırlar içinde değil!";
  static constexpr const char* kEpochRefused =
      "Ölçü epok değeri kabul edilebilir sınırlar içinde değil!";
  // "%s" is the new point's number.
  static constexpr const char* kAlreadyReference =
      "%s noktası zaten TUTGA noktası. Hız hesabına gerek yok!";
  static constexpr const char* kNoCoordinates =
      "%s noktasının kartezyen koordinatları yok. Hızı kestirilemedi!";
  // The width of TUTGA's NO: a longer point number is kept as its first 8 characters.
  static constexpr int kTutgaNumberWidth = 8;
  // "%s" lists the numbers as the file wrote them, each group with the number kept.
  static constexpr const char* kNumbersCollide =
      "TUTGA nokta numaraları 8 karakterle saklanır; şu noktalar aynı numarayla okundu: %s. "
      "Bu noktalar numaralarıyla ayırt edilemez!";
  // "%s" lists the numbers.
  static constexpr const char* kListedTwice =
      "TUTGA dosyasında birden çok kez yazılmış noktalar: %s. Her birinin yalnız ilk satırı "
      "okundu.";
  // "%s" is the number that several selected reference points share.
  static constexpr const char* kAmbiguousSelection =
      "%s numarası birden çok işaretli TUTGA noktasında var; raporda hangisinin kullanıldığı "
      "ayırt edilemez. Bu noktalardan yalnız birini işaretleyin!";

  // The sheet's two point tables, as the selection calls name them.
  enum PointList { kReferencePoints = 0, kNewPoints = 1 };

  // The check-all menu of the new-point grid, by the items' tags.
  enum CheckAll { kCheckAll = 0, kUncheckAll = 1, kReverseAll = 2 };

  // Binds the sheet to its tables (display formats, SEC false for every new row).
  // The tables need not be open yet. `program` and `ui` must outlive the sheet.
  VelocitySheet(Program& program, UserInterface& ui);
  ~VelocitySheet() override;
  VelocitySheet(const VelocitySheet&) = delete;
  VelocitySheet& operator=(const VelocitySheet&) = delete;

  Table& Tutga() const;

  // --- YENINOKTA --------------------------------------------------------------------
  const std::vector<YeniNoktaRow>& YeniNoktaRows() const { return yeniRows_; }
  // YENINOKTA as grids and files read it: only SEC is edited (SetSelected).
  RowSource& YeniNokta() { return yeni_; }
  const RowSource& YeniNokta() const { return yeni_; }
  // Replaces the rows in bulk; the current row stands on the last row.
  void ReplaceYeniNoktaRows(std::vector<YeniNoktaRow> rows);
  // The table's current row (-1 when empty); RangeError outside the rows.
  void SetYeniNoktaCurrentRow(int row);
  // The views of YENINOKTA's rows: told when its rows change or its current row
  // moves.
  void AddYeniNoktaObserver(SheetObserver* observer) { yeniObservers_.Add(observer); }
  void RemoveYeniNoktaObserver(SheetObserver* observer) { yeniObservers_.Remove(observer); }

  // --- SONUC ------------------------------------------------------------------------
  // SONUC's columns, as its CSV and workbook carry them.
  static const std::vector<Column<SonucRow>>& SonucColumns();
  // The column layouts of TUTGA and YENINOKTA, in the order their grids, CSV
  // files and backups carry them.
  static const std::vector<Column<TutgaRow>>& TutgaColumns();
  static const std::vector<Column<YeniNoktaRow>>& YeniNoktaColumns();
  const std::vector<SonucRow>& SonucRows() const { return sonucRows_; }
  // SONUC as grids, files and reports read it (nothing in it is edited).
  RowSource& Sonuc() { return sonuc_; }
  const RowSource& Sonuc() const { return sonuc_; }
  // The report's current row (-1 for an empty report); RangeError outside the rows.
  int SonucCurrentRow() const { return sonucCurrent_; }
  void SetSonucCurrentRow(int row);
  // The views of SONUC's rows: told when the report's rows change or its current
  // row moves.
  void AddSonucObserver(SheetObserver* observer) { sonucObservers_.Add(observer); }
  void RemoveSonucObserver(SheetObserver* observer) { sonucObservers_.Remove(observer); }
  // The views of the sheet's values: told (AvailabilityChanged) when a value below
  // changes from inside the sheet (a read selects a zone).
  void AddObserver(SheetObserver* observer) { observers_.Add(observer); }
  void RemoveObserver(SheetObserver* observer) { observers_.Remove(observer); }
  // The program's regional separators.
  const Separators& GetSeparators() const;

  // --- The sheet's values -----------------------------------------------------------
  // The selected zone entry of cbDOM (0 → 24°, … 7 → 45°), or none.
  const std::optional<int>& DOMEntry() const { return domEntry_; }
  // Selects an entry by code: nothing is recomputed. RangeError outside 0..7.
  void SetDOMEntry(std::optional<int> entry);
  // The epoch edits; none for a blank edit, which counts as 0.
  const std::optional<double>& TutgaRefEpokValue() const { return tutgaRefEpok_; }
  const std::optional<double>& OlcuEpokValue() const { return olcuEpok_; }
  double TutgaRefEpok() const { return tutgaRefEpok_.value_or(0.0); }
  double OlcuEpok() const { return olcuEpok_.value_or(0.0); }
  // The edits take values up to 2050; RangeError above it or for a non-finite one.
  void SetTutgaRefEpok(std::optional<double> epoch);
  void SetOlcuEpok(std::optional<double> epoch);
  // The edits as the user types them: a value above 2050 (or negative) is refused
  // with an information message and the edit counts as blank, so that the run
  // refuses it rather than estimating with the digits typed before. The result
  // tells whether the value was taken.
  bool edTutgaRefEpokChange(std::optional<double> epoch);
  bool edOlcuEpokChange(std::optional<double> epoch);
  // The method list: 0 weighted average, 1 surface polynomial. RangeError otherwise.
  int KestirmeYontemi() const { return method_; }
  void SetKestirmeYontemi(int method);

  // The plot window's seam: redraws and toggles it once it exists.
  std::function<void()> DrawPlot;
  std::function<void()> ShowGrafik;

  // --- Reading ----------------------------------------------------------------------
  // Asks for the file, reads it, then DetectTutgaZone, TutgalaraGridHesapla and the
  // plot command. An unreadable file (error box) or one that gives no point
  // (information, naming the first refused line) is reported and TUTGA is kept.
  void actTutgaOkuExecute();
  // Reads `file` into TUTGA: lines of 7 or 8 words (NO X Y Z Vx Vy Vz [EPOK]), the
  // number cut to 8 characters; other lines and lines that do not convert are
  // skipped. A number written on more than one line is read once, from its first
  // line (kListedTwice); numbers that differ but are kept alike after the cut are
  // all read and named (kNumbersCollide): both as information messages. Throws
  // FileReadError, or NoPointLineError when no line gives a point (an empty file
  // too); TUTGA is then kept.
  void ReadTutgaFile(const std::filesystem::path& file);
  // Asks the coordinate type, then the file; reads it and derives the other
  // coordinates (Cartesian: the zone from the coordinates, then grid; grid: the
  // dialog's zone, then Cartesian).
  void actHizKestirYeniNoktaOkuExecute();
  // Reads `file` into YENINOKTA as `type` (0: NokNo X Y Z, 1: NokNo Sağa Yukarı h),
  // lines of 4 or 5 words after the empty quoted fields are removed. Throws
  // FileReadError, or NoPointLineError when no line gives a point; YENINOKTA is
  // then kept. Derives nothing.
  void ReadNewPointFile(const std::filesystem::path& file, int type);

  // The zone from the current row's longitude; by code (nothing recomputed).
  void DetectTutgaZone();
  void DetectNewPointZone();
  // The user chose a zone: both tables' grid coordinates are recomputed.
  void cbDOMChange(std::optional<int> entry);
  void NoktalaraGridHesapla();
  void TutgalaraGridHesapla();
  void NoktalaraKartezyenHesapla();

  // --- Selection --------------------------------------------------------------------
  // Whether the check-all menu's items are enabled (YENINOKTA is not empty).
  bool puHizKestirNoktaPopup() const;
  // One of CheckAll on every YENINOKTA row. RangeError for another tag.
  void miCheckAllClick(int tag);
  // The same on every row of TUTGA or YENINOKTA (the reference grid's menu).
  void CheckAllRows(PointList which, int tag);
  // Sets SEC of the row (0-based) of TUTGA or YENINOKTA, stored at once.
  void SetSelected(PointList which, int row, bool selected);
  // The number of selected rows.
  int CountSelected(PointList which) const;
  // A number that two or more selected TUTGA rows share, if any: a run from such a
  // selection could not say in its report which point it used, so it is refused.
  std::optional<std::string> AmbiguousTutgaSelection() const;

  // --- The run ----------------------------------------------------------------------
  bool actNoktaKestirUpdate() const;
  void actNoktaKestirExecute();
  // The two drivers; each returns the number of estimated rows added. Both throw
  // Error(kAmbiguousSelection) before anything is computed when
  // AmbiguousTutgaSelection names a number; actNoktaKestirExecute shows it as an
  // information message.
  int EstimateByWeightedAverage();
  int EstimateBySurfacePolynomial();
  // State of the last run.
  int ReferenceCount() const { return static_cast<int>(referencePoints_.size()); }
  const std::vector<TReferencePoint>& ReferencePoints() const { return referencePoints_; }
  const std::string& UsedRefText() const { return usedRefText_; }
  const TSurfacePolynomial& Polynomial() const { return polynomial_; }
  // Start-up: sizes the surface polynomial's matrices.
  void CreateEstimationMatrices();

  // --- Cross-validation ("Çapraz Doğrulama") ---------------------------------------
  static constexpr const char* kCrossValidationCaption = "Çapraz Doğrulama";
  // Available with at least 4 selected references: each left-out station is
  // estimated from the other selected ones, and an estimate needs 3.
  bool actCaprazDogrulamaUpdate() const;
  // Checks the epochs as the run does (a refused epoch is the run's message and
  // gives none), then CaprazDogrula.
  std::optional<std::array<TCrossValidation, 2>> actCaprazDogrulamaExecute();
  // Leave-one-out over the selected references carried to the measurement epoch
  // (as the run carries them), with both methods, indexed by the method list.
  // Changes no table and not the state of the last run. Throws RangeError for
  // fewer than 4 selected references.
  std::array<TCrossValidation, 2> CaprazDogrula() const;
  // One line on a method's figures, mm/year with two decimals and `separators`:
  // "Ağırlıklı Ortalama: 5 nokta kestirildi, 1 nokta kestirilemedi. Yatay: RMS …
  // mm/yıl, en büyük … mm/yıl (T002). Düşey: RMS … mm/yıl, en büyük … (T003)."
  static std::string CrossValidationSummaryText(const TCrossValidation& cv,
                                                const Separators& separators);
  // Which method has the smaller horizontal RMS, as a sentence.
  static std::string BetterMethodText(const std::array<TCrossValidation, 2>& both);

  // --- Where the estimated points stand (the report's view-only column) ----------
  // For an estimated SONUC row (0-based): its nearest selected reference and
  // whether it lies outside their outline, as computed by the run that added it;
  // none for a reference row or outside the rows.
  std::optional<TPointStanding> Standing(int sonucRow) const;
  // The notice after a run whose points lie outside the references' outline.
  static constexpr const char* kOutsideOutline =
      "Seçili TUTGA noktalarının çevrelediği alanın dışında kalan noktalar: %s. Bu "
      "noktaların hızları ara değer değil dış kestirimdir (yüzey polinomunda daha da "
      "belirgin); dikkatle kullanın!";

  // --- The report -------------------------------------------------------------------
  bool actClearHizRaporTableUpdate() const { return actHizRaporToExcelUpdate(); }
  void actClearHizRaporTableExecute();
  bool actHizRaporToExcelUpdate() const;
  void actHizRaporToExcelExecute();
  // Fills "HizHesabi.xlsx" from SONUC and returns the temporary workbook (the caller
  // owns the file). Throws Error for a missing template.
  std::filesystem::path BuildExcelReport();
  bool actHiziKestirilenleriAktarUpdate() const { return actHizRaporToExcelUpdate(); }
  // Shows the epoch sheet and fills NOKTA with the estimated (not reference) rows.
  // When a point has more than one estimated row (runs with both methods), the
  // user is asked first, naming the points; No hands nothing over.
  void actHiziKestirilenleriAktarExecute();
  // The hand-over itself, without the question (the command-line tool's single run).
  void HandOverEstimatedRows();
  // The numbers of the points with more than one estimated row in SONUC, in the
  // order of their first row.
  std::vector<std::string> RepeatedEstimatedPoints() const;
  // Whether SONUC's row (0-based) is a reference row (painted apart).
  bool IsReferenceRow(int row) const;
  // The method (0 weighted average, 1 surface polynomial) that estimated SONUC's
  // row, for the view: none for a reference row or outside the rows. It is not
  // one of SONUC's columns, so the report's CSV and workbook keep their columns.
  std::optional<int> MethodOfRow(int row) const;

  // --- Saving the selected reference points ---------------------------------------
  // Ctrl+S on the reference grid (key 83 or 115 with Ctrl): asks for a file and
  // writes the selected points. Other keys do nothing; the result tells whether
  // the key was taken.
  bool grdTutgaDBTableViewKeyDown(int key, bool ctrl);
  // Writes "NO X Y Z Vx Vy Vz" of every selected TUTGA row, CR LF after each; the
  // file is replaced whole or not at all. Throws FileWriteError.
  void WriteSelectedReferences(const std::filesystem::path& file) const;

  // --- Plot -------------------------------------------------------------------------
  bool actShowGrafikFrmUpdate() const;
  // The points the plot draws: TUTGA's and YENINOKTA's rows (GridX north, GridY
  // east); a flip from the plot is stored at once.
  std::vector<PlotSourcePoint> ReferencePlotPoints() const override;
  std::vector<PlotSourcePoint> NewPlotPoints() const override;
  void FlipPlotSelection(bool reference, int row) override;
  void actShowGrafikFrmExecute();

 private:
  void Changed();
  void BindTables();
  void DetectZone(OptionalNumber x, OptionalNumber y);
  void DeriveGrid(Table& table);
  std::optional<TVelocity> Estimate(int method, long double x, long double y, long double z);
  void PrepareReferences();
  void LoadReferencePoints();
  std::vector<TReferencePoint> SelectedReferencePoints() const;
  // The ellipsoid of the derived coordinates and of the local frames.
  TEllipsoidParams Grs80Params() const;
  // SONUC for readers outside the sheet.
  class SonucTable : public TypedRows<SonucRow> {
   public:
    explicit SonucTable(VelocitySheet& sheet);
    int CurrentRow() const override { return sheet_.sonucCurrent_; }
    void SetCurrentRow(int row) override { sheet_.SetSonucCurrentRow(row); }

   private:
    VelocitySheet& sheet_;
  };
  // YENINOKTA for readers outside the sheet; a grid edit of SEC is SetSelected.
  class YeniNoktaTable : public TypedRows<YeniNoktaRow> {
   public:
    explicit YeniNoktaTable(VelocitySheet& sheet);
    int CurrentRow() const override { return sheet_.yeniCurrent_; }
    void SetCurrentRow(int row) override { sheet_.SetYeniNoktaCurrentRow(row); }
    bool Editable(int column) const override;
    void SetTextAt(int row, int column, const std::string& text) override;

   private:
    VelocitySheet& sheet_;
  };

  // Gives a run's estimated rows their standing among the run's references and
  // returns the numbers of those outside the outline.
  std::vector<std::string> NoteStandings(std::vector<SonucRow>& rows) const;
  // The reference rows a run puts above SONUC's rows: each TUTGA point not in the
  // report yet, the last read on top.
  std::vector<SonucRow> NewReferenceRows() const;
  void ReplaceSonucRows(std::vector<SonucRow> rows);
  int RunDriver(int method);

  Program& program_;
  UserInterface& ui_;
  std::optional<int> domEntry_;
  std::optional<double> tutgaRefEpok_;
  std::optional<double> olcuEpok_;
  int method_ = 0;
  std::vector<TReferencePoint> referencePoints_;
  std::string usedRefText_;
  TSurfacePolynomial polynomial_;
  std::vector<std::string> lastOutside_;
  std::vector<SonucRow> sonucRows_;
  int sonucCurrent_ = -1;
  SonucTable sonuc_{*this};
  std::vector<YeniNoktaRow> yeniRows_;
  int yeniCurrent_ = -1;
  YeniNoktaTable yeni_{*this};
  SheetObservers yeniObservers_;
  SheetObservers sonucObservers_;
  SheetObservers observers_;
};

}  // namespace revevora
