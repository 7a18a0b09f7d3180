#pragma once
// Reading a point text file as lines.
//
// A point file is bytes. The text ends at the first zero byte; whatever follows
// is not read. The text is decoded once: UTF-8 when the bytes are valid UTF-8
// (a leading UTF-8 byte order mark is dropped), otherwise the Turkish Windows
// code page 1254, so that point names with Turkish letters written on Windows
// come through. Inside the program all text is UTF-8.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.hpp"

namespace revevora {

// A file that cannot be read: missing, no access, a directory, a read fault, or
// beyond the bounds below.
class FileReadError : public Error {
 public:
  FileReadError();
  explicit FileReadError(const std::string& what);
};

// The bounds of a text file the program reads (point files, Jdf files). A point
// line is under 200 bytes and a million points under 100 MiB, so a sane file is
// far below both; beyond them it is refused with a message as soon as the bound is
// passed, so that an endless or huge stream (/dev/urandom, a FIFO that never
// ends, a disk image chosen by mistake) ends within seconds and never holds more
// than the bound in memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{256} << 20;  // 256 MiB
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;       // 64 KiB

// The file's bytes up to its first zero byte, which is kept as the last byte when
// there is one; nothing after it is read (so /dev/zero ends at once). Throws
// FileReadError for a file that cannot be read, one longer than `maxBytes` and
// one with a line (ended by LF, CR or CR LF) longer than kMaxLineBytes, naming
// the bound and the line.
std::string ReadTextBytes(const std::filesystem::path& file,
                          std::size_t maxBytes = kMaxTextFileBytes);

// The message of FileReadError, as the program shows it.
inline constexpr const char* kFileReadMessage =
    "Dosya okunurken bir hata oluştu. Formatı uygun olmayabilir!";

// The file's text up to its first zero byte, decoded to UTF-8 (DecodeText).
// Throws FileReadError (see ReadTextBytes).
std::string ReadText(const std::filesystem::path& file);

// Calls `line(index, text)` for every line of `text` in order, as views into it;
// stops early when it returns false. Lines are split at LF, at CR and at CR LF; a
// last line without an ending counts; an empty text has no lines. Line endings
// are not part of the lines. A big file is read line by line this way without a
// string per line.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t index = 0; start < n; ++index) {
    std::size_t stop = start;
    while (stop < n && text[stop] != '\n' && text[stop] != '\r') ++stop;
    if (!line(index, text.substr(start, stop - start))) return;
    if (stop < n && text[stop] == '\r' && stop + 1 < n && text[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
}

// The file's lines, decoded to UTF-8 and split as ForEachLine splits them. Throws
// FileReadError (see ReadTextBytes).
std::vector<std::string> ReadLines(const std::filesystem::path& file);

// bytes decoded to UTF-8: returned as they are when they are valid UTF-8 (without
// a leading byte order mark), otherwise read as Windows-1254. Zero bytes are
// kept; ReadLines cuts at the first one before decoding.
std::string DecodeText(std::string_view bytes);

// UTF-8 text encoded in Windows-1254, the inverse of DecodeText's fallback, for
// files that programs on Windows read in that code page. False, with `out`
// unspecified, when a character has no byte there (or the text is not UTF-8).
bool EncodeWindows1254(std::string_view utf8, std::string& out);

// The bytes of a text file that programs on Windows read (coordinate files,
// NetCAD files, Jdf files): Windows-1254, the code page those programs expect on a
// Turkish system, when every character has a byte there. UTF-8 unchanged when one
// has not, so that nothing is lost, and also when the code-page bytes would happen
// to form valid UTF-8, which DecodeText would then read back as other text.
std::string WindowsTextBytes(std::string_view utf8);

}  // namespace revevora
