#pragma once
// A statement text in the program's dialect with named parameters, run on a
// Database. Open() runs every statement of the text and keeps the rows of the
// last one, read forward (or again from First) by column name. Exec() runs the
// text and keeps nothing. Parameters are bound, never pasted; the one exception
// is a table-name parameter (":TABLO" in "FROM MEMORY :TABLO"), whose text must
// name a table that exists in that schema and is then written as a quoted name.
// A parameter that the text uses but that was never set is an error.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/Value.hpp"

namespace revevora {

class Query {
 public:
  // `schema` is where unqualified table names resolve ("main" = MYDB, "XX").
  explicit Query(Database& db, std::string schema = "main");
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Setting the text closes the query and forgets the parameters.
  void SetSQL(std::string text);
  // The whole file as the text: UTF-8, or else the Turkish Windows code page (a
  // geodetic-format file saved on Windows).
  void LoadSQLFromFile(const std::filesystem::path& file);
  const std::string& SQL() const { return sql_; }

  void SetParam(const std::string& name, Value value);
  void SetFloat(const std::string& name, double value) { SetParam(name, value); }
  void SetInteger(const std::string& name, std::int64_t value) { SetParam(name, value); }
  void SetString(const std::string& name, std::string value) { SetParam(name, std::move(value)); }
  void SetNull(const std::string& name) { SetParam(name, Value{}); }
  void ClearParams() { params_.clear(); }

  void Open();
  void Exec();
  void Close();
  bool Active() const { return active_; }
  // Rows changed by the last statement of the last Exec or Open.
  int RowsAffected() const { return rowsAffected_; }

  // Cursor over the rows of an open query.
  void First() { row_ = 0; }
  void Next() {
    if (row_ < rows_.size()) ++row_;
  }
  bool Eof() const { return row_ >= rows_.size(); }
  bool IsEmpty() const { return rows_.empty(); }
  int RecordCount() const { return static_cast<int>(rows_.size()); }

  int FieldCount() const { return static_cast<int>(columns_.size()); }
  const std::string& FieldName(int i) const { return columns_.at(i); }
  // Column lookup is case-insensitive. Reading past the last row is an error.
  const Value& FieldValue(int i) const;
  const Value& FieldValue(const std::string& name) const;
  bool IsNull(const std::string& name) const { return IsNullValue(FieldValue(name)); }
  // Null reads as 0, "" or false; text that is not a number reads as 0.
  double AsFloat(const std::string& name) const;
  std::int64_t AsInteger(const std::string& name) const;
  std::string AsString(const std::string& name) const;
  bool AsBoolean(const std::string& name) const { return AsInteger(name) != 0; }

 private:
  int ColumnIndex(const std::string& name) const;
  void Run(bool keepRows);

  Database& db_;
  std::string schema_;
  std::string sql_;
  Params params_;
  bool active_ = false;
  int rowsAffected_ = 0;
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;
  std::size_t row_ = 0;
};

// Value conversions shared by Query and Field: null reads as 0, "" or false.
double ValueAsFloat(const Value& v);
std::int64_t ValueAsInteger(const Value& v);
std::string ValueAsString(const Value& v);

}  // namespace revevora
