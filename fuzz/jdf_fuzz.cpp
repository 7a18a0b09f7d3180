// Geodetic-format files (.Jdf): the reader that takes a saved table back as data.
// An accepted file names only known columns with one value each, and what it gives
// written out and read again is the same file (the save's fixed point).
#include <cmath>
#include <variant>

#include "FuzzSupport.hpp"
#include "sheets/JdfFile.hpp"

using namespace revevora;

namespace {

const std::vector<ColumnDef>& Columns() {
  static const std::vector<ColumnDef> columns = {
      {"sklnok_no", FieldType::Text, 20}, {"proje_adi", FieldType::Text, 100},
      {"x", FieldType::Float, 0},         {"dom3", FieldType::Integer, 0},
      {"bas_epoğu", FieldType::Float, 0}, {"son_keşif_trh", FieldType::Text, 10},
      {"k", FieldType::Text, 30}};
  return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<JdfRow> rows;
  try {
    rows = ReadJdfBytes(bytes, "jeoFormat", Columns());
  } catch (const JdfRefusedError& e) {
    REVEVORA_FUZZ_CHECK(e.Line() >= 1);
    return 0;
  }
  std::vector<std::vector<Value>> full;
  for (const JdfRow& row : rows) {
    REVEVORA_FUZZ_CHECK(row.columns.size() == row.values.size());
    std::vector<Value> values(Columns().size());
    for (std::size_t i = 0; i < row.columns.size(); ++i) {
      REVEVORA_FUZZ_CHECK(row.columns[i] >= 0 &&
                          row.columns[i] < static_cast<int>(Columns().size()));
      if (const auto* d = std::get_if<double>(&row.values[i]))
        REVEVORA_FUZZ_CHECK(std::isfinite(*d));
      values[static_cast<std::size_t>(row.columns[i])] = row.values[i];
    }
    full.push_back(std::move(values));
  }
  const std::string written = WriteJdfBytes("jeoFormat", Columns(), full);
  const std::vector<JdfRow> again = ReadJdfBytes(written, "jeoFormat", Columns());
  REVEVORA_FUZZ_CHECK(again.size() == rows.size());
  std::vector<std::vector<Value>> fullAgain;
  for (const JdfRow& row : again) {
    std::vector<Value> values(Columns().size());
    for (std::size_t i = 0; i < row.columns.size(); ++i)
      values[static_cast<std::size_t>(row.columns[i])] = row.values[i];
    fullAgain.push_back(std::move(values));
  }
  REVEVORA_FUZZ_CHECK(WriteJdfBytes("jeoFormat", Columns(), fullAgain) == written);
  return 0;
}
