#include "pointfiles/PointFile.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "common/Utf8.hpp"

namespace revevora {

namespace {

// Unicode of the bytes 0x80-0xFF in Windows-1254. The five bytes the code page
// leaves undefined (0x81, 0x8D-0x90, 0x9D, 0x9E) map to the C1 control of the
// same value, as Windows itself converts them, so no byte is ever lost.
constexpr std::array<std::uint16_t, 128> kCp1254High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,  //
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  //
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  //
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  //
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  //
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  //
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  //
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  //
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  //
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  //
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  //
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

FileReadError::FileReadError() : Error(kFileReadMessage) {}

FileReadError::FileReadError(const std::string& what) : Error(what) {}

std::string ReadTextBytes(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code ec;
  // A directory opens as a stream on POSIX systems but reads nothing.
  if (std::filesystem::is_directory(file, ec)) throw FileReadError();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileReadError();
  std::string bytes;
  // A file of known size is held in one block; a stream grows as it comes.
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > 0)
    bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes) + 1));
  std::array<char, 1 << 16> chunk;
  std::size_t line = 1, lineBytes = 0;
  bool afterCr = false;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    std::size_t n = static_cast<std::size_t>(in.gcount());
    bool zero = false;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      if (c == '\0') {
        n = i + 1;
        zero = true;
        break;
      }
      if (c == '\n') {
        if (!afterCr) ++line;
        lineBytes = 0;
      } else if (c == '\r') {
        ++line;
        lineBytes = 0;
      } else if (++lineBytes > kMaxLineBytes) {
        throw FileReadError("Dosyanın " + std::to_string(line) + ". satırı " +
                            std::to_string(kMaxLineBytes >> 10) +
                            " KiB'tan uzun; bu bir metin dosyası değil ya da bozuk. Dosya "
                            "okunmadı.");
      }
      afterCr = c == '\r';
    }
    if (bytes.size() + n > maxBytes)
      throw FileReadError("Dosya " + MiB(maxBytes) +
                          "'tan büyük; bu kadar büyük bir dosya okunmaz. Dosya okunmadı.");
    bytes.append(chunk.data(), n);
    if (zero) return bytes;
  }
  if (in.bad()) throw FileReadError();
  return bytes;
}

std::string DecodeText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, kCp1254High[b - 0x80]);
    }
  }
  return out;
}

bool EncodeWindows1254(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code = 0;
    const int length = Utf8SequenceAt(utf8, i, code);
    if (length == 0) return false;
    i += static_cast<std::size_t>(length);
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    std::size_t b = 0;
    while (b < kCp1254High.size() && kCp1254High[b] != code) ++b;
    if (b == kCp1254High.size()) return false;
    out += static_cast<char>(0x80 + b);
  }
  return true;
}

std::string WindowsTextBytes(std::string_view utf8) {
  std::string bytes;
  if (EncodeWindows1254(utf8, bytes) && (bytes == utf8 || !IsValidUtf8(bytes))) return bytes;
  return std::string(utf8);
}

std::string ReadText(const std::filesystem::path& file) {
  std::string bytes = ReadTextBytes(file);
  if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  // Valid UTF-8 without a byte order mark, the usual file, is kept as it is read.
  if (!bytes.starts_with(kUtf8Bom) && IsValidUtf8(bytes)) return bytes;
  return DecodeText(bytes);
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  const std::string text = ReadText(file);

  // Counted first, so that ten million short lines take one block of string
  // objects and not the doubling steps of a growing vector (half again at peak).
  const std::size_t n = text.size();
  std::size_t endings = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++endings;
  }
  std::vector<std::string> lines;
  lines.reserve(endings + 1);
  std::size_t start = 0;
  while (start < n) {
    std::size_t stop = start;
    while (stop < n && text[stop] != '\n' && text[stop] != '\r') ++stop;
    lines.emplace_back(text, start, stop - start);
    if (stop < n && text[stop] == '\r' && stop + 1 < n && text[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
  return lines;
}

}  // namespace revevora
