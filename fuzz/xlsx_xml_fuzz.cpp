// The workbook XML itself: mutated zip files rarely get past the checksums, so
// this target packs a sound package around one mutated member. The first byte
// chooses the member of the base workbook that the rest of the input replaces;
// the seeds are named after the member they replace (seed-styles.xml …).
#include <zip.h>

#include "WorkbookExercise.hpp"
#include "reports/XlsxPackage.hpp"

using namespace revevora;

namespace {

const char* const kParts[] = {
    "xl/worksheets/sheet1.xml",   "xl/workbook.xml",     "xl/sharedStrings.xml", "xl/styles.xml",
    "xl/_rels/workbook.xml.rels", "[Content_Types].xml", "_rels/.rels",
};

const XlsxPackage& Base() {
  static const XlsxPackage base = XlsxPackage::Read(REVEVORA_FUZZ_BASE_WORKBOOK);
  return base;
}

// The package with one part replaced, stored uncompressed.
void WritePackage(const std::filesystem::path& file, std::string_view part,
                  std::string_view bytes) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) std::abort();
  bool replaced = false;
  for (const std::string& name : Base().PartNames()) {
    std::string_view content = Base().Part(name);
    if (name == part) {
      content = bytes;
      replaced = true;
    }
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) std::abort();
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (!replaced) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const std::string name(part);
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) std::abort();
  }
  if (zip_close(archive) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 20) return 0;
  const char* part = kParts[data[0] % std::size(kParts)];
  const std::filesystem::path file = fuzz::WorkFolder() / "template.xlsx";
  WritePackage(file, part, {reinterpret_cast<const char*>(data + 1), size - 1});
  fuzz::ExerciseWorkbook(file);
  return 0;
}
