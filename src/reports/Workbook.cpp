/*
 * Loads an .xlsx package into memory as pugixml trees and edits it there. Open reads the content
 * types, follows the root relationships to the workbook part, then follows the workbook's
 * relationships to the styles, the shared strings and each sheet part. Each sheet's
 * Worksheet::Impl keeps a pointer back to the shared WorkbookState. CopySheet, SetActiveSheet and
 * ShiftDefinedNames change the parsed trees, and CopySheet also writes new parts into the package
 * at once. Save then serializes every sheet, the workbook, its relationships and the content types
 * back into the package before writing one file.
 */
#include "reports/Workbook.hpp"

#include <algorithm>
#include <sstream>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "reports/CellReference.hpp"
#include "reports/WorkbookState.hpp"
#include "reports/XmlText.hpp"

namespace revevora {
namespace {

// The order that the children of <workbook> must keep. OrderedChild ranks names by their position
// in this list.
const std::initializer_list<const char*> kWorkbookOrder = {"fileVersion",    "fileSharing",
                                                           "workbookPr",     "workbookProtection",
                                                           "bookViews",      "sheets",
                                                           "functionGroups", "externalReferences",
                                                           "definedNames",   "calcPr",
                                                           "oleSize",        "customWorkbookViews",
                                                           "pivotCaches",    "smartTagPr",
                                                           "smartTagTypes",  "webPublishing",
                                                           "fileRecoveryPr", "webPublishObjects",
                                                           "extLst"};

// Given to a copied sheet part when its source has no Override entry of its own.
constexpr const char* kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Keeps everything up to and including the last slash, e.g. "xl/workbook.xml" gives "xl/" and
// "workbook.xml" gives "".
std::string Folder(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// E.g. "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels".
std::string RelsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return Folder(part) + "_rels/" + std::string(file) + ".rels";
}

// A relationship target resolved against the folder of its source part.
std::string ResolveTarget(std::string_view folder, std::string_view target) {
  // A leading slash makes the target package-absolute, so the folder is ignored.
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  std::vector<std::string> pieces;
  std::string path = std::string(folder) + std::string(target);
  std::istringstream in(path);
  std::string piece;
  // Empty and "." pieces are dropped and each ".." removes one piece, e.g. "xl/worksheets/" +
  // "../drawings/drawing1.xml" gives "xl/drawings/drawing1.xml". A ".." with nothing left to
  // remove is ignored.
  while (std::getline(in, piece, '/')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else {
      pieces.push_back(piece);
    }
  }
  std::string out;
  for (const auto& p : pieces) out += (out.empty() ? "" : "/") + p;
  return out;
}

// The relationship id attribute of an element (r:id, whatever the prefix).
pugi::xml_attribute RelIdAttribute(pugi::xml_node node) {
  // Returns the first matching attribute. With none, the result is an empty attribute.
  for (pugi::xml_attribute a : node.attributes()) {
    if (EndsWith(a.name(), ":id")) return a;
  }
  return {};
}

std::string SharedStringText(pugi::xml_node si) {
  // Joins plain text and rich-text runs; no other children of <si> are read.
  std::string text = si.child("t").text().get();
  for (pugi::xml_node run : si.children("r")) text += run.child("t").text().get();
  return text;
}

// Collects pugixml's output into a string so SerializeXml can put its own declaration first.
class StringWriter : public pugi::xml_writer {
 public:
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

void CheckSheetName(std::string_view name) {
  // The 31 limit is checked on the string's byte length.
  if (name.empty() || name.size() > 31 ||
      name.find_first_of("[]:*?/\\") != std::string_view::npos || name.front() == '\'' ||
      name.back() == '\'') {
    throw RangeError("\"" + std::string(name) +
                     "\" sayfa adı olarak kullanılamaz (en çok 31 karakter; [ ] : * ? / \\ "
                     "karakterleri olmadan)!");
  }
}

}  // namespace

// ---------------------------------------------------------------- helpers

pugi::xml_document ParseXml(const std::string& bytes, std::string_view part) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), kXmlParseOptions)) {
    throw Error("Çalışma kitabının \"" + std::string(part) +
                "\" bölümü okunamadı. Dosya bozuk olabilir!");
  }
  return doc;
}

std::string SerializeXml(const pugi::xml_document& doc) {
  StringWriter writer;
  // Only a tree without its own declaration node gets this one. pugixml's automatic declaration is
  // suppressed, so the output holds at most one.
  if (!doc.first_child() || doc.first_child().type() != pugi::node_declaration) {
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  }
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return writer.text;
}

// Returns the existing child when there is one. Otherwise, if `create` is set, it inserts the new
// element before the first element sibling ranked later, e.g. calcPr (rank 9) goes before extLst
// (18) but after sheets (5). Names not in `order` rank -1 and are never treated as later.
pugi::xml_node OrderedChild(pugi::xml_node parent, const char* name,
                            std::initializer_list<const char*> order, bool create) {
  if (pugi::xml_node found = parent.child(name)) return found;
  if (!create) return {};
  const auto rank = [&](std::string_view n) -> int {
    int i = 0;
    for (const char* o : order) {
      if (n == o) return i;
      ++i;
    }
    return -1;
  };
  const int mine = rank(name);
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && rank(child.name()) > mine) {
      return parent.insert_child_before(name, child);
    }
  }
  return parent.append_child(name);
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value);
}

// Every defined name is passed through, global or sheet-scoped, with an empty new sheet name.
void WorkbookState::ShiftDefinedNames(std::string_view sheet, int fromRow, int delta) {
  for (pugi::xml_node n :
       workbook.child("workbook").child("definedNames").children("definedName")) {
    const std::string text = n.text().get();
    n.text().set(RewriteSheetReferences(text, sheet, "", fromRow, delta).c_str());
  }
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() : state_(std::make_unique<WorkbookState>()) {}
// Defaulted here, where WorkbookState is a complete type, so the unique_ptr can destroy it.
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

Workbook Workbook::Open(const std::filesystem::path& file) {
  // The state is on the heap, so the pointers into it taken below (styleTable, each impl->book)
  // stay valid when `book` is moved out on return.
  Workbook book;
  WorkbookState& s = *book.state_;
  s.package = XlsxPackage::Read(file);
  const auto corrupt = [&]() {
    return Error(PathText(file) + " çalışma kitabı okunamadı. Dosya bozuk olabilir!");
  };

  s.contentTypes = ParseXml(s.package.Part("[Content_Types].xml"), "[Content_Types].xml");
  pugi::xml_document rootRels = ParseXml(s.package.Part("_rels/.rels"), "_rels/.rels");
  // If several officeDocument relationships exist, the last one wins.
  for (pugi::xml_node r : rootRels.child("Relationships").children("Relationship")) {
    if (EndsWith(r.attribute("Type").value(), "/officeDocument")) {
      // The root relationships lie at the package root, so targets resolve against an empty
      // folder.
      s.workbookPart = ResolveTarget("", r.attribute("Target").value());
    }
  }
  if (s.workbookPart.empty() || !s.package.Has(s.workbookPart)) throw corrupt();
  s.workbook = ParseXml(s.package.Part(s.workbookPart), s.workbookPart);
  const std::string relsPart = RelsPartOf(s.workbookPart);
  s.workbookRels = ParseXml(s.package.Part(relsPart), relsPart);
  const std::string folder = Folder(s.workbookPart);

  pugi::xml_node rels = s.workbookRels.child("Relationships");
  // Every relationship id maps to its resolved part; sheets are looked up here after the loop.
  std::map<std::string, std::string> targets;  // id -> part
  std::vector<pugi::xml_node> dropped;
  for (pugi::xml_node r : rels.children("Relationship")) {
    const std::string type = r.attribute("Type").value();
    const std::string part = ResolveTarget(folder, r.attribute("Target").value());
    targets[r.attribute("Id").value()] = part;
    if (EndsWith(type, "/styles")) {
      s.stylesPart = part;
    } else if (EndsWith(type, "/sharedStrings") && s.package.Has(part)) {
      pugi::xml_document sst = ParseXml(s.package.Part(part), part);
      for (pugi::xml_node si : sst.child("sst").children("si")) {
        s.sharedStrings.push_back(UnescapeText(SharedStringText(si)));
      }
    } else if (EndsWith(type, "/calcChain")) {
      // A stale calculation chain makes Excel repair the file; it is rebuilt on load.
      s.package.RemovePart(part);
      // Removed after the loop, so the list being walked is not changed during the walk.
      dropped.push_back(r);
      pugi::xml_node types = s.contentTypes.child("Types");
      for (pugi::xml_node o : types.children("Override")) {
        if (std::string_view(o.attribute("PartName").value()) == "/" + part) {
          types.remove_child(o);
          break;
        }
      }
    }
  }
  for (pugi::xml_node r : dropped) rels.remove_child(r);

  // Without a styles part, s.styles stays empty and the style table is still attached to it.
  if (!s.stylesPart.empty() && s.package.Has(s.stylesPart)) {
    s.styles = ParseXml(s.package.Part(s.stylesPart), s.stylesPart);
  }
  s.styleTable.Attach(&s.styles);

  pugi::xml_node root = s.workbook.child("workbook");
  // Sheets are stored in <sheet> order, which is tab order. Each must resolve through its
  // relationship id to an existing part, and the part must have a worksheet root as Impl::Root
  // sees it.
  for (pugi::xml_node sheet : root.child("sheets").children("sheet")) {
    const auto it = targets.find(RelIdAttribute(sheet).value());
    if (it == targets.end() || !s.package.Has(it->second)) throw corrupt();
    auto impl = std::make_unique<Worksheet::Impl>();
    impl->book = &s;
    impl->name = sheet.attribute("name").value();
    impl->part = it->second;
    impl->doc = ParseXml(s.package.Part(impl->part), impl->part);
    if (!impl->Root()) {
      throw Error(PathText(file) + " çalışma kitabındaki \"" + impl->name +
                  "\" bir çalışma sayfası değil; bu tür sayfalar desteklenmiyor.");
    }
    impl->Index();
    s.sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(std::move(impl))));
  }
  if (s.sheets.empty()) throw corrupt();
  // Creates calcPr in its ordered place when it is missing.
  SetAttribute(OrderedChild(root, "calcPr", kWorkbookOrder, true), "fullCalcOnLoad", "1");
  return book;
}

void Workbook::Save(const std::filesystem::path& file) {
  WorkbookState& s = *state_;
  for (auto& sheet : s.sheets) {
    // The dimension is refreshed before the sheet is serialized. Every sheet part is rewritten,
    // changed or not.
    sheet->impl_->UpdateDimension();
    s.package.SetPart(sheet->impl_->part, SerializeXml(sheet->impl_->doc));
  }
  s.package.SetPart(s.workbookPart, SerializeXml(s.workbook));
  s.package.SetPart(RelsPartOf(s.workbookPart), SerializeXml(s.workbookRels));
  s.package.SetPart("[Content_Types].xml", SerializeXml(s.contentTypes));
  // Styles are written back only when the style table reports a change.
  if (s.styleTable.Changed()) s.package.SetPart(s.stylesPart, SerializeXml(s.styles));
  s.package.Write(file);
}

std::vector<std::string> Workbook::SheetNames() const {
  std::vector<std::string> names;
  for (const auto& sheet : state_->sheets) names.push_back(sheet->Name());
  return names;
}

std::size_t Workbook::SheetCount() const { return state_->sheets.size(); }

Worksheet* Workbook::FindSheet(std::string_view name) {
  for (auto& sheet : state_->sheets) {
    // The first match in tab order wins.
    if (SameIgnoringAsciiCase(sheet->Name(), name)) return sheet.get();
  }
  return nullptr;
}

Worksheet& Workbook::Sheet(std::string_view name) {
  if (Worksheet* sheet = FindSheet(name)) return *sheet;
  throw RangeError("Çalışma kitabında \"" + std::string(name) + "\" adlı sayfa yok!");
}

Worksheet& Workbook::SheetAt(std::size_t index) {
  if (index >= state_->sheets.size()) {
    throw RangeError("Çalışma kitabında " + std::to_string(index + 1) + ". sayfa yok!");
  }
  return *state_->sheets[index];
}

std::size_t Workbook::IndexOf(const Worksheet& sheet) const {
  for (std::size_t i = 0; i < state_->sheets.size(); ++i) {
    if (state_->sheets[i].get() == &sheet) return i;
  }
  throw RangeError("Sayfa bu çalışma kitabına ait değil!");
}

Worksheet& Workbook::ActiveSheet() {
  pugi::xml_node view = state_->workbook.child("workbook").child("bookViews").child("workbookView");
  // A missing activeTab reads as 0, and an index past the last sheet falls back to the first
  // sheet.
  const std::size_t active = view.attribute("activeTab").as_uint(0);
  return SheetAt(active < state_->sheets.size() ? active : 0);
}

void Workbook::SetActiveSheet(std::string_view name) {
  const std::size_t index = IndexOf(Sheet(name));
  pugi::xml_node root = state_->workbook.child("workbook");
  pugi::xml_node views = OrderedChild(root, "bookViews", kWorkbookOrder, true);
  pugi::xml_node view = views.child("workbookView");
  if (!view) view = views.append_child("workbookView");
  SetAttribute(view, "activeTab", std::to_string(index).c_str());
  // firstSheet is lowered to the active index when it lies beyond it, e.g. firstSheet 3 with index
  // 1 gives 1.
  if (view.attribute("firstSheet").as_uint(0) > index) {
    SetAttribute(view, "firstSheet", std::to_string(index).c_str());
  }
  // Exactly one selected tab, or spreadsheet programs group the sheets.
  for (std::size_t i = 0; i < state_->sheets.size(); ++i) {
    pugi::xml_node sheetView =
        state_->sheets[i]->impl_->Root().child("sheetViews").child("sheetView");
    // Sheets without a sheetView are left as they are.
    if (!sheetView) continue;
    if (i == index) {
      SetAttribute(sheetView, "tabSelected", "1");
    } else {
      sheetView.remove_attribute("tabSelected");
    }
  }
}

Worksheet& Workbook::CopySheet(std::string_view source, std::string_view newName) {
  CheckSheetName(newName);
  if (FindSheet(newName)) {
    throw RangeError("Çalışma kitabında \"" + std::string(newName) + "\" adlı sayfa zaten var!");
  }
  WorkbookState& s = *state_;
  Worksheet& from = Sheet(source);
  const std::size_t sourceIndex = IndexOf(from);
  // Taken before the insert: the copy goes at the active sheet's position and pushes that sheet
  // one tab to the right.
  const std::size_t insertAt = IndexOf(ActiveSheet());
  const std::string folder = Folder(s.workbookPart);
  pugi::xml_node types = s.contentTypes.child("Types");

  const auto contentTypeOf = [&](const std::string& part) -> std::string {
    for (pugi::xml_node o : types.children("Override")) {
      if (std::string_view(o.attribute("PartName").value()) == "/" + part) {
        return o.attribute("ContentType").value();
      }
    }
    return {};
  };
  const auto addOverride = [&](const std::string& part, const std::string& type) {
    if (type.empty()) return;  // covered by a Default entry of its extension
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName").set_value(("/" + part).c_str());
    o.append_attribute("ContentType").set_value(type.c_str());
  };
  // An unused name beside `part`: sheet1.xml -> sheet2.xml, sheet3.xml ...
  const auto freshName = [&](const std::string& part) {
    const std::string dir = Folder(part);
    std::string file = part.substr(dir.size());
    const std::size_t dot = file.rfind('.');
    std::string stem = file.substr(0, dot), ext = dot == std::string::npos ? "" : file.substr(dot);
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    for (int n = 1;; ++n) {
      std::string candidate = dir + stem + std::to_string(n) + ext;
      if (!s.package.Has(candidate)) return candidate;
    }
  };

  // The new part, its content type and its own relationships.
  auto impl = std::make_unique<Worksheet::Impl>();
  impl->book = &s;
  impl->name = std::string(newName);
  impl->part = freshName(from.impl_->part);
  // Deep-copies the source sheet's tree, so edits to the copy leave the source unchanged.
  impl->doc.reset(from.impl_->doc);
  impl->Index();
  // Reserving the name now keeps the freshName calls for related parts from handing it out again.
  // The real content is written by Save.
  s.package.SetPart(impl->part, "");  // reserve the name
  std::string type = contentTypeOf(from.impl_->part);
  addOverride(impl->part, type.empty() ? kWorksheetContentType : type);

  const std::string sourceRels = RelsPartOf(from.impl_->part);
  if (s.package.Has(sourceRels)) {
    pugi::xml_document rels = ParseXml(s.package.Part(sourceRels), sourceRels);
    // Works on a parsed copy of the source's relationships, which is then stored as the new
    // sheet's own. The source's relationships file is not modified.
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
      if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
      const std::string target = r.attribute("Target").value();
      const std::string part = ResolveTarget(Folder(from.impl_->part), target);
      if (!s.package.Has(part)) continue;
      const std::string copy = freshName(part);
      // Each existing internal target, e.g. a drawing, is duplicated under a fresh name with the
      // same content type.
      s.package.SetPart(copy, s.package.Part(part));
      addOverride(copy, contentTypeOf(part));
      // A drawing's own links (pictures, charts) are shared by the copy.
      if (s.package.Has(RelsPartOf(part))) {
        s.package.SetPart(RelsPartOf(copy), s.package.Part(RelsPartOf(part)));
      }
      const std::size_t slash = target.rfind('/');
      const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
      // Keeps the relative prefix and swaps the file name, e.g. "../drawings/drawing1.xml" becomes
      // "../drawings/drawing2.xml".
      SetAttribute(r, "Target", (prefix + copy.substr(Folder(copy).size())).c_str());
    }
    s.package.SetPart(RelsPartOf(impl->part), SerializeXml(rels));
  }

  // The workbook's relationship and sheet entry.
  pugi::xml_node relList = s.workbookRels.child("Relationships");
  std::string sheetType;
  int maxId = 0;
  for (pugi::xml_node r : relList.children("Relationship")) {
    const std::string id = r.attribute("Id").value();
    // The new id is one above the largest numeric "rIdN" suffix, e.g. rId1..rId7 gives rId8. Ids
    // of any other form are ignored.
    if (id.rfind("rId", 0) == 0) maxId = std::max(maxId, std::atoi(id.c_str() + 3));
    // The copy's relationship reuses the type of the source sheet's relationship.
    if (ResolveTarget(folder, r.attribute("Target").value()) == from.impl_->part) {
      sheetType = r.attribute("Type").value();
    }
  }
  const std::string relId = "rId" + std::to_string(maxId + 1);
  pugi::xml_node rel = relList.append_child("Relationship");
  rel.append_attribute("Id").set_value(relId.c_str());
  rel.append_attribute("Type").set_value(sheetType.c_str());
  // Stored relative to the workbook folder, e.g. "worksheets/sheet2.xml".
  rel.append_attribute("Target").set_value(impl->part.substr(folder.size()).c_str());

  pugi::xml_node root = s.workbook.child("workbook");
  pugi::xml_node sheetList = root.child("sheets");
  std::vector<pugi::xml_node> entries;
  unsigned maxSheetId = 0;
  for (pugi::xml_node e : sheetList.children("sheet")) {
    entries.push_back(e);
    maxSheetId = std::max(maxSheetId, e.attribute("sheetId").as_uint());
  }
  // Because s.sheets follows <sheet> order, entries[insertAt] is the active sheet's entry.
  pugi::xml_node entry = sheetList.insert_child_before("sheet", entries[insertAt]);
  entry.append_attribute("name").set_value(impl->name.c_str());
  entry.append_attribute("sheetId").set_value(maxSheetId + 1);
  // The attribute name is copied from that neighbour, so its namespace prefix matches.
  entry.append_attribute(RelIdAttribute(entries[insertAt]).name()).set_value(relId.c_str());

  // Sheet-scoped names travel with the copy; later positions move up by one.
  if (pugi::xml_node names = root.child("definedNames")) {
    std::vector<pugi::xml_node> copies;
    for (pugi::xml_node n : names.children("definedName")) {
      pugi::xml_attribute local = n.attribute("localSheetId");
      if (!local) continue;
      // The source's names are chosen by their original index. Every index at or after insertAt
      // then moves up by one, e.g. source at 2 and active at 1: the source's names become 3 and
      // the copies get 1.
      const std::size_t id = local.as_uint();
      if (id == sourceIndex) copies.push_back(n);
      if (id >= insertAt) local.set_value(id + 1);
    }
    for (pugi::xml_node n : copies) {
      // Copies are appended at the end, with references to the source sheet renamed to the new
      // sheet.
      pugi::xml_node copy = names.append_copy(n);
      copy.attribute("localSheetId").set_value(insertAt);
      copy.text().set(
          RewriteSheetReferences(n.text().get(), from.Name(), impl->name, 0, 0).c_str());
    }
  }

  std::unique_ptr<Worksheet> created(new Worksheet(std::move(impl)));
  Worksheet& result = *created;
  // Inserting at insertAt keeps s.sheets in tab order. `result` stays valid because the Worksheet
  // is heap-held.
  s.sheets.insert(s.sheets.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(created));
  SetActiveSheet(result.Name());
  return result;
}

std::optional<std::string> Workbook::DefinedName(std::string_view name,
                                                 const Worksheet& sheet) const {
  // Throws RangeError for a sheet of another workbook.
  const std::size_t index = IndexOf(sheet);
  std::optional<std::string> global;
  for (pugi::xml_node n :
       state_->workbook.child("workbook").child("definedNames").children("definedName")) {
    // Names are compared ignoring ASCII letter case.
    if (!SameIgnoringAsciiCase(n.attribute("name").value(), name)) continue;
    pugi::xml_attribute local = n.attribute("localSheetId");
    if (!local) {
      // A global match is only remembered (the last one wins). A matching sheet-scoped name
      // returns at once, ahead of any global.
      global = n.text().get();
    } else if (local.as_uint() == index) {
      return std::string(n.text().get());
    }
  }
  return global;
}

}  // namespace revevora
