/*
 * Provides a horizontal header that doubles its height once bands are set. Each band-covered
 * section paints the upper half from a style option whose rect spans all visible columns of its
 * band. That drawing is clipped to the section's own width, so the band caption appears once,
 * centred over the band. The lower half always shows the column's own caption. With no bands, the
 * header paints like a plain QHeaderView.
 */
#include "app/BandHeaderView.hpp"

#include <QPainter>
#include <QStyleOptionHeader>

namespace revevora {

BandHeaderView::BandHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsMovable(false);
  setSectionsClickable(true);
  setDefaultAlignment(Qt::AlignCenter);
}

void BandHeaderView::SetBands(std::vector<Band> bands) {
  bands_ = std::move(bands);
  // Moving is switched off again here because a band covers consecutive logical indexes, and a
  // moved section would split it.
  setSectionsMovable(false);
  // updateGeometry is needed because sizeHint doubles its height once bands are present.
  updateGeometry();
  viewport()->update();
}

int BandHeaderView::BandOf(int logicalIndex) const {
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    const Band& b = bands_[i];
    // The range is half-open: firstColumn 2 with columnCount 3 covers columns 2, 3 and 4. If bands
    // overlap, the first band listed wins.
    if (logicalIndex >= b.firstColumn && logicalIndex < b.firstColumn + b.columnCount) {
      return int(i);
    }
  }
  return -1;
}

// One header row is the base class's height hint, which is half the height sizeHint reports when
// bands are set.
int BandHeaderView::RowHeight() const { return QHeaderView::sizeHint().height(); }

QSize BandHeaderView::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (!bands_.empty()) size.setHeight(2 * size.height());
  return size;
}

QRect BandHeaderView::BandRect(int band) const {
  if (band < 0 || std::size_t(band) >= bands_.size()) return {};
  const Band& b = bands_[std::size_t(band)];
  int left = 0;
  int right = -1;
  bool any = false;
  for (int c = b.firstColumn; c < b.firstColumn + b.columnCount; ++c) {
    // Hidden columns and columns past count() are skipped. For example, visible sections at x=0
    // width 50 and x=50 width 40 give a span from 0 to 89.
    if (c >= count() || isSectionHidden(c)) continue;
    const int x = sectionViewportPosition(c);
    if (!any || x < left) left = x;
    if (!any || x + sectionSize(c) - 1 > right) right = x + sectionSize(c) - 1;
    any = true;
  }
  if (!any) return {};
  return QRect(QPoint(left, 0), QPoint(right, RowHeight() - 1));
}

void BandHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const int band = BandOf(logicalIndex);
  if (bands_.empty()) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  // split is the first pixel row of the lower half.
  const int split = rect.top() + RowHeight();
  if (band < 0) {
    // A column outside the bands fills both rows with its own caption.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  // Upper row: the whole band drawn as one header cell, clipped to this column so
  // that the caption stays centred over the band while each section paints its
  // share.
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = BandRect(band);
  opt.rect.setTop(rect.top());
  opt.rect.setBottom(split - 1);
  // The band is styled as a middle section whatever the column's place, so every section draws the
  // same shape for the band.
  opt.section = logicalIndex;
  opt.position = QStyleOptionHeader::Middle;
  opt.text = bands_[std::size_t(band)].caption;
  opt.textAlignment = Qt::AlignCenter;
  opt.sortIndicator = QStyleOptionHeader::None;
  painter->save();
  // Clipping to this section's share of the upper row keeps it from painting over its neighbours,
  // which paint their own share.
  painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), RowHeight()));
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
  // Lower row: the column's own caption.
  QHeaderView::paintSection(
      painter, QRect(rect.left(), split, rect.width(), rect.bottom() - split + 1), logicalIndex);
}

}  // namespace revevora
