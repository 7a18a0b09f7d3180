/*
 * Writes rows as one INSERT statement per line and reads such files back through a small
 * hand-written tokenizer. Writing builds the whole text first, pulling each cell through a
 * callback, then converts it to file bytes once. Reading decodes the bytes up to the first zero
 * byte. A Reader then walks the statements in order while counting lines, and hands each
 * statement's column indexes and typed values to a sink that reuses one row buffer. Any token out
 * of place throws JdfRefusedError naming the line the statement starts on.
 */
#include "sheets/JdfFile.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "common/Separators.hpp"
#include "common/Text.hpp"
#include "common/Utf8.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"

namespace revevora {
namespace {

// The longest part of a refused line put into a message, in bytes; a longer line is cut at a
// character boundary and ends in an ellipsis.
constexpr std::size_t kShownLineLength = 120;

// Bytes that may make up a keyword, table name, column name or unquoted value; every byte of 0x80
// and above counts, so UTF-8 names such as bas_epoğu read as one word.
bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' ||
         b >= 0x80;
}

// Spaces, tabs, line breaks and every other control byte separate tokens.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Every type other than Text and Memo is a number column, which refuses quoted text.
bool IsNumberColumn(FieldType type) { return type != FieldType::Text && type != FieldType::Memo; }

// Reads statements off the decoded text, keeping the line of every token for
// the refusal.
class Reader {
 public:
  // The Reader only views the text, the table name and the columns; all three must outlive it, as
  // they do in ReadJdfRows, where it is a temporary.
  Reader(std::string_view text, const std::string& tableName, const std::vector<ColumnDef>& columns)
      : text_(text), tableName_(tableName), columns_(columns) {}

  // Blanks after the last statement end the file quietly; anything else that is left starts
  // another statement, which must be complete.
  void ReadAll(const JdfRowSink& sink) {
    SkipBlanks();
    while (pos_ < text_.size()) {
      ReadStatement();
      sink(row_.columns, row_.values);
      SkipBlanks();
    }
  }

 private:
  // Always throws; the message shows the line the statement began on, not the token that failed,
  // since only statementLine_ and statementLineStart_ are used.
  [[noreturn]] void Refuse(const std::string& reason) const {
    // The line the refused statement starts on, so the user sees what was refused.
    std::size_t end = text_.find_first_of("\r\n", statementLineStart_);
    if (end == std::string_view::npos) end = text_.size();
    std::string shown(text_.substr(statementLineStart_, end - statementLineStart_));
    // Stepping back over UTF-8 continuation bytes (10xxxxxx) keeps the cut from splitting a
    // character: if byte 120 is the second byte of a two-byte letter, n becomes 119 and that
    // letter is left out whole.
    if (shown.size() > kShownLineLength) {
      std::size_t n = kShownLineLength;
      while (n > 0 && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) --n;
      shown = shown.substr(0, n) + "…";
    }
    // The line is the file's, not ours: its control characters are shown, not obeyed.
    throw JdfRefusedError(statementLine_, std::to_string(statementLine_) +
                                              ". satır kabul edilmedi (" + ShownText(reason) +
                                              "): " + ShownText(shown));
  }

  // Moves over one byte, counting lines: CR LF, a lone CR and a lone LF each end one.
  void Advance() {
    // Only this path moves the line count, so every loop that may cross a line break (blanks and
    // quoted text) must step with Advance rather than ++pos_.
    const char c = text_[pos_++];
    // A CR followed by LF is not counted here; the LF after it counts the line, so CR LF counts
    // once.
    if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) {
      ++line_;
      lineStart_ = pos_;
    }
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) Advance();
  }

  // Returns an empty view when the next non-blank byte is not a word byte; word bytes are never
  // line breaks, so plain ++pos_ keeps the line count right.
  std::string_view Word() {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsWordByte(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Keywords compare in ASCII case only, so insert, INSERT and Insert all match.
  void ExpectWord(std::string_view keyword) {
    const std::size_t start = pos_;
    const std::string_view word = Word();
    if (!SameIgnoringAsciiCase(word, keyword)) {
      pos_ = start;
      SkipBlanks();
      Refuse("bir nokta kaydı değil; her satır bir noktanın sütun adlarını ve değerlerini taşır");
    }
  }

  // `what` names the place in the statement for the refusal text.
  void Expect(char c, const char* what) {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != c)
      Refuse(std::string("'") + c + "' beklenirdi, " + what);
    ++pos_;
  }

  // Consumes `c` only when it comes next after blanks; the do-while loops use it to go on through
  // comma lists.
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Linear search with ASCII case folding; -1 when the name is no column, an empty name included.
  int ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (SameIgnoringAsciiCase(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
  }

  // Reads one literal, typed by the column it stands for: quoted text, NULL or an unquoted number.
  // Example: 42 gives an int64 for an Integer column, a double for a Float column and the text 42
  // for a Text column.
  Value Literal(const ColumnDef& column) {
    SkipBlanks();
    if (pos_ >= text_.size()) Refuse("değer eksik");
    const char c = text_[pos_];
    if (c == '\'') {
      if (IsNumberColumn(column.type)) Refuse("'" + column.name + "' sayı sütunu; metin verilmiş");
      std::string value;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) Refuse("kapanmamış tırnak");
        if (text_[pos_] == '\'') {
          // Two quotes in a row stand for one quote inside the text: 'a''b' reads as a'b, matching
          // the doubling WriteJdfBytes does.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            value += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          return value;
        }
        value += text_[pos_];
        // Text may span lines, so each byte goes through Advance to keep later refusals on the
        // right line.
        Advance();
      }
    }
    const std::size_t start = pos_;
    // A token runs over a sign, word bytes and dots, and takes a sign only right after e or E, so
    // -1.5e+03 is one token while 1+2 stops before the plus.
    if (c == '+' || c == '-') ++pos_;
    while (pos_ < text_.size() && (IsWordByte(text_[pos_]) || text_[pos_] == '.' ||
                                   ((text_[pos_] == '+' || text_[pos_] == '-') &&
                                    (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))))
      ++pos_;
    const std::string_view token = text_.substr(start, pos_ - start);
    // The whole token must be NULL in any letter case; a longer word goes on to ParseNumber and is
    // refused there.
    if (SameIgnoringAsciiCase(token, "NULL")) return Value{};
    const std::optional<long double> number = ParseNumber(token, '.');
    // Infinity and NaN are refused like text that is no number, matching JdfNumberText, which
    // never writes them.
    if (!number || !std::isfinite(static_cast<double>(*number))) {
      pos_ = start;
      // An empty token is a character no value starts with ("X" in double quotes):
      // show what stands there instead of nothing.
      std::string_view shown = token;
      // Example: at a double quote the token is empty, so up to 40 bytes from there, stopped at
      // the line's end, are shown instead.
      if (shown.empty()) {
        shown = text_.substr(start, 40);
        shown = shown.substr(0, shown.find_first_of("\r\n"));
      }
      shown = shown.substr(0, 40);
      Refuse("'" + std::string(shown) + "' bir değer değil");
    }
    // An unquoted number in a text column keeps its digits as written, so 12.50 stays 12.50 rather
    // than becoming 12.5.
    if (column.type == FieldType::Text || column.type == FieldType::Memo) return std::string(token);
    const bool whole = token.find_first_of(".eE") == std::string_view::npos;
    // A token without a dot, e or E becomes an int64 unless the column is Float or its size
    // reaches 9e18, which keeps the cast inside int64; 7 in an Integer column gives int64 7, while
    // 7.0 gives double 7.
    if (whole && column.type != FieldType::Float && std::fabs(*number) < 9.0e18L)
      return static_cast<std::int64_t>(*number);
    return static_cast<double>(*number);
  }

  void ReadStatement() {
    // Recorded before the first token, so that every refusal inside this statement names the line
    // it starts on.
    statementLine_ = line_;
    statementLineStart_ = lineStart_;
    ExpectWord("INSERT");
    ExpectWord("INTO");
    {
      const std::size_t start = pos_;
      const std::string_view table = Word();
      // The table name compares in ASCII case only; any other table refuses the whole file.
      if (!SameIgnoringAsciiCase(table, tableName_)) {
        pos_ = start;
        SkipBlanks();
        Refuse("başka bir tablonun kaydı; yalnız jeodezik format noktaları okunur");
      }
    }
    JdfRow& row = row_;
    // The one row buffer is cleared, not replaced, so the sink is given the same vectors for every
    // statement.
    row.columns.clear();
    row.values.clear();
    Expect('(', "sütun listesi");
    do {
      const std::size_t start = pos_;
      const std::string_view name = Word();
      const int index = ColumnIndex(name);
      if (index < 0) {
        pos_ = start;
        SkipBlanks();
        Refuse(name.empty()
                   ? std::string("sütun adı beklenirdi")
                   : "'" + std::string(name) + "' " + tableName_ + " tablosunun bir sütunu değil");
      }
      // A column named twice is refused before its second index is kept, so the indexes in columns
      // are always distinct.
      for (int seen : row.columns)
        if (seen == index) Refuse("'" + std::string(name) + "' sütunu iki kez yazılmış");
      row.columns.push_back(index);
    } while (Take(','));
    Expect(')', "sütun listesinin sonu");
    ExpectWord("values");
    Expect('(', "değer listesi");
    std::size_t n = 0;
    do {
      // Checked before each value is read, so an extra value is refused before it is parsed; the
      // value at position n takes the type of the n-th named column.
      if (n >= row.columns.size()) Refuse("değer sayısı sütun sayısından çok");
      row.values.push_back(Literal(columns_[static_cast<std::size_t>(row.columns[n])]));
      ++n;
    } while (Take(','));
    // Fewer values than names is refused only once the value list has ended.
    if (n != row.columns.size()) Refuse("değer sayısı sütun sayısından az");
    Expect(')', "değer listesinin sonu");
    Expect(';', "komutun sonu");
  }

  // Views into the decoded text, which ReadJdfRows owns.
  std::string_view text_;
  const std::string& tableName_;
  const std::vector<ColumnDef>& columns_;
  std::size_t pos_ = 0;
  // The 1-based line of pos_ and the offset where that line starts; only Advance changes them.
  int line_ = 1;
  std::size_t lineStart_ = 0;
  int statementLine_ = 1;
  std::size_t statementLineStart_ = 0;
  JdfRow row_;  // the statement being read
};

}  // namespace

JdfRefusedError::JdfRefusedError(int line, const std::string& what) : Error(what), line_(line) {}

// Refuses NaN and infinity, which the reader would refuse on loading, so that a saved file reads
// back; numbers carry 15 significant digits and a point separator.
std::string JdfNumberText(double value) {
  if (!std::isfinite(value)) throw ArithmeticError("Sayı sonlu değil; dosyaya yazılamaz");
  return FormatGeneral(value, kPointSeparators, 15);
}

// The column list is built once and repeated in front of every row, so each statement names every
// column in the order of `columns`.
std::string WriteJdfBytes(const std::string& tableName, const std::vector<ColumnDef>& columns,
                          std::size_t rowCount, const JdfValueAt& valueAt) {
  std::string head = "INSERT INTO " + tableName + " (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) head += ", ";
    head += columns[i].name;
  }
  head += ") values (";

  std::string text;
  // A size guess: each row's head plus about 12 bytes per value.
  text.reserve(rowCount * (head.size() + columns.size() * 12));
  for (std::size_t r = 0; r < rowCount; ++r) {
    text += head;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) text += ", ";
      const Value v = valueAt(r, i);
      // Each kind of Value has its literal: quoted text with quotes doubled, an int64 in decimal,
      // a double through JdfNumberText and anything else NULL.
      if (const auto* s = std::get_if<std::string>(&v)) {
        text += '\'';
        for (char c : *s) {
          if (c == '\'') text += '\'';
          text += c;
        }
        text += '\'';
      } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
        text += std::to_string(*n);
      } else if (const auto* d = std::get_if<double>(&v)) {
        text += JdfNumberText(*d);
      } else {
        text += "NULL";
      }
    }
    text += ");\r\n";
  }
  // One more CR LF after the last statement; the reader skips it as blanks.
  text += "\r\n";

  // The text is converted to file bytes only once, when it is complete.
  return WindowsTextBytes(text);
}

std::string WriteJdfBytes(const std::string& tableName, const std::vector<ColumnDef>& columns,
                          const std::vector<std::vector<Value>>& rows) {
  // A row shorter than `columns` writes NULL for its missing cells; cells past `columns` are never
  // asked for.
  return WriteJdfBytes(tableName, columns, rows.size(), [&](std::size_t r, std::size_t i) {
    return i < rows[r].size() ? rows[r][i] : Value{};
  });
}

std::vector<JdfRow> ReadJdfBytes(std::string_view bytes, const std::string& tableName,
                                 const std::vector<ColumnDef>& columns) {
  std::vector<JdfRow> rows;
  // Values are moved into the kept row; the reader clears the buffer before the next statement.
  ReadJdfRows(std::string(bytes), tableName, columns,
              [&rows](const std::vector<int>& names, std::vector<Value>& values) {
                rows.push_back({names, std::move(values)});
              });
  return rows;
}

void ReadJdfRows(std::string bytes, const std::string& tableName,
                 const std::vector<ColumnDef>& columns, const JdfRowSink& sink) {
  // Only the bytes before the first zero are decoded and read.
  const auto zero = bytes.find('\0');
  std::string text = DecodeText(std::string_view(bytes).substr(0, zero));
  // Swapping with an empty string releases the raw bytes before parsing, so the raw and the
  // decoded text are not both held while rows grow.
  std::string().swap(bytes);
  // A statement cut off at the zero byte is refused here by the Reader with its own reason, before
  // the zero check is reached.
  Reader(text, tableName, columns).ReadAll(sink);
  // Without a zero byte, every statement read is the whole file.
  if (zero == std::string::npos) return;
  // A save never writes a zero byte; zeros are what a crash leaves where the end
  // of the file had not reached the disk. What stands before them read well, but
  // it is not the file that was saved.
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string shown = text.substr(lineStart, kShownLineLength);
  while (!shown.empty() && !IsValidUtf8(shown)) shown.pop_back();
  throw JdfRefusedError(line, std::to_string(line) +
                                  ". satır kabul edilmedi (dosya burada sıfır baytlarla "
                                  "kesiliyor; kaydı yarım kalmış olabilir, hiçbir satırı "
                                  "yüklenmedi): " +
                                  shown);
}

}  // namespace revevora
