#pragma once
// The application object. Commands and table events may let an exception through;
// it is caught once, here at the event loop, and shown in the standard error box
// ("Hata"), and the program goes on.
#include <QApplication>
#include <filesystem>
#include <functional>
#include <string>

namespace revevora {

class RevevoraApplication : public QApplication {
  Q_OBJECT

 public:
  RevevoraApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Where a caught exception's text goes. The default shows the error box owned by
  // the active window; tests replace it to turn a reported error into a failure.
  using ErrorHandler = std::function<void(const std::string& text)>;
  static void SetErrorHandler(ErrorHandler handler);
  static void ReportError(const std::string& text);

  // The text shown for an exception that carries no message of its own.
  static const char* const kUnknownError;
};

// The user's data folder of the program: Qt's AppDataLocation, not created.
std::filesystem::path AppDataLocation();

// The error box: modal, caption "Hata", error icon, owned by `parent` (may be null).
void ShowErrorBox(QWidget* parent, const std::string& text);

}  // namespace revevora
