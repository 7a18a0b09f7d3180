#pragma once
// The values that cross between tables, queries and their callers.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace revevora {

// One column value: null, integer (booleans are stored as 0 and 1), 64-bit float,
// or UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// Named parameters of a statement. A name may be written with or without the
// leading ':' ("OlcuEpok" and ":OlcuEpok" name the same parameter).
using Params = std::vector<std::pair<std::string, Value>>;

inline bool IsNullValue(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace revevora
