/*
 * Decides, before a point reader changes its table, whether any line of a file reads, and builds
 * the user's message when none does. RequireAPointLine walks the lines and stops at the first one
 * that the caller's `reads` accepts. Every line before it goes to RefusedLines::Refuse. Refuse
 * keeps the first non-blank line, as ShownLine shows it, and tests whether the words after the
 * first would parse with the other decimal separator. Message then joins the fixed first line, the
 * first refused line with its 1-based number, and the separator hint.
 */
#include "pointfiles/RefusedLines.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/Utf8.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/Words.hpp"

namespace revevora {

// Counts characters, not bytes: a control byte (one escape) and a UTF-8 sequence each count as
// one. With maxCharacters 3, "aé", a tab and "b" give "aé", the tab escape, then "…".
std::string ShownLine(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    // The limit is tested before the next character is read, so "…" is added only when text
    // remains; a text of exactly maxCharacters characters is shown whole.
    if (characters == maxCharacters) {
      out += "…";
      break;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) {
      if (b == '\t') {
        out += "\\t";
      } else if (b == '\r') {
        out += "\\r";
      } else if (b == '\n') {
        out += "\\n";
      } else {
        char escaped[8];
        // Eight bytes hold the four-character escape and its terminator; b is below 0x80 here, so
        // two hex digits always suffice.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
        out += escaped;
      }
      ++i;
    } else {
      char32_t code = 0;
      // A byte that starts no UTF-8 sequence is shown as itself: the text comes
      // decoded from ReadLines, so that does not happen in practice.
      const int length = std::max(1, Utf8SequenceAt(text, i, code));
      // A multi-byte sequence is copied whole, so the cut never splits a character.
      out.append(text.substr(i, static_cast<std::size_t>(length)));
      i += static_cast<std::size_t>(length);
    }
    ++characters;
  }
  return out;
}

RefusedLines::RefusedLines(char decimalSeparator) : decimal_(decimalSeparator) {}

void RefusedLines::Refuse(std::size_t index, std::string_view line) {
  // Blank lines are not worth naming.
  if (std::all_of(line.begin(), line.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20; }))
    return;
  // Only the first non-blank refused line is kept; later lines only feed the separator test.
  if (!haveFirst_) {
    haveFirst_ = true;
    firstIndex_ = index;
    firstLine_ = ShownLine(line);
  }
  // A found hint stays found. With a separator other than '.' or ',' there is no single other
  // separator to suggest.
  if (otherSeparatorReads_ || (decimal_ != '.' && decimal_ != ',')) return;
  const char other = decimal_ == '.' ? ',' : '.';
  // Without the other separator it cannot be the reason (and ten million lines of
  // anything else cost no word splitting here).
  if (line.find(other) == std::string_view::npos) return;
  const std::vector<std::string> words = SplitWords(line);
  // A line of one word has nothing after its first word to test.
  if (words.size() < 2) return;
  // `here` means every word after the first parses with this system's separator, and `there` means
  // every one parses with the other. The hint needs a line that fails here and passes there, such
  // as "1 2.5 3.0" when ParseNumber refuses it with ',' but accepts it with '.'.
  bool here = true, there = true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    here = here && ParseNumber(words[i], decimal_).has_value();
    there = there && ParseNumber(words[i], other).has_value();
  }
  // This can only turn false into true: the early return above keeps a true value from being
  // overwritten.
  otherSeparatorReads_ = !here && there;
}

std::string RefusedLines::Message() const {
  std::string text = kNoPointLineMessage;
  if (haveFirst_) {
    text += "\nOkunamayan ilk satır (" + std::to_string(firstIndex_ + 1) + ". satır): \"" +
            firstLine_ + "\"";
  } else {
    // Every line was blank, or the file had no lines.
    text += "\nDosyada dolu satır yok.";
  }
  if (otherSeparatorReads_) {
    const char other = decimal_ == '.' ? ',' : '.';
    text += std::string("\nDosyadaki sayılar ondalık ayracı olarak \"") + other +
            "\" kullanıyor; bu bilgisayarın bölge ayarlarında ondalık ayracı \"" + decimal_ +
            "\". Dosyayı bu ayraçla yazın ya da bölge ayarlarını değiştirin.";
  }
  return text;
}

void RequireAPointLine(const std::vector<std::string>& lines, char decimalSeparator,
                       const std::function<bool(const std::string& line)>& reads) {
  RefusedLines refused(decimalSeparator);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines up to the first that reads are refused; the lines after it are never looked at.
    if (reads(lines[i])) return;
    refused.Refuse(i, lines[i]);
  }
  throw NoPointLineError(refused.Message());
}

void RequireAPointLine(std::string_view text, char decimalSeparator,
                       const std::function<bool(std::string_view line)>& reads) {
  RefusedLines refused(decimalSeparator);
  bool found = false;
  // ForEachLine stops when the callback returns false. The assignment inside the expression sets
  // found and returns false in one step, which ends the walk at the first line that reads.
  ForEachLine(text, [&](std::size_t index, std::string_view line) {
    if (reads(line)) return !(found = true);
    refused.Refuse(index, line);
    return true;
  });
  // A false `found` means every line was refused, and that includes a text with no lines.
  if (!found) throw NoPointLineError(refused.Message());
}

}  // namespace revevora
