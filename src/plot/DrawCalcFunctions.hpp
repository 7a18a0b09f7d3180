#pragma once
// What the plot computes from its points: the extents, the points in drawing order
// and the selected reference points around which the outline is drawn. Mode 1
// reads the points its source hands over (north, east), mode 2 the table
// HELMERT2D (X1 northing, Y1 easting) through queries made and freed inside each
// call; engine errors raise DatabaseError.
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/Query.hpp"
#include "plot/PlotModel.hpp"
#include "plot/PlotPointSource.hpp"
#include "plot/XyzUnit.hpp"

namespace revevora {

struct TPlotExtents {
  double maxNorth = 0, minNorth = 0, maxEast = 0, minEast = 0;
};

// b = 0 gives a; otherwise a ≠ 0 gives the larger (smaller) of the two, a = 0
// gives b. A coordinate of exactly 0 thus counts as absent.
double MaxNonZero(double a, double b);
double MinNonZero(double a, double b);

// The smallest and largest northing and easting of the plotted points of mode 2;
// a table without rows counts as zeros.
TPlotExtents HelmertExtents(Database& db);
// The same over the points of mode 1 (a list without grid coordinates counts as
// zeros), each bound taken from the list that has one, both compared when both do
// (MaxNonZero, MinNonZero).
TPlotExtents PointExtents(const std::vector<PlotSourcePoint>& references,
                          const std::vector<PlotSourcePoint>& newPoints);

// Opens `query` on the points of mode 2: ID, SEC, NO, GRIDX, GRIDY, TIP (2).
// True when it has rows.
bool OpenHelmertPoints(Query& query);
// The points of mode 1 with a northing (references TIP 1, new points TIP 2), in
// the order of (ID, SEC, NO, GRIDX, GRIDY, TIP): the references and new points of
// the same row number stand together. An easting left empty counts as 0.
std::vector<TPlotPoint> MergedPlotPoints(const std::vector<PlotSourcePoint>& references,
                                         const std::vector<PlotSourcePoint>& newPoints);

// The selected reference points, their number and their mean northing and easting
// (empty coordinates left out of the mean; none at all gives 0).
int SelectedPointCount(const std::vector<PlotSourcePoint>& references);
TPlanePoint SelectedCentroid(const std::vector<PlotSourcePoint>& references);
// The numbers of the selected reference points closer than `limit` metres to
// (north, east), in row order.
std::vector<std::string> SelectedPointsNear(const std::vector<PlotSourcePoint>& references,
                                            double limit, double north, double east);

}  // namespace revevora
