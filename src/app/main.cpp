// The program entry: the application, the main window (which runs the start
// sequence), the event loop until the main window closes.
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <filesystem>

#include "app/RevevoraApplication.hpp"
#include "app/TfrmMain.hpp"
#include "platform/SystemError.hpp"
#include "platform/ProgramProcess.hpp"

int main(int argc, char** argv) {
  // A save into a FIFO whose reader has gone is then reported, not a silent end.
  revevora::IgnoreBrokenPipeSignal();
  revevora::RevevoraApplication app(argc, argv);

  // Qt's own dialog texts (Yes/No, the file dialog) in Turkish, whatever the
  // desktop's language: the program speaks Turkish throughout.
  QTranslator qtTurkish;
  if (qtTurkish.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTurkish);
  }

  // The program's folder is the folder of the running executable.
  const std::filesystem::path programFolder = revevora::RunningProgramFolder();
  revevora::TfrmMain frmMain(programFolder);
  // Maximised and centred: the window first takes the screen's free area, so it
  // fills the screen also where no window manager acts on the maximise request.
  if (const QScreen* screen = frmMain.screen()) frmMain.setGeometry(screen->availableGeometry());
  frmMain.showMaximized();
  // The plot window is created here once it exists.
  return QApplication::exec();
}
