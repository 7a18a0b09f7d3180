/*
 * Answers the sheets' UserInterface calls with modal Qt dialogs parented to `owner_`, the status
 * bar of the owner's main window and the application's override cursor. The file prompt asks
 * LoadFolder for its starting folder once per run, keeps the folder of each confirmed file in
 * `rememberedFolder_` and hands it to SaveFolder, so later prompts of the run open where the last
 * one ended. `owner_` is a QPointer, so a destroyed owner leaves the dialogs without a parent.
 */
#include "app/QtUserInterface.hpp"

#include <QApplication>

#include "app/TfrmGridOrKartezyen.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app/FileDialogFilter.hpp"
#include "common/Text.hpp"
#include "app/RevevoraApplication.hpp"
#include "platform/OpenWorkbook.hpp"

namespace revevora {

QtUserInterface::QtUserInterface(QWidget* owner) : owner_(owner) {}

bool QtUserInterface::DosyadanOkuSor(const std::string& title, std::string& fileName,
                                     const std::string& defaultExt, const std::string& filter,
                                     bool openMode) {
  QFileDialog dialog(owner_, QString::fromStdString(title));
  // Qt's own dialog on every platform: the same look everywhere, and the prompt can
  // be driven by the window tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(openMode ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!openMode) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = QtNameFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  // The suffix of the filter at the selected filter's position in `filters`; when SuffixOfFilter
  // gives none, the suffix taken from `defaultExt` is used instead.
  const QString fallbackSuffix = SuffixFromPattern(defaultExt);
  auto suffixFor = [&](const QString& selected) {
    const QString s = SuffixOfFilter(filter, int(filters.indexOf(selected)));
    return s.isEmpty() ? fallbackSuffix : s;
  };
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  // The default suffix follows each change of filter, so a name typed without extension gets the
  // suffix of the filter selected when the prompt is confirmed.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& selected) { dialog.setDefaultSuffix(suffixFor(selected)); });
  // The stored folder is asked for at most once per run, and only while no folder is remembered; a
  // stored folder that no longer exists is dropped and the prompt opens in FirstFolder.
  if (!folderLoaded_ && rememberedFolder_.isEmpty() && LoadFolder) {
    folderLoaded_ = true;
    if (const auto stored = LoadFolder()) {
      const QString folder = QString::fromStdString(*stored);
      if (QFileInfo(folder).isDir()) rememberedFolder_ = folder;
    }
  }
  dialog.setDirectory(rememberedFolder_.isEmpty() ? FirstFolder() : rememberedFolder_);

  // Cancelling leaves `fileName` as it was and returns false; nothing is remembered or saved.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().front();
  // The folder is remembered even in open mode, where the chosen file may not exist.
  rememberedFolder_ = QFileInfo(chosen).absolutePath();
  if (SaveFolder) SaveFolder(rememberedFolder_.toStdString());
  fileName = QFileInfo(chosen).absoluteFilePath().toStdString();
  return true;
}

QString QtUserInterface::FirstFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty or missing documents location falls back to the home folder.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void QtUserInterface::ShowErrorMessage(const std::string& text) { ShowErrorBox(owner_, text); }

void QtUserInterface::ShowInformation(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  box.exec();
}

bool QtUserInterface::AskYesNo(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

bool QtUserInterface::OpenWorkbook(const std::filesystem::path& file) {
  return OpenInSpreadsheetProgram(file);
}

void QtUserInterface::ShowStatus(const std::string& text) {
  auto* window = qobject_cast<QMainWindow*>(owner_ ? owner_->window() : nullptr);
  // Without an owner, or when the owner's window is not a QMainWindow, the text is dropped.
  if (window) window->statusBar()->showMessage(QString::fromStdString(text), kStatusMilliseconds);
}

std::optional<CoordinateType> QtUserInterface::AskCoordinateType() {
  TfrmGridOrKartezyen dialog(owner_);
  // A rejected dialog gives no coordinate type.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Answer();
}

void QtUserInterface::ShowSheet(SheetId sheet) {
  if (OnShowSheet) OnShowSheet(sheet);
}

// Qt stacks override cursors, so each SetBusy(true) needs its own SetBusy(false), or the wait
// cursor stays.
void QtUserInterface::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace revevora
