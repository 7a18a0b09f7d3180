#pragma once
// The plot's queries on the in-memory tables: the extents of the points, the
// points themselves and the selected reference points around which the outline
// is drawn. Mode 1 reads TUTGA and YENINOKTA (GridX northing, GridY easting),
// mode 2 HELMERT2D (X1 northing, Y1 easting). Every query but the point query is
// made and freed inside its call. Engine errors raise DatabaseError.
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/Query.hpp"
#include "plot/XyzUnit.hpp"

namespace revevora {

struct TPlotExtents {
  double maxNorth = 0, minNorth = 0, maxEast = 0, minEast = 0;
};

// b = 0 gives a; otherwise a ≠ 0 gives the larger (smaller) of the two, a = 0
// gives b. A coordinate of exactly 0 thus counts as absent.
double MaxNonZero(double a, double b);
double MinNonZero(double a, double b);

// The smallest and largest northing and easting of the plotted points; a table
// without rows counts as zeros.
TPlotExtents GetPlotExtents(Database& db, int mode);

// Opens `query` on the points of `mode`: ID, SEC, NO, GRIDX, GRIDY, TIP (1
// reference point, 2 new or transformation point). True when it has rows.
bool OpenPlotPoints(Query& query, int mode);

// Opens `query` on the selected reference points: NO, GRIDX, GRIDY, table order.
void OpenSelectedTutga(Query& query);
// The mean northing and easting of the selected reference points.
TPlanePoint SelectedTutgaCentroid(Database& db);
int SelectedTutgaPointCount(Database& db);

// The selected reference points closer than `limit` metres to (north, east).
struct TNearPoints {
  bool any = false;
  int count = 0;
  std::vector<std::string> numbers;
  // The numbers in single quotes, inner quotes doubled, joined by ",".
  std::string quotedList;
};
TNearPoints TutgaPointsNearCentroid(Database& db, double limit, double meanNorth, double meanEast);

}  // namespace revevora
