#include "app/CommandList.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace revevora {

CommandList::CommandList(QObject* parent) : QObject(parent) {
  // aboutToBlock is the moment the loop has run out of work. Updating a rule may
  // repaint a button, which wakes the loop once more; the next pass changes
  // nothing, so the loop then sleeps.
  if (auto* dispatcher =
          QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CommandList::UpdateAll);
  }
}

void CommandList::AddRule(QAction* action, std::function<bool()> available) {
  rules_.push_back({action, std::move(available)});
}

void CommandList::AddUpdate(std::function<void()> update) { updates_.push_back(std::move(update)); }

void CommandList::UpdateAll() {
  if (updating_) return;  // a rule that opens a nested loop must not re-enter
  updating_ = true;
  for (Rule& rule : rules_) {
    if (!rule.action) continue;
    bool enabled = false;
    try {
      enabled = rule.available();
    } catch (...) {
      enabled = false;
    }
    if (rule.action->isEnabled() != enabled) rule.action->setEnabled(enabled);
  }
  for (auto& update : updates_) {
    try {
      update();
    } catch (...) {
    }
  }
  updating_ = false;
}

}  // namespace revevora
