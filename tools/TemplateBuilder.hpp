#pragma once
// Helpers of the template generator: one workbook written with libxlsxwriter,
// its shared cell formats, and the usual shape of a report list (title, info
// lines, a two-row column heading, one record band row, a footer).
// Rows and columns here are 1-based, as the templates are documented.
#include <xlsxwriter.h>

#include <string>
#include <utility>
#include <vector>

namespace revevora::tools {

// One column of a list: the heading group above (merged over neighbours with the
// same group; empty = the caption spans both heading rows), the caption, the
// band cell's text (usually "{field}") and its number format ("" = text).
struct ListColumn {
  std::string group;
  std::string caption;
  std::string cell;
  std::string numberFormat;
  double width = 12;
};

// A free text cell, optionally merged to `lastColumn`.
struct TextCell {
  TextCell(int row, int column, std::string text, bool bold = false, int lastColumn = 0)
      : row(row), column(column), text(std::move(text)), bold(bold), lastColumn(lastColumn) {}
  int row;
  int column;
  std::string text;
  bool bold;
  int lastColumn;
  std::string numberFormat;  // for a placeholder that takes a number
};

struct ListSheet {
  std::string name;
  std::string title;     // row 1, merged over all columns
  std::string subtitle;  // row 2 when not empty
  std::vector<TextCell> info;
  int headingRow = 5;  // headings in headingRow and headingRow + 1, band below
  std::vector<ListColumn> columns;
  std::vector<TextCell> footer;  // rows counted from the band row (1 = the row after it)
  bool landscape = true;
  int paper = 9;          // 9 = A4, 8 = A3
  double bandHeight = 0;  // 0 = default
  // Printing: 0 fits the list to one page wide; a percentage prints it at that
  // scale over as many pages as it needs, repeating the first `repeatColumns`
  // columns on each (lists too wide to be read at one page's width).
  int printScale = 0;
  int repeatColumns = 0;
  // The last column of each printed page but the last (1-based); the title
  // then spans the first page only.
  std::vector<int> pageBreaksAfter;
};

class TemplateBuilder {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit TemplateBuilder(const std::string& file);
  ~TemplateBuilder();
  TemplateBuilder(const TemplateBuilder&) = delete;
  TemplateBuilder& operator=(const TemplateBuilder&) = delete;

  lxw_workbook* Book() { return book_; }
  lxw_worksheet* AddSheet(const std::string& name);
  // Writes a list sheet; returns it for further touches.
  lxw_worksheet* AddList(const ListSheet& list);
  // Marks the record band: rows first..last of `sheet` (sheet-scoped "MasterData").
  void DefineBand(const std::string& sheet, int first, int last, int lastColumn);
  // Paper, margins, centred, fitted to one page wide (or printed at `scale`
  // percent when it is not 0), footer with the sheet's name and page numbers
  // (not the file's: a filled report has a temporary name).
  void PageSetup(lxw_worksheet* sheet, bool landscape, int paper = 9, int scale = 0);
  // Fills the band row's cells from the first to `lastColumn` with `fill`
  // where `formula` (relative to the band row, e.g. "=$I15=0") holds; the
  // report engine stretches the rule over the rows the band becomes.
  void HighlightBand(lxw_worksheet* sheet, int bandRow, int lastColumn, const std::string& formula,
                     lxw_color_t fill);

  // Formats.
  lxw_format* Title();
  lxw_format* Subtitle();
  lxw_format* Label(bool bold = false);
  lxw_format* Heading();
  lxw_format* Band(const std::string& numberFormat, bool centre = false);
  lxw_format* Plain(bool centre = false);
  // A borderless value cell with a number format.
  lxw_format* Value(const std::string& numberFormat);

  void Text(lxw_worksheet* sheet, const TextCell& cell, lxw_format* format);
  // Closes the workbook; returns false on a write error.
  bool Close();

 private:
  lxw_workbook* book_ = nullptr;
  lxw_format* title_ = nullptr;
  lxw_format* subtitle_ = nullptr;
  lxw_format* label_ = nullptr;
  lxw_format* labelBold_ = nullptr;
  lxw_format* heading_ = nullptr;
  lxw_format* plain_ = nullptr;
  lxw_format* plainCentre_ = nullptr;
  std::vector<lxw_format*> highlights_;
  std::vector<std::pair<std::string, lxw_format*>> bands_;
};

}  // namespace revevora::tools
