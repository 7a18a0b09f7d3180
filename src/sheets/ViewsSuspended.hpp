#pragma once
// Suspends the views of a table for one scope (DisableControls) and resumes them
// when the scope ends, also when it ends by an exception.
#include "data/Table.hpp"

namespace revevora {

class ViewsSuspended {
 public:
  explicit ViewsSuspended(Table& table) : table_(table) { table_.DisableControls(); }
  ~ViewsSuspended() {
    try {
      table_.EnableControls();
    } catch (...) {  // a failed commit of the batch must not escape a destructor
    }
  }
  ViewsSuspended(const ViewsSuspended&) = delete;
  ViewsSuspended& operator=(const ViewsSuspended&) = delete;

 private:
  Table& table_;
};

}  // namespace revevora
