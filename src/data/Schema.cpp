/*
 * Defines the column lists of the working tables. Each list is a function-local static vector,
 * built on the first call and then returned by reference, so every caller shares one list that
 * none can change. Entries keep table order. The helpers fix each column's kind and size, so a
 * list reads as a plain run of names and kinds.
 */
#include "data/Schema.hpp"

namespace revevora {
namespace {

// Each helper yields a ColumnDef of name, kind and size; only Text passes a size, and every other
// kind gets 0.
ColumnDef AutoInc(const char* name) { return {name, FieldType::AutoInc, 0}; }
ColumnDef Float(const char* name) { return {name, FieldType::Float, 0}; }
ColumnDef Integer(const char* name) { return {name, FieldType::Integer, 0}; }
ColumnDef Boolean(const char* name) { return {name, FieldType::Boolean, 0}; }
ColumnDef Text(const char* name, int size) { return {name, FieldType::Text, size}; }
ColumnDef Memo(const char* name) { return {name, FieldType::Memo, 0}; }

}  // namespace

const std::vector<ColumnDef>& NoktaColumns() {
  // A function-local static is initialised once, on first use, and C++ makes that initialisation
  // thread-safe.
  static const std::vector<ColumnDef> columns = {
      AutoInc("ID"), Text("NO", 20), Float("X1"), Float("Y1"), Float("Z1"), Float("Vx"),
      Float("Vy"), Float("Vz"), Float("EPOK1"), Float("X2"), Float("Y2"), Float("Z2"),
      Float("EPOK2"), Float("ENLEM"), Float("BOYLAM"), Float("h_Elipsoidal"), Float("GridX"),
      Float("GridY"), Float("GridZ"), Integer("Elipsoid_ID"),
      // carried by the table definition; no operation reads or writes them
      Boolean("SEC"), Float("X"), Float("Y"), Float("Z"), Integer("DOM"), Float("EPOK")};
  return columns;
}

const std::vector<ColumnDef>& TutgaColumns() {
  static const std::vector<ColumnDef> columns = {
      AutoInc("ID"), Boolean("SEC"), Text("NO", 8), Float("X"),    Float("Y"),     Float("Z"),
      Float("Vx"),   Float("Vy"),    Float("Vz"),   Float("EPOK"), Float("GridX"), Float("GridY")};
  return columns;
}

const std::vector<ColumnDef>& YeniNoktaColumns() {
  // Unlike TUTGA, GridY precedes GridX here, and the name column is NokNo with size 20 rather than
  // NO with size 8.
  static const std::vector<ColumnDef> columns = {
      AutoInc("ID"),  Boolean("SEC"), Text("NokNo", 20), Float("X"),     Float("Y"),     Float("Z"),
      Float("GridY"), Float("GridX"), Float("GridZ"),    Float("ENLEM"), Float("BOYLAM")};
  return columns;
}

const std::vector<ColumnDef>& SonucColumns() {
  // SONUC has no AutoInc column, so its rows carry no ID of their own.
  static const std::vector<ColumnDef> columns = {
      Text("NO", 20), Float("X"),  Float("Y"),    Float("Z"),         Float("VX"),
      Float("VY"),    Float("VZ"), Float("EPOK"), Text("UsedRef", 50)};
  return columns;
}

const std::vector<ColumnDef>& Helmert2DColumns() {
  static const std::vector<ColumnDef> columns = {
      AutoInc("ID"), Boolean("SEC"), Text("NOKNO", 20),   Float("X1"),  Float("Y1"),
      Float("X2"),   Float("Y2"),    Boolean("UYUSUMLU"), Float("VX"),  Float("VY"),
      Float("T"),    Float("C"),     Float("y22"),        Float("x22"), Float("Ty")};
  return columns;
}

const std::vector<ColumnDef>& HelmertSonuc2DColumns() {
  // Only this list uses Memo columns, and m0 and Olcek are Text of size 20 rather than Float.
  static const std::vector<ColumnDef> columns = {
      AutoInc("ID"),  Integer("NoktaSayisi"), Float("VxMax"),   Float("VyMax"),
      Text("m0", 20), Text("Olcek", 20),      Memo("Noktalar"), Memo("NoktalarIDList")};
  return columns;
}

const std::vector<ColumnDef>& CompareParamTbColumns() {
  static const std::vector<ColumnDef> columns = {
      Text("ComponentName", 64), Boolean("CheckedProp"), Boolean("IsChecked"),
      Boolean("TextProp"),       Text("Text", 64),       Boolean("Enabled")};
  return columns;
}

const std::vector<ColumnDef>& SonDonusumColumns() {
  static const std::vector<ColumnDef> columns = {Integer("Tur")};
  return columns;
}

}  // namespace revevora
