// Takes the README's screenshots: the main window at 1366×768 on a real display,
// driven as a user would drive it, each picture saved as a PNG.
//
//   revevora-screenshots OUTPUT_FOLDER POINT_FILE [TUTGA_FILE NEW_POINT_FILE
//                        [TRANSFORMATION_FILE]]
//
// Run by scripts/screenshots.sh under Xvfb. The program folder is the folder of
// this executable, as for the program itself; data.abs is made in a temporary copy.
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <iostream>

#include "app/CommandList.hpp"
#include "app/CrossValidationDialog.hpp"
#include "app/DataGrid.hpp"
#include "app/EllipsoidView.hpp"
#include "app/EpochTableModel.hpp"
#include "app/EpochView.hpp"
#include "app/PageControl.hpp"
#include "app/TfrmMain.hpp"
#include "app/TransformTableModel.hpp"
#include "app/TransformView.hpp"
#include "app/VelocityView.hpp"
#include "app/JeoFormatView.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/TransformSheet.hpp"
#include "sheets/VelocitySheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace {

using namespace revevora;

// Answers every file prompt with the point file; messages go to standard error.
class TourUi : public CliUserInterface {
 public:
  explicit TourUi(std::string file) : CliUserInterface(std::cerr), file_(std::move(file)) {}
  bool DosyadanOkuSor(const std::string&, std::string& fileName, const std::string&,
                      const std::string&, bool) override {
    if (!next.empty()) {
      fileName = next.front();
      next.pop_front();
    } else {
      fileName = file_;
    }
    return true;
  }
  std::optional<CoordinateType> AskCoordinateType() override { return CoordinateType{0, -1}; }
  void ShowInformation(const std::string& text) override {
    CliUserInterface::ShowInformation(text);
    said.push_back(text);
  }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    said.push_back(text);
    return caption == "Dosya Var";  // a file of the tour may be written again
  }
  bool OpenWorkbook(const std::filesystem::path& file) override {
    if (!workbooksOpen) std::filesystem::remove(file);
    return workbooksOpen;
  }
  void ShowStatus(const std::string& text) override {
    if (window) window->statusBar()->showMessage(QString::fromStdString(text));
  }

  // Files for the next prompts, before the point file.
  std::deque<std::string> next;
  // What the sheets told or asked, last at the back.
  std::vector<std::string> said;
  bool workbooksOpen = true;
  QMainWindow* window = nullptr;

 private:
  std::string file_;
};

void Settle(TfrmMain& window) {
  window.commands().UpdateAll();
  QApplication::processEvents();
}

bool Save(TfrmMain& window, const QString& folder, const char* name) {
  Settle(window);
  const QString path = folder + QStringLiteral("/") + QString::fromLatin1(name);
  if (!window.grab().save(path)) {
    std::cerr << "yazılamadı: " << path.toStdString() << '\n';
    return false;
  }
  std::cout << path.toStdString() << '\n';
  return true;
}

// The whole screen: a window of its own (the velocity sheet's plot) over the main
// window.
bool SaveScreen(const QString& folder, const char* name) {
  QApplication::processEvents();
  QTest::qWait(300);  // the window manager places the new window
  const QString path = folder + QStringLiteral("/") + QString::fromLatin1(name);
  if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path)) {
    std::cerr << "yazılamadı: " << path.toStdString() << '\n';
    return false;
  }
  std::cout << path.toStdString() << '\n';
  return true;
}

// A message as the window shows it (QtUserInterface), on its own.
bool SaveBox(QMessageBox::Icon icon, const char* title, const std::string& text,
             QMessageBox::StandardButtons buttons, const QString& folder, const char* name) {
  QMessageBox box(icon, QString::fromUtf8(title), QString::fromStdString(text), buttons);
  // The words of Qt's Turkish translation, which the program loads.
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Evet"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("Hayır"));
  if (QAbstractButton* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
  box.show();
  if (!QTest::qWaitForWindowExposed(&box)) return false;
  QApplication::processEvents();
  const QString path = folder + QStringLiteral("/") + QString::fromLatin1(name);
  const bool ok = box.grab().save(path);
  std::cout << path.toStdString() << '\n';
  return ok;
}

void Type(QLineEdit* edit, const char* text) {
  edit->setText(QString::fromLatin1(text));
  emit edit->textEdited(edit->text());
}

void Choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  box->setCurrentIndex(index);
  emit box->activated(index);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3 && argc != 5 && argc != 6 && argc != 7) {
    std::cerr << "Kullanım: revevora-screenshots ÇIKTI_KLASÖRÜ NOKTA_DOSYASI "
                 "[TUTGA_DOSYASI YENI_NOKTA_DOSYASI [DONUSUM_DOSYASI [JEODEZIK_NOKTA_DOSYASI]]]\n";
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  // A private copy of the program folder, so no data.abs is left behind.
  QTemporaryDir temporary;
  const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
  const std::filesystem::path folder = temporary.path().toStdString();
  std::filesystem::copy(programDir / "SQL", folder / "SQL",
                        std::filesystem::copy_options::recursive);
  // The sheets' templates, for the workbook the tour sends.
  for (const auto& entry : std::filesystem::directory_iterator(programDir))
    if (entry.path().extension() == ".xlsx")
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());

  TourUi ui(argv[2]);
  TfrmMain window(folder, &ui);
  ui.window = &window;
  window.resize(1366, 768);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  bool ok = true;
  window.btnTutgaFrmtHelpClick();  // the ellipsoid sheet with a format help on
  ok &= Save(window, out, "elipsoid.png");

  window.myPageControl->setCurrentIndex(TfrmMain::kEpokKaydir);
  EpochView& view = *window.sht_EpokKaydir;
  view.actNoktaOku->trigger();
  Choose(view.cbElipsoidSec, QStringLiteral("GRS80"));
  view.edDayanakRefEpok->setText(QStringLiteral("2005"));
  emit view.edDayanakRefEpok->textEdited(view.edDayanakRefEpok->text());
  view.edOlcuTarihi->setDate(QDate(2008, 5, 15));
  Settle(window);
  view.actOtele->trigger();
  Settle(window);
  view.actCalculateCogAndGridCoordinates->trigger();
  view.grids[0]->setCurrentIndex(view.models[0]->index(0, 0));
  ok &= Save(window, out, "epoch-1.png");

  Settle(window);
  view.rgCografiGridSecimItems[1]->click();
  view.tabGorunum->setCurrentIndex(1);
  ok &= Save(window, out, "epoch-2.png");
  view.tabGorunum->setCurrentIndex(2);
  ok &= Save(window, out, "epoch-3.png");

  if (argc >= 5) {
    // The velocity sheet after a weighted-average run with a report.
    window.myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
    VelocityView& velocity = *window.Sht_HizKestir;
    VelocitySheet& sheet = window.program().Velocity();
    ui.next = {argv[3], argv[4]};
    velocity.actTutgaOku->trigger();
    velocity.actHizKestirYeniNoktaOku->trigger();
    for (int row = 0; row < sheet.Tutga().RecordCount(); ++row)
      sheet.SetSelected(VelocitySheet::kReferencePoints, row, row != 4);
    velocity.miCheckAll->trigger();
    sheet.SetSelected(VelocitySheet::kNewPoints, 5, false);
    for (auto [edit, text] :
         {std::pair{velocity.edTutgaRefEpok, "2005"}, std::pair{velocity.edOlcuEpok, "2010.5"}}) {
      edit->setText(QString::fromLatin1(text));
      emit edit->textEdited(edit->text());
    }
    Settle(window);
    velocity.actNoktaKestir->trigger();
    ok &= Save(window, out, "velocity.png");

    // The plot over the main window: seven selected references with their outline.
    velocity.actShowGrafikFrm->trigger();
    ok &= SaveScreen(out, "plot-velocity.png");

    // The cross-validation of the same seven references, both methods side by side.
    Settle(window);
    velocity.actCaprazDogrulama->trigger();
    QApplication::processEvents();
    if (CrossValidationDialog* dialog = velocity.frmCaprazDogrulama) {
      QTest::qWait(300);
      const QString path = out + QStringLiteral("/velocity-crossvalidation.png");
      if (dialog->grab().save(path)) {
        std::cout << path.toStdString() << '\n';
      } else {
        std::cerr << "yazılamadı: " << path.toStdString() << '\n';
        ok = false;
      }
      dialog->close();
    } else {
      ok = false;
    }
  }
  if (argc >= 6) {
    // The plot docked in the transformation sheet, three points selected in it.
    window.myPageControl->setCurrentIndex(TfrmMain::kDonusum);
    window.program().Transform().LoadAllFromFile(argv[5]);
    Table& h = window.program().Db().tbHelmert;
    for (int row : {0, 2, 5}) {
      h.MoveTo(row);
      h.Edit();
      h.FieldByName("SEC").SetBoolean(true);
      h.Post();
    }
    ok &= Save(window, out, "plot-transform.png");
  }
  if (argc >= 6) {
    // The transformation sheet: the status bar during a search, then the grouped
    // results with a solution that holds an inconsistent point.
    window.myPageControl->setCurrentIndex(TfrmMain::kDonusum);
    TransformView& donusum = *window.shDonusum;
    TransformSheet& sheet = window.program().Transform();
    ui.next = {argv[5]};
    donusum.actLoadAllFromFile->trigger();
    sheet.SetChecked("cbTumuUyusumlu", false);
    sheet.SetEditText("edParamMaxNok", "12");
    donusum.ShowValues();
    window.program().Donusum()->SetThreadCount(1);
    const auto process = sheet.ProcessPendingEvents;
    int calls = 0;
    sheet.ProcessPendingEvents = [&] {
      process();
      if (++calls == 25) ok &= Save(window, out, "transform-search.png");
    };
    Settle(window);
    donusum.btnCalcHelmert2D->click();
    sheet.ProcessPendingEvents = process;
    const QModelIndex first = donusum.sonucModel->IndexOfRow(0);
    donusum.grdSonucHelmert->setCurrentIndex(first);
    donusum.grdSonucHelmert->scrollToTop();
    donusum.grdHelmert->resizeColumnsToContents();
    ok &= Save(window, out, "transform.png");

    // The results sorted by m0 within their groups.
    donusum.grdSonucHelmert->sortByColumn(3, Qt::AscendingOrder);
    donusum.grdSonucHelmert->scrollToTop();
    ok &= Save(window, out, "transform-sorted.png");

    // A solution by hand of six points: the others show as check points.
    donusum.rgHesapTuruButtons->button(1)->click();
    sheet.CheckAllPoints(1);
    Table& points = window.program().Db().tbHelmert;
    for (int row = 0; row < 6 && row < points.RecordCount(); ++row) {
      points.MoveTo(row);
      points.Edit();
      points.FieldByName("SEC").SetBoolean(true);
      points.Post();
    }
    Settle(window);
    donusum.btnCalcHelmert2D->click();
    donusum.grdHelmert->resizeColumnsToContents();
    ok &= Save(window, out, "transform-check.png");
  }
  if (argc == 7) {
    // The geodetic-format sheet after an import, with a project, names and staff.
    window.myPageControl->setCurrentIndex(TfrmMain::kJeoFormat);
    JeoFormatView& jeo = *window.shJeoFormat;
    ui.next = {argv[6]};
    jeo.actJeoFileOku->trigger();
    Table& table = window.program().Db().tbJeoFormat;
    const char* names[] = {"ESENBOĞA", "KAZAN", "BORNOVA", "ÇUBUK", "ETİMESGUT", "BUCA"};
    for (int row = 0; row < table.RecordCount() && row < 6; ++row) {
      table.MoveTo(row);
      table.Edit();
      table.FieldByName("proje_adi").SetString("ANKARA-İZMİR");
      table.FieldByName("sklnok_adi").SetString(names[row]);
      table.FieldByName("ort_yuk").SetFloat(table.FieldByName("elp_yuk").AsFloat() - 35.2);
      table.FieldByName("cinsi").SetString("Beton");
      table.Post();
    }
    table.First();
    const char* staff[] = {"Ayşe Yılmaz",      "Harita Mühendisi", "Can Demir",
                           "Ölçü Harita Ltd.", "Ece Kaya",         "Kontrol Mühendisi"};
    for (int i = 0; i < 6; ++i) {
      window.program().JeoFormat().SetStaffText(JeoFormatSheet::kStaffColumns[i], staff[i]);
      window.program().JeoFormat().DBEdit1Exit();
    }
    jeo.tabGorunum->setCurrentIndex(0);
    jeo.FitColumns();
    ok &= Save(window, out, "jeoformat-1.png");
    jeo.tabGorunum->setCurrentIndex(1);
    jeo.FitColumns();
    ok &= Save(window, out, "jeoformat-2.png");
    jeo.tabGorunum->setCurrentIndex(2);
    ok &= Save(window, out, "jeoformat-3.png");
  }
  if (argc >= 5) {
    // Input refused or results gone stale, as the user meets them.
    // A reference file with decimal commas on a system that writes points: the
    // references stay, and the message names the first line it could not read.
    window.myPageControl->setCurrentIndex(TfrmMain::kHizKestir);
    VelocityView& velocity = *window.Sht_HizKestir;
    const std::filesystem::path comma = folder / "tutga_virgul.txt";
    {
      std::ifstream in(argv[3]);
      std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      for (char& c : text)
        if (c == '.') c = ',';
      std::ofstream(comma) << "Nokta X Y Z Vx Vy Vz\n" << text;
    }
    ui.next = {comma.string()};
    velocity.actTutgaOku->trigger();
    ok &= SaveBox(QMessageBox::Information, "Bilgi", ui.said.back(), QMessageBox::Ok, out,
                  "refused-file.png");
    // A second run with the other method: each row says which method made it.
    Choose(velocity.cbKestirmeYontemi, QStringLiteral("Yüzey Polinomu"));
    Settle(window);
    velocity.actNoktaKestir->trigger();
    velocity.grdHizKestirSonuc->scrollToBottom();
    QScrollBar* across = velocity.grdHizKestirSonuc->horizontalScrollBar();
    across->setValue(across->maximum());
    ok &= Save(window, out, "velocity-methods.png");

    // The epoch sheet: a new date leaves the shifted coordinates of the old one
    // marked, and neither the file nor the workbook is offered.
    window.myPageControl->setCurrentIndex(TfrmMain::kEpokKaydir);
    view.tabGorunum->setCurrentIndex(0);
    view.rgCografiGridSecimItems[0]->click();
    view.edOlcuTarihi->setDate(QDate(2009, 5, 15));
    view.grids[0]->setCurrentIndex(view.models[0]->index(0, 9));
    ok &= Save(window, out, "epoch-stale.png");
    // Shifted again and saved: the status bar confirms.
    view.actOtele->trigger();
    Settle(window);
    ui.next = {(folder / "kartezyen.txt").string()};
    view.actSaveNokta->trigger();
    ok &= Save(window, out, "epoch-saved.png");
    // A workbook no spreadsheet program takes: the user is told where it is.
    ui.workbooksOpen = false;
    view.actSendToExcel->trigger();
    ok &= SaveBox(QMessageBox::Question, "Çalışma Kitabı", ui.said.back(),
                  QMessageBox::Yes | QMessageBox::No, out, "workbook-no-program.png");
    // An archive epoch beyond the edit's range stays as typed, red, with a message.
    view.grpKaydirmaTipiItems[1]->click();
    Type(view.edArsivRefEpok, "2020");
    ok &= Save(window, out, "epoch-refused-epoch.png");
  }
  return ok ? 0 : 1;
}
