#pragma once
// The one channel from a sheet to its views. A sheet tells what changed once, after
// the change is whole (a read, a shift, a computation replaces its rows in bulk and
// tells RowsReset once); a view repaints what it shows from the sheet's values.
#include <algorithm>
#include <vector>

namespace revevora {

class SheetObserver {
 public:
  virtual ~SheetObserver() = default;
  // Rows were replaced, added or removed, or many changed.
  virtual void RowsReset() {}
  // One row's values changed (an edit).
  virtual void RowChanged(int /*row*/) {}
  // The current row moved (-1: none).
  virtual void CurrentRowChanged(int /*row*/) {}
  // The sheet's values (edits, choices, captions) or what its commands may do
  // changed.
  virtual void AvailabilityChanged() {}
};

// The observers of one sheet. An observer removes itself before it is destroyed.
class SheetObservers {
 public:
  void Add(SheetObserver* observer) { observers_.push_back(observer); }
  void Remove(SheetObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer),
                     observers_.end());
  }
  void RowsReset() const { Tell(&SheetObserver::RowsReset); }
  void RowChanged(int row) const { Tell(&SheetObserver::RowChanged, row); }
  void CurrentRowChanged(int row) const { Tell(&SheetObserver::CurrentRowChanged, row); }
  void AvailabilityChanged() const { Tell(&SheetObserver::AvailabilityChanged); }

 private:
  template <class... Args, class... Given>
  void Tell(void (SheetObserver::*what)(Args...), Given... given) const {
    // A copy: an observer may add or remove observers while it is told.
    const std::vector<SheetObserver*> observers = observers_;
    for (SheetObserver* observer : observers) (observer->*what)(given...);
  }

  std::vector<SheetObserver*> observers_;
};

}  // namespace revevora
