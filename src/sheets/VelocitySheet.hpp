#pragma once
// The sheet "Hız Kestirimi": velocities of newly measured points estimated from the
// known velocities of selected reference points of the national network. Three
// in-memory tables: TUTGA (reference points: X, Y, Z, Vx, Vy, Vz in m and m/year,
// an optional epoch), YENINOKTA (the points whose velocity is wanted) and SONUC
// (the report). Grid coordinates are 3° Transverse Mercator on GRS80, GridX the
// northing and GridY the easting. UI-free: the window's view and the command-line
// tool drive the same operations.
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
#include "sheets/UserInterface.hpp"

namespace revevora {

class Program;
class Table;

class VelocitySheet {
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

  // The check-all menu of the new-point grid, by the items' tags.
  enum CheckAll { kCheckAll = 0, kUncheckAll = 1, kReverseAll = 2 };

  // Binds the sheet to its tables (display formats, SEC false for every new row).
  // The tables need not be open yet. `program` and `ui` must outlive the sheet.
  VelocitySheet(Program& program, UserInterface& ui);
  ~VelocitySheet();
  VelocitySheet(const VelocitySheet&) = delete;
  VelocitySheet& operator=(const VelocitySheet&) = delete;

  Table& Tutga() const;
  Table& YeniNokta() const;
  Table& Sonuc() const;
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
  // The method list: 0 weighted average, 1 surface polynomial. RangeError otherwise.
  int KestirmeYontemi() const { return method_; }
  void SetKestirmeYontemi(int method);

  // Told when a value above changes from inside the sheet (a read selects a zone).
  std::function<void()> OnValuesChanged;
  // The plot window's seam: redraws and toggles it once it exists.
  std::function<void()> DrawPlot;
  std::function<void()> ShowGrafik;

  // --- Reading ----------------------------------------------------------------------
  // Asks for the file, reads it, then DetectTutgaZone, TutgalaraGridHesapla and the
  // plot command. An unreadable file is reported and TUTGA is kept.
  void actTutgaOkuExecute();
  // Reads `file` into TUTGA: lines of 7 or 8 words (NO X Y Z Vx Vy Vz [EPOK]), the
  // number cut to 8 characters; other lines and lines that do not convert are
  // skipped. A number written on more than one line is read once, from its first
  // line (kListedTwice); numbers that differ but are kept alike after the cut are
  // all read and named (kNumbersCollide): both as information messages. A file
  // without lines keeps TUTGA. Throws FileReadError, TUTGA kept.
  void ReadTutgaFile(const std::filesystem::path& file);
  // Asks the coordinate type, then the file; reads it and derives the other
  // coordinates (Cartesian: the zone from the coordinates, then grid; grid: the
  // dialog's zone, then Cartesian).
  void actHizKestirYeniNoktaOkuExecute();
  // Reads `file` into YENINOKTA as `type` (0: NokNo X Y Z, 1: NokNo Sağa Yukarı h),
  // lines of 4 or 5 words after the empty quoted fields are removed. Throws
  // FileReadError, YENINOKTA kept. Derives nothing.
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
  void CheckAllRows(Table& table, int tag);
  // Sets SEC of the rows (0-based) of TUTGA or YENINOKTA, stored at once.
  void SetSelected(Table& table, int row, bool selected);
  // The number of selected rows.
  static int CountSelected(const Table& table);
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
  // none for a reference row or a row no run of this sheet added.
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
  void actHiziKestirilenleriAktarExecute();
  // Whether SONUC's row (0-based) is a reference row (painted apart).
  bool IsReferenceRow(int row) const;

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
  void actShowGrafikFrmExecute();

 private:
  void Changed();
  void BindTables();
  void DetectZone(Table& table);
  void DeriveGrid(Table& table);
  std::optional<TVelocity> Estimate(int method, long double x, long double y, long double z);
  void PrepareReferences();
  void LoadReferencePoints();
  std::vector<TReferencePoint> SelectedReferencePoints() const;
  // The ellipsoid of the derived coordinates and of the local frames.
  TEllipsoidParams Grs80Params() const;
  struct StandingRow {
    std::string no;
    double x = 0, y = 0, z = 0;
    std::optional<TPointStanding> standing;
  };
  // Appends the standings of a run's estimated points (number and coordinates as
  // written to SONUC) and returns the numbers of those outside the outline.
  std::vector<std::string> NoteStandings(std::vector<StandingRow> rows);
  void AddReferenceRows();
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
  std::vector<StandingRow> standings_;  // one per estimated SONUC row, in order
  // Per SONUC row, its index in standings_ (-1 for a reference row); rebuilt when
  // a run or the emptying changes SONUC, so a painted cell costs no scan.
  mutable std::vector<int> standingOfRow_;
  mutable bool standingOfRowStale_ = true;
  std::vector<std::string> lastOutside_;
};

}  // namespace revevora
