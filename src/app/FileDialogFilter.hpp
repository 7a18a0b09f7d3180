#pragma once
// The sheets write file prompt filters in one form:
// pairs of description and pattern joined by "|" ("Tüm Dosyalar|*.*|Txt Dosyası|*.txt"),
// with the default extension as a pattern ("*.txt"). Qt's dialog wants one
// "Description (patterns)" entry per pair and a bare suffix, and its patterns are
// case-sensitive on this platform and read "*.*" as "names with a dot".
#include <QString>
#include <QStringList>
#include <string_view>

namespace revevora {

// One Qt filter entry per pair, in order (the first is the one selected).
// "*.*" becomes "*" (every file); a pattern with an extension also matches that
// extension in lower and upper case ("*.Jdf" → "*.Jdf *.jdf *.JDF"); a pair whose
// description already ends in "(pattern)" keeps its description otherwise. An odd
// trailing description without a pattern is dropped.
QStringList QtNameFilters(std::string_view filter);

// The suffix a typed name without extension receives: "*.txt" → "txt"; "*.*", "*"
// and anything with a wildcard after the dot → "" (no completion).
QString SuffixFromPattern(std::string_view pattern);

// The suffix of the n-th pair's first pattern (0-based), "" when it has none.
QString SuffixOfFilter(std::string_view filter, int index);

}  // namespace revevora
