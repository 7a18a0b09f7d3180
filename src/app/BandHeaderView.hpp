#pragma once
// A two-level column header for banded grid views: the upper row carries the band
// captions, each spanning its columns; the lower row the column captions. A band
// without caption still draws its frame, as the banded views do.
#include <QHeaderView>
#include <QString>
#include <vector>

namespace revevora {

struct Band {
  QString caption;
  int firstColumn = 0;  // logical index of the model column
  int columnCount = 1;
};

class BandHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit BandHeaderView(QWidget* parent = nullptr);

  // Bands are listed left to right; columns outside every band show their caption
  // over the full height. Columns of a band must stay together: moving sections is
  // switched off.
  void SetBands(std::vector<Band> bands);
  const std::vector<Band>& Bands() const { return bands_; }
  // The band of a logical column, or -1.
  int BandOf(int logicalIndex) const;
  // The band's caption area in viewport coordinates (empty for a band out of view).
  QRect BandRect(int band) const;

  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  int RowHeight() const;

  std::vector<Band> bands_;
};

}  // namespace revevora
