// The grid model over a Table and the band header: the pattern every sheet view
// follows.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>

#include "app/AppTestSupport.hpp"
#include "app/BandHeaderView.hpp"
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
  EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(table.State(), TableState::Edit);
  model->SetCurrentRow(2);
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
