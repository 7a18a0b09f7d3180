#include "app/PageControl.hpp"

namespace revevora {

// QTabWidget offers no veto before a change, and a change can come from clicks,
// arrow keys, Ctrl+Tab, the wheel and mnemonics. So every change is let through the
// tab widget and judged at once, before anything is painted; a refused one is
// put back. The guard still sees the sheet being left, as a veto before the change
// would.
PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &PageControl::TabChanged);
}

void PageControl::TabChanged(int index) {
  if (reverting_) return;
  if (shown_ < 0 || index < 0) {  // the first sheet added, or the last removed
    shown_ = index;
    emit PageChanged(index);
    return;
  }
  if (index == shown_) return;
  bool allowed = true;
  if (OnChanging) {
    // A guard that throws leaves the sheet as it was; the error goes on to the
    // event loop's box.
    struct Revert {
      PageControl* self;
      bool& allowed;
      ~Revert() {
        if (!allowed) {
          self->reverting_ = true;
          self->setCurrentIndex(self->shown_);
          self->reverting_ = false;
        }
      }
    };
    allowed = false;
    Revert revert{this, allowed};
    allowed = OnChanging(shown_, index);
  }
  if (!allowed) return;
  shown_ = index;
  emit PageChanged(index);
}

}  // namespace revevora
