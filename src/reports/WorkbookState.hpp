#pragma once
// Internal to the workbook layer: the parsed parts that the sheets of one
// workbook share, and the state behind a Worksheet. Not part of the public API.
#include <initializer_list>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "reports/StyleTable.hpp"
#include "reports/Worksheet.hpp"
#include "reports/XlsxPackage.hpp"

namespace revevora {

// Parse options that keep a cell text made only of spaces.
inline constexpr unsigned kXmlParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

pugi::xml_document ParseXml(const std::string& bytes, std::string_view part);
std::string SerializeXml(const pugi::xml_document& doc);

// The child `name` of `parent`, created at its place in `order` (the schema's
// sequence of children) when missing and `create` is set.
pugi::xml_node OrderedChild(pugi::xml_node parent, const char* name,
                            std::initializer_list<const char*> order, bool create);

// Sets an attribute, adding it when missing.
void SetAttribute(pugi::xml_node node, const char* name, const char* value);

struct WorkbookState {
  XlsxPackage package;
  std::string workbookPart;  // "xl/workbook.xml" as a rule
  std::string stylesPart;
  pugi::xml_document workbook;
  pugi::xml_document workbookRels;
  pugi::xml_document contentTypes;
  pugi::xml_document styles;
  StyleTable styleTable;
  std::vector<std::string> sharedStrings;
  std::vector<std::unique_ptr<Worksheet>> sheets;  // tab order

  // Moves the rows >= fromRow of the references into `sheet` in every defined
  // name, as rows are inserted there.
  void ShiftDefinedNames(std::string_view sheet, int fromRow, int delta);
};

struct Worksheet::Impl {
  WorkbookState* book = nullptr;  // the owner; outlives the sheet
  std::string name;
  std::string part;
  pugi::xml_document doc;
  std::map<int, pugi::xml_node> rows;  // row number -> <row>

  pugi::xml_node Root() const { return doc.child("worksheet"); }
  pugi::xml_node SheetData() const { return Root().child("sheetData"); }
  // Numbers rows and cells that omit r and rebuilds the row index.
  void Index();
  pugi::xml_node Row(int row, bool create);
  pugi::xml_node CellNode(int row, int column, bool create);
  pugi::xml_node Child(const char* name, bool create);
  // Brings <dimension> up to the cells held; called before saving.
  void UpdateDimension();
};

}  // namespace revevora
