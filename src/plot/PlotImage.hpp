#pragma once
// Paints a plot scene on a QImage with QtGui only (no widgets), for the window and
// for the image files of revevora-cli. The labels' font is sized in millimetres
// so that a larger image shows the same drawing, only finer.
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <filesystem>

#include "plot/PlotModel.hpp"

namespace revevora {

// Paints scenes, keeping the laid-out labels from one redraw to the next: pan and
// zoom redraw the same labels many times, and laying out text is most of the cost.
class TPlotPainter {
 public:
  // Paints over `image` (which must have the scene's size), black first.
  void Paint(QImage& image, const TPlotScene& scene, const PlotModel& model);

 private:
  QHash<QString, QStaticText> labels_;
  int fontPx_ = 0;
};

// Black image of the scene's size with the scene painted on it.
QImage PaintPlot(const TPlotScene& scene, const PlotModel& model);
// Paints over `image` (which must have the scene's size).
void PaintPlotOn(QImage& image, const TPlotScene& scene, const PlotModel& model);

}  // namespace revevora
