/*
 * Builds what every sheet view shares: labels with an optional buddy, bold grid captions, flat
 * tool buttons bound to an action, and commands. A command is an action whose trigger runs its
 * handler through Guarded, with its availability rule handed to the CommandList.
 */
#include "app/ViewSupport.hpp"

#include "app/CommandList.hpp"

namespace revevora {

QLabel* MakeLabel(const QString& text, QWidget* parent, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QLabel* GridCaption(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QToolButton* ActionButton(QAction* action, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

QAction* AddCommand(CommandList& commands, QObject* owner, const char* name, const QString& caption,
                    std::function<void()> execute, std::function<bool()> rule) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  // The handler is moved into the lambda, so the connection keeps it alive. With owner as the
  // context, the connection ends when owner is destroyed.
  QObject::connect(action, &QAction::triggered, owner,
                   [execute = std::move(execute)] { Guarded(execute); });
  // Without a rule nothing is registered, and the action keeps its enabled state as created.
  if (rule) commands.AddRule(action, std::move(rule));
  return action;
}

}  // namespace revevora
