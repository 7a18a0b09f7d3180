#pragma once
// What a sheet may ask of the user. Sheets never show a dialog themselves: the
// window implements this with Qt dialogs, the tests with scripted answers and
// the command-line tool with its arguments and standard error.
#include <filesystem>
#include <optional>
#include <string>

#include "sheets/SheetId.hpp"

namespace revevora {

// The answer of the coordinate-type question: the type read (0 Cartesian
// "No X Y Z", 1 grid "No Sağa Yukarı h") and, for grid, the entry of the zone list
// chosen (0 → 24°, … 7 → 45°); -1 when the zone list was not enabled.
struct CoordinateType {
  int type = 0;
  int zoneEntry = -1;
};

// The texts of the coordinate-type dialog.
struct CoordinateTypeTexts {
  static constexpr const char* kCaption = "Koordinat Türü";
  static constexpr const char* kGroupCaption = "Okutulacak Koordinat Türü";
  static constexpr const char* kItems[2] = {"Kartezyen (No X Y Z)", "Grid (No Saga Yukarı h)"};
  static constexpr const char* kZoneLabel = "Dilim Orta Merdiyeni";
  static constexpr const char* kOk = "Tamam";
  static constexpr const char* kCancel = "İptal";
  static constexpr const char* kZoneMissing = "Dilim Orta Meridyenini girmelisiniz!";
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // The file prompt. `filter` is pairs of description and pattern joined by "|"
  // ("Tüm Dosyalar|*.*"), the first pair selected; `defaultExt` is written as a
  // pattern ("*.txt"). On confirmation `fileName` receives the full path and the
  // result is true; on cancel `fileName` is unchanged and the result is false.
  virtual bool DosyadanOkuSor(const std::string& title, std::string& fileName,
                              const std::string& defaultExt, const std::string& filter,
                              bool openMode) = 0;

  // The error box: caption "Hata", error icon.
  virtual void ShowErrorMessage(const std::string& text) = 0;

  // A plain information message (refused input such as an epoch out of range).
  virtual void ShowInformation(const std::string& text) = 0;

  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;

  // A short note that passes (the status bar): a file saved.
  virtual void ShowStatus(const std::string& text) = 0;

  // Hands a finished workbook to the desktop's spreadsheet program; false when no
  // program takes it (none installed). Sheets go through HandOverWorkbook.
  virtual bool OpenWorkbook(const std::filesystem::path& file) = 0;

  // The coordinate-type question asked before new points are read; none when the
  // user cancels. A grid answer always carries a zone entry (the dialog refuses to
  // close without one).
  virtual std::optional<CoordinateType> AskCoordinateType() = 0;

  // Makes another sheet the active one (the velocity sheet hands its points to the
  // epoch sheet and shows it).
  virtual void ShowSheet(SheetId sheet) = 0;

  // The busy cursor around a long operation; calls nest. Use BusyCursor.
  virtual void SetBusy(bool busy) = 0;

  // Whether the plot window, when it shows for the velocity sheet, stays above the
  // main window. A run without a window has no plot window to keep anywhere.
  virtual bool PlotStaysOnTop() = 0;
};

// The file prompt in save mode, asking before an existing file is replaced (the
// dialog itself does not ask: the question is the same wherever the program runs).
// No to the question counts as a cancel. Every save of the program asks this way.
bool AskSaveFile(UserInterface& ui, const std::string& title, std::string& fileName,
                 const std::string& defaultExt, const std::string& filter);

// The status bar's confirmation after a save: `what` ("Koordinat dosyası") and the
// file.
void ConfirmSaved(UserInterface& ui, const std::string& what, const std::filesystem::path& file);

// Hands a finished workbook (in the temporary folder) to the spreadsheet program.
// When no program takes it, the user is told which file it is and may save a copy
// where they choose (asked like every save, confirmed in the status bar).
void HandOverWorkbook(UserInterface& ui, const std::filesystem::path& file);

// The busy cursor for the lifetime of the object, also when the operation throws.
class BusyCursor {
 public:
  explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyCursor() { ui_.SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  UserInterface& ui_;
};

}  // namespace revevora
