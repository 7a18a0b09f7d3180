#pragma once
// Paints a plot scene on a QImage with QtGui only (no widgets), for the window and
// for the image files of revevora-cli. The labels' font is sized in millimetres
// so that a larger image shows the same drawing, only finer.
#include <QImage>
#include <filesystem>

#include "plot/PlotModel.hpp"

namespace revevora {

// The label font's height in millimetres: legible at the usual 96 dpi (10 pixels).
inline constexpr double kLabelFontMm = 2.65;

// Black image of the scene's size with the scene painted on it.
QImage PaintPlot(const TPlotScene& scene, const PlotModel& model);
// Paints over `image` (which must have the scene's size).
void PaintPlotOn(QImage& image, const TPlotScene& scene, const PlotModel& model);

}  // namespace revevora
