// The window's services outside the sheets: the error box at the event loop, the
// idle-time availability of commands, the file prompt and its filters.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/AppTestSupport.hpp"
#include "app/CommandList.hpp"
#include "app/FileDialogFilter.hpp"
#include "app/QtUserInterface.hpp"
#include "common/Error.hpp"
#include "support/ScopedEnvironment.hpp"

namespace revevora {
namespace {

using test::App;
using test::LoopErrors;

void RunLoopBriefly() {
  QEventLoop loop;
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(EventLoopErrorTest, AnUncaughtCommandErrorIsShownAndTheProgramGoesOn) {
  App();
  LoopErrors().clear();
  QPushButton button("Hesapla");
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    if (clicks == 1) throw ArithmeticError("Sıfıra bölme hatası");
    if (clicks == 2) throw 42;  // not even an exception type
  });
  button.show();
  for (int i = 0; i < 3; ++i) QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 3);
  ASSERT_EQ(LoopErrors().size(), 2u);
  EXPECT_EQ(LoopErrors()[0], "Sıfıra bölme hatası");
  EXPECT_EQ(LoopErrors()[1], RevevoraApplication::kUnknownError);
  LoopErrors().clear();
}

TEST(CommandListTest, RulesAreEvaluatedWhenTheLoopIsIdle) {
  App();
  CommandList commands;
  QAction act("Ötele");
  bool available = false;
  int updates = 0;
  commands.AddRule(&act, [&] { return available; });
  commands.AddRule(new QAction(&commands), []() -> bool { throw Error("kural hatası"); });
  commands.AddUpdate([&] { ++updates; });
  RunLoopBriefly();
  EXPECT_FALSE(act.isEnabled());
  available = true;
  EXPECT_FALSE(act.isEnabled());  // nothing changes until the loop is idle
  RunLoopBriefly();
  EXPECT_TRUE(act.isEnabled());
  EXPECT_GT(updates, 0);
  // Idle with nothing to do: the loop sleeps instead of evaluating rules over and over.
  const int before = updates;
  RunLoopBriefly();
  EXPECT_LT(updates - before, 10);
}

TEST(FileDialogFilterTest, PairsBecomeQtFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"Tüm Dosyalar|*.*", {"Tüm Dosyalar (*)"}},
      {"Jeodezik Format Dosyası (*.Jdf)|*.Jdf", {"Jeodezik Format Dosyası (*.Jdf *.jdf *.JDF)"}},
      {"Tüm Dosyalar|*.*|Txt Dosyası|*.txt|Netcad Dönüşüm Dosyaları|*.dns",
       {"Tüm Dosyalar (*)", "Txt Dosyası (*.txt *.TXT)", "Netcad Dönüşüm Dosyaları (*.dns *.DNS)"}},
      {"NetCAD Dönüşüm Dosyası *.DNS|*.DNS", {"NetCAD Dönüşüm Dosyası *.DNS (*.DNS *.dns)"}},
      {"Metin|*.txt;*.csv", {"Metin (*.txt *.TXT *.csv *.CSV)"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;

  EXPECT_EQ(SuffixFromPattern("*.txt"), "txt");
  EXPECT_EQ(SuffixFromPattern("*.DYD"), "DYD");
  EXPECT_EQ(SuffixFromPattern("*.*"), "");
  EXPECT_EQ(SuffixFromPattern("*"), "");
  const char* csv = "Text Dosyası (*.txt)|*.txt|Virgülle Ayrılmış Dosya (*.csv)|*.csv";
  EXPECT_EQ(SuffixOfFilter(csv, 1), "csv");
  EXPECT_EQ(SuffixOfFilter(csv, 2), "");
}

// Answers the next file dialog from inside its own loop.
void AnswerDialog(std::function<void(QFileDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

TEST(FilePromptTest, RemembersTheFolderOfTheLastConfirmedFile) {
  App();
  test::ProgramFolder first;
  test::ProgramFolder second;
  const std::filesystem::path file = first.path() / "noktalar.txt";
  std::ofstream(file) << "1 2 3 4\n";
  QtUserInterface ui;
  EXPECT_TRUE(ui.RememberedFolder().isEmpty());

  std::string name = "önceki";
  AnswerDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Koordinat Dosyası oku");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.nameFilters(), QStringList{"Tüm Dosyalar (*)"});
    d.selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_TRUE(ui.DosyadanOkuSor("Koordinat Dosyası oku", name, "*.*", "Tüm Dosyalar|*.*", true));
  EXPECT_EQ(std::filesystem::path(name), file);
  EXPECT_EQ(ui.RememberedFolder().toStdString(), first.path().string());

  // Cancelling keeps the name and the remembered folder.
  AnswerDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.directory().absolutePath().toStdString(), first.path().string());
    d.reject();
  });
  EXPECT_FALSE(ui.DosyadanOkuSor("Dönüşüm Yedek Dosyası Yükle", name, "*.DYD",
                                 "Dönüşüm Sonuç Yedeği (*.DYD)|*.DYD", true));
  EXPECT_EQ(std::filesystem::path(name), file);

  // Save: the next prompt of any kind starts there; a typed name gets the selected
  // filter's extension, and an existing file is taken without a question.
  const std::filesystem::path existing = second.path() / "sonuc.csv";
  std::ofstream(existing) << "eski";
  AnswerDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.directory().absolutePath().toStdString(), first.path().string());
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
    d.setDirectory(QString::fromStdString(second.path().string()));
    d.selectNameFilter(d.nameFilters().at(1));
    emit d.filterSelected(d.nameFilters().at(1));
    d.findChild<QLineEdit*>()->setText("sonuc");
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_TRUE(ui.DosyadanOkuSor("Koordinat Dosyası Oluştur", name, "*.txt",
                                "Text Dosyası (*.txt)|*.txt|Virgülle Ayrılmış Dosya (*.csv)|*.csv",
                                false));
  EXPECT_EQ(std::filesystem::path(name), existing);
  EXPECT_EQ(ui.RememberedFolder().toStdString(), second.path().string());
}

// The first prompt opens in the documents folder; the folder of the last
// confirmed prompt is handed on to be kept and comes back in the next run.
TEST(FilePromptTest, StartsInTheDocumentsFolderThenInTheFolderKeptFromTheLastRun) {
  App();
  test::ProgramFolder home;
  test::ProgramFolder work;
  std::filesystem::create_directories(home.path() / "Documents");
  test::ScopedEnvironment env;
  env.Set("HOME", home.path().c_str());
  env.Set("XDG_CONFIG_HOME", (home.path() / ".config").c_str());
  env.Set("XDG_DOCUMENTS_DIR", nullptr);
  std::optional<std::string> kept;  // what the data file holds
  const auto bind = [&](QtUserInterface& ui) {
    ui.LoadFolder = [&] { return kept; };
    ui.SaveFolder = [&](const std::string& folder) { kept = folder; };
  };
  const std::filesystem::path file = work.path() / "noktalar.txt";
  std::ofstream(file) << "1 2 3 4\n";
  std::string name;
  {
    QtUserInterface ui;
    bind(ui);
    AnswerDialog([&](QFileDialog& d) {
      EXPECT_EQ(d.directory().absolutePath().toStdString(), (home.path() / "Documents").string());
      d.selectFile(QString::fromStdString(file.string()));
      static_cast<QDialog&>(d).accept();
    });
    ASSERT_TRUE(ui.DosyadanOkuSor("Koordinat Dosyası oku", name, "*.*", "Tüm Dosyalar|*.*", true));
    EXPECT_EQ(kept, std::optional<std::string>(work.path().string()));
  }
  QtUserInterface nextRun;
  bind(nextRun);
  AnswerDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.directory().absolutePath().toStdString(), work.path().string());
    d.reject();
  });
  EXPECT_FALSE(nextRun.DosyadanOkuSor("Koordinat Dosyası oku", name, "*.*", "Tüm Dosyalar|*.*", true));
}

// Without the desktop's opener the workbook goes to a spreadsheet program found on
// the path; without either the answer is no (the sheet then tells the user and
// offers to save the workbook), and no box of the window's own shows.
TEST(OpenWorkbookTest, FallsBackToASpreadsheetProgramOnThePath) {
  App();
  test::ProgramFolder bin;
  const std::filesystem::path received = bin.path() / "received.txt";
  const std::filesystem::path localc = bin.path() / "localc";
  std::ofstream(localc) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << received.string() << "'\n";
  std::filesystem::permissions(localc, std::filesystem::perms::owner_all);
  const std::filesystem::path workbook = bin.path() / "~rapor.xlsx";
  std::ofstream(workbook) << "x";

  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(bin.path().string()));
  QtUserInterface ui;
  EXPECT_TRUE(ui.OpenWorkbook(workbook));
  // The stand-in writes the file after the shell has created it: wait for its whole
  // line, not only for the name (a loaded machine showed an empty file).
  std::string line;
  for (int i = 0; i < 500 && line.empty(); ++i) {
    QTest::qWait(20);
    std::ifstream in(received);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!text.empty() && text.back() == '\n') line = text.substr(0, text.size() - 1);
  }
  EXPECT_EQ(line, workbook.string());

  std::filesystem::remove(localc);
  EXPECT_FALSE(ui.OpenWorkbook(workbook));
  qputenv("PATH", oldPath);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A save's confirmation passes in the owner's status bar.
TEST(ShowStatusTest, TheConfirmationShowsInTheMainWindowsStatusBar) {
  App();
  QMainWindow window;
  auto* child = new QWidget(&window);
  window.setCentralWidget(child);
  QtUserInterface ui(child);
  ui.ShowStatus("Koordinat dosyası kaydedildi: /tmp/a.txt");
  EXPECT_EQ(window.statusBar()->currentMessage(),
            QStringLiteral("Koordinat dosyası kaydedildi: /tmp/a.txt"));
}

}  // namespace
}  // namespace revevora
