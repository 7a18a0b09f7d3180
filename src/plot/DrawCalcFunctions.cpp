#include "plot/DrawCalcFunctions.hpp"

#include <cstdio>

namespace revevora {

namespace {

TPlotExtents TableExtents(Database& db, const char* north, const char* east, const char* table) {
  char sql[256];
  std::snprintf(sql, sizeof sql, "Select Max(%s), Min(%s), Max(%s), Min(%s) from memory %s", north,
                north, east, east, table);
  Query q(db, "MEMORY");
  q.SetSQL(sql);
  q.Open();
  TPlotExtents e;
  if (q.IsEmpty() || IsNullValue(q.FieldValue(0))) return e;
  e.maxNorth = ValueAsFloat(q.FieldValue(0));
  e.minNorth = ValueAsFloat(q.FieldValue(1));
  e.maxEast = ValueAsFloat(q.FieldValue(2));
  e.minEast = ValueAsFloat(q.FieldValue(3));
  return e;
}

}  // namespace

double MaxNonZero(double a, double b) {
  if (b == 0) return a;
  if (a == 0) return b;
  return a > b ? a : b;
}

double MinNonZero(double a, double b) {
  if (b == 0) return a;
  if (a == 0) return b;
  return a < b ? a : b;
}

TPlotExtents GetPlotExtents(Database& db, int mode) {
  TPlotExtents first, second;
  if (mode == 1) {
    second = TableExtents(db, "GridX", "GridY", "TUTGA");
    first = TableExtents(db, "GridX", "GridY", "YENINOKTA");
  } else {
    first = TableExtents(db, "X1", "Y1", "HELMERT2D");
  }
  return {MaxNonZero(first.maxNorth, second.maxNorth), MinNonZero(first.minNorth, second.minNorth),
          MaxNonZero(first.maxEast, second.maxEast), MinNonZero(first.minEast, second.minEast)};
}

bool OpenPlotPoints(Query& query, int mode) {
  if (mode == 1) {
    query.SetSQL(
        std::string("(Select ID, SEC,[NO], GRIDX, GRIDY,1 TIP FROM MEMORY TUTGA WHERE GRIDX IS NOT "
                    "NULL)") +
        "UNION " +
        "(Select ID, SEC,NOKNO, GRIDX, GRIDY,2 TIP FROM MEMORY YENINOKTA WHERE GRIDX IS NOT NULL)");
  } else {
    query.SetSQL("Select ID, SEC,NOKNO [NO], X1 GRIDX, Y1 GRIDY,2 TIP FROM MEMORY HELMERT2D");
  }
  query.Open();
  return !query.IsEmpty();
}

void OpenSelectedTutga(Query& query) {
  query.SetSQL("Select [NO], GRIDX, GRIDY FROM MEMORY TUTGA WHERE SEC ");
  query.Open();
}

TPlanePoint SelectedTutgaCentroid(Database& db) {
  Query q(db, "MEMORY");
  q.SetSQL("Select AVG(GRIDX), AVG(GRIDY) FROM MEMORY TUTGA WHERE SEC");
  q.Open();
  if (q.IsEmpty()) return {};
  return {ValueAsFloat(q.FieldValue(0)), ValueAsFloat(q.FieldValue(1))};
}

int SelectedTutgaPointCount(Database& db) {
  Query q(db, "MEMORY");
  q.SetSQL("Select COUNT(*) FROM MEMORY TUTGA WHERE SEC");
  q.Open();
  return q.IsEmpty() ? 0 : static_cast<int>(ValueAsInteger(q.FieldValue(0)));
}

TNearPoints TutgaPointsNearCentroid(Database& db, double limit, double meanNorth, double meanEast) {
  Query q(db, "MEMORY");
  q.SetSQL(std::string("Select [NO] FROM MEMORY TUTGA WHERE SEC AND") +
           "(SQRT(SQR(GRIDX - :OrtX) + SQR(GRIDY - :OrtY)) < :MinKenar)");
  q.SetFloat("OrtX", meanNorth);
  q.SetFloat("OrtY", meanEast);
  q.SetFloat("MinKenar", limit);
  q.Open();
  TNearPoints near;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string number = ValueAsString(q.FieldValue(0));
    std::string quoted = "'";
    for (char c : number) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    quoted += '\'';
    if (!near.quotedList.empty()) near.quotedList += ',';
    near.quotedList += quoted;
    near.numbers.push_back(std::move(number));
  }
  near.count = static_cast<int>(near.numbers.size());
  near.any = near.count > 0;
  return near;
}

}  // namespace revevora
