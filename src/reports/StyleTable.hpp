#pragma once
// The cell formats of a workbook (xl/styles.xml) as far as the report engine
// needs them: a bold variant of a format that keeps everything else, and the
// font and number format that the width estimate reads. Internal to the
// workbook layer.
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace revevora {

class StyleTable {
 public:
  // Binds to a parsed styles part; `doc` must outlive this table.
  void Attach(pugi::xml_document* doc);
  bool Changed() const { return changed_; }

  // The index of a cell format equal to `xf` but with a bold font: the format
  // and its font are cloned once and reused. `xf` itself when already bold.
  int BoldVariant(int xf);
  bool IsBold(int xf) const;
  // Font size in points (11 when unknown).
  double FontSize(int xf) const;
  // Whether the format wraps text onto several lines.
  bool WrapsText(int xf) const;
  // The number format code ("General", "0.0000", ...).
  std::string NumberFormat(int xf) const;

 private:
  pugi::xml_node Xf(int xf) const;
  pugi::xml_node Font(int xf) const;

  pugi::xml_document* doc_ = nullptr;
  std::vector<pugi::xml_node> xfs_;
  std::vector<pugi::xml_node> fonts_;
  std::map<int, std::string> formats_;
  std::map<int, int> boldOf_;
  bool changed_ = false;
};

}  // namespace revevora
