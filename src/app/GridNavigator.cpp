#include "app/GridNavigator.hpp"

#include "app/CommandList.hpp"
#include "data/Table.hpp"

namespace revevora {

GridNavigator::GridNavigator(Table& table, CommandList& commands, QWidget* parent)
    : QToolBar(parent), table_(table) {
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  actInsert = addAction(QStringLiteral("✚ Ekle"));
  actInsert->setToolTip(QStringLiteral("Yeni kayıt ekle"));
  actPost = addAction(QStringLiteral("✔ Kaydet"));
  actPost->setToolTip(QStringLiteral("Değişiklikleri kaydet"));
  actCancel = addAction(QStringLiteral("✖ Vazgeç"));
  actCancel->setToolTip(QStringLiteral("Değişikliklerden vazgeç"));

  // Failures go on to the event loop's error box.
  connect(actInsert, &QAction::triggered, this, [this] {
    // A new row nobody filled in is already there: appending would store it empty.
    if (table_.State() == TableState::Insert && !table_.Modified()) return;
    table_.Append();
  });
  connect(actPost, &QAction::triggered, this, [this] { table_.Post(); });
  connect(actCancel, &QAction::triggered, this, [this] { table_.Cancel(); });

  auto editing = [this] {
    return table_.State() == TableState::Edit || table_.State() == TableState::Insert;
  };
  commands.AddRule(actInsert, [this] { return table_.Active(); });
  commands.AddRule(actPost, editing);
  commands.AddRule(actCancel, editing);
}

}  // namespace revevora
