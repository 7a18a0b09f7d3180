#include "reports/XlsxPackage.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "platform/FileReplace.hpp"

namespace revevora {
namespace {

constexpr zip_uint64_t kMaxUnpackedBytes = 512ull * 1024 * 1024;
// A package that unpacks to more than this many times its own size is refused
// (a zip bomb), above a floor no workbook of this program comes near: templates
// unpack to about 5 times their size, filled sheets of repeated rows to some 15.
constexpr zip_uint64_t kMaxUnpackRatio = 100;
constexpr zip_uint64_t kUnpackFloor = 64ull * 1024 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

Error ReadError(const std::filesystem::path& file) {
  return Error(PathText(file) + " çalışma kitabı okunamadı. Dosya bozuk olabilir!");
}

// zip_open takes a narrow name, which on Windows is read in the system's code page
// and cannot hold every name (Turkish letters beyond it); there the archive is
// opened through libzip's wide-name source.
zip_t* OpenForReading(const std::filesystem::path& file, int* code) {
#ifdef _WIN32
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_win32w_create(file.c_str(), 0, -1, &error);
  if (!source) {
    *code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    *code = zip_error_code_zip(&error);
    zip_source_free(source);
  }
  zip_error_fini(&error);
  return archive;
#else
  return zip_open(file.c_str(), ZIP_RDONLY, code);
#endif
}

}  // namespace

XlsxPackage XlsxPackage::Read(const std::filesystem::path& file) {
  int code = 0;
  Archive archive(OpenForReading(file, &code));
  if (!archive) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      throw Error(PathText(file) + " dosyasına rastlanamadı!");
    }
    throw ReadError(file);
  }
  std::error_code sizeError;
  const zip_uint64_t fileSize = std::filesystem::file_size(file, sizeError);
  const zip_uint64_t limit =
      std::min(kMaxUnpackedBytes, std::max(kUnpackFloor, kMaxUnpackRatio * fileSize));
  XlsxPackage package;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      throw ReadError(file);
    }
    std::string name(stat.name);
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    total += stat.size;
    if (total > limit) throw ReadError(file);
    std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(archive.get(), i, 0));
    if (!entry) throw ReadError(file);
    // In chunks: the size in the directory is the archive's word, and memory goes
    // only to bytes that really come out.
    std::string bytes;
    while (bytes.size() < stat.size) {
      const std::size_t at = bytes.size();
      const std::size_t want =
          static_cast<std::size_t>(std::min<zip_uint64_t>(kReadChunk, stat.size - at));
      bytes.resize(at + want);
      const zip_int64_t got = zip_fread(entry.get(), bytes.data() + at, want);
      if (got <= 0) throw ReadError(file);
      bytes.resize(at + static_cast<std::size_t>(got));
    }
    package.parts_.emplace_back(std::move(name), std::move(bytes));
  }
  if (!package.Has("[Content_Types].xml")) throw ReadError(file);
  return package;
}

bool XlsxPackage::Has(std::string_view part) const {
  for (const auto& p : parts_) {
    if (p.first == part) return true;
  }
  return false;
}

const std::string& XlsxPackage::Part(std::string_view part) const {
  for (const auto& p : parts_) {
    if (p.first == part) return p.second;
  }
  throw Error("Çalışma kitabında \"" + std::string(part) + "\" bölümü yok. Dosya bozuk olabilir!");
}

void XlsxPackage::SetPart(std::string_view part, std::string bytes) {
  for (auto& p : parts_) {
    if (p.first == part) {
      p.second = std::move(bytes);
      return;
    }
  }
  parts_.emplace_back(std::string(part), std::move(bytes));
}

void XlsxPackage::RemovePart(std::string_view part) {
  std::erase_if(parts_, [&](const auto& p) { return p.first == part; });
}

std::vector<std::string> XlsxPackage::PartNames() const {
  std::vector<std::string> names;
  for (const auto& p : parts_) names.push_back(p.first);
  return names;
}

void XlsxPackage::Write(const std::filesystem::path& target) const {
  const auto fail = [&]() { return Error(PathText(target) + " çalışma kitabı yazılamadı!"); };

  // Packed in memory and then written whole by ReplaceFile, so the target keeps
  // its permission bits (a reserved temporary workbook stays private) and is never
  // left half-written.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw fail();
  std::unique_ptr<zip_source_t, SourceFree> keepBuffer(buffer);
  Archive archive(zip_open_from_source(buffer, ZIP_TRUNCATE, &error));
  zip_error_fini(&error);
  if (!archive) throw fail();
  zip_source_keep(buffer);  // the archive's close would free it otherwise
  // The content types first, as spreadsheet programs expect.
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& p : parts_) {
    if (p.first == "[Content_Types].xml")
      order.insert(order.begin(), &p);
    else
      order.push_back(&p);
  }
  for (const auto* p : order) {
    zip_source_t* source = zip_source_buffer(archive.get(), p->second.data(), p->second.size(), 0);
    if (!source) throw fail();
    const zip_int64_t index =
        zip_file_add(archive.get(), p->first.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw fail();
    }
    // Level 1: a filled report is written once and opened at once; the highest
    // level (libzip's default) cost more time than the whole fill.
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  if (zip_close(archive.get()) != 0) throw fail();
  archive.release();  // closed

  std::string bytes;
  if (zip_source_open(buffer) != 0) throw fail();
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    zip_source_close(buffer);
    throw fail();
  }
  bytes.resize(stat.size);
  const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) throw fail();
  ReplaceFileContents(target, bytes);
}

}  // namespace revevora
