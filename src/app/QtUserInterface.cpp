#include "app/QtUserInterface.hpp"

#include <QApplication>

#include "app/TfrmGridOrKartezyen.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "app/FileDialogFilter.hpp"
#include "common/Text.hpp"
#include "app/RevevoraApplication.hpp"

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
  const QString fallbackSuffix = SuffixFromPattern(defaultExt);
  auto suffixFor = [&](const QString& selected) {
    const QString s = SuffixOfFilter(filter, int(filters.indexOf(selected)));
    return s.isEmpty() ? fallbackSuffix : s;
  };
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& selected) { dialog.setDefaultSuffix(suffixFor(selected)); });
  if (!rememberedFolder_.isEmpty()) dialog.setDirectory(rememberedFolder_);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().front();
  rememberedFolder_ = QFileInfo(chosen).absolutePath();
  fileName = QFileInfo(chosen).absoluteFilePath().toStdString();
  return true;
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

void QtUserInterface::OpenWorkbook(const std::filesystem::path& file) {
  const QString path = QString::fromStdString(PathText(file));
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  // A system without the desktop's opener (no xdg-utils) may still have a
  // spreadsheet program on its path: hand the workbook to that one.
  for (const QString& program :
       {QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) continue;
    QStringList arguments;
    if (program != QStringLiteral("localc")) arguments << QStringLiteral("--calc");
    arguments << path;
    if (QProcess::startDetached(executable, arguments)) return;
  }
  ShowErrorMessage("Çalışma kitabı açılamadı: " + PathText(file) +
                   "\nBilgisayarda bir hesap tablosu programı kurulu olmayabilir.");
}

std::optional<CoordinateType> QtUserInterface::AskCoordinateType() {
  TfrmGridOrKartezyen dialog(owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Answer();
}

void QtUserInterface::ShowSheet(SheetId sheet) {
  if (OnShowSheet) OnShowSheet(sheet);
}

void QtUserInterface::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace revevora
