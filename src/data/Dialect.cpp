// One pass over the tokens of a statement text. The tokenizer knows SQLite's
// lexical forms (quotes, brackets, comments, parameters); the rewriting keeps
// every token it does not change byte for byte, so error positions stay readable.
#include "data/Dialect.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "common/Error.hpp"
#include "common/Text.hpp"

namespace revevora {
namespace {

// Token kinds. Space and Comment are passed over when the translator looks for neighbours. Bracket
// covers both `...` and [...] identifiers. Param covers :name, @name, $name and ?NNN.
enum class Kind { Space, Comment, Word, Number, Text, DoubleQuoted, Bracket, Param, Punct };

// A token keeps its exact source text, so joining every token's text in order gives the input back
// unchanged until a rewrite replaces some of them.
struct Token {
  Kind kind;
  std::string text;
};

// Character classes of the SQL text, fixed: the C library's would follow the
// user's locale.
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlnum(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Whitespace here is space plus the bytes 9 to 13: tab, newline, vertical tab, form feed and
// carriage return.
constexpr bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Bytes from 0x80 up count as word bytes, so each byte of a UTF-8 multibyte letter stays inside
// the identifier, and a Turkish table name is one Word token.
constexpr bool IsWordByte(unsigned char c) {
  return IsAlnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// Each branch sets j just past the token's last byte, and the slice from i to j is stored, so the
// tokens cover every byte exactly once. A byte no branch knows becomes a one-byte Punct rather
// than being dropped.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  // Returns the index just past the closing character. A doubled closing character is an escaped
  // one, so 'it''s' scans to its final quote. For ']' there is no doubling, and the first ']'
  // closes.
  auto quoted = [&](char close) {
    std::size_t j = i + 1;
    while (j < n) {
      if (s[j] == close) {
        if (close != ']' && j + 1 < n && s[j + 1] == close) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;  // unterminated: SQLite reports it
  };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t j = i + 1;
    Kind kind;
    if (IsSpace(c)) {
      while (j < n && IsSpace(static_cast<unsigned char>(s[j]))) ++j;
      kind = Kind::Space;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (j < n && s[j] != '\n') ++j;
      kind = Kind::Comment;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const auto end = s.find("*/", i + 2);
      j = end == std::string_view::npos ? n : end + 2;
      kind = Kind::Comment;
    } else if (c == '\'') {
      j = quoted('\'');
      kind = Kind::Text;
    } else if (c == '"') {
      j = quoted('"');
      kind = Kind::DoubleQuoted;
    } else if (c == '`') {
      j = quoted('`');
      kind = Kind::Bracket;
    } else if (c == '[') {
      j = quoted(']');
      kind = Kind::Bracket;
    } else if ((c == ':' || c == '@' || c == '$') && i + 1 < n &&
               IsWordByte(static_cast<unsigned char>(s[i + 1]))) {
      while (j < n && IsWordByte(static_cast<unsigned char>(s[j]))) ++j;
      // ':', '@' or '$' start a parameter only when a word byte follows. Otherwise a lone '$'
      // falls through to the Word branch, since IsWordByte accepts it, and a lone ':' becomes
      // Punct.
      kind = Kind::Param;
    } else if (c == '?') {
      while (j < n && IsDigit(static_cast<unsigned char>(s[j]))) ++j;
      kind = Kind::Param;
    } else if (IsDigit(c) ||
               (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
      // The number scan takes letters, digits and dots, and takes a sign only right after e or E.
      // So 1.5e-3 is one token, while 1-2 splits into 1, - and 2.
      while (j < n && (IsAlnum(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                       ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
        ++j;
      kind = Kind::Number;
    } else if (IsWordByte(c)) {
      while (j < n && IsWordByte(static_cast<unsigned char>(s[j]))) ++j;
      kind = Kind::Word;
    } else {
      // "||" is kept as one Punct. Every other punctuation byte is a token of its own, including
      // each byte of "<=".
      if (c == '|' && i + 1 < n && s[i + 1] == '|') j = i + 2;
      kind = Kind::Punct;
    }
    out.push_back({kind, std::string(s.substr(i, j - i))});
    i = j;
  }
  return out;
}

// Only Word tokens can match a keyword, so a quoted or bracketed FROM never counts as one.
bool Is(const Token& t, std::string_view keyword) {
  return t.kind == Kind::Word && SameIgnoringAsciiCase(t.text, keyword);
}

bool IsPunct(const Token& t, std::string_view p) { return t.kind == Kind::Punct && t.text == p; }

// Words that end a table name's position: never a table name or an alias.
bool IsClauseWord(const Token& t) {
  static constexpr std::array<std::string_view, 30> kWords = {
      "WHERE", "GROUP",   "ORDER",  "HAVING", "LIMIT",   "UNION",  "EXCEPT",    "INTERSECT",
      "JOIN",  "INNER",   "LEFT",   "RIGHT",  "FULL",    "CROSS",  "NATURAL",   "ON",
      "USING", "SET",     "VALUES", "SELECT", "DEFAULT", "WINDOW", "RETURNING", "AS",
      "OUTER", "INDEXED", "NOT",    "FROM",   "WITH",    "OFFSET"};
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view word) { return Is(t, word); });
}

// Turns a double-quoted token into a text literal: "a""b" becomes 'a"b', and "it's" becomes
// 'it''s'. Without a closing quote, everything after the opening quote is kept.
std::string SingleQuoted(const std::string& doubleQuoted) {
  // "a""b" holds a"b; as a text literal 'a"b', with any ' doubled.
  std::string inner = doubleQuoted.size() >= 2 && doubleQuoted.back() == '"'
                          ? doubleQuoted.substr(1, doubleQuoted.size() - 2)
                          : doubleQuoted.substr(1);
  std::string out = "'";
  for (std::size_t i = 0; i < inner.size(); ++i) {
    // For a doubled quote, the first of the pair is skipped, so only one " is written.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    if (inner[i] == '\'') out += '\'';
    out += inner[i];
  }
  return out + "'";
}

class Translator {
 public:
  // sig_ lists the indexes of tokens that are neither space nor comment, so a keyword's neighbours
  // are found across whitespace and comments. match_ pairs each "(" with its ")" by sig index
  // using a stack, and leaves -1 where a parenthesis has no partner. For example, "( ( ) )" gives
  // 3, 2, 1, 0.
  Translator(std::vector<Token> tokens, const DialectContext& context)
      : t_(std::move(tokens)), ctx_(context) {
    for (std::size_t i = 0; i < t_.size(); ++i)
      if (t_[i].kind != Kind::Space && t_[i].kind != Kind::Comment) sig_.push_back(i);
    match_.assign(sig_.size(), -1);
    std::vector<int> open;
    for (std::size_t k = 0; k < sig_.size(); ++k) {
      if (IsPunct(Tok(k), "(")) open.push_back(static_cast<int>(k));
      if (IsPunct(Tok(k), ")") && !open.empty()) {
        match_[open.back()] = static_cast<int>(k);
        match_[k] = open.back();
        open.pop_back();
      }
    }
  }

  // Double-quoted tokens become text literals first, so "abc" is a string here, not a column name.
  // Then parentheses around SELECTs are blanked, table names are qualified, and the tokens are
  // joined again.
  std::string Run() {
    for (auto& tok : t_)
      if (tok.kind == Kind::DoubleQuoted) tok.text = SingleQuoted(tok.text);
    StripSelectParentheses();
    RewriteTableNames();
    std::string out;
    for (const auto& tok : t_) out += tok.text;
    return out;
  }

 private:
  Token& Tok(std::size_t k) { return t_[sig_[k]]; }
  // Has takes a signed index, so looking at k - 1 from the first token is simply false rather than
  // wrapping around.
  bool Has(long k) const { return k >= 0 && k < static_cast<long>(sig_.size()); }
  bool IsAt(long k, std::string_view word) { return Has(k) && Is(Tok(k), word); }

  // SQLite takes neither "(SELECT ...) UNION (SELECT ...)" nor
  // "INSERT INTO t (SELECT ...)"; both mean the same without the parentheses.
  void StripSelectParentheses() {
    for (std::size_t k = 0; k < sig_.size(); ++k) {
      if (!IsPunct(Tok(k), "(") || match_[k] < 0 || !IsAt(static_cast<long>(k) + 1, "SELECT"))
        continue;
      const long prev = static_cast<long>(k) - 1;
      const long next = match_[k] + 1;
      // In "(SELECT a FROM t) UNION (SELECT b FROM u)" both pairs go: the first as a statement
      // start and before UNION, the second after UNION.
      const bool statementStart = !Has(prev) || IsPunct(Tok(prev), ";");
      const bool afterSetOp = IsAt(prev, "UNION") || IsAt(prev, "INTERSECT") ||
                              IsAt(prev, "EXCEPT") ||
                              (IsAt(prev, "ALL") && IsAt(prev - 1, "UNION"));
      const bool beforeSetOp =
          IsAt(next, "UNION") || IsAt(next, "INTERSECT") || IsAt(next, "EXCEPT");
      if (statementStart || afterSetOp || beforeSetOp || IsInsertTarget(prev)) {
        // The parentheses become single spaces, not empty text, so "INTO t(SELECT" still keeps t
        // and SELECT apart.
        Tok(k).text.assign(1, ' ');
        Tok(match_[k]).text.assign(1, ' ');
      }
    }
  }

  // Whether sig token k ends the table name of "INSERT [OR x] INTO [MEMORY] name".
  bool IsInsertTarget(long k) {
    if (!Has(k) ||
        (Tok(k).kind != Kind::Word && Tok(k).kind != Kind::Bracket && Tok(k).kind != Kind::Param))
      return false;
    // Walks back from the name. A "." means a schema, so p steps two tokens back over the dot and
    // the schema. An optional MEMORY is then skipped, and INTO must stand there. In "INTO XX.t", p
    // goes from the dot straight to INTO.
    long p = k - 1;
    if (Has(p) && IsPunct(Tok(p), ".")) p -= 2;  // schema.name
    if (IsAt(p, "MEMORY")) --p;
    return IsAt(p, "INTO");
  }

  // After FROM, JOIN, INTO, UPDATE or TABLE, the next significant token is a table position.
  // Within a FROM list, each comma at the FROM's own depth opens another one. fromDepth keeps that
  // depth, so commas inside nested parentheses do not count. The list closes at a clause word at
  // that depth, or at a ")" that drops below it.
  void RewriteTableNames() {
    int fromDepth = -1;  // paren depth of an open FROM list, -1 when none
    int depth = 0;
    bool expect = false;
    for (std::size_t k = 0; k < sig_.size(); ++k) {
      Token& tok = Tok(k);
      if (IsPunct(tok, "(")) ++depth;
      if (IsPunct(tok, ")")) {
        --depth;
        if (depth < fromDepth) fromDepth = -1;
      }
      // ";" resets all state, so each statement of a multi-statement text starts clean.
      if (IsPunct(tok, ";")) {
        fromDepth = -1;
        depth = 0;
        expect = false;
        continue;
      }
      if (expect) {
        expect = false;
        // TableName returns the last index it consumed, and the loop's ++k moves past it. A return
        // of k - 1 hands k itself back to the loop, so a "(" there still counts for depth.
        k = TableName(k);
        continue;
      }
      if (Is(tok, "FROM")) {
        expect = true;
        fromDepth = depth;
      } else if (Is(tok, "JOIN") || Is(tok, "INTO") || Is(tok, "UPDATE")) {
        expect = true;
      } else if (Is(tok, "TABLE")) {
        // CREATE TABLE [IF NOT EXISTS] name, DROP TABLE [IF EXISTS] name
        if (IsAt(static_cast<long>(k) + 1, "IF")) {
          // Skips "IF EXISTS" or "IF NOT EXISTS". In "CREATE TABLE IF NOT EXISTS t", k moves from
          // TABLE onto EXISTS, and t is the expected token.
          k += IsAt(static_cast<long>(k) + 2, "NOT") ? 3 : 2;
        }
        expect = true;
      } else if (IsPunct(tok, ",") && depth == fromDepth) {
        expect = true;
      } else if (IsClauseWord(tok) && depth == fromDepth && !Is(tok, "AS")) {
        fromDepth = -1;
      }
    }
  }

  // Handles a table position at sig index k; returns the last index consumed.
  std::size_t TableName(std::size_t k) {
    Token& tok = Tok(k);
    const long next = static_cast<long>(k) + 1;
    // "MEMORY name" is the dialect's form for the MEMORY schema. It becomes "MEMORY.name", the
    // whitespace and comments between are emptied, and a name parameter is resolved against
    // MEMORY. When a clause word follows, MEMORY is itself a table name, as in "FROM MEMORY
    // WHERE".
    if (Is(tok, "MEMORY") && Has(next) &&
        (Tok(next).kind == Kind::Bracket || Tok(next).kind == Kind::Param ||
         (Tok(next).kind == Kind::Word && !IsClauseWord(Tok(next))))) {
      tok.text = "MEMORY.";
      for (std::size_t i = sig_[k] + 1; i < sig_[next]; ++i) t_[i].text.clear();
      Token& name = Tok(next);
      if (name.kind == Kind::Param) name.text = Resolve(name.text, "MEMORY");
      return static_cast<std::size_t>(next);
    }
    // A parameter in a table position is passed to ctx_.tableName without its first byte (":t"
    // gives "t"). The result is then qualified with the default schema.
    if (tok.kind == Kind::Param) {
      tok.text = Qualified(Resolve(tok.text, ctx_.defaultSchema));
      return k;
    }
    if (tok.kind != Kind::Word && tok.kind != Kind::Bracket) return k - 1;  // "(" subquery etc.
    if (Is(tok, "SELECT") || Is(tok, "SET") || Is(tok, "VALUES")) return k - 1;
    // The token after the dot is consumed too, so "XX.t" stays as written.
    if (Has(next) && IsPunct(Tok(next), ".")) return k + 2;  // already qualified
    tok.text = Qualified(tok.text);
    return k;
  }

  // For main, names stay as written. For another default schema such as XX, t becomes "XX".t, with
  // the schema quoted.
  std::string Qualified(const std::string& name) const {
    if (SameIgnoringAsciiCase(ctx_.defaultSchema, "main")) return name;
    return QuoteIdentifier(ctx_.defaultSchema) + "." + name;
  }

  std::string Resolve(const std::string& param, const std::string& schema) const {
    // Without a tableName callback in the context, a table-name parameter raises Error naming the
    // parameter.
    if (!ctx_.tableName) throw Error("'" + param + "' tablo adı parametresi burada kullanılamaz");
    return ctx_.tableName(param.substr(1), schema);
  }

  std::vector<Token> t_;
  const DialectContext& ctx_;
  std::vector<std::size_t> sig_;
  std::vector<int> match_;
};

// Every argument is read as a double, whatever its storage type.
double Arg(sqlite3_value* v) { return sqlite3_value_double(v); }

// Any NULL argument sets a NULL result; on true the caller must return at once.
bool NullArg(sqlite3_context* ctx, sqlite3_value** argv, int argc) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return true;
    }
  return false;
}

// Infinity or NaN becomes NULL, so a domain error or an overflow yields NULL rather than a
// non-finite number.
void ResultFinite(sqlite3_context* ctx, double r) {
  if (std::isfinite(r))
    sqlite3_result_double(ctx, r);
  else
    sqlite3_result_null(ctx);
}

void Sqr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (NullArg(ctx, argv, argc)) return;
  // An integer argument stays exact while x*x fits in 64 bits: SQR(3) gives the integer 9.
  // SQR(4000000000) overflows and falls to the double square.
  if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
    const std::int64_t x = sqlite3_value_int64(argv[0]);
    std::int64_t r;
    if (!__builtin_mul_overflow(x, x, &r)) {
      sqlite3_result_int64(ctx, r);
      return;
    }
  }
  const double x = Arg(argv[0]);
  ResultFinite(ctx, x * x);
}

// Adapts a double(double) function to SQLite's callback form, with one instantiation per function.
template <double (*F)(double)>
void Unary(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (NullArg(ctx, argv, argc)) return;
  ResultFinite(ctx, F(Arg(argv[0])));
}

// Sqrt and Ln return NaN outside their domain, which ResultFinite turns into NULL.
double Sqrt(double x) { return x < 0 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(x); }
double Atan(double x) { return std::atan(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return x <= 0 ? std::numeric_limits<double>::quiet_NaN() : std::log(x); }

void Atan2(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (NullArg(ctx, argv, argc)) return;
  ResultFinite(ctx, std::atan2(Arg(argv[0]), Arg(argv[1])));
}

void Power(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (NullArg(ctx, argv, argc)) return;
  ResultFinite(ctx, std::pow(Arg(argv[0]), Arg(argv[1])));
}

void Pi(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, std::numbers::pi); }

// A probe that prepares without error means every function it names exists. The probe is never
// stepped, and finalize also receives the null statement left by a failed prepare.
bool HasFunction(sqlite3* db, const char* probe) {
  sqlite3_stmt* stmt = nullptr;
  const bool ok = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr) == SQLITE_OK;
  sqlite3_finalize(stmt);
  return ok;
}

}  // namespace

// Tokenizes once, translates, and returns the rebuilt text.
std::string TranslateDialect(std::string_view sql, const DialectContext& context) {
  return Translator(Tokenize(sql), context).Run();
}

// Doubles each quote inside the name: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// SQR is always registered. The probe checks all ten math functions together, so when any one is
// missing, all ten of these are registered. SQLITE_DETERMINISTIC declares that equal arguments
// give equal results.
void RegisterDialectFunctions(sqlite3* db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db, "SQR", 1, kFlags, nullptr, Sqr, nullptr, nullptr);
  // Builds without SQLITE_ENABLE_MATH_FUNCTIONS lack these.
  if (!HasFunction(db,
                   "SELECT sqrt(1), atan(1), atan2(1, 1), sin(0), cos(0), tan(0), exp(0), "
                   "ln(1), power(2, 2), pi()")) {
    sqlite3_create_function(db, "SQRT", 1, kFlags, nullptr, Unary<Sqrt>, nullptr, nullptr);
    sqlite3_create_function(db, "ATAN", 1, kFlags, nullptr, Unary<Atan>, nullptr, nullptr);
    sqlite3_create_function(db, "SIN", 1, kFlags, nullptr, Unary<Sin>, nullptr, nullptr);
    sqlite3_create_function(db, "COS", 1, kFlags, nullptr, Unary<Cos>, nullptr, nullptr);
    sqlite3_create_function(db, "TAN", 1, kFlags, nullptr, Unary<Tan>, nullptr, nullptr);
    sqlite3_create_function(db, "EXP", 1, kFlags, nullptr, Unary<Exp>, nullptr, nullptr);
    sqlite3_create_function(db, "LN", 1, kFlags, nullptr, Unary<Ln>, nullptr, nullptr);
    sqlite3_create_function(db, "ATAN2", 2, kFlags, nullptr, Atan2, nullptr, nullptr);
    sqlite3_create_function(db, "POWER", 2, kFlags, nullptr, Power, nullptr, nullptr);
    sqlite3_create_function(db, "PI", 0, kFlags, nullptr, Pi, nullptr, nullptr);
  }
}

}  // namespace revevora
