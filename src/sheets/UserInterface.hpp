#pragma once
// What a sheet may ask of the user. Sheets never show a dialog themselves: the
// window implements this with Qt dialogs, the tests with scripted answers and
// the command-line tool with its arguments and standard error.
#include <filesystem>
#include <string>

namespace revevora {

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

  // Hands a finished workbook to the desktop's spreadsheet program.
  virtual void OpenWorkbook(const std::filesystem::path& file) = 0;
};

}  // namespace revevora
