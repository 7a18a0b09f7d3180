#pragma once
// The grid's navigator with the buttons a sheet allows: insert (append a row),
// post and cancel. Their availability follows the table's state at idle time.
#include <QAction>
#include <QToolBar>

namespace revevora {

class CommandList;
class Table;

class GridNavigator : public QToolBar {
  Q_OBJECT

 public:
  GridNavigator(Table& table, CommandList& commands, QWidget* parent = nullptr);

  QAction* actInsert = nullptr;
  QAction* actPost = nullptr;
  QAction* actCancel = nullptr;

 private:
  Table& table_;
};

}  // namespace revevora
