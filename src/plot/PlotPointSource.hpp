#pragma once
// The points the plot draws in its first mode, as the sheet that holds them hands
// them over: the reference points and the new points, each in the sheet's row
// order. The plot computes its extents, outline and picks from these; the sheet
// keeps the rows and the selection.
#include <optional>
#include <string>
#include <vector>

namespace revevora {

// One row of a point table as the plot reads it. `id` is the row's key in its
// table (1 for the first row read); a row without grid coordinates is not drawn.
struct PlotSourcePoint {
  long long id = 0;
  bool selected = false;
  std::string number;
  std::optional<double> north, east;
};

class PlotPointSource {
 public:
  virtual ~PlotPointSource() = default;
  virtual std::vector<PlotSourcePoint> ReferencePlotPoints() const = 0;
  virtual std::vector<PlotSourcePoint> NewPlotPoints() const = 0;
  // Flips the selection of row `row` (0-based) of the references (`reference`) or
  // of the new points.
  virtual void FlipPlotSelection(bool reference, int row) = 0;
};

}  // namespace revevora
