// The epoch sheet's view in the main window on the offscreen platform: each control
// reaches its sheet operation, each sheet value reaches its control. The numbers
// themselves belong to the sheet's own tests.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>

#include "app/AppTestSupport.hpp"
#include "app/CommandList.hpp"
#include "app/DataGrid.hpp"
#include "app/EpochTableModel.hpp"
#include "app/EpochView.hpp"
#include "app/PageControl.hpp"
#include "app/TfrmMain.hpp"
#include "data/Table.hpp"
#include "data/Query.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"

namespace revevora {
namespace {

class EpochViewTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    window->myPageControl->setCurrentIndex(TfrmMain::kEpokKaydir);
  }

  EpochView& view() { return *window->sht_EpokKaydir; }
  EpochSheet& sheet() { return window->program().Epoch(); }
  RowSource& nokta() { return window->program().Epoch().Nokta(); }
  bool NullAt(int row, const char* column) {
    return IsNullValue(nokta().ValueAt(row, nokta().ColumnIndex(column)));
  }
  double At(int row, const char* column) {
    return ValueAsFloat(nokta().ValueAt(row, nokta().ColumnIndex(column)));
  }
  QString Cell(int v, int row, const char* column) {
    EpochTableModel& m = *view().models[v];
    return m.index(row, m.ColumnOf(column)).data().toString();
  }
  void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  void Read() {
    ui.files.push_back(REVEVORA_SOURCE_DIR "/tests/sheets/data/points_mixed.txt");
    view().actNoktaOku->trigger();
  }
};

// One step a row: what the user does with a control, and what the sheet (or a
// control showing a sheet value) must then say. The steps run in order on one
// window, as a user would take them.
TEST_F(EpochViewTest, EveryControlReachesItsOperationAndEveryValueItsControl) {
  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const auto grs80 = window->program().Ellipsoids().FindEllipsoidId("GRS80");
  const auto hayford =
      window->program().Ellipsoids().FindEllipsoidId("International 1924 (Hayford)");
  ASSERT_TRUE(grs80 && hayford);
  const std::filesystem::path target = folder.path() / "grid.txt";

  const Step steps[] = {
      {"opening texts", [] {},
       [&] {
         EXPECT_EQ(view().actNoktaOku->text(), QStringLiteral("Dayanak Nokta Koord. Oku"));
         EXPECT_EQ(view().btnOtele->text(), QStringLiteral("Ötele <Ölçü Epoğuna>"));
         EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("............."));
         EXPECT_FALSE(view().edArsivRefEpok->isEnabled());
         EXPECT_TRUE(view().edDayanakRefEpok->isEnabled());
         EXPECT_FALSE(view().actOtele->isEnabled());
         EXPECT_FALSE(view().actCalculateCogAndGridCoordinates->isEnabled());
       }},
      {"actNoktaOku reads; the zone shows", [&] { Read(); },
       [&] {
         EXPECT_EQ(view().models[0]->rowCount(), 5);
         EXPECT_EQ(view().edDOM->currentText(), QStringLiteral("33"));
       }},
      {"cbElipsoidSec gives every row the ellipsoid",
       [&] { Choose(view().cbElipsoidSec, QStringLiteral("International 1924 (Hayford)")); },
       [&] {
         for (int row = 0; row < 5; ++row) EXPECT_EQ(At(row, "Elipsoid_ID"), *hayford) << row;
         EXPECT_EQ(Cell(0, 4, "Elipsoid_ID"), QStringLiteral("International 1924 (Hayford)"));
       }},
      {"the list follows the current row's ellipsoid",
       [&] { sheet().ElipsoidSec(*grs80); },
       [&] { EXPECT_EQ(view().cbElipsoidSec->currentText(), QStringLiteral("GRS80")); }},
      {"edDOM sets the zone", [&] { Choose(view().edDOM, QStringLiteral("36")); },
       [&] { EXPECT_EQ(sheet().DOMEntry(), 4); }},
      {"edDayanakRefEpok sets the base epoch",
       [&] {
         view().edDayanakRefEpok->setFocus();
         QTest::keyClicks(view().edDayanakRefEpok, QStringLiteral("2005"));
       },
       [&] { EXPECT_DOUBLE_EQ(sheet().DayanakRefEpok(), 2005.0); }},
      {"edOlcuTarihi sets the date; the label shows the epoch",
       [&] { view().edOlcuTarihi->setDate(QDate(2008, 5, 15)); },
       [&] {
         ASSERT_TRUE(sheet().OlcuTarihi().has_value());
         EXPECT_EQ(view().lbSonucOlcuTarih->text().toStdString(), sheet().SonucOlcuTarihText());
       }},
      {"btnOtele shifts", [&] { QTest::mouseClick(view().btnOtele, Qt::LeftButton); },
       [&] { EXPECT_FALSE(NullAt(0, "X2")); }},
      {"btnCografiGridHesapla computes",
       [&] { QTest::mouseClick(view().btnCografiGridHesapla, Qt::LeftButton); },
       [&] { EXPECT_FALSE(NullAt(0, "GridX")); }},
      {"the right side is offered on a row with X2 and recomputes at once",
       [&] {
         view().grids[0]->setCurrentIndex(view().models[0]->index(0, 0));
         Idle();
         ASSERT_TRUE(view().rgCografiGridSecimItems[1]->isEnabled());
         QTest::mouseClick(view().rgCografiGridSecimItems[1], Qt::LeftButton);
       },
       [&] {
         EXPECT_EQ(sheet().CografiGridSecim(), 1);
         EXPECT_TRUE(NullAt(4, "ENLEM"));  // no velocities, no right coordinates
         EXPECT_TRUE(view().grids[1]->isColumnHidden(view().models[1]->ColumnOf("EPOK1")));
         EXPECT_FALSE(view().grids[1]->isColumnHidden(view().models[1]->ColumnOf("EPOK2")));
       }},
      {"tabGorunum chooses the view; the save caption follows",
       [&] { view().tabGorunum->setCurrentIndex(2); },
       [&] {
         EXPECT_EQ(sheet().ActiveView(), EpochSheet::kGrid);
         EXPECT_EQ(view().actSaveNokta->text(), QStringLiteral("GRID Koordinatları Dosyaya Kaydet"));
       }},
      {"actSaveNokta writes the file",
       [&] {
         Idle();
         ui.files.push_back(target.string());
         view().actSaveNokta->trigger();
       },
       [&] { EXPECT_TRUE(std::filesystem::exists(target)); }},
      {"actSendToExcel hands a workbook over",
       [&] {
         Idle();
         view().actSendToExcel->trigger();
       },
       [&] {
         ASSERT_EQ(ui.workbooks.size(), 1u);
         std::filesystem::remove(ui.workbooks[0]);
       }},
      {"a row without X2 under the right side: its derived values go once the loop runs",
       [&] {
         view().grids[0]->setCurrentIndex(view().models[0]->index(4, 0));
         Idle();
       },
       [&] {
         EXPECT_FALSE(view().actCalculateCogAndGridCoordinates->isEnabled());
         EXPECT_FALSE(view().rgCografiGridSecimItems[1]->isEnabled());
         EXPECT_EQ(At(0, "GridX"), 0.0);
       }},
      {"grpKaydirmaTipi renames and switches the epoch edits",
       [&] { QTest::mouseClick(view().grpKaydirmaTipiItems[1], Qt::LeftButton); },
       [&] {
         EXPECT_EQ(sheet().KaydirmaTipi(), 1);
         EXPECT_EQ(view().actNoktaOku->text(), QStringLiteral("Hesaplanan Nokta Koord. Oku"));
         EXPECT_EQ(view().btnOtele->text(), QStringLiteral("Ötele <Ref. Epoğuna>"));
         EpochTableModel& shift = *view().models[0];
         EXPECT_EQ(shift.headerData(shift.ColumnOf("EPOK1"), Qt::Horizontal).toString(),
                   QStringLiteral("Ölçü Epoğu"));
         EXPECT_TRUE(view().edArsivRefEpok->isEnabled());
         EXPECT_FALSE(view().edDayanakRefEpok->isEnabled());
       }},
      {"edArsivRefEpok sets the archive epoch",
       [&] {
         view().edArsivRefEpok->setFocus();
         QTest::keyClicks(view().edArsivRefEpok, QStringLiteral("2010"));
       },
       [&] { EXPECT_DOUBLE_EQ(sheet().ArsivRefEpok(), 2010.0); }},
      {"btnSil clears the date", [&] { QTest::mouseClick(view().btnSil, Qt::LeftButton); },
       [&] {
         EXPECT_FALSE(sheet().OlcuTarihi().has_value());
         EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("........."));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Idle();
    step.check();
  }
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
}

// On a small laptop screen (1366 pixels) the sheet fits with points, names and
// captions in place, and a long ellipsoid name shows whole in the list and grids.
TEST_F(EpochViewTest, FitsA1366PixelScreenWithLongEllipsoidNames) {
  Read();
  window->resize(1366, 768);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Choose(view().cbElipsoidSec, QStringLiteral("International 1924 (Hayford)"));
  QApplication::processEvents();
  EXPECT_LE(window->minimumSizeHint().width(), 1366);
  EXPECT_EQ(window->width(), 1366);
  const QFontMetrics metrics(view().cbElipsoidSec->font());
  EXPECT_GE(view().cbElipsoidSec->width(),
            metrics.horizontalAdvance(view().cbElipsoidSec->currentText()));
  for (int v = 0; v < 3; ++v) {
    const int column = view().models[v]->ColumnOf("Elipsoid_ID");
    EXPECT_GE(view().grids[v]->columnWidth(column),
              view().grids[v]->fontMetrics().horizontalAdvance(Cell(v, 0, "Elipsoid_ID")))
        << v;
  }
}

// A value beyond the range is refused with a message and stays in the edit, red,
// for the user to correct; the sheet keeps nothing of it (not the "201" typed on
// the way to "2016") and leaving the edit does not dress it as "201.00".
TEST_F(EpochViewTest, EpochEditRefusesValuesBeyondTheRangeAndDateCanBeCleared) {
  Read();
  QLineEdit& edit = *view().edDayanakRefEpok;
  edit.setFocus();
  QTest::keyClicks(&edit, QStringLiteral("2016"));
  EXPECT_EQ(edit.text(), QStringLiteral("2016"));
  EXPECT_FALSE(sheet().DayanakRefEpokValue().has_value());
  EXPECT_TRUE(NullAt(0, "EPOK1"));
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0], "Dayanak Nok. Ref. Epoğu 0 ile 2015 arasında bir sayı olmalıdır.");
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::red));
  QTest::keyClicks(&edit, QString(QChar(sheet().GetSeparators().decimal)));  // asks nothing again
  EXPECT_EQ(ui.information.size(), 1u);
  view().btnSil->setFocus();  // leaving the edit keeps what was typed
  EXPECT_EQ(edit.text().left(4), QStringLiteral("2016"));
  // Corrected, it is taken and drawn as usual.
  edit.selectAll();
  QTest::keyClicks(&edit, QStringLiteral("2015"));
  EXPECT_DOUBLE_EQ(sheet().DayanakRefEpok(), 2015.0);
  EXPECT_DOUBLE_EQ(At(0, "EPOK1"), 2015.0);
  EXPECT_NE(edit.palette().color(QPalette::Text), QColor(Qt::red));
  edit.clear();
  emit edit.textEdited(QString());
  EXPECT_DOUBLE_EQ(sheet().DayanakRefEpok(), 0.0);
  ui.information.clear();

  QTest::mouseClick(view().btnBugun, Qt::LeftButton);
  EXPECT_EQ(view().edOlcuTarihi->date(), QDate::currentDate());
  EXPECT_TRUE(sheet().OlcuTarihi().has_value());
  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  EXPECT_FALSE(sheet().OlcuTarihi().has_value());
  EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("........."));
  EXPECT_EQ(view().edOlcuTarihi->text().trimmed(), QString());
  EXPECT_TRUE(ui.information.empty());
}

// A day the month does not have is refused with a message, not cut to the last
// day: the typed text stays with the day selected, and no epoch is written from
// the cut date.
TEST_F(EpochViewTest, AnImpossibleDateIsRefusedAndKeptForCorrection) {
  Read();
  OptionalDateEdit& edit = *view().edOlcuTarihi;
  const struct {
    const char* typed;
    const char* shown;
    const char* named;
  } cases[] = {{"31.02.2024", "31/02/2024", "31.02.2024"},
               {"31042024", "31/04/2024", "31.04.2024"},
               {"29.02.2023", "29/02/2023", "29.02.2023"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.information.clear();
    QTest::mouseClick(view().btnSil, Qt::LeftButton);
    edit.setFocus();
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    ASSERT_EQ(ui.information.size(), 1u);
    EXPECT_EQ(ui.information[0].rfind(std::string(c.named) + " diye bir tarih yok", 0), 0u);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
    EXPECT_FALSE(sheet().OlcuTarihi().has_value());
    EXPECT_TRUE(NullAt(0, "EPOK2"));
    EXPECT_EQ(view().lbSonucOlcuTarih->text(), QStringLiteral("........."));
  }
  // The day typed again over the selected one gives a date that exists.
  QTest::keyClicks(&edit, QStringLiteral("28"));
  ASSERT_TRUE(sheet().OlcuTarihi().has_value());
  EXPECT_EQ(static_cast<unsigned>(sheet().OlcuTarihi()->day()), 28u);
  EXPECT_EQ(static_cast<unsigned>(sheet().OlcuTarihi()->month()), 2u);
  EXPECT_FALSE(NullAt(0, "EPOK2"));
  EXPECT_EQ(ui.information.size(), 1u);
}

// A blank date edit has no sections to type into and would step and open its
// calendar in December 1899: it starts from today instead.
TEST_F(EpochViewTest, ABlankDateCanBeTypedSteppedAndPickedFromTodaysMonth) {
  OptionalDateEdit& edit = *view().edOlcuTarihi;
  ASSERT_TRUE(edit.IsEmpty());
  edit.setFocus();
  // As surveyors type dates: with or without separators, "/", "." or "-".
  const struct {
    const char* typed;
    QDate date;
  } cases[] = {{"15052008", QDate(2008, 5, 15)},   {"15/05/2008", QDate(2008, 5, 15)},
               {"15.05.2008", QDate(2008, 5, 15)}, {"4-5-2008", QDate(2008, 5, 4)},
               {"1.1.2009", QDate(2009, 1, 1)},    {"29/02/2008", QDate(2008, 2, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QTest::mouseClick(view().btnSil, Qt::LeftButton);
    ASSERT_TRUE(edit.IsEmpty());
    edit.setFocus();
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.date(), c.date);
    const auto typed = sheet().OlcuTarihi();
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(static_cast<int>(typed->year()), c.date.year());
    EXPECT_EQ(static_cast<unsigned>(typed->month()), unsigned(c.date.month()));
    EXPECT_EQ(static_cast<unsigned>(typed->day()), unsigned(c.date.day()));
  }

  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  ASSERT_TRUE(edit.IsEmpty());
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.date(), QDate::currentDate());
  QTest::keyClick(&edit, Qt::Key_Up);  // a date that is there steps as usual
  EXPECT_EQ(edit.date(), QDate::currentDate().addDays(1));

  QTest::mouseClick(view().btnSil, Qt::LeftButton);
  QCalendarWidget* calendar = edit.calendarWidget();
  ASSERT_NE(calendar, nullptr);
  calendar->window()->show();
  EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
  EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
  calendar->window()->hide();
  EXPECT_TRUE(edit.IsEmpty());
  EXPECT_FALSE(sheet().OlcuTarihi().has_value());
}

// Shifted values of an older date are drawn grey and in italics with a tooltip,
// and neither the file nor the workbook is offered until the shift runs again.
TEST_F(EpochViewTest, StaleShiftedValuesAreMarkedAndNotOfferedForSaving) {
  Read();
  sheet().edDayanakRefEpokChange(2005.0);
  view().edOlcuTarihi->setDate(QDate(2008, 5, 15));
  view().actOtele->trigger();
  view().grids[0]->setCurrentIndex(view().models[0]->index(0, 0));  // a row with velocities
  Idle();
  EpochTableModel& shift = *view().models[0];
  const QModelIndex x2 = shift.index(0, shift.ColumnOf("X2"));
  EXPECT_NE(x2.data(Qt::ForegroundRole).value<QColor>(), EpochTableModel::StaleText());
  EXPECT_TRUE(view().actSaveNokta->isEnabled());
  EXPECT_TRUE(view().actSendToExcel->isEnabled());

  view().edOlcuTarihi->setDate(QDate(2009, 5, 15));
  Idle();
  EXPECT_EQ(x2.data(Qt::ForegroundRole).value<QColor>(), EpochTableModel::StaleText());
  EXPECT_TRUE(x2.data(Qt::FontRole).value<QFont>().italic());
  EXPECT_TRUE(x2.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Yeniden öteleyin")));
  EXPECT_FALSE(view().actSaveNokta->isEnabled());
  EXPECT_FALSE(view().actSendToExcel->isEnabled());

  view().actOtele->trigger();
  Idle();
  EXPECT_NE(x2.data(Qt::ForegroundRole).value<QColor>(), EpochTableModel::StaleText());
  EXPECT_TRUE(view().actSaveNokta->isEnabled());
}

}  // namespace
}  // namespace revevora
