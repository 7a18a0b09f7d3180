/*
 * Implements the save, confirmation and workbook hand-over helpers declared beside UserInterface,
 * using only the interface's own calls so the same flow runs with any implementation.
 * HandOverWorkbook falls back on AskSaveFile and ConfirmSaved, so its copy is asked for and
 * confirmed like any other save.
 */
#include "sheets/UserInterface.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "common/Text.hpp"
#include "platform/FileReplace.hpp"

namespace revevora {

bool AskSaveFile(UserInterface& ui, const std::string& title, std::string& fileName,
                 const std::string& defaultExt, const std::string& filter) {
  // The answer goes into a local first, so fileName keeps its old value when the user cancels or
  // declines to overwrite.
  std::string chosen;
  if (!ui.DosyadanOkuSor(title, chosen, defaultExt, filter, false)) return false;
  std::error_code ec;
  // The error_code overload does not throw; when existence cannot be checked it yields false and
  // the file is saved without the question.
  if (std::filesystem::exists(PathFromText(chosen), ec) &&
      !ui.AskYesNo("Dosya Var", "\"" + chosen + "\" dosyası zaten var.\nÜzerine yazılsın mı?"))
    return false;
  fileName = chosen;
  return true;
}

void ConfirmSaved(UserInterface& ui, const std::string& what, const std::filesystem::path& file) {
  ui.ShowStatus(what + " kaydedildi: " + PathText(file));
}

void HandOverWorkbook(UserInterface& ui, const std::filesystem::path& file) {
  if (ui.OpenWorkbook(file)) return;
  if (!ui.AskYesNo("Çalışma Kitabı",
                   "Çalışma kitabını açacak bir hesap tablosu programı bulunamadı.\n"
                   "Çalışma kitabı geçici klasörde duruyor: " +
                       PathText(file) + "\n\nBaşka bir yere kaydetmek ister misiniz?"))
    return;
  std::string target;
  if (!AskSaveFile(ui, "Çalışma Kitabını Kaydet", target, "*.xlsx",
                   "Excel Çalışma Kitabı (*.xlsx)|*.xlsx"))
    return;
  const std::filesystem::path to = PathFromText(target);
  std::ifstream in(file, std::ios::binary);
  // The whole workbook is read into memory. A read failure other than reaching the end throws
  // before the target file is touched.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof())
    throw FileWriteError("Çalışma kitabı okunamadı: " + PathText(file));
  ReplaceFileContents(to, bytes);
  ConfirmSaved(ui, "Çalışma kitabı", to);
}

}  // namespace revevora
