#pragma once
// Commands and their availability rules. A rule is evaluated when the event loop
// has handled everything pending and is about to wait (the idle moment), so a
// command is enabled exactly while its rule holds, without a timer that spins.
#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace revevora {

class CommandList : public QObject {
  Q_OBJECT

 public:
  explicit CommandList(QObject* parent = nullptr);

  // `available` decides the action's enabled state.
  void AddRule(QAction* action, std::function<bool()> available);
  // A handler that updates more than the enabled state (captions, hints, other
  // controls), run at the same moment.
  void AddUpdate(std::function<void()> update);

  // Runs every rule now. A rule that throws disables its action: an idle moment
  // must never raise an error box.
  void UpdateAll();

 private:
  struct Rule {
    QPointer<QAction> action;
    std::function<bool()> available;
  };
  std::vector<Rule> rules_;
  std::vector<std::function<void()>> updates_;
  bool updating_ = false;
};

}  // namespace revevora
