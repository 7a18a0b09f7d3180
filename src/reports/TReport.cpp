/*
 * Fills a spreadsheet template from a report data set and saves the result to a new temporary
 * file. Build opens the template, Fill runs FillSheet for this report and each SubReport in its
 * chain, and Save writes the workbook. FillSheet finds the {name} placeholder cells. Cells inside
 * the MasterData band get one copy per record, and cells outside it are filled from the first
 * record. OnGetFieldValue supplies values that match no column, OnFormatCell lets the caller
 * adjust each written cell, and OnAfterBuild sees the finished sheet.
 */
#include "reports/TReport.hpp"

#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "reports/ReportFiles.hpp"

namespace revevora {
namespace {

constexpr const char* kBandName = "MasterData";

// Braces and whitespace end a placeholder name; any other byte, non-ASCII included, belongs to it.
bool IsNameCharacter(char c) {
  return c != '{' && c != '}' && c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

// A piece of a template cell's text: literal text, or a placeholder.
struct Piece {
  std::string text;  // the literal, or the placeholder's name
  bool placeholder = false;
  int column = -1;  // index into the data set's columns, -1 for a key
};

// A template cell holding at least one placeholder.
struct TemplateCell {
  int row = 0;
  int column = 0;
  std::vector<Piece> pieces;
  // A cell holding one placeholder alone keeps the value's type, so a number stays a number; mixed
  // cells become text.
  bool whole() const { return pieces.size() == 1 && pieces.front().placeholder; }
};

std::vector<Piece> SplitPlaceholders(std::string_view text) {
  std::vector<Piece> pieces;
  std::string literal;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      std::size_t j = i + 1;
      while (j < text.size() && IsNameCharacter(text[j])) ++j;
      // An empty "{}", or a brace that is unclosed or broken by a space, stays literal: "a{b c}"
      // gives one literal piece.
      if (j < text.size() && text[j] == '}' && j > i + 1) {
        if (!literal.empty()) pieces.push_back({std::move(literal), false, -1});
        literal.clear();
        pieces.push_back({std::string(text.substr(i + 1, j - i - 1)), true, -1});
        i = j + 1;
        continue;
      }
    }
    literal += text[i++];
  }
  if (!literal.empty()) pieces.push_back({std::move(literal), false, -1});
  return pieces;
}

bool HasPlaceholder(const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    if (p.placeholder) return true;
  }
  return false;
}

// The rows of a band reference such as "GRID!$A$7:$I$7" or "'GRID'!$7:$8".
bool BandRows(std::string_view formula, int& first, int& last) {
  // Only the text after the last '!' is read, so a quoted sheet name containing '!' does not
  // disturb it.
  const std::size_t bang = formula.rfind('!');
  std::string_view area = bang == std::string_view::npos ? formula : formula.substr(bang + 1);
  const auto rowOf = [](std::string_view endpoint) {
    int row = 0;
    for (char c : endpoint) {
      // Only digits count, so "$A$7" and "$7" both give 7; a value above 1048576 gives 0, which
      // fails the check.
      if (c >= '0' && c <= '9') row = row * 10 + (c - '0');
      if (row > 1048576) return 0;
    }
    return row;
  };
  const std::size_t colon = area.find(':');
  first = rowOf(area.substr(0, colon));
  last = colon == std::string_view::npos ? first : rowOf(area.substr(colon + 1));
  // "GRID!$A$7:$I$8" gives rows 7..8, while "$A:$A" gives 0 and is refused.
  return first >= 1 && last >= first;
}

}  // namespace

void TReport::ResetReport() {
  // The callbacks and NumberSeparators are not touched here.
  DataSet = nullptr;
  Template.clear();
  SubReport = nullptr;
  TemplSheet.clear();
}

std::filesystem::path TReport::Build() {
  std::error_code ec;
  // The error_code form does not throw, so a path that cannot be examined counts as missing.
  if (Template.empty() || !std::filesystem::is_regular_file(Template, ec)) {
    throw Error(PathText(Template) + " dosyasına rastlanamadı. Programı yeniden yükleyiniz!");
  }
  Workbook workbook = Workbook::Open(Template);
  Fill(workbook);
  const std::filesystem::path target = UniqueTempFileName(Template.extension().string());
  try {
    workbook.Save(target);
  } catch (...) {
    std::filesystem::remove(target, ec);
    throw;
  }
  return target;
}

void TReport::Fill(Workbook& workbook) {
  std::set<const TReport*> seen;
  for (TReport* report = this; report != nullptr; report = report->SubReport) {
    // A SubReport chain that leads back to an earlier report would loop forever; seen catches the
    // repeat.
    if (!seen.insert(report).second) {
      throw Error("Alt raporlar birbirini gösteriyor; rapor oluşturulamadı!");
    }
    // Every report in the chain names this report's Template in its messages, and all of them fill
    // the same workbook.
    report->FillSheet(workbook, PathText(Template.filename()));
  }
}

void TReport::FillSheet(Workbook& workbook, const std::string& templateName) {
  if (DataSet == nullptr) throw Error("Rapor için veri kümesi belirtilmemiş!");
  // Without TemplSheet the first sheet is used.
  Worksheet* found = TemplSheet.empty() ? &workbook.SheetAt(0) : workbook.FindSheet(TemplSheet);
  if (found == nullptr) {
    throw Error("\"" + TemplSheet + "\" sayfası " + templateName + " rapor şablonunda bulunamadı!");
  }
  Worksheet& sheet = *found;

  // With no band, bandFirst 0 and bandLast -1 make bandRows 0 and inBand false for every row.
  int bandFirst = 0, bandLast = -1;
  if (auto band = workbook.DefinedName(kBandName, sheet);
      band && !BandRows(*band, bandFirst, bandLast)) {
    throw Error(templateName + " rapor şablonundaki \"" + kBandName +
                "\" alanı geçerli bir satır aralığı değil!");
  }
  const int bandRows = bandLast - bandFirst + 1;  // 0 without a band
  const auto inBand = [&](int row) { return row >= bandFirst && row <= bandLast; };

  // Read the template's placeholders once.
  const std::vector<std::string> columns = DataSet->ColumnNames();
  std::vector<TemplateCell> outside, inside;
  std::vector<std::pair<int, int>> bandCells;  // every cell of the band rows
  const int lastRow = sheet.LastRow();
  for (int row = 1; row <= lastRow; ++row) {
    for (auto& [column, value] : sheet.RowCells(row)) {
      // Every cell of the band rows is kept, not only placeholders, so OnFormatCell sees each
      // copied cell.
      if (inBand(row)) bandCells.emplace_back(row, column);
      if (!IsText(value)) continue;
      std::vector<Piece> pieces = SplitPlaceholders(AsText(value));
      if (!HasPlaceholder(pieces)) continue;
      for (Piece& p : pieces) {
        if (!p.placeholder) continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
          // When several columns match ignoring case, the last one wins; an unmatched name stays
          // -1 and goes to OnGetFieldValue.
          if (SameIgnoringAsciiCase(columns[c], p.text)) p.column = static_cast<int>(c);
        }
      }
      (inBand(row) ? inside : outside).push_back({row, column, std::move(pieces)});
    }
  }

  const auto resolve = [&](const Piece& p) -> CellValue {
    // Column values come from the current record; at Eof the data set gives empty values.
    if (p.column >= 0) return DataSet->Value(columns[p.column]);
    CellValue value;
    if (OnGetFieldValue && OnGetFieldValue(p.text, value)) return value;
    throw Error("Rapor şablonundaki \"" + p.text + "\" alanının değeri bulunamadı!");
  };
  const auto evaluate = [&](const TemplateCell& cell) -> CellValue {
    if (cell.whole()) return resolve(cell.pieces.front());
    std::string text;
    for (const Piece& p : cell.pieces) {
      if (!p.placeholder) {
        text += p.text;
        continue;
      }
      const CellValue v = resolve(p);
      // A number inside text uses the General format with the configured decimal separator; an
      // empty value adds nothing.
      text += IsNumber(v) ? FormatGeneralNumber(AsNumber(v), NumberSeparators.decimal)
                          : std::string(AsText(v));
    }
    return text;
  };

  // Walk the records: cells outside the band on the first one, the band on each.
  DataSet->First();
  std::vector<CellValue> outsideValues;
  // Cells outside the band are evaluated on the first record, before the band walk moves the
  // cursor to the end.
  for (const TemplateCell& cell : outside) outsideValues.push_back(evaluate(cell));
  std::vector<CellValue> bandValues;
  int records = 0;
  // Without a band the cursor never advances, and records stays 0.
  if (bandRows > 0) {
    for (; !DataSet->Eof(); DataSet->Next(), ++records) {
      // bandValues holds inside.size() values per record, in record order, and they are read back
      // in that order below.
      for (const TemplateCell& cell : inside) bandValues.push_back(evaluate(cell));
    }
  }

  if (records > 0) sheet.RepeatRows(bandFirst, bandRows, records);
  // With bandRows 2 and 3 records, moved is 4: a footer cell at row 10 is written at row 14.
  const int moved = records > 1 ? bandRows * (records - 1) : 0;

  for (std::size_t i = 0; i < outside.size(); ++i) {
    const TemplateCell& cell = outside[i];
    // Cells above the band keep their row and are reported as Header; cells below it move and are
    // reported as Footer.
    const bool below = bandRows > 0 && cell.row > bandLast;
    const int row = below ? cell.row + moved : cell.row;
    sheet.SetCell(row, cell.column, outsideValues[i]);
    if (OnFormatCell) {
      OnFormatCell(below ? Band::Footer : Band::Header, cell.row, row, cell.column, sheet,
                   outsideValues[i]);
    }
  }

  if (records == 0) {
    // With no records RepeatRows is not called, and the band's placeholder cells are emptied.
    for (const TemplateCell& cell : inside) sheet.SetCell(cell.row, cell.column, CellValue{});
  }
  std::size_t next = 0;
  for (int k = 0; k < records; ++k) {
    // Record k's copy of the band is written k * bandRows rows below the template band.
    const int offset = k * bandRows;
    for (const TemplateCell& cell : inside) {
      sheet.SetCell(cell.row + offset, cell.column, bandValues[next++]);
    }
    if (OnFormatCell) {
      for (const auto& [row, column] : bandCells) {
        // Both the template row and the written row are passed, along with the value now in the
        // sheet.
        OnFormatCell(Band::MasterData, row, row + offset, column, sheet,
                     sheet.Cell(row + offset, column));
      }
    }
  }

  // LastRow and LastColumn are read after filling, so they include the repeated band.
  if (OnAfterBuild) OnAfterBuild(sheet, sheet.LastRow(), sheet.LastColumn());
}

}  // namespace revevora
