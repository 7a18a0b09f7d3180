/*
 * Holds the Value conversions shared with Field, and Query, which runs its text through RunSql
 * with its parameters and schema. When opened, a query keeps the column names and rows in memory
 * and reads them by a row index. Each Open is reported to the Database as DataSetOpened, and the
 * active_ flag makes sure Close reports DataSetClosed exactly once for it.
 */
#include "data/Query.hpp"

#include <charconv>
#include <cmath>

#include "common/Text.hpp"
#include "data/Statement.hpp"

namespace revevora {

double ValueAsFloat(const Value& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto d = std::get_if<double>(&v)) return *d;
  // from_chars ignores the locale and must consume the whole string: "2.5" gives 2.5, while "2,5",
  // " 2" and "12abc" give 0.
  if (auto s = std::get_if<std::string>(&v)) {
    double d = 0;
    const auto r = std::from_chars(s->data(), s->data() + s->size(), d);
    return r.ec == std::errc() && r.ptr == s->data() + s->size() ? d : 0.0;
  }
  return 0.0;
}

std::int64_t ValueAsInteger(const Value& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) {
    // Values out of range and NaN give 0. llround rounds halves away from zero, so 2.5 gives 3 and
    // -2.5 gives -3.
    if (!(std::fabs(*d) < 9.2e18)) return 0;
    return static_cast<std::int64_t>(std::llround(*d));
  }
  if (auto s = std::get_if<std::string>(&v)) {
    std::int64_t i = 0;
    const auto r = std::from_chars(s->data(), s->data() + s->size(), i);
    return r.ec == std::errc() && r.ptr == s->data() + s->size() ? i : 0;
  }
  return 0;
}

std::string ValueAsString(const Value& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    // As "%.15g" writes it, but always with a point: printf follows the locale.
    char buffer[40];
    // With 15 significant digits, 0.1 gives "0.1", and 1e20 switches to exponent form, "1e+20".
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, *d, std::chars_format::general, 15);
    return std::string(buffer, r.ptr);
  }
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return {};
}

Query::Query(Database& db, std::string schema) : db_(db), schema_(std::move(schema)) {}

Query::~Query() { Close(); }

void Query::SetSQL(std::string text) {
  Close();
  sql_ = std::move(text);
  params_.clear();
}

void Query::LoadSQLFromFile(const std::filesystem::path& file) { SetSQL(ReadSqlFile(file)); }

void Query::SetParam(const std::string& name, Value value) {
  // Parameters are appended in order; setting the same name again does not remove the earlier
  // entry.
  params_.emplace_back(name, std::move(value));
}

void Query::Run(bool keepRows) {
  // Closing first releases the previous rows and their DataSetOpened. Exec leaves the query
  // inactive, while both modes record the change count.
  Close();
  auto result = RunSql(db_, sql_, params_, schema_, keepRows);
  rowsAffected_ = result.changes;
  if (keepRows) {
    columns_ = std::move(result.columns);
    rows_ = std::move(result.rows);
    row_ = 0;
    active_ = true;
    db_.DataSetOpened();
  }
}

void Query::Open() { Run(true); }

void Query::Exec() { Run(false); }

void Query::Close() {
  // The guard keeps DataSetClosed paired with a single DataSetOpened, so the destructor and
  // repeated calls are harmless.
  if (!active_) return;
  active_ = false;
  columns_.clear();
  rows_.clear();
  row_ = 0;
  db_.DataSetClosed();
}

int Query::ColumnIndex(const std::string& name) const {
  // Returns the first column whose name matches, ignoring ASCII case.
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (SameIgnoringAsciiCase(columns_[i], name)) return static_cast<int>(i);
  throw DatabaseError("'" + name + "' alanı bulunamadı");
}

const Value& Query::FieldValue(int i) const {
  if (!active_) throw DatabaseError("Sorgu açık değil");
  if (Eof()) throw DatabaseError("Sorgunun okunacak satırı kalmadı");
  // at() throws std::out_of_range for an index outside the row.
  return rows_[row_].at(static_cast<std::size_t>(i));
}

const Value& Query::FieldValue(const std::string& name) const {
  return FieldValue(ColumnIndex(name));
}

double Query::AsFloat(const std::string& name) const { return ValueAsFloat(FieldValue(name)); }

std::int64_t Query::AsInteger(const std::string& name) const {
  return ValueAsInteger(FieldValue(name));
}

std::string Query::AsString(const std::string& name) const {
  return ValueAsString(FieldValue(name));
}

}  // namespace revevora
