#pragma once
// The sheet "Elipsoid Parametreleri": the Elipsoid table (ID, ADI, Byk_Eksen_a = a
// in m, BasiklikTersi = 1/f, Kck_Eksen_b = b in m, Eksantrisite_1 = e,
// Eksantrisite_2 = e') edited in its grid, its standard rows, and the one way every
// other sheet looks an ellipsoid up.
//
// The look-ups read stored rows and never move the table's cursor, so computing in
// one sheet neither scrolls the ellipsoid grid nor posts an edit pending there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/Ellipsoid.hpp"

namespace revevora {

class TableWatch;
class Program;
class Table;
class UserInterface;

class EllipsoidSheet {
 public:
  // One entry of an ellipsoid list: the row's ID and its name (empty for a row
  // without one).
  struct Choice {
    std::int64_t id = 0;
    std::string name;
  };

  // The texts of the "Standart Parametreler" question.
  static constexpr const char* kDefaultParamsCaption = "Onayla";
  static constexpr const char* kDefaultParamsQuestion =
      "Elipsoid parametrelerini programın başlangıçtaki ayarlarına döndürmek istiyor musunuz?";
  // The display pattern of both eccentricities.
  static constexpr const char* kEccentricityPattern = "0.0000000000000000000";
  static constexpr const char* kNotFound = "Elipsoid Bulunamadı";

  // Binds the display texts of the table. The tables need not be open yet.
  // `program` and `ui` must outlive the sheet.
  EllipsoidSheet(Program& program, UserInterface& ui);
  ~EllipsoidSheet();
  EllipsoidSheet(const EllipsoidSheet&) = delete;
  EllipsoidSheet& operator=(const EllipsoidSheet&) = delete;

  Table& Elipsoid() const;

  // The stored rows in ID order.
  const std::vector<Choice>& Choices() const;
  // The name of the row with this ID; none when there is no such row.
  std::optional<std::string> EllipsoidName(std::int64_t id) const;
  // The ID of the first row named `name` (exact spelling); none when there is none.
  std::optional<std::int64_t> FindEllipsoidId(const std::string& name) const;

  // The ellipsoid record of the row with this ID: a, b, e and e' as stored,
  // f = 1 / BasiklikTersi, an empty column read as NaN. Throws Error
  // ("Elipsoid Bulunamadı") when there is no such row and ArithmeticError when
  // BasiklikTersi is empty or 0.
  TEllipsoidParams GetElipsoidParams(std::int64_t id) const;

  // "Standart Parametreler": asks, and on Yes drops an unposted edit and restores
  // the standard rows; the table is refreshed whether the script succeeded or not,
  // and a failure then goes on to the caller.
  void btnDefaltAyarlarClick();

 private:
  Program& program_;
  UserInterface& ui_;
  std::unique_ptr<TableWatch> watch_;
  mutable std::optional<std::vector<Choice>> choices_;  // rebuilt after a change
};

}  // namespace revevora
