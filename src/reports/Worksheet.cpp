/*
 * Implements Worksheet over one parsed worksheet XML document held in Impl, plus a map from row
 * number to its <row> element that every lookup goes through. Row and CellNode find rows and cells
 * through that map and, when asked, create them at their sorted place, so sheetData stays in
 * ascending row and column order. Writes clear a cell's content but keep its style, and store text
 * as inline strings. RepeatRows renumbers and clones <row> elements and then calls Index to
 * rebuild the map, so any edit that renumbers rows must be followed by Index before further
 * lookups. Width estimates and bold variants come from the owning book's StyleTable.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "common/Error.hpp"
#include "common/Utf8.hpp"
#include "reports/CellReference.hpp"
#include "reports/WorkbookState.hpp"
#include "reports/XmlNumber.hpp"
#include "reports/XmlText.hpp"

namespace revevora {
namespace {

// CT_Worksheet's children in schema order.
const std::initializer_list<const char*> kSheetOrder = {"sheetPr",
                                                        "dimension",
                                                        "sheetViews",
                                                        "sheetFormatPr",
                                                        "cols",
                                                        "sheetData",
                                                        "sheetCalcPr",
                                                        "sheetProtection",
                                                        "protectedRanges",
                                                        "scenarios",
                                                        "autoFilter",
                                                        "sortState",
                                                        "dataConsolidate",
                                                        "customSheetViews",
                                                        "mergeCells",
                                                        "phoneticPr",
                                                        "conditionalFormatting",
                                                        "dataValidations",
                                                        "hyperlinks",
                                                        "printOptions",
                                                        "pageMargins",
                                                        "pageSetup",
                                                        "headerFooter",
                                                        "rowBreaks",
                                                        "colBreaks",
                                                        "customProperties",
                                                        "cellWatches",
                                                        "ignoredErrors",
                                                        "smartTags",
                                                        "drawing",
                                                        "legacyDrawing",
                                                        "legacyDrawingHF",
                                                        "picture",
                                                        "oleObjects",
                                                        "controls",
                                                        "webPublishItems",
                                                        "tableParts",
                                                        "extLst"};

// Fallbacks used by RowHeight and ColumnWidth when sheetFormatPr gives no default of its own.
constexpr double kDefaultRowHeight = 15.0;
constexpr double kDefaultColumnWidth = 8.43;

// A rectangle of cells.
struct Area {
  // Inclusive 1-based bounds; ParseArea always stores first <= last on both axes.
  int firstRow, firstColumn, lastRow, lastColumn;
  bool Contains(int row, int column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
};

// Corners may come in any order: "D5:B2" gives rows 2..5 and columns 2..4. A malformed reference
// makes ParseCellAddress throw RangeError, which becomes false here, so callers can skip the
// reference.
bool ParseArea(std::string_view text, Area& area) {
  try {
    const std::size_t colon = text.find(':');
    CellAddress a = ParseCellAddress(text.substr(0, colon));
    CellAddress b = colon == std::string_view::npos ? a : ParseCellAddress(text.substr(colon + 1));
    area = {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
            std::max(a.column, b.column)};
    return true;
  } catch (const RangeError&) {
    return false;
  }
}

// A one-cell area is written as "C4", not "C4:C4".
std::string AreaText(const Area& a) {
  std::string first = CellName(a.firstRow, a.firstColumn);
  if (a.firstRow == a.lastRow && a.firstColumn == a.lastColumn) return first;
  return first + ":" + CellName(a.lastRow, a.lastColumn);
}

// Ranges lying wholly inside the repeated rows grow over all copies; others
// move like any reference.
std::string StretchRanges(std::string_view list, int first, int fromRow, int delta) {
  std::string out;
  std::istringstream words{std::string(list)};
  std::string word;
  while (words >> word) {
    if (!out.empty()) out += ' ';
    Area a;
    // Example: first 5, count 2, copies 3 gives fromRow 7 and delta 4, so "B5:C6" grows to
    // "B5:C10". Words are split on whitespace and rejoined with single spaces.
    if (ParseArea(word, a) && a.firstRow >= first && a.lastRow < fromRow) {
      a.lastRow += delta;
      out += AreaText(a);
    } else {
      out += ShiftRowsInRangeList(word, fromRow, delta);
    }
  }
  return out;
}

}  // namespace

namespace {

// What a cell holds at most, counted as spreadsheet programs count: in UTF-16
// units, so a character beyond U+FFFF counts twice.
constexpr std::size_t kMaxCellTextLength = 32767;

// UTF-8 continuation bytes (10xxxxxx) add nothing, a lead byte of 0xF0 or above starts a four-byte
// character and adds 2, and any other lead adds 1. So "a€😀" counts 1 + 1 + 2 = 4.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Only the leading capital letters of r are read: "AB12" gives 1 * 26 + 2 = 28. A cell without r,
// or with r starting with a digit, gives 0.
int CellColumn(pugi::xml_node c) {
  const char* r = c.attribute("r").value();
  int n = 0;
  // Letters past any real column (XFD is 16384) stop counting rather than overflow.
  for (; *r >= 'A' && *r <= 'Z' && n <= (1 << 20); ++r) n = n * 26 + (*r - 'A' + 1);
  return n;
}

// remove_child returns false once no child of that name is left, so the loop removes every one,
// not only the first.
void RemoveAll(pugi::xml_node node, const char* name) {
  while (node.remove_child(name)) {
  }
}

// The s attribute and any extLst stay, so the cell keeps its format as "clear contents" does.
void ClearContent(pugi::xml_node c) {
  c.remove_attribute("t");
  RemoveAll(c, "f");
  RemoveAll(c, "v");
  RemoveAll(c, "is");
}

// The characters a number shows with a format code, roughly as a spreadsheet
// program renders it.
std::size_t DisplayedNumberLength(double value, const std::string& format) {
  // General, text and missing formats show the general form of the number, capped at 11
  // characters.
  if (format == "General" || format == "@" || format.empty()) {
    return std::min<std::size_t>(FormatGeneralNumber(value).size(), 11);
  }
  // Only the first section, the one for positive numbers, is measured.
  const std::string section = format.substr(0, format.find(';'));
  const std::size_t point = section.find('.');
  // Decimals: every 0 of the format, and a # only where the value has a digit.
  std::size_t zeros = 0, hashes = 0;
  if (point != std::string::npos) {
    for (std::size_t i = point + 1; i < section.size() && (section[i] == '0' || section[i] == '#');
         ++i) {
      ++(section[i] == '0' ? zeros : hashes);
    }
  }
  const std::string general = FormatGeneralNumber(value);
  const std::size_t own =
      general.find('.') == std::string::npos || general.find('e') != std::string::npos
          ? 0
          : general.size() - general.find('.') - 1;
  // Example "0.0##" with a value whose general form has 3 decimals: own 3, zeros 1, hashes 2, so
  // decimals = 1 + min(2, 2) = 3. With 1 decimal, decimals = 1.
  const std::size_t decimals = zeros + std::min(hashes, own > zeros ? own - zeros : 0);
  if (section.find('E') != std::string::npos) return 6 + decimals;
  double magnitude = std::fabs(value);
  if (section.find('%') != std::string::npos) magnitude *= 100;
  // Integer digits come from log10, after scaling by 100 for a percent format. Below 1 they count
  // one digit for the leading 0.
  std::size_t digits = magnitude >= 1 ? static_cast<std::size_t>(std::log10(magnitude)) + 1 : 1;
  std::size_t length = digits + (decimals ? decimals + 1 : 0) + (value < 0 ? 1 : 0);
  // Example 1234.5 with "#,##0.00": digits 4, decimals 2, so 4 + 3 = 7, plus (4 - 1) / 3 = 1
  // separator, giving 8. When the section has no '.', any comma counts as grouping.
  if (section.find(',') != std::string::npos && section.find(',') < point)
    length += (digits - 1) / 3;
  if (section.find('%') != std::string::npos) ++length;
  return length;
}

}  // namespace

// ---------------------------------------------------------------- Impl

void Worksheet::Impl::Index() {
  // Rebuilt from scratch. A row without a positive r is numbered one past the row before it, and a
  // cell without r takes the next column after the cell before it. If two rows carry the same r,
  // the map keeps the later one.
  rows.clear();
  int previous = 0;
  for (pugi::xml_node row : SheetData().children("row")) {
    int r = row.attribute("r").as_int(0);
    if (r <= 0) {
      r = previous + 1;
      SetAttribute(row, "r", std::to_string(r).c_str());
    }
    previous = r;
    rows[r] = row;
    int column = 0;
    for (pugi::xml_node c : row.children("c")) {
      if (c.attribute("r")) {
        column = CellColumn(c);
      } else {
        ++column;
        SetAttribute(c, "r", CellName(r, column).c_str());
      }
    }
  }
}

// A missing element is created at its schema position from kSheetOrder, not at the end.
pugi::xml_node Worksheet::Impl::Child(const char* childName, bool create) {
  return OrderedChild(Root(), childName, kSheetOrder, create);
}

pugi::xml_node Worksheet::Impl::Row(int row, bool create) {
  // Checked for lookups too, so an out-of-range row throws RangeError instead of giving a null
  // node.
  if (!(row >= 1 && row <= kMaxRow)) {
    throw RangeError("Geçersiz satır numarası: " + std::to_string(row));
  }
  if (auto it = rows.find(row); it != rows.end()) return it->second;
  if (!create) return {};
  pugi::xml_node data = SheetData();
  if (!data) data = Child("sheetData", true);
  // The new row goes before the first indexed row above it, or at the end, keeping sheetData
  // ascending. Updating the map here means no Index call is needed.
  auto next = rows.upper_bound(row);
  pugi::xml_node node =
      next == rows.end() ? data.append_child("row") : data.insert_child_before("row", next->second);
  node.append_attribute("r").set_value(row);
  rows[row] = node;
  return node;
}

// Cells are assumed to be in ascending column order: the scan stops at the first larger column,
// and a new cell is inserted before it.
pugi::xml_node Worksheet::Impl::CellNode(int row, int column, bool create) {
  if (!(column >= 1 && column <= kMaxColumn)) {
    throw RangeError("Geçersiz sütun numarası: " + std::to_string(column));
  }
  pugi::xml_node r = Row(row, create);
  if (!r) return {};
  pugi::xml_node before;
  for (pugi::xml_node c : r.children("c")) {
    const int col = CellColumn(c);
    if (col == column) return c;
    if (col > column) {
      before = c;
      break;
    }
  }
  if (!create) return {};
  pugi::xml_node c = before ? r.insert_child_before("c", before) : r.append_child("c");
  // With no larger column the cell was appended, but a row's extLst has to stay last, so the cell
  // is moved in front of it.
  if (!before) {
    // Cells precede a row's extension list.
    if (pugi::xml_node ext = r.child("extLst")) {
      r.remove_child(c);
      c = r.insert_child_before("c", ext);
    }
  }
  c.append_attribute("r").set_value(CellName(row, column).c_str());
  return c;
}

// Rows without cells, such as rows kept only for a height, are ignored. Example: cells B2, D2 and
// C5 give "B2:D5". A sheet with no cells gets "A1".
void Worksheet::Impl::UpdateDimension() {
  int lastRow = 0, firstColumn = kMaxColumn + 1, lastColumn = 0;
  for (const auto& [r, node] : rows) {
    for (pugi::xml_node c : node.children("c")) {
      const int col = CellColumn(c);
      lastRow = std::max(lastRow, r);
      firstColumn = std::min(firstColumn, col);
      lastColumn = std::max(lastColumn, col);
    }
  }
  int firstRow = 0;
  for (const auto& [r, node] : rows) {
    if (node.child("c")) {
      firstRow = r;
      break;
    }
  }
  std::string ref = lastRow == 0 ? "A1" : AreaText({firstRow, firstColumn, lastRow, lastColumn});
  SetAttribute(Child("dimension", true), "ref", ref.c_str());
}

// ---------------------------------------------------------------- Worksheet

Worksheet::Worksheet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Worksheet::~Worksheet() = default;

const std::string& Worksheet::Name() const { return impl_->name; }

// Dispatches on t. inlineStr joins the plain t and every rich-text run. "s" indexes sharedStrings,
// and an index out of range gives an empty value. "str" and "e" give text, "b" gives 1.0 or 0.0,
// and any other type is read as a number. A cell without v is empty.
CellValue Worksheet::Cell(int row, int column) const {
  pugi::xml_node c = impl_->CellNode(row, column, false);
  if (!c) return {};
  const std::string_view type = c.attribute("t").value();
  if (type == "inlineStr") {
    std::string text;
    pugi::xml_node is = c.child("is");
    text += is.child("t").text().get();
    for (pugi::xml_node run : is.children("r")) text += run.child("t").text().get();
    return UnescapeText(text);
  }
  pugi::xml_node v = c.child("v");
  if (!v) return {};
  const std::string_view value = v.text().get();
  if (type == "s") {
    const std::size_t index = v.text().as_uint();
    if (index < impl_->book->sharedStrings.size()) return impl_->book->sharedStrings[index];
    return {};
  }
  if (type == "str" || type == "e") return UnescapeText(value);
  if (type == "b") return value == "1" ? 1.0 : 0.0;
  return XmlNumber(value);
}

CellValue Worksheet::Cell(std::string_view address) const {
  const CellAddress a = ParseCellAddress(address);
  return Cell(a.row, a.column);
}

std::string Worksheet::CellText(std::string_view address) const {
  const CellValue v = Cell(address);
  // Numbers go through the same general format that DisplayedNumberLength measures.
  if (IsNumber(v)) return FormatGeneralNumber(AsNumber(v));
  return std::string(AsText(v));
}

void Worksheet::SetCell(int row, int column, const CellValue& value) {
  // Both checks run before any node is created or cleared, which is what leaves the cell as it was
  // on a RangeError.
  if (IsNumber(value) && !std::isfinite(AsNumber(value))) {
    throw RangeError(CellName(row, column) + " hücresine sayı olmayan bir değer yazılamaz!");
  }
  if (IsText(value) && Utf16Length(AsText(value)) > kMaxCellTextLength) {
    throw RangeError(CellName(row, column) + " hücresine yazılacak metin " +
                     std::to_string(kMaxCellTextLength) +
                     " karakterden uzun: çalışma kitabının bir hücresi bunu tutamaz!");
  }
  // An empty value never creates a cell. An existing cell is cleared but kept, with its style.
  pugi::xml_node c = impl_->CellNode(row, column, !IsEmpty(value));
  if (!c) return;
  ClearContent(c);
  if (IsNumber(value)) {
    c.append_child("v").text().set(XmlNumberText(AsNumber(value)).c_str());
  } else if (IsText(value)) {
    SetAttribute(c, "t", "inlineStr");
    pugi::xml_node t = c.append_child("is").append_child("t");
    const std::string text = XmlSafeText(AsText(value));
    // Leading or trailing whitespace needs xml:space="preserve", or readers may drop it.
    if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                          std::isspace(static_cast<unsigned char>(text.back())))) {
      t.append_attribute("xml:space").set_value("preserve");
    }
    t.text().set(text.c_str());
  }
  // New children were appended after a surviving extLst; moving extLst to the end puts it last
  // again.
  if (pugi::xml_node ext = c.child("extLst")) {  // keep the schema order f, v, is, extLst
    c.append_move(ext);
  }
}

void Worksheet::SetCell(std::string_view address, const CellValue& value) {
  const CellAddress a = ParseCellAddress(address);
  SetCell(a.row, a.column, value);
}

// Only cells already in the index are visited, so nothing is created. Cells stay in place with
// their styles; only their content goes.
void Worksheet::ClearRange(std::string_view firstCorner, std::string_view secondCorner) {
  const CellAddress a = ParseCellAddress(firstCorner);
  const CellAddress b = ParseCellAddress(secondCorner);
  const Area area{std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                  std::max(a.column, b.column)};
  for (auto it = impl_->rows.lower_bound(area.firstRow);
       it != impl_->rows.end() && it->first <= area.lastRow; ++it) {
    for (pugi::xml_node c : it->second.children("c")) {
      const int col = CellColumn(c);
      if (col >= area.firstColumn && col <= area.lastColumn) ClearContent(c);
    }
  }
}

// For a missing row, Row returns a null node whose children loop is empty, so the result is empty.
// Each value is re-read through Cell, which scans the row again.
std::vector<std::pair<int, CellValue>> Worksheet::RowCells(int row) const {
  std::vector<std::pair<int, CellValue>> cells;
  pugi::xml_node r = impl_->Row(row, false);
  for (pugi::xml_node c : r.children("c")) {
    const int col = CellColumn(c);
    cells.emplace_back(col, Cell(row, col));
  }
  return cells;
}

int Worksheet::LastRow() const {
  // Scans downward from the highest row and skips rows without cells, so rows that exist only for
  // a height do not count.
  for (auto it = impl_->rows.rbegin(); it != impl_->rows.rend(); ++it) {
    if (it->second.child("c")) return it->first;
  }
  return 0;
}

int Worksheet::LastColumn() const {
  int last = 0;
  for (const auto& [r, node] : impl_->rows) {
    // Every cell is checked, as rows can end at different columns.
    for (pugi::xml_node cell : node.children("c")) last = std::max(last, CellColumn(cell));
  }
  return last;
}

double Worksheet::RowHeight(int row) const {
  pugi::xml_node r = impl_->Row(row, false);
  // A missing row is a null node with no attribute, so it falls through to the sheet default, and
  // then to 15 points.
  if (pugi::xml_attribute ht = r.attribute("ht")) return XmlNumber(ht);
  pugi::xml_node format = impl_->Root().child("sheetFormatPr");
  return XmlNumber(format.attribute("defaultRowHeight"), kDefaultRowHeight);
}

void Worksheet::SetRowHeight(int row, double points) {
  if (!(points > 0 && points <= 409)) {
    throw RangeError("Satır yüksekliği 0 ile 409 nokta arasında olmalıdır!");
  }
  // Creates the row if needed; customHeight marks the height as set on purpose.
  pugi::xml_node r = impl_->Row(row, true);
  SetAttribute(r, "ht", XmlNumberText(points).c_str());
  SetAttribute(r, "customHeight", "1");
}

void Worksheet::SetBold(int row, int column) {
  // The cell is created when missing, so that it can carry the bold style.
  pugi::xml_node c = impl_->CellNode(row, column, true);
  int xf = c.attribute("s").as_int(0);
  if (!c.attribute("s")) {
    // A cell without a format of its own shows its row's format.
    pugi::xml_node r = impl_->Row(row, false);
    if (r.attribute("customFormat").as_bool()) xf = r.attribute("s").as_int(0);
  }
  // The cell gets the index of the bold variant of its own, or its row's, format, so its other
  // formatting stays as it was.
  const int bold = impl_->book->styleTable.BoldVariant(xf);
  SetAttribute(c, "s", std::to_string(bold).c_str());
}

bool Worksheet::IsBold(int row, int column) const {
  pugi::xml_node c = impl_->CellNode(row, column, false);
  // A missing cell is a null node, read as style 0.
  return impl_->book->styleTable.IsBold(c.attribute("s").as_int(0));
}

void Worksheet::SetZoom(int percent) {
  if (!(percent >= 10 && percent <= 400)) {
    throw RangeError("Yakınlaştırma oranı %10 ile %400 arasında olmalıdır!");
  }
  // Only the first sheetView is changed. One with workbookViewId 0 is made when none exists.
  // zoomScaleNormal is set too, so normal view uses the same zoom.
  pugi::xml_node views = impl_->Child("sheetViews", true);
  pugi::xml_node view = views.child("sheetView");
  if (!view) {
    view = views.append_child("sheetView");
    view.append_attribute("workbookViewId").set_value(0);
  }
  SetAttribute(view, "zoomScale", std::to_string(percent).c_str());
  SetAttribute(view, "zoomScaleNormal", std::to_string(percent).c_str());
}

int Worksheet::Zoom() const {
  // 100 when no view or zoomScale exists.
  return impl_->Root().child("sheetViews").child("sheetView").attribute("zoomScale").as_int(100);
}

double Worksheet::ColumnWidth(int column) const {
  // The first col range covering the column that has a width wins.
  for (pugi::xml_node col : impl_->Root().child("cols").children("col")) {
    if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int() &&
        col.attribute("width")) {
      return XmlNumber(col.attribute("width"));
    }
  }
  pugi::xml_node format = impl_->Root().child("sheetFormatPr");
  if (format.attribute("defaultColWidth")) return XmlNumber(format.attribute("defaultColWidth"));
  return kDefaultColumnWidth;
}

void Worksheet::SetColumnWidth(int column, double characters) {
  if (!(column >= 1 && column <= kMaxColumn)) {
    throw RangeError("Geçersiz sütun numarası: " + std::to_string(column));
  }
  if (!(characters >= 0 && characters <= 255)) {
    throw RangeError("Sütun genişliği 0 ile 255 karakter arasında olmalıdır!");
  }
  pugi::xml_node cols = impl_->Child("cols", true);
  pugi::xml_node target;
  pugi::xml_node before;
  // The col elements are assumed sorted and non-overlapping. Example: a range 2..6 and column 4
  // leave copies 2..3 and 5..6 around this element, which becomes 4..4. The copies keep the
  // range's width and style.
  for (pugi::xml_node col : cols.children("col")) {
    const int min = col.attribute("min").as_int();
    const int max = col.attribute("max").as_int();
    if (column > max) continue;
    if (column < min) {
      before = col;
      break;
    }
    // Split a range so that the column gets an element of its own.
    if (min < column) {
      pugi::xml_node left = cols.insert_copy_before(col, col);
      SetAttribute(left, "max", std::to_string(column - 1).c_str());
      SetAttribute(col, "min", std::to_string(column).c_str());
    }
    if (max > column) {
      pugi::xml_node right = cols.insert_copy_after(col, col);
      SetAttribute(right, "min", std::to_string(column + 1).c_str());
      SetAttribute(col, "max", std::to_string(column).c_str());
    }
    target = col;
    break;
  }
  if (!target) {
    // A column lying in a gap gets a new element before the next range, keeping the order.
    target = before ? cols.insert_child_before("col", before) : cols.append_child("col");
    target.append_attribute("min").set_value(column);
    target.append_attribute("max").set_value(column);
  }
  // Rounded to two decimals: 12.345 becomes 12.35.
  SetAttribute(target, "width", XmlNumberText(std::round(characters * 100) / 100).c_str());
  SetAttribute(target, "customWidth", "1");
}

void Worksheet::AutoFitColumns() {
  // Cells merged across columns are left out, as their text spreads over
  // several columns; a merge down one column still belongs to it.
  std::vector<Area> merged;
  for (pugi::xml_node m : impl_->Root().child("mergeCells").children("mergeCell")) {
    Area a;
    if (ParseArea(m.attribute("ref").value(), a) && a.lastColumn > a.firstColumn) {
      merged.push_back(a);
    }
  }
  const StyleTable& styles = impl_->book->styleTable;
  // The widest estimate per column across every row.
  std::map<int, double> widths;
  for (const auto& [r, node] : impl_->rows) {
    for (pugi::xml_node c : node.children("c")) {
      const int col = CellColumn(c);
      if (std::any_of(merged.begin(), merged.end(),
                      [&, row = r](const Area& a) { return a.Contains(row, col); })) {
        continue;
      }
      const CellValue value = Cell(r, col);
      if (IsEmpty(value)) continue;
      const int xf = c.attribute("s").as_int(0);
      std::size_t characters = 0;
      if (IsNumber(value)) {
        characters = DisplayedNumberLength(AsNumber(value), styles.NumberFormat(xf));
      } else {
        // The longest line; with wrapping on, the longest word.
        const std::string_view text = AsText(value);
        // With wrapping on, spaces also break, so the longest word counts.
        const std::string_view breaks = styles.WrapsText(xf) ? "\n " : "\n";
        std::size_t start = 0;
        // Using <= measures the last segment even when it is empty. A missing break clamps to the
        // text's size, and start then passes the size, ending the loop. Example: "ab\ncdef" gives
        // 4.
        while (start <= text.size()) {
          const std::size_t end = std::min(text.find_first_of(breaks, start), text.size());
          characters = std::max(characters, CodePointCount(text.substr(start, end - start)));
          start = end + 1;
        }
      }
      // Widths count digits of the default 11 pt font; a bold face or a
      // substituted font runs wider, so the estimate errs on the wide side.
      const double scale = styles.FontSize(xf) / 11.0 * (styles.IsBold(xf) ? 1.2 : 1.1);
      // Example: 10 characters in 11 pt, not bold, gives 10 * 1.1 + 2 = 13. In 14 pt bold it gives
      // about 17.27. The result is capped at 255, the limit of SetColumnWidth.
      const double width = std::min(255.0, characters * scale + 2.0);
      widths[col] = std::max(widths[col], width);
    }
  }
  // Only columns with a measured value change; all others keep their widths.
  for (const auto& [col, width] : widths) SetColumnWidth(col, width);
}

void Worksheet::RepeatRows(int first, int count, int copies) {
  // Computed in long long, so a large count times copies cannot overflow int before the
  // comparison.
  if (!(first >= 1 && count >= 1 && copies >= 1 &&
        static_cast<long long>(first) + static_cast<long long>(count) * copies - 1 <= kMaxRow)) {
    throw RangeError("Rapor satırları çalışma sayfasına sığmıyor!");
  }
  // Example: first 5, count 2, copies 3 gives delta 4 and fromRow 7. The band 5..6 is cloned to
  // 7..8 and 9..10, and the old row 7 becomes 11.
  const int delta = count * (copies - 1);
  if (delta == 0) return;
  const int fromRow = first + count;
  // The moved rows must also fit, not only the band.
  if (LastRow() + delta > kMaxRow) throw RangeError("Rapor satırları çalışma sayfasına sığmıyor!");

  // Move the rows below, last first, then renumber their cells.
  for (auto it = impl_->rows.rbegin(); it != impl_->rows.rend() && it->first >= fromRow; ++it) {
    const int newRow = it->first + delta;
    SetAttribute(it->second, "r", std::to_string(newRow).c_str());
    for (pugi::xml_node c : it->second.children("c")) {
      SetAttribute(c, "r", CellName(newRow, CellColumn(c)).c_str());
    }
  }
  // Clone the repeated rows into the gap, in order.
  pugi::xml_node data = impl_->SheetData();
  // The map still holds the old numbers, so this finds the first moved row, before which the
  // clones go.
  auto after = impl_->rows.lower_bound(fromRow);
  pugi::xml_node before = after == impl_->rows.end() ? pugi::xml_node() : after->second;
  std::vector<pugi::xml_node> band;
  for (auto it = impl_->rows.lower_bound(first); it != impl_->rows.end() && it->first < fromRow;
       ++it) {
    band.push_back(it->second);
  }
  // Copy k adds k * count to each band row. Copies are inserted in turn before the moved rows,
  // keeping sheetData ascending.
  for (int k = 1; k < copies; ++k) {
    for (pugi::xml_node source : band) {
      pugi::xml_node copy =
          before ? data.insert_copy_before(source, before) : data.append_copy(source);
      const int newRow = source.attribute("r").as_int() + k * count;
      SetAttribute(copy, "r", std::to_string(newRow).c_str());
      for (pugi::xml_node c : copy.children("c")) {
        SetAttribute(c, "r", CellName(newRow, CellColumn(c)).c_str());
      }
    }
  }
  // Rebuilds the map with the new numbers; any lookup before this would find stale keys.
  impl_->Index();

  pugi::xml_node root = impl_->Root();
  if (pugi::xml_node merges = root.child("mergeCells")) {
    std::vector<Area> repeated;
    for (pugi::xml_node m : merges.children("mergeCell")) {
      Area a;
      const std::string ref = m.attribute("ref").value();
      // A merge wholly inside the band is kept and also cloned once per extra copy; every other
      // merge is only shifted.
      if (ParseArea(ref, a) && a.firstRow >= first && a.lastRow < fromRow) {
        repeated.push_back(a);
      } else {
        SetAttribute(m, "ref", ShiftRowsInRangeList(ref, fromRow, delta).c_str());
      }
    }
    for (int k = 1; k < copies; ++k) {
      for (Area a : repeated) {
        a.firstRow += k * count;
        a.lastRow += k * count;
        merges.append_child("mergeCell").append_attribute("ref").set_value(AreaText(a).c_str());
      }
    }
    // The count is recounted after the clones are added.
    SetAttribute(merges, "count",
                 std::to_string(std::distance(merges.children("mergeCell").begin(),
                                              merges.children("mergeCell").end()))
                     .c_str());
  }
  // Conditional formats and validations are stretched over the copies; hyperlinks and the filter
  // are only shifted.
  for (pugi::xml_node f : root.children("conditionalFormatting")) {
    SetAttribute(f, "sqref",
                 StretchRanges(f.attribute("sqref").value(), first, fromRow, delta).c_str());
  }
  for (pugi::xml_node v : root.child("dataValidations").children("dataValidation")) {
    SetAttribute(v, "sqref",
                 StretchRanges(v.attribute("sqref").value(), first, fromRow, delta).c_str());
  }
  for (pugi::xml_node h : root.child("hyperlinks").children("hyperlink")) {
    SetAttribute(h, "ref",
                 ShiftRowsInRangeList(h.attribute("ref").value(), fromRow, delta).c_str());
  }
  if (pugi::xml_node filter = root.child("autoFilter")) {
    SetAttribute(filter, "ref",
                 ShiftRowsInRangeList(filter.attribute("ref").value(), fromRow, delta).c_str());
  }
  for (pugi::xml_node brk : root.child("rowBreaks").children("brk")) {
    const int id = brk.attribute("id").as_int();
    // Breaks at or below fromRow move down by delta; breaks above stay.
    if (id >= fromRow) SetAttribute(brk, "id", std::to_string(id + delta).c_str());
  }
  // Defined names are shifted through the book, matched by this sheet's name.
  impl_->book->ShiftDefinedNames(impl_->name, fromRow, delta);
}

}  // namespace revevora
