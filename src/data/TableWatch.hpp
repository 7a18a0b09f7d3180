#pragma once
// A table listener for as long as it lives, for the many places that only need to
// know that something of a table changed: it runs one callback on the events it
// was asked for and leaves the table when destroyed.
#include <functional>
#include <utility>

#include "data/Table.hpp"

namespace revevora {

class TableWatch : public TableListener {
 public:
  enum Events : unsigned {
    kReset = 1u,    // rows came, went or were reread
    kRow = 2u,      // one row's values changed
    kCurrent = 4u,  // the cursor moved
    kState = 8u,    // browse, edit, insert or inactive
  };

  TableWatch(Table& table, unsigned events, std::function<void()> changed)
      : table_(table), events_(events), changed_(std::move(changed)) {
    table_.AddListener(this);
  }
  ~TableWatch() override { table_.RemoveListener(this); }
  TableWatch(const TableWatch&) = delete;
  TableWatch& operator=(const TableWatch&) = delete;

  void TableReset(Table&) override { On(kReset); }
  void RowChanged(Table&, int) override { On(kRow); }
  void CurrentChanged(Table&) override { On(kCurrent); }
  void StateChanged(Table&) override { On(kState); }

 private:
  void On(unsigned event) {
    if (events_ & event) changed_();
  }

  Table& table_;
  unsigned events_;
  std::function<void()> changed_;
};

}  // namespace revevora
