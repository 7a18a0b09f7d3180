#pragma once
// The page control of the main window: a tab widget whose every change of sheet,
// by mouse, keyboard or program, first asks a guard. A refused change leaves the
// current sheet active and tells nobody.
#include <QTabWidget>
#include <functional>

namespace revevora {

class PageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);

  // Called before the change with the sheet being left and the one requested;
  // returns whether the change may happen.
  std::function<bool(int currentIndex, int newIndex)> OnChanging;

  // The sheet shown before the change being judged (while the guard runs, Qt's
  // currentIndex() already names the requested one).
  int ShownIndex() const { return shown_; }

 signals:
  // The change happened (the guard allowed it).
  void PageChanged(int index);

 private:
  void TabChanged(int index);

  int shown_ = -1;
  bool reverting_ = false;
};

}  // namespace revevora
