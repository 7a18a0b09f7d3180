#pragma once
// An event of a Table or Field that several listeners share: each sheet that works
// on a table adds its handler and none replaces another's.
//
// Handlers run in the order they were added. A handler that throws stops the run:
// the handlers after it do not run and the exception reaches the caller, so that
// one refusing BeforePost or BeforeDelete handler refuses the change. A handler
// added while the event runs first runs at the next firing; Clear while the event
// runs stops it after the running handler.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace revevora {

template <typename... Args>
class TableEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // An empty handler is ignored.
  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::make_shared<const Handler>(std::move(handler)));
  }

  void operator()(Args... args) const {
    // Counted up front so that a handler added meanwhile waits for the next firing;
    // each handler is held by a copy of its pointer so that Add or Clear from inside
    // it cannot destroy or move it while it runs.
    const std::size_t count = handlers_.size();
    const std::size_t clears = clears_;
    for (std::size_t i = 0; i < count && clears_ == clears; ++i) {
      const std::shared_ptr<const Handler> handler = handlers_[i];
      (*handler)(args...);
    }
  }

  explicit operator bool() const { return !handlers_.empty(); }

  void Clear() {
    handlers_.clear();
    ++clears_;
  }

 private:
  std::vector<std::shared_ptr<const Handler>> handlers_;
  std::size_t clears_ = 0;  // a run that sees it change stops
};

}  // namespace revevora
