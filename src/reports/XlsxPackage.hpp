#pragma once
// The parts of an Office Open XML package (a zip archive), held in memory in
// archive order. Reading takes the whole file at once; writing goes to a new
// file beside the target that replaces it only when complete, so a failed save
// never leaves a half-written workbook.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace revevora {

class XlsxPackage {
 public:
  // Throws Error naming the file when it is missing, not a zip archive, or
  // larger than a workbook can sensibly be: more than 512 MiB unpacked, or more
  // than 100 times its own size once above 64 MiB (a zip bomb).
  static XlsxPackage Read(const std::filesystem::path& file);

  bool Has(std::string_view part) const;
  // Throws Error when the part is missing.
  const std::string& Part(std::string_view part) const;
  // Replaces the part or appends it at the end.
  void SetPart(std::string_view part, std::string bytes);
  void RemovePart(std::string_view part);
  std::vector<std::string> PartNames() const;

  // Throws Error naming the file; the target is untouched on failure.
  void Write(const std::filesystem::path& target) const;

 private:
  std::vector<std::pair<std::string, std::string>> parts_;
};

}  // namespace revevora
