/*
 * Wires the Elipsoid table for editing and answers ellipsoid look-ups for the other sheets. The
 * constructor hooks three things: a TableWatch that drops the cached choice list when rows change,
 * a BeforePost check of a row's five parameters, and an AfterOpen binding of the eccentricity
 * display text. Choices builds the ID and name list with its own query and keeps it until a reset.
 * EllipsoidName and FindEllipsoidId search that cache, while GetElipsoidParams queries the stored
 * row each time.
 */
#include "sheets/EllipsoidSheet.hpp"

#include <limits>

#include "common/Error.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "data/TableWatch.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/Program.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {

// watch_ is created in the initializer list, so the cache reset is registered before the other
// event handlers below.
EllipsoidSheet::EllipsoidSheet(Program& program, UserInterface& ui)
    : program_(program),
      ui_(ui),
      // The list of choices is forgotten whenever the table's rows change.
      watch_(std::make_unique<TableWatch>(program.Db().tbElipsoid,
                                          TableWatch::kReset | TableWatch::kRow,
                                          [this] { choices_.reset(); })) {
  // tbElipsoidlerEksantrisite_1GetText, for both eccentricities: an empty value
  // shows as zero in the pattern. The edit text of an empty value stays empty, so
  // that opening its cell does not turn it into a zero.
  auto eccentricityText = [this](const Field&, int, const Value& value, std::string& text,
                                 bool displayText) {
    const Separators& separators = program_.GetSeparators();
    // Display text of an empty value is kEccentricityPattern applied to 0, using the user's
    // decimal separator.
    if (IsNullValue(value)) {
      text = displayText ? FormatPattern(kEccentricityPattern, 0.0L, separators) : "";
      return;
    }
    // A value already held as text is shown as it is, without the pattern.
    if (const auto* s = std::get_if<std::string>(&value)) {
      text = *s;
      return;
    }
    // Any numeric value is shown through the 19-decimal pattern with the current separators.
    text = FormatPattern(kEccentricityPattern, static_cast<long double>(ValueAsFloat(value)),
                         separators);
  };
  // A row no ellipsoid can have is refused as it is posted; the edit stays open.
  Elipsoid().BeforePost.Add([](Table& table) {
    // An empty column is passed to the check as NaN rather than 0.
    const auto value = [&table](const char* column) {
      const Field& field = table.FieldByName(column);
      return field.IsNull() ? std::numeric_limits<long double>::quiet_NaN()
                            : static_cast<long double>(field.AsFloat());
    };
    // Runs before every post; an exception thrown by CheckEllipsoidRow leaves the handler and
    // stops the post.
    CheckEllipsoidRow(value("Byk_Eksen_a"), value("BasiklikTersi"), value("Kck_Eksen_b"),
                      value("Eksantrisite_1"), value("Eksantrisite_2"));
  });
  // The fields are known once the table is open: bind the event then.
  Elipsoid().AfterOpen.Add([eccentricityText](Table& table) {
    // The handler is bound on every open; a field missing from the open table is skipped.
    for (const char* name : {"Eksantrisite_1", "Eksantrisite_2"}) {
      if (Field* field = table.FindField(name)) field->OnGetText = eccentricityText;
    }
  });
}

EllipsoidSheet::~EllipsoidSheet() = default;

Table& EllipsoidSheet::Elipsoid() const { return program_.Db().tbElipsoid; }

const std::vector<EllipsoidSheet::Choice>& EllipsoidSheet::Choices() const {
  // Built on the first call after construction or after a reset; the const method fills the
  // mutable cache.
  if (!choices_) {
    std::vector<Choice> choices;
    // Without a connection the list stays empty, and that empty list is cached too until the next
    // reset.
    if (program_.Db().db.Connected()) {
      Query query(program_.Db().db);
      query.SetSQL("select ID, ADI from Elipsoid order by ID");
      query.Open();
      // The SQL gives ID order; a null ADI becomes an empty name.
      for (query.First(); !query.Eof(); query.Next()) {
        choices.push_back(
            {query.AsInteger("ID"), query.IsNull("ADI") ? "" : query.AsString("ADI")});
      }
    }
    choices_ = std::move(choices);
  }
  return *choices_;
}

// A row with an empty name gives an empty string, which differs from no row at all (nullopt).
std::optional<std::string> EllipsoidSheet::EllipsoidName(std::int64_t id) const {
  for (const Choice& choice : Choices()) {
    if (choice.id == id) return choice.name;
  }
  return std::nullopt;
}

// When several rows share a name, the one with the lowest ID wins; an empty `name` matches the
// first row without an ADI.
std::optional<std::int64_t> EllipsoidSheet::FindEllipsoidId(const std::string& name) const {
  for (const Choice& choice : Choices()) {
    if (choice.name == name) return choice.id;
  }
  return std::nullopt;
}

// Reads the stored row through its own query rather than the cache or the table cursor, so an
// unposted grid edit is not seen.
TEllipsoidParams EllipsoidSheet::GetElipsoidParams(std::int64_t id) const {
  Query query(program_.Db().db);
  query.SetSQL(
      "select Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2 "
      "from Elipsoid where ID = :ID");
  query.SetInteger("ID", id);
  query.Open();
  if (query.IsEmpty()) throw Error(kNotFound);
  const auto stored = [&query](const char* column) {
    return query.IsNull(column) ? std::numeric_limits<long double>::quiet_NaN()
                                : static_cast<long double>(query.AsFloat(column));
  };
  return MakeEllipsoidParams(stored("Byk_Eksen_a"), stored("BasiklikTersi"), stored("Kck_Eksen_b"),
                             stored("Eksantrisite_1"), stored("Eksantrisite_2"));
}

void EllipsoidSheet::btnDefaltAyarlarClick() {
  if (!ui_.AskYesNo(kDefaultParamsCaption, kDefaultParamsQuestion)) return;
  Table& table = Elipsoid();
  // Only the Edit and Insert states hold an unposted change that needs cancelling.
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Cancel();
  program_.Db().DefaultElipsoidParams();
  // Dropped here as well as by the watch, so the next Choices call reads the restored rows.
  choices_.reset();
}

}  // namespace revevora
