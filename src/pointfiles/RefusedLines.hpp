#pragma once
// When not one line of a point file gives a point.
//
// Each reader skips a line it cannot use (another number of words, a word that is
// not a number) and goes on. When the whole file gives nothing, the table must not
// be emptied for it: the reader keeps what it had and says why, naming the first
// line it refused, so that a header, a text note or a file written with the other
// decimal separator is recognised at once. A file whose numbers would all have
// read with the other separator (a file from a system with other regional
// settings) gets a hint saying which separator this system uses.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.hpp"

namespace revevora {

// Not one line gave a point; `what()` is the message for the user.
class NoPointLineError : public Error {
 public:
  using Error::Error;
};

// The first line of the message.
inline constexpr const char* kNoPointLineMessage =
    "Dosyada okunabilecek nokta satırı yok. Formatı uygun olmayabilir! Tablo olduğu gibi "
    "bırakıldı.";

// Text with every control character written as an escape ("\t", "\r", "\n", other
// bytes below 0x20 and 0x7F as "\xNN"), cut after `maxCharacters` characters with
// "…": a line as it can be shown in a message box without breaking its layout.
std::string ShownLine(std::string_view text, std::size_t maxCharacters = 80);

// What a reader refused while it read a file.
class RefusedLines {
 public:
  // `decimalSeparator` is the one the reader converts numbers with.
  explicit RefusedLines(char decimalSeparator);

  // A line (0-based index in the file) that gave no point. Blank lines are not
  // named; the words after the first are checked against the other separator.
  void Refuse(std::size_t index, std::string_view line);
  // The message: kNoPointLineMessage, the first refused line with its number, and
  // the separator hint when it applies.
  std::string Message() const;

 private:
  char decimal_;
  bool haveFirst_ = false;
  std::size_t firstIndex_ = 0;
  std::string firstLine_;
  bool otherSeparatorReads_ = false;
};

// Checks, before a reader touches its table, that some line gives a point:
// `reads` answers for one line as the reader would. The scan stops at the first
// line that reads, so a good file costs one line's conversion. Throws
// NoPointLineError naming the first refused line when none reads (an empty file
// too).
void RequireAPointLine(const std::vector<std::string>& lines, char decimalSeparator,
                       const std::function<bool(const std::string& line)>& reads);
// The same over the lines of a text (ForEachLine).
void RequireAPointLine(std::string_view text, char decimalSeparator,
                       const std::function<bool(std::string_view line)>& reads);

}  // namespace revevora
