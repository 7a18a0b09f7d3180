#pragma once
// The user-interface services of the sheets, answered with Qt dialogs owned by the
// main window. The file prompt remembers the folder of the last confirmed file for
// the run.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "sheets/UserInterface.hpp"

namespace revevora {

class QtUserInterface : public UserInterface {
 public:
  explicit QtUserInterface(QWidget* owner = nullptr);

  void SetOwner(QWidget* owner) { owner_ = owner; }

  // Open mode accepts a name that does not exist (loading it then reports the
  // failure); save mode never asks before replacing a file. A name typed without
  // extension gets the suffix of the selected filter, or of `defaultExt` when that
  // filter has none.
  bool DosyadanOkuSor(const std::string& title, std::string& fileName,
                      const std::string& defaultExt, const std::string& filter,
                      bool openMode) override;
  void ShowErrorMessage(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  // The desktop's spreadsheet program (OpenInSpreadsheetProgram); false when none
  // takes the workbook, which the sheet then tells the user.
  bool OpenWorkbook(const std::filesystem::path& file) override;
  // The main window's status bar, for a few seconds.
  void ShowStatus(const std::string& text) override;
  static constexpr int kStatusMilliseconds = 8000;
  // The dialog TfrmGridOrKartezyen.
  std::optional<CoordinateType> AskCoordinateType() override;
  // Passed on to the main window, which owns the page control.
  void ShowSheet(SheetId sheet) override;
  // The application-wide busy cursor.
  void SetBusy(bool busy) override;
  // The velocity sheet's plot window floats above the main window.
  bool PlotStaysOnTop() override { return true; }

  // Makes a sheet the active one; set by the main window.
  std::function<void(SheetId)> OnShowSheet;

  // The folder of the last confirmed prompt, kept between runs through these two
  // (the main window binds them to its data file): the first prompt of a run
  // opens in the folder LoadFolder gives, when it still exists, else in the
  // user's documents folder; each confirmed prompt hands its folder to SaveFolder.
  std::function<std::optional<std::string>()> LoadFolder;
  std::function<void(const std::string&)> SaveFolder;

  // Empty until the first confirmed prompt of the run or a folder loaded.
  const QString& RememberedFolder() const { return rememberedFolder_; }
  // Where a prompt opens when no folder is remembered: the documents folder, or
  // the home folder where there is none.
  static QString FirstFolder();

 private:
  QPointer<QWidget> owner_;
  QString rememberedFolder_;
  bool folderLoaded_ = false;
};

}  // namespace revevora
