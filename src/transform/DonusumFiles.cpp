// The point-file loaders of TDonusum2D.
//
// Both loaders build the new point list aside and put it in place only when the
// whole file has been read, so that a file that cannot be read or a word that
// is not a number leaves the engine as it was (the message names the line).
#include <cmath>
#include <string>
#include <unordered_map>

#include "common/Utf8.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"
#include "pointfiles/Words.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {

namespace {

long double WordToNumber(const std::string& word, std::size_t lineIndex, char decimalSeparator) {
  const auto value = ParseNumber(word, decimalSeparator);
  // Beyond the range of a double ("1e400") the results tables could only hold
  // infinity.
  if (!value || !std::isfinite(static_cast<double>(*value))) {
    throw EDonusum2DException("Dosyanın " + std::to_string(lineIndex + 1) + ". satırındaki \"" +
                              ShownText(word) + "\" geçerli bir sayı değil!");
  }
  return *value;
}

// Commas separate the fields of the single-file layout (a NetCAD transformation
// file puts one after every field). With a decimal point every comma goes; with
// a decimal comma only those at the ends of a word, so that the decimal commas
// of the numbers stay.
void DeleteFieldCommas(std::vector<std::string>& words, char decimalSeparator) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string& word = words[i];
    if (decimalSeparator != ',') {
      std::erase(word, ',');
    } else {
      const auto first = word.find_first_not_of(',');
      if (first == std::string::npos) {
        word.clear();
      } else {
        word = word.substr(first, word.find_last_not_of(',') - first + 1);
      }
    }
    if (!word.empty()) {
      if (kept != i) words[kept] = std::move(word);
      ++kept;
    }
  }
  words.resize(kept);
}

}  // namespace

void TDonusum2D::LoadSystemFile(const std::filesystem::path& FileName, int System,
                                const Separators& sep) {
  if (System != 1 && System != 2) throw RangeError("Sistem numarası 1 ya da 2 olmalıdır!");
  std::vector<std::string> lines = ReadLines(FileName);

  TPoint2DList points = points_;
  // First point of each number, as FindPoint finds it, without a scan per line.
  std::unordered_map<std::string, std::size_t> byNumber;
  byNumber.reserve(points.size() + lines.size());
  for (std::size_t i = 0; i < points.size(); ++i) byNumber.emplace(points[i].NokNo, i);

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<std::string> words = SplitWords(lines[l]);
    if (words.size() < 3) continue;
    const long double y = WordToNumber(words[1], l, sep.decimal);
    const long double x = WordToNumber(words[2], l, sep.decimal);
    auto [at, isNew] = byNumber.emplace(words[0], points.size());
    if (isNew) {
      points.emplace_back();
      points.back().NokNo = words[0];
      points.back().Sec = false;
    }
    TPointRec2D& p = points[at->second];
    if (System == 1) {
      p.Y1 = y;
      p.X1 = x;
    } else {
      p.Y2 = y;
      p.X2 = x;
    }
    p.Uyusumlu = false;
  }

  points_ = std::move(points);
  lines_ = std::move(lines);
  PointsResized();
  ++changeCount_;
}

void TDonusum2D::LoadCommonFile(const std::filesystem::path& FileName, const Separators& sep) {
  std::vector<std::string> lines = ReadLines(FileName);

  TPoint2DList points;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::vector<std::string> words = SplitWords(lines[l]);
    DeleteFieldCommas(words, sep.decimal);
    if (words.size() != 5) continue;
    TPointRec2D p;
    p.NokNo = words[0];
    p.Y1 = WordToNumber(words[1], l, sep.decimal);
    p.X1 = WordToNumber(words[2], l, sep.decimal);
    p.Y2 = WordToNumber(words[3], l, sep.decimal);
    p.X2 = WordToNumber(words[4], l, sep.decimal);
    points.push_back(std::move(p));
  }

  ClearPoints();
  points_ = std::move(points);
  lines_ = std::move(lines);
  PointsResized();
  ++changeCount_;
}

}  // namespace revevora
