#pragma once
// Small text helpers every layer needs. Table, column and sheet names compare
// without regard to the case of ASCII letters, as the database engine and the
// spreadsheet programs do; Turkish letters compare exactly.
#include <filesystem>
#include <string>
#include <string_view>

namespace revevora {

constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// A path as UTF-8 text, for messages and for the C interfaces that take a name.
inline std::string PathText(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A path from UTF-8 text (a name typed or chosen in the window): read as UTF-8 on
// every platform, not in the system's narrow code page.
inline std::filesystem::path PathFromText(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace revevora
