#include "app/RevevoraApplication.hpp"

#include <QMessageBox>
#include <QStandardPaths>
#include <exception>

#include "common/Text.hpp"
#include "data/DataFolder.hpp"

namespace revevora {

namespace {

RevevoraApplication::ErrorHandler& Handler() {
  static RevevoraApplication::ErrorHandler handler;
  return handler;
}

}  // namespace

const char* const RevevoraApplication::kUnknownError = "Beklenmeyen bir hata oluştu.";

RevevoraApplication::RevevoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(kApplicationName));
  setDesktopFileName(QStringLiteral("revevora"));  // the menu entry: its name and icon
  setApplicationVersion(QStringLiteral("3.1"));
}

bool RevevoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportError(*e.what() ? e.what() : kUnknownError);
  } catch (...) {
    ReportError(kUnknownError);
  }
  // The event counts as handled: whatever the command did before it failed stays,
  // and nothing else is told about the event.
  return true;
}

void RevevoraApplication::SetErrorHandler(ErrorHandler handler) { Handler() = std::move(handler); }

void RevevoraApplication::ReportError(const std::string& text) {
  if (Handler()) {
    Handler()(text);
  } else {
    ShowErrorBox(QApplication::activeWindow(), text);
  }
}

std::filesystem::path AppDataLocation() {
  // As UTF-8, not the narrow code page: on Windows that would lose the letters of a
  // user name outside it, such as "ğ" under a Western code page.
  return PathFromText(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                          .toStdString());
}

void ShowErrorBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Hata"), QString::fromStdString(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace revevora
