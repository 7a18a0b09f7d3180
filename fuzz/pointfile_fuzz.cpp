// Point-file text: reading as lines (zero byte, CR/LF/CRLF), decoding (UTF-8 or
// Windows-1254), word splitting and numbers with either decimal separator.
#include <cmath>

#include "FuzzSupport.hpp"
#include "common/Utf8.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/Words.hpp"

using namespace revevora;

// Checks the decoded text first, then the same bytes read from a file as lines, then each line's
// words.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string decoded = DecodeText(bytes);
  // Decoding must give valid UTF-8 whatever the bytes are. An input that is already valid UTF-8
  // must not come out longer than it went in.
  REVEVORA_FUZZ_CHECK(IsValidUtf8(decoded));
  if (IsValidUtf8(bytes)) REVEVORA_FUZZ_CHECK(decoded.size() <= bytes.size());

  // ReadLines takes a file by name, so the input is written to the work folder first. Each line
  // must come back without any CR or LF and as valid UTF-8.
  const std::vector<std::string> lines = ReadLines(fuzz::WriteInput("points.txt", bytes));
  for (const std::string& line : lines) {
    REVEVORA_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    REVEVORA_FUZZ_CHECK(IsValidUtf8(line));
    const std::vector<std::string> words = SplitWords(line);
    // SplitWords and WordCount must agree. Only the first 16 words are compared with NthWord,
    // which counts from 1.
    REVEVORA_FUZZ_CHECK(static_cast<int>(words.size()) == WordCount(line));
    for (std::size_t i = 0; i < words.size() && i < 16; ++i) {
      REVEVORA_FUZZ_CHECK(NthWord(line, static_cast<int>(i) + 1) == words[i]);
      for (char separator : {'.', ','}) {
        // Each word is tried with both separators. A number that is accepted must be finite, so a
        // word such as 1e999 must be refused rather than returned as infinity.
        const auto value = ParseNumber(words[i], separator);
        if (value) REVEVORA_FUZZ_CHECK(std::isfinite(*value));
      }
    }
  }
  return 0;
}
