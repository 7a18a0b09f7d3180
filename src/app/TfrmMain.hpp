#pragma once
// The main window: the page control with the six sheets, the start sequence, the
// point-file format help with its blinking markers, the page-change guard and the
// error box. It owns the program-wide state (Program) for the whole run.
#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "sheets/Program.hpp"
#include "sheets/SheetId.hpp"

namespace revevora {

class CommandList;
class TransformView;
class EllipsoidView;
class EpochView;
class AboutView;
class VelocityView;
class JeoFormatView;
class PageControl;
class UserInterface;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // The sheets of `myPageControl`, in order (SheetId).
  enum Sheet {
    kHizKestir = static_cast<int>(SheetId::kVelocity),
    kEpokKaydir = static_cast<int>(SheetId::kEpoch),
    kEllipsoidParams = static_cast<int>(SheetId::kEllipsoid),
    kJeoFormat = static_cast<int>(SheetId::kJeoFormat),
    kDonusum = static_cast<int>(SheetId::kTransform),
    kHakkinda = static_cast<int>(SheetId::kAbout),
  };

  // `programFolder` is the folder of the running program file (the caller finds it
  // at run time). `ui` answers the sheets' questions; null means the window's own
  // Qt dialogs. Construction runs the start sequence (FormCreate).
  explicit TfrmMain(std::filesystem::path programFolder, UserInterface* ui = nullptr,
                    QWidget* parent = nullptr);
  ~TfrmMain() override;

  Program& program() { return *program_; }
  UserInterface& ui() { return *ui_; }
  CommandList& commands() { return *commands_; }
  // Whether every start step succeeded.
  bool Started() const { return started_; }

  PageControl* myPageControl = nullptr;
  VelocityView* Sht_HizKestir = nullptr;
  EpochView* sht_EpokKaydir = nullptr;
  EllipsoidView* sht_ElipsoidParams = nullptr;
  JeoFormatView* shJeoFormat = nullptr;
  TransformView* shDonusum = nullptr;
  AboutView* TabSheet1 = nullptr;

  QTimer* Timer1 = nullptr;
  QAction* actFileFrmtHelp = nullptr;  // its data() carries the format number

  // The start sequence; a failing step is shown in the error box and ends it.
  void FormCreate();
  void HakkindaCreate();

  // The format help for format `n` (1 to 3; other numbers show no marker).
  void actFileFrmtHelpExecute(int n);
  void btnHizNokFrmtHelpClick();
  void btnTutgaFrmtHelpClick();
  void btnDosyaFrmtHelpClick();
  // One blink step of the visible markers.
  void Timer1Timer();
  // Run before every change of sheet; `AllowChange` false keeps the current one.
  void myPageControlChanging(int NewIndex, bool& AllowChange);
  void btnDefaltAyarlarClick();

  // The plot window joins here (created after the main window, hidden and shown as
  // the sheets require). Null until it exists; the guard hides and detaches it.
  QPointer<QWidget> frmGrafik;
  // Switches the plot window's mode: 1 floating for "Hız Kestirimi", 2 docked in
  // the transformation sheet's plot panel.
  std::function<void(int mode)> SetPlotMode;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildSheets();
  // The plot window, made once after the start, and the seams that drive it.
  void CreatePlotWindow();
  void FormatHelpOff();

  std::unique_ptr<Program> program_;
  std::unique_ptr<UserInterface> ownUi_;
  UserInterface* ui_ = nullptr;
  CommandList* commands_ = nullptr;
  std::filesystem::path programFolder_;
  bool started_ = false;
};

// The regional separators of the system locale, as the tables use them. A
// separator that is not one ASCII character falls back to '.' (decimal) or ' '
// (thousands).
Separators SystemSeparators();

}  // namespace revevora
