/*
 * Reads and extends a workbook's styles part. Attach caches the font, cell-format and custom
 * number-format nodes of a parsed styles document, and must come before any other call. The
 * lookups resolve a cell-format index through those lists. BoldVariant appends a cloned bold font
 * and format to the document itself, and keeps the cached lists and count attributes in step.
 */
#include "reports/StyleTable.hpp"

#include "common/Error.hpp"
#include "reports/XmlNumber.hpp"

namespace revevora {
namespace {

// The built-in number formats a template is likely to use.
std::string BuiltInFormat(int id) {
  // Ids not listed here, 0 among them, fall back to "General".
  switch (id) {
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 11:
      return "0.00E+00";
    case 49:
      return "@";
    default:
      return "General";
  }
}

}  // namespace

void StyleTable::Attach(pugi::xml_document* doc) {
  doc_ = doc;
  // Attaching again drops every cached node and the bold memo, because they point into the
  // previous document.
  xfs_.clear();
  fonts_.clear();
  formats_.clear();
  boldOf_.clear();
  changed_ = false;
  pugi::xml_node sheet = doc_->child("styleSheet");
  for (pugi::xml_node f : sheet.child("fonts").children("font")) fonts_.push_back(f);
  for (pugi::xml_node x : sheet.child("cellXfs").children("xf")) xfs_.push_back(x);
  for (pugi::xml_node n : sheet.child("numFmts").children("numFmt")) {
    // NumberFormat checks these custom formats first, so they take precedence over a built-in id.
    formats_[n.attribute("numFmtId").as_int()] = n.attribute("formatCode").value();
  }
}

pugi::xml_node StyleTable::Xf(int xf) const {
  // An index out of range gives an empty node, whose attributes then read as their defaults.
  if (xf >= 0 && static_cast<std::size_t>(xf) < xfs_.size()) return xfs_[xf];
  return {};
}

pugi::xml_node StyleTable::Font(int xf) const {
  const int id = Xf(xf).attribute("fontId").as_int(0);
  if (id >= 0 && static_cast<std::size_t>(id) < fonts_.size()) return fonts_[id];
  return {};
}

bool StyleTable::IsBold(int xf) const {
  pugi::xml_node b = Font(xf).child("b");
  // A <b> without val means bold; val="0" does not.
  return b && b.attribute("val").as_bool(true);
}

double StyleTable::FontSize(int xf) const {
  return XmlNumber(Font(xf).child("sz").attribute("val"), 11.0);
}

bool StyleTable::WrapsText(int xf) const {
  return Xf(xf).child("alignment").attribute("wrapText").as_bool(false);
}

std::string StyleTable::NumberFormat(int xf) const {
  const int id = Xf(xf).attribute("numFmtId").as_int(0);
  auto it = formats_.find(id);
  return it != formats_.end() ? it->second : BuiltInFormat(id);
}

int StyleTable::BoldVariant(int xf) {
  if (IsBold(xf)) return xf;
  // The memo keeps a repeated request for the same format from cloning it again.
  if (auto it = boldOf_.find(xf); it != boldOf_.end()) return it->second;
  if (!doc_ || xfs_.empty() || fonts_.empty()) {
    throw Error("Çalışma kitabının biçim tablosu okunamadı. Dosya bozuk olabilir!");
  }
  pugi::xml_node sheet = doc_->child("styleSheet");
  pugi::xml_node fontList = sheet.child("fonts");
  pugi::xml_node xfList = sheet.child("cellXfs");

  // Clone the font with <b/> first, as the schema orders a font's children.
  pugi::xml_node source = Font(xf) ? Font(xf) : fonts_.front();
  pugi::xml_node font = fontList.append_copy(source);
  font.remove_child("b");
  // Any existing <b> is removed, so the clone holds exactly one, placed first.
  font.prepend_child("b");
  fonts_.push_back(font);
  fontList.attribute("count") ? fontList.attribute("count").set_value(fonts_.size())
                              : fontList.append_attribute("count").set_value(fonts_.size());

  // A format index that does not exist is cloned from the first format instead.
  pugi::xml_node format = xfList.append_copy(Xf(xf) ? Xf(xf) : xfs_.front());
  const auto setAttr = [](pugi::xml_node node, const char* name, std::size_t value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(value);
  };
  // The new font was appended last, so its index is the size minus one.
  setAttr(format, "fontId", fonts_.size() - 1);
  setAttr(format, "applyFont", 1);
  xfs_.push_back(format);
  setAttr(xfList, "count", xfs_.size());

  const int bold = static_cast<int>(xfs_.size() - 1);
  boldOf_[xf] = bold;
  changed_ = true;
  return bold;
}

}  // namespace revevora
