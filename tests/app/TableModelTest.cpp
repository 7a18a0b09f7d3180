// The grid model over a Table and the band header: the pattern every sheet view
// follows.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/AppTestSupport.hpp"
#include "app/BandHeaderView.hpp"
#include "app/DataGrid.hpp"
#include "app/TableModel.hpp"
#include "data/Database.hpp"
#include "data/Table.hpp"

namespace revevora {
namespace {

class TableModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::LoopErrors().clear();
    db.Connect();
    db.CreateMemoryTable(
        "T",
        {{"SEC", FieldType::Boolean, 0}, {"NO", FieldType::Text, 20}, {"X", FieldType::Float, 0}});
    table.Open();
    table.FieldByName("X").DisplayFormat = "#######0.0000";
    for (int i = 0; i < 3; ++i) {
      table.Append();
      table.FieldByName("NO").SetString(std::string("P").append(std::to_string(i)));
      table.FieldByName("X").SetFloat(i * 1.5);
      table.FieldByName("SEC").SetBoolean(i == 1);
      table.Post();
    }
    model = std::make_unique<TableModel>(
        table,
        std::vector<ColumnSpec>{{"SEC", "Seç", true}, {"NO", "Nokta No", false}, {"X", "X", true}});
  }
  void TearDown() override {
    EXPECT_TRUE(test::LoopErrors().empty());
    test::LoopErrors().clear();
  }

  // What another data set reads back: the rows as stored, "NO:SEC;" each.
  std::string Stored() {
    Table check(db, "T", "MEMORY");
    check.Open();
    std::string out;
    for (check.First(); !check.Eof(); check.Next()) {
      out += check.FieldByName("NO").AsString() + ":" +
             (check.FieldByName("SEC").AsBoolean() ? "1" : "0") + ";";
    }
    return out;
  }

  Database db;
  Table table{db, "T", "MEMORY"};
  std::unique_ptr<TableModel> model;
};

TEST_F(TableModelTest, ShowsTextThroughPatternsAndBooleansAsCheckBoxes) {
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->index(2, 2).data().toString(), "3.0000");
  EXPECT_EQ(model->index(2, 1).data().toString(), "P2");
  EXPECT_FALSE(model->index(1, 0).data().isValid());  // no text beside a check box
  EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole), Qt::Unchecked);
  EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Nokta No");

  // Ticking a box writes the edit buffer; leaving the row posts it.
  EXPECT_EQ(model->GetEditMode(), EditMode::PostOnRowExit);
  EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(table.State(), TableState::Edit);
  EXPECT_EQ(Stored(), "P0:0;P1:1;P2:0;") << "stored only when the row is left";
  model->SetCurrentRow(2);
  EXPECT_EQ(Stored(), "P0:1;P1:1;P2:0;");
  EXPECT_EQ(table.State(), TableState::Browse);
  table.MoveTo(0);
  EXPECT_TRUE(table.FieldByName("SEC").AsBoolean());
  // A read-only column refuses; text that is no number is reported, nothing written.
  EXPECT_FALSE(model->setData(model->index(0, 1), "Q"));
  EXPECT_FALSE(model->setData(model->index(0, 2), "abc"));
  EXPECT_EQ(test::LoopErrors().size(), 1u);
  test::LoopErrors().clear();
  EXPECT_EQ(table.FieldByName("X").AsFloat(), 0.0);
}

TEST_F(TableModelTest, FollowsAppendCancelAndSuspendedLoops) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  table.Append();
  EXPECT_EQ(model->rowCount(), 4);
  EXPECT_EQ(inserted.count(), 1);
  table.Cancel();
  EXPECT_EQ(model->rowCount(), 3);

  // A whole-table loop with the views suspended: no signal until it ends, then one
  // reset.
  resets.clear();
  changed.clear();
  table.DisableControls();
  for (table.First(); !table.Eof(); table.Next()) {
    table.Edit();
    table.FieldByName("X").SetFloat(7);
    table.Post();
  }
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  table.EnableControls();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model->index(1, 2).data().toString(), "7.0000");
}

TEST_F(TableModelTest, PostAtOnceStoresEachChangeWithoutLeavingTheRow) {
  model->SetEditMode(EditMode::PostAtOnce);
  model->SetCurrentRow(0);
  EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(table.State(), TableState::Browse);
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_EQ(Stored(), "P0:1;P1:1;P2:0;");
  // Also on another row than the current one, and for text.
  EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(model->setData(model->index(1, 2), "2.25"));
  EXPECT_EQ(table.State(), TableState::Browse);
  EXPECT_EQ(Stored(), "P0:1;P1:0;P2:0;");
  table.MoveTo(1);
  EXPECT_EQ(table.FieldByName("X").AsFloat(), 2.25);

  // A refused post is reported and the edit stays pending, as when leaving fails.
  table.BeforePost.Add([](Table&) { throw Error("reddedildi"); });
  EXPECT_TRUE(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(test::LoopErrors(), std::vector<std::string>{"reddedildi"});
  test::LoopErrors().clear();
  EXPECT_EQ(table.State(), TableState::Edit);
  EXPECT_EQ(Stored(), "P0:1;P1:0;P2:0;");
  table.Cancel();
}

// Down at the last row appends a row; leaving it untouched stored empty rows
// that could never be deleted and showed as blank choices.
TEST_F(TableModelTest, LeavingAnUntouchedNewRowStoresNothing) {
  // Defaults a new row gets from its table do not count as the user's edit.
  table.OnNewRecord.Add([](Table& t) { t.FieldByName("SEC").SetBoolean(true); });
  DataGrid grid;
  grid.AllowAppend = true;
  grid.SetTableModel(model.get());
  grid.resize(400, 300);
  grid.show();
  ASSERT_EQ(grid.currentIndex().row(), 2);
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(table.State(), TableState::Insert);
    EXPECT_EQ(model->rowCount(), 4);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(table.State(), TableState::Browse);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(model->rowCount(), 3);
  }
  EXPECT_EQ(Stored(), "P0:0;P1:1;P2:0;");

  // Clicking a row above, the same; in post-at-once mode too.
  model->SetEditMode(EditMode::PostAtOnce);
  QTest::keyClick(&grid, Qt::Key_Down);
  model->SetCurrentRow(0);
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_EQ(Stored(), "P0:0;P1:1;P2:0;");
  model->SetEditMode(EditMode::PostOnRowExit);

  // A new row with a field the user filled in is stored when left.
  grid.setCurrentIndex(model->index(2, 1));
  QTest::keyClick(&grid, Qt::Key_Down);
  ASSERT_EQ(table.State(), TableState::Insert);
  EXPECT_TRUE(model->setData(model->index(3, 2), "4.5"));
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(table.State(), TableState::Browse);
  EXPECT_EQ(Stored(), "P0:0;P1:1;P2:0;:1;");
}

TEST(BandHeaderTest, BandsSpanTheirColumnsAboveTheColumnCaptions) {
  test::App();
  QTableView view;
  auto* header = new BandHeaderView(&view);
  view.setHorizontalHeader(header);
  Database db;
  db.Connect();
  db.CreateMemoryTable("B", {{"NO", FieldType::Text, 20},
                             {"X1", FieldType::Float, 0},
                             {"Y1", FieldType::Float, 0},
                             {"Vx", FieldType::Float, 0}});
  Table table(db, "B", "MEMORY");
  table.Open();
  TableModel model(table, {{"NO", "Nokta No"}, {"X1", "X"}, {"Y1", "Y"}, {"Vx", "Vx"}});
  view.setModel(&model);
  const int plain = header->sizeHint().height();
  header->SetBands({{"", 0, 1}, {"Kartezyen Koordinatlar - Sol", 1, 2}, {"Hız Vektörleri", 3, 1}});
  view.resize(600, 200);
  view.show();
  EXPECT_EQ(header->sizeHint().height(), 2 * plain);
  EXPECT_EQ(header->BandOf(0), 0);
  EXPECT_EQ(header->BandOf(2), 1);
  EXPECT_EQ(header->BandOf(4), -1);
  const QRect band = header->BandRect(1);
  EXPECT_EQ(band.left(), header->sectionViewportPosition(1));
  EXPECT_EQ(band.width(), header->sectionSize(1) + header->sectionSize(2));
  EXPECT_FALSE(header->sectionsMovable());
  // Painting both rows must not fail.
  EXPECT_FALSE(view.grab().isNull());
}

}  // namespace
}  // namespace revevora
