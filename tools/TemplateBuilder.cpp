/*
 * Wraps one libxlsxwriter workbook for the template tools: the constructor creates it with a fixed
 * set of Arial formats, AddList turns a ListSheet into a sheet and the other members serve
 * hand-drawn forms. AddList writes title, subtitle and info cells, two heading rows, one band row
 * of placeholder keys and a footer placed below that band, then names the band as the sheet's
 * MasterData and sets up printing. Band and value formats are cached in bands_ by key, so equal
 * number formats share one format object. TextCell rows and columns are 1-based and become
 * zero-based indices inside Text. Close must be called to learn whether the file was written; the
 * destructor closes it without reporting.
 */
#include "TemplateBuilder.hpp"

#include <cctype>
#include <stdexcept>

namespace revevora::tools {
namespace {

constexpr lxw_color_t kHeadingFill = 0xDDEBF7;
constexpr const char* kFont = "Arial";

lxw_format* NewFormat(lxw_workbook* book, double size) {
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, kFont);
  format_set_font_size(f, size);
  format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  return f;
}

}  // namespace

TemplateBuilder::TemplateBuilder(const std::string& file) {
  lxw_workbook_options options{};
  // Constant-memory mode needs rows written in order; AddList writes heading and band cells column
  // by column and footer rows afterwards, so the full in-memory mode is needed.
  options.constant_memory = LXW_FALSE;
  book_ = workbook_new_opt(file.c_str(), &options);
  // The generator catches this and counts the template as failed.
  if (!book_) throw std::runtime_error(file + " oluşturulamadı!");
  title_ = NewFormat(book_, 13);
  format_set_bold(title_);
  format_set_align(title_, LXW_ALIGN_CENTER);
  subtitle_ = NewFormat(book_, 10);
  format_set_italic(subtitle_);
  format_set_align(subtitle_, LXW_ALIGN_CENTER);
  label_ = NewFormat(book_, 9);
  labelBold_ = NewFormat(book_, 9);
  format_set_bold(labelBold_);
  heading_ = NewFormat(book_, 9);
  format_set_bold(heading_);
  format_set_align(heading_, LXW_ALIGN_CENTER);
  format_set_text_wrap(heading_);
  format_set_border(heading_, LXW_BORDER_THIN);
  format_set_bg_color(heading_, kHeadingFill);
  plain_ = NewFormat(book_, 9);
  format_set_border(plain_, LXW_BORDER_THIN);
  plainCentre_ = NewFormat(book_, 9);
  format_set_border(plainCentre_, LXW_BORDER_THIN);
  format_set_align(plainCentre_, LXW_ALIGN_CENTER);
}

TemplateBuilder::~TemplateBuilder() {
  if (book_) workbook_close(book_);
}

// book_ is cleared first so the destructor does not close the workbook a second time; a second
// Close returns false.
bool TemplateBuilder::Close() {
  lxw_workbook* book = book_;
  book_ = nullptr;
  return book && workbook_close(book) == LXW_NO_ERROR;
}

lxw_worksheet* TemplateBuilder::AddSheet(const std::string& name) {
  return workbook_add_worksheet(book_, name.c_str());
}

lxw_format* TemplateBuilder::Title() { return title_; }
lxw_format* TemplateBuilder::Subtitle() { return subtitle_; }
lxw_format* TemplateBuilder::Label(bool bold) { return bold ? labelBold_ : label_; }
lxw_format* TemplateBuilder::Heading() { return heading_; }
lxw_format* TemplateBuilder::Plain(bool centre) { return centre ? plainCentre_ : plain_; }

lxw_format* TemplateBuilder::Band(const std::string& numberFormat, bool centre) {
  // The key is the format code plus "|c" when centred: "0.0000" and "0.0000|c" are separate
  // entries. An empty code sets no number format, leaving the cell on General.
  const std::string key = numberFormat + (centre ? "|c" : "");
  for (auto& [k, f] : bands_) {
    if (k == key) return f;
  }
  lxw_format* f = NewFormat(book_, 9);
  format_set_border(f, LXW_BORDER_THIN);
  if (!numberFormat.empty()) format_set_num_format(f, numberFormat.c_str());
  if (centre) format_set_align(f, LXW_ALIGN_CENTER);
  bands_.emplace_back(key, f);
  return f;
}

lxw_format* TemplateBuilder::Value(const std::string& numberFormat) {
  // The "value|" prefix keeps these left-aligned, borderless formats apart from band formats of
  // the same code.
  const std::string key = "value|" + numberFormat;
  for (auto& [k, f] : bands_) {
    if (k == key) return f;
  }
  lxw_format* f = NewFormat(book_, 9);
  format_set_num_format(f, numberFormat.c_str());
  format_set_align(f, LXW_ALIGN_LEFT);
  bands_.emplace_back(key, f);
  return f;
}

void TemplateBuilder::Text(lxw_worksheet* sheet, const TextCell& cell, lxw_format* format) {
  // A number format replaces the format passed in, so a formatted info value loses bold.
  if (!cell.numberFormat.empty()) format = Value(cell.numberFormat);
  // Merges only when lastColumn lies right of column; 0 or the same column writes a single cell.
  if (cell.lastColumn > cell.column) {
    worksheet_merge_range(sheet, cell.row - 1, cell.column - 1, cell.row - 1, cell.lastColumn - 1,
                          cell.text.c_str(), format);
  } else {
    worksheet_write_string(sheet, cell.row - 1, cell.column - 1, cell.text.c_str(), format);
  }
}

void TemplateBuilder::PageSetup(lxw_worksheet* sheet, bool landscape, int paper, int scale) {
  worksheet_set_paper(sheet, static_cast<uint8_t>(paper));
  if (landscape) {
    worksheet_set_landscape(sheet);
  } else {
    worksheet_set_portrait(sheet);
  }
  // Margins in inches: left and right 0.4, top 0.5, bottom 0.6.
  worksheet_set_margins(sheet, 0.4, 0.4, 0.5, 0.6);
  worksheet_center_horizontally(sheet);
  // A positive scale prints at that percentage; otherwise the sheet is fitted to one page wide and
  // any number of pages tall.
  if (scale > 0) {
    worksheet_set_print_scale(sheet, static_cast<uint16_t>(scale));
  } else {
    worksheet_fit_to_pages(sheet, 1, 0);
  }
  // Sheet name at the left and "Sayfa n / total" at the right, both in 8 point.
  worksheet_set_footer(sheet, "&L&8&A&R&8Sayfa &P / &N");
}

void TemplateBuilder::HighlightBand(lxw_worksheet* sheet, int bandRow, int lastColumn,
                                    const std::string& formula, lxw_color_t fill) {
  // A fresh fill format per rule, kept in highlights_.
  lxw_format* f = workbook_add_format(book_);
  format_set_bg_color(f, fill);
  highlights_.push_back(f);
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
  // const_cast only because the struct field is a char*; formula lives until the call below
  // returns.
  rule.value_string = const_cast<char*>(formula.c_str());
  rule.format = f;
  worksheet_conditional_format_range(sheet, bandRow - 1, 0, bandRow - 1, lastColumn - 1, &rule);
}

void TemplateBuilder::DefineBand(const std::string& sheet, int first, int last, int lastColumn) {
  std::string letters;
  // Bijective base 26: 26 gives Z, 27 gives AA, 75 gives BW (75 yields W, leaving (75 - 1) / 26 =
  // 2, which yields B).
  for (int c = lastColumn; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  bool plain = true;
  for (char c : sheet) {
    // Any byte other than a letter, digit or underscore, including each byte of a non-ASCII letter
    // under the default C locale, forces quoting, so "Hız Kestirimi" becomes 'Hız Kestirimi'.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
  }
  const std::string quoted = plain ? sheet : "'" + sheet + "'";
  const std::string name = quoted + "!MasterData";
  // For TKGM, band row 6 and 26 columns: TKGM!MasterData refers to =TKGM!$A$6:$Z$6.
  const std::string formula =
      "=" + quoted + "!$A$" + std::to_string(first) + ":$" + letters + "$" + std::to_string(last);
  workbook_define_name(book_, name.c_str(), formula.c_str());
}

lxw_worksheet* TemplateBuilder::AddList(const ListSheet& list) {
  lxw_worksheet* sheet = AddSheet(list.name);
  const int columns = static_cast<int>(list.columns.size());
  // Headings take headingRow and the row below, so the band sits two rows down; headingRow 4 puts
  // it on row 6.
  const int bandRow = list.headingRow + 2;

  // With page breaks the title is merged only up to the first break so it prints on the first
  // page.
  const int titleColumns = list.pageBreaksAfter.empty() ? columns : list.pageBreaksAfter.front();
  Text(sheet, {1, 1, list.title, true, titleColumns}, title_);
  worksheet_set_row(sheet, 0, 24, nullptr);
  if (!list.subtitle.empty()) Text(sheet, {2, 1, list.subtitle, false, titleColumns}, subtitle_);
  for (const TextCell& cell : list.info) Text(sheet, cell, Label(cell.bold));

  // Two heading rows: groups merged across, lone captions merged down.
  const int top = list.headingRow - 1;
  for (int c = 0; c < columns; ++c) {
    const ListColumn& col = list.columns[c];
    worksheet_set_column(sheet, c, c, col.width, nullptr);
    if (col.group.empty()) {
      worksheet_merge_range(sheet, top, c, top + 1, c, col.caption.c_str(), heading_);
    } else {
      int last = c;
      while (last + 1 < columns && list.columns[last + 1].group == col.group) ++last;
      if (c == 0 || list.columns[c - 1].group != col.group) {
        if (last > c) {
          worksheet_merge_range(sheet, top, c, top, last, col.group.c_str(), heading_);
        } else {
          worksheet_write_string(sheet, top, c, col.group.c_str(), heading_);
        }
      }
      worksheet_write_string(sheet, top + 1, c, col.caption.c_str(), heading_);
    }
    // Texts (and numbers shown as words) centred, numbers to the right.
    const bool text = col.numberFormat.empty() || col.numberFormat == "@" ||
                      col.numberFormat.find('"') != std::string::npos;
    // Zero-based row bandRow - 1 is the band; each cell holds the column's placeholder text in a
    // bordered format for its number format.
    worksheet_write_string(sheet, bandRow - 1, c, col.cell.c_str(), Band(col.numberFormat, text));
  }
  worksheet_set_row(sheet, top, 18, nullptr);
  worksheet_set_row(sheet, top + 1, 18, nullptr);
  if (list.bandHeight > 0) worksheet_set_row(sheet, bandRow - 1, list.bandHeight, nullptr);
  // Copied so the row can be shifted by the band row without changing the list.
  for (TextCell cell : list.footer) {
    cell.row += bandRow;
    Text(sheet, cell, Label(cell.bold));
  }

  DefineBand(list.name, bandRow, bandRow, columns);
  PageSetup(sheet, list.landscape, list.paper, list.printScale);
  if (list.repeatColumns > 0) worksheet_repeat_columns(sheet, 0, list.repeatColumns - 1);
  if (!list.pageBreaksAfter.empty()) {
    std::vector<lxw_col_t> breaks(list.pageBreaksAfter.begin(), list.pageBreaksAfter.end());
    // libxlsxwriter reads the break list up to a terminating 0.
    breaks.push_back(0);
    worksheet_set_v_pagebreaks(sheet, breaks.data());
  }
  // Both heading rows print on every page; the pane freezes below them and right of the repeated
  // columns, or on rows only when none are repeated.
  worksheet_repeat_rows(sheet, top, top + 1);
  worksheet_freeze_panes(sheet, top + 2, static_cast<lxw_col_t>(list.repeatColumns));
  return sheet;
}

}  // namespace revevora::tools
