#pragma once
// What every sheet view does the same way: running a handler so that its error
// reaches the error box, labels, tool buttons of commands, and a command (an
// action whose trigger runs a sheet operation, with its availability rule).
#include <QAction>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <exception>
#include <functional>
#include <string>

#include "app/RevevoraApplication.hpp"

namespace revevora {

class CommandList;

// Runs a handler; an error it raises goes to the error box and the window goes on.
template <typename F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    RevevoraApplication::ReportError(e.what());
  }
}

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// A label; with a buddy, its mnemonic and clicks go to that control.
QLabel* MakeLabel(const QString& text, QWidget* parent, QWidget* buddy = nullptr);

// The bold caption above a grid.
QLabel* GridCaption(const char* text, QWidget* parent);

// A flat tool button showing `action` with its text beside the icon.
QToolButton* ActionButton(QAction* action, const char* name, QWidget* parent);

// The action `name` with `caption`: its trigger runs `execute` guarded, and a rule,
// when given, decides at idle moments whether it is enabled. Rules only read.
QAction* AddCommand(CommandList& commands, QObject* owner, const char* name, const QString& caption,
                    std::function<void()> execute, std::function<bool()> rule = {});

}  // namespace revevora
