#pragma once
// The sheet "Dönüşüm Testi": the common points of two plane systems, the 2D
// Helmert or affine transformation over the points the user ticks ("Elle") or
// over every combination the criteria accept ("Otomatik"), the accepted
// combinations, the workbook, the backup (*.DYD) and the NetCAD files (*.DNS).
//
// Two in-memory tables kept in step with the program's one TDonusum2D: HELMERT2D,
// one row per engine point (rebuilt from the engine after every computation and
// load; every post of a row, from the grid, the plot or code, is copied into the
// engine first), and HELMERTSONUC2D, one row per solution. Any change of points,
// kind, calculation type or criteria empties the results, so a result row always
// belongs to the points and settings on screen.
//
// The criteria group is held as plain values, one entry per control in the order
// a backup stores them, with the enabled state each has; the view shows them.
//
// UI-free: the view answers the hooks below (repaint, progress, pending events);
// the command-line tool leaves them empty.
#include <cstdint>
#include <filesystem>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Separators.hpp"
#include "data/Value.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {

class Database;
class Program;
class Table;
class TDonusum2D;
enum TCriterion : std::uint8_t;

class TransformSheet {
 public:
  // Texts of the sheet.
  static constexpr const char* kCaption = "Dönüşüm Testi";
  static constexpr const char* kKindItems[2] = {"2D - Helmert", "2D - Affine"};
  static constexpr const char* kHesapTuruItems[2] = {"Otomatik", "Elle"};
  static constexpr const char* kHesapSirasiItems[2] = {"Çok noktadan aza", "Az noktadan çoğa"};
  static constexpr const char* kDeleteCaption = "Silme Onayı";
  static constexpr const char* kDeleteQuestion =
      "Çok sayıda dönüşüm sonucunu, yaptığınız bu işlem sonucunda silmek üzeresiniz. Silmek "
      "üzere olduğunuz bu sonuçları kaydetmediymesiniz sonuçları kaybedebilirsiniz. Buna rağmen "
      "devam etmek için Evet'e iptal etmek için Hayır'a tıklayın";
  static constexpr const char* kUnsavedQuestion =
      "Otomatik hesabın sonuçları kaydedilmedi. Yapmak üzere olduğunuz bu işlem sonucunda "
      "silinecekler. Buna rağmen devam etmek için Evet'e iptal etmek için Hayır'a tıklayın";
  static constexpr const char* kCountMessage =
      " adet olası sonuç var. İşlem bitene kadar bekleyebilir ya da isteğinize göre işleme son "
      "verebilirsiniz!";
  static constexpr const char* kCountPattern = "###,###,###,###,###";
  static constexpr const char* kResultsFooter = "Toplam Sonuç : ";
  // More result rows than this make a kind change ask first.
  static constexpr int kAskAboveRows = 5000;
  // The results grid repaints after this many new rows during a search.
  static constexpr int kRefreshRows = 1000;
  static constexpr int kProgressParts = 100;
  static constexpr int kDnsPointLines = 400;
  // The length of NOKNO in HELMERT2D, in characters.
  static constexpr std::size_t kNokNoLength = 20;

  // The kinds of control in the criteria group, as a backup stores them.
  enum class ControlKind { Label, CheckBox, NumberEdit };
  struct CriteriaControl {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string caption;  // labels and check boxes
    bool enabled = true;
    bool checked = false;  // check boxes
    std::string text;      // numeric edits, as shown
    // Numeric edits: the values a user may enter (blank always, meaning the
    // edit's blank value). What the sheet itself writes may lie outside, as the
    // point count of a small set does.
    int low = 0;
    int high = 999999999;
    bool typed = false;  // the text is the user's, not yet checked against the range
  };
  // One item of the mandatory-point list.
  struct ZorunluItem {
    std::string text;
    bool checked = false;
  };
  // The background of a cell of the points grid.
  enum class CellTint { None, Consistent, Inconsistent };

  TransformSheet(Program& program, UserInterface& ui);
  ~TransformSheet();
  TransformSheet(const TransformSheet&) = delete;
  TransformSheet& operator=(const TransformSheet&) = delete;

  Table& Helmert() const;
  Table& Sonuc() const;
  // The program's engine; Error before the start created it.
  TDonusum2D& Engine() const;
  const Separators& GetSeparators() const;

  // Whether the automatic combination search is running. While it runs the user
  // stays on this sheet.
  bool SearchRunning() const { return searchRunning_; }
  void SetSearchRunning(bool running) { searchRunning_ = running; }

  // --- Hooks the view answers ------------------------------------------------------
  // The plot window redraws (after loads, edits and computations).
  std::function<void()> DrawPlot;
  // A value below changed from inside the sheet (a load, a restore, a click rule).
  std::function<void()> OnValuesChanged;
  // The search starts (true) or ends (false): panels disabled, status bar shown.
  std::function<void(bool running)> OnSearchShown;
  // The progress bar: parts of kProgressParts complete.
  std::function<void(int parts)> OnProgress;
  // What the progress bar shows beside it: combinations done of the count, results
  // so far and the time left, estimated from the pace so far.
  std::string SearchProgressText() const;
  static std::string SearchProgressText(std::int64_t done, std::int64_t total,
                                        std::int64_t results, double elapsedSeconds,
                                        const Separators& sep);
  // Runs the pending user-interface events, so the stop buttons can be clicked.
  std::function<void()> ProcessPendingEvents;
  // The results grid repaints from the rows the table already holds, while its
  // views are suspended during a search.
  std::function<void()> RepaintResults;

  // --- The sheet's values ---------------------------------------------------------
  int DonusumTuruIndex() const { return donusumTuru_; }
  int HesapTuru() const { return hesapTuru_; }
  int HesapSirasi() const { return hesapSirasi_; }
  // The criteria group is enabled only in "Otomatik".
  bool CriteriaGroupEnabled() const { return hesapTuru_ == 0; }
  const std::vector<CriteriaControl>& CriteriaControls() const { return controls_; }
  // Error for a name the group does not hold.
  const CriteriaControl& Control(std::string_view name) const;
  bool Checked(std::string_view name) const { return Control(name).checked; }
  bool Enabled(std::string_view name) const { return Control(name).enabled; }
  const std::string& EditText(std::string_view name) const { return Control(name).text; }
  // A check box ticked or unticked by the user: when the state changes, its click
  // operation runs.
  void SetChecked(std::string_view name, bool checked);
  // A numeric edit typed into: digits only, or empty. RangeError otherwise. The
  // value takes effect when the edit is left or the search starts.
  void SetEditText(std::string_view name, const std::string& text);
  const std::vector<ZorunluItem>& ZorunluList() const { return zorunlu_; }
  bool ZorunluListEnabled() const { return Enabled("cbParamZorunlu") && Checked("cbParamZorunlu"); }

  // Column rules of the grids, by kind.
  bool OlcekColumnVisible() const { return donusumTuru_ == 0; }
  bool TyColumnVisible() const { return donusumTuru_ == 1; }
  const char* TColumnCaption() const { return donusumTuru_ == 0 ? "T" : "Tx"; }
  std::string ResultsFooter() const;
  // The background of a cell of HELMERT2D (row 0-based, column by name).
  CellTint CellColour(int row, std::string_view field) const;
  // A common point that a solution by hand left out, carried by that solution's
  // coefficients: its transformed system-1 coordinates and their differences to
  // system 2 (transformed minus system 2, as the corrections), in metres. Shown
  // by the points grid as a check point; the table and the reports keep the row
  // as it is. Empty for a point of the solution, a point without both systems,
  // or when the result shown is not a solution by hand.
  struct CheckPoint {
    double x = 0, y = 0;    // transformed northing and easting
    double vx = 0, vy = 0;  // differences
  };
  std::optional<CheckPoint> CheckPointAt(int row) const;
  // Ticks (0), unticks (1) or reverses (2) every point, each through the row edit.
  void CheckAllPoints(int tag);

  // --- Kind, calculation type, order -----------------------------------------------
  // The kind list changed. False when the user refused to drop more than
  // kAskAboveRows results: the view puts the list back, nothing changed.
  bool cbDonusumTuruChange(int index);
  void rgHesapTuruChanging(int newIndex);
  void cbHesapSirasiChange(int index);

  // --- Criteria ---------------------------------------------------------------------
  void cbParamM0Click();
  void cbParamOlcekClick();
  void cbParamMaxDuzeltmeClick();
  void cbParamMaxNokClick();
  void cbParamMinNokClick();
  void cbParamZorunluClick();
  void cbTumuUyusumluClick();
  // The label "Zorunlu Nokta var": toggles the box and runs its click.
  void Label50Click();
  // Leaving the edit: a value outside 4..60 is refused with a message and stays
  // in the edit to be corrected; nothing is computed from it.
  void edParamMaxNokExit() { SetMaxMinNokAdedi(); }
  void edParamMinNokExit() { SetMaxMinNokAdedi(); }
  // Asks before a load drops results of a search that were not saved (Yes goes on);
  // true at once when there are none.
  bool ConfirmDropResults();
  void SetMaxMinNokAdedi();
  void SetComPareParams();
  void SendZorunluListToHelmert();
  void chkZorunluListChange(int index, bool checked);
  void LoadItemsToZorunluList();

  // --- Loading ----------------------------------------------------------------------
  void actLoadHelmertSys1Execute();
  void actLoadHelmertSys2Execute();
  void actLoadAllFromFileExecute();
  // The loads without the prompt. A file that cannot be read, holds a word that is
  // not a number or no point line at all is refused with a message (Error) and
  // the engine and both tables stay as they were.
  void LoadHelmertSys1(const std::filesystem::path& file);
  void LoadHelmertSys2(const std::filesystem::path& file);
  void LoadAllFromFile(const std::filesystem::path& file);

  // --- Tables and engine ------------------------------------------------------------
  // Rebuilds HELMERT2D from the engine.
  void UpdateHelmertTable();
  // Empties HELMERTSONUC2D; the engine's Results stay.
  void ClearHelmertSonuc();
  // The table events, bound at construction.
  void tbHelmertBeforePost(Table& table);
  void tbHelmertBeforeDelete(Table& table);
  void tbSonucHelmertAfterScroll(Table& table);
  // Rebuilds the engine's points and Results from the two tables.
  void RestoreEngineFromTables();

  // --- Calculation ------------------------------------------------------------------
  bool actCalculateDonusumGeneralUpdate() const;
  void actCalculateDonusumGeneralExecute();
  void actCalculateDonusumManuelExecute();
  void actCalculateDonusumAutoExecute();
  void OnGetOtoProgressCount(std::int64_t count);
  void OnAutoProgress(bool accepted, int index, int pointCount, const std::string& combination,
                      const std::string& m0Text, const std::string& olcekText, long double vxMax,
                      long double vyMax, bool& stop);
  void btnStopCalcClick() { stopRequest_ = 1; }
  void btnYaridaKesClick() { stopRequest_ = 2; }
  int ProgressParts() const { return progress_; }

  // --- Workbook ---------------------------------------------------------------------
  bool actSendHelmert2DToExcelUpdate() const;
  void actSendHelmert2DToExcelExecute();
  // Fills "Uyusum_Helmert2D.xlsx" or "Uyusum_Affine2D.xlsx" from the selected rows
  // of HELMERT2D and returns the temporary workbook (the caller owns the file).
  std::filesystem::path BuildExcelReport();

  // --- Backups and NetCAD files -----------------------------------------------------
  bool actSaveAllDonusum2FileUpdate() const;
  void actSaveAllDonusum2FileExecute();
  void actLoadAllDonusumResultsExecute();
  bool actDNSKaydetUpdate() const;
  void actDNSKaydetExecute();
  void actDNSTersKaydetExecute();
  // Writes the backup: the file is replaced whole or not at all; a failure raises
  // Error with its reason.
  void SaveBackup(const std::filesystem::path& file);
  // Reads a backup: points, results, kind and criteria. A file that is missing, not
  // a backup, or holds a kind other than 0 or 1 is refused with a message (Error)
  // before anything changes.
  void LoadBackup(const std::filesystem::path& file);
  // The criteria group into / from CompareParamTb of the attached schema.
  void SaveControlStates(Database& db, const std::string& schema) const;
  void RestoreControlStates(Database& db, const std::string& schema);
  // The forward and reverse NetCAD files of the current solution.
  void SaveDns(const std::filesystem::path& file);
  void SaveDnsReverse(const std::filesystem::path& file);
  void WriteDNSFile(const std::filesystem::path& file, long double A, long double B, long double C,
                    long double D, long double TX, long double TY) const;
  // The text WriteDNSFile writes (CR LF line ends).
  std::string DnsText(long double A, long double B, long double C, long double D, long double TX,
                      long double TY) const;

 private:
  // The common part of the criteria boxes' clicks: the box's dependants enabled
  // with it and its criterion set in the engine; answers whether it is ticked.
  bool CriterionBoxClicked(const char* box, TCriterion criterion);
  // After any criterion changed: the results no longer belong to the criteria.
  void CriterionChanged();

  // A switch-off for one scope: the sheet's own writes must not run the row edit
  // or the scroll reaction, also when they end by an exception.
  class Suspend {
   public:
    explicit Suspend(int& counter) : counter_(counter) { ++counter_; }
    ~Suspend() { --counter_; }
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

   private:
    int& counter_;
  };
  CriteriaControl& MutableControl(std::string_view name);
  void SetEnabled(std::string_view name, bool enabled);
  // The edit's number, `blank` for an empty edit. Throws RangeError for a value
  // the user typed outside the edit's range.
  int EditValue(std::string_view name, int blank) const;
  // Text the sheet itself puts into an edit.
  void SetShownText(std::string_view name, int value);
  // Whether an edit takes `text` as typed: digits only, no more of them than its
  // largest value has.
  static bool FitsEdit(const CriteriaControl& c, const std::string& text);
  void Changed();
  void BindTables();
  void RunClick(std::string_view name);
  void AppendResultRow(int id, int pointCount, const std::string& noktalar,
                       const std::optional<std::string>& idList, const std::string& m0,
                       const std::string& olcek, double vxMax, double vyMax);
  void ShowCurrentResult();
  // The search's rows go to the table in batches.
  void QueueResultRow(int id, int pointCount, const std::string& combination, const std::string& m0,
                      const std::string& olcek, double vxMax, double vyMax);
  void FlushResultRows();
  // Rejects a file from which a loader would take no point, before anything changes.
  void CheckPointFile(const std::filesystem::path& file, int system) const;

  Program& program_;
  UserInterface& ui_;
  bool searchRunning_ = false;
  bool unsavedResults_ = false;  // a search's results not yet in a backup
  int donusumTuru_ = 0;
  int hesapTuru_ = 0;
  int hesapSirasi_ = 0;
  std::vector<CriteriaControl> controls_;
  std::vector<ZorunluItem> zorunlu_;
  // Switched off while the sheet writes the tables itself.
  int rowEditOff_ = 0;
  int scrollOff_ = 0;
  // A restore puts the criteria back without dropping the results it restored.
  int keepResults_ = 0;
  // The search.
  int stopRequest_ = 0;
  std::int64_t progressStep_ = 0;
  // For the progress text: the count, combinations done, results so far and the
  // moment the search began (after the count message was closed).
  std::int64_t searchTotal_ = 0, searchDone_ = 0, searchAccepted_ = 0;
  std::chrono::steady_clock::time_point searchStart_;
  std::int64_t comboCounter_ = 0;
  std::int64_t rowCounter_ = 0;
  int progress_ = 0;
  std::vector<std::vector<Value>> pendingRows_;
};

}  // namespace revevora
