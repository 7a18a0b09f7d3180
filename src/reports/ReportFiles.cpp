/*
 * Creates fresh temporary files for filled workbooks and copies files whole. UniqueTempFileName
 * draws names of the form "~", eight random characters and the extension, and creates each one
 * exclusively; IsUniqueTempFileName recognises that form. CopyFileByStream streams the source's
 * bytes into the partial file that ReplaceFile hands it.
 */
#include "reports/ReportFiles.hpp"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "platform/FileReplace.hpp"

namespace revevora {

namespace {

// 36 characters are allowed; sizeof also counts the terminating null, hence the `- 2` for the last
// index.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;

}  // namespace

bool IsUniqueTempFileName(std::string_view name, std::string_view extension) {
  // The name must be "~", then eight characters from kLetters, then exactly the extension, for
  // example "~A1B2C3D4.xlsx" for ".xlsx".
  if (name.size() != 1 + kRandomLetters + extension.size() || name.front() != '~' ||
      name.substr(1 + kRandomLetters) != extension)
    return false;
  const std::string_view letters = name.substr(1, kRandomLetters);
  return letters.find_first_not_of(kLetters) == std::string_view::npos;
}

std::filesystem::path UniqueTempFileName(std::string_view extension) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) throw Error("Geçici dosya klasörü bulunamadı!");

  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  // A taken name, where CreateFileExclusively returns false, just draws another one, for up to
  // 1000 tries.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = "~";
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[pick(random)];
    name += extension;
    std::filesystem::path candidate = folder / name;
    // An exclusive create refuses an existing name and also a planted link.
    try {
      if (CreateFileExclusively(candidate)) return candidate;
    } catch (const FileWriteError&) {
      break;
    }
  }
  throw Error(PathText(folder) + " klasöründe geçici dosya oluşturulamadı!");
}

void CopyFileByStream(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw Error(PathText(source) + " dosyası okunamadı!");
  ReplaceFile(target, [&](const std::filesystem::path& partial) {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("yazmak için açılamadı");
    // A read loop rather than `out << in.rdbuf()`, which fails on an empty source.
    char buffer[64 * 1024];
    while (in && out) {
      in.read(buffer, sizeof buffer);
      // gcount covers the short last read, and an empty source writes nothing.
      out.write(buffer, in.gcount());
    }
    // Closing flushes, so a late write error shows in out's state only after this.
    out.close();
    if (!out) throw Error("yazma hatası");
    // End of file leaves failbit set, so only badbit marks a read error.
    if (in.bad()) throw Error(PathText(source) + " dosyası okunamadı");
  });
}

}  // namespace revevora
