#pragma once
// The columns of the in-memory working tables, in table order. The persistent
// tables are defined by the SQL scripts in resources/SQL.
#include <vector>

#include "data/ColumnDef.hpp"

namespace revevora {

const std::vector<ColumnDef>& NoktaColumns();           // NOKTA (epoch shifting)
const std::vector<ColumnDef>& TutgaColumns();           // TUTGA (reference points)
const std::vector<ColumnDef>& YeniNoktaColumns();       // YENINOKTA (points to estimate)
const std::vector<ColumnDef>& SonucColumns();           // SONUC (estimation report)
const std::vector<ColumnDef>& Helmert2DColumns();       // HELMERT2D (transformation points)
const std::vector<ColumnDef>& HelmertSonuc2DColumns();  // HELMERTSONUC2D (solutions)

// The two tables a transformation backup holds besides HELMERT2D and
// HELMERTSONUC2D, as HelmertTbCreate.SQL declares them: what a backup read from
// outside is checked against.
const std::vector<ColumnDef>& CompareParamTbColumns();  // CompareParamTb (criteria)
const std::vector<ColumnDef>& SonDonusumColumns();      // SonDonusum (the kind)

}  // namespace revevora
