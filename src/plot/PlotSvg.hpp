#pragma once
// A plot scene as an SVG document, for reports that want lines rather than
// pixels. The same pixel coordinates as the image; the labels' boxes are sized
// from the font size alone (no font is measured here), so a label's box may be
// a little wider or narrower than the image's.
#include <string>

#include "plot/PlotModel.hpp"

namespace revevora {

std::string PlotSvg(const TPlotScene& scene, const PlotModel& model);

}  // namespace revevora
