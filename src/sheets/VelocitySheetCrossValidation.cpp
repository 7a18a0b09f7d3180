// The velocity sheet's cross-validation and the standing of its estimated points.
// The figures come from the estimation unit; this file only takes the sheet's
// selection and epochs to it and remembers, per estimated SONUC row, what the run
// that wrote the row found.
#include "common/Error.hpp"
#include "data/Field.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

bool VelocitySheet::actCaprazDogrulamaUpdate() const {
  return CountSelected(Tutga()) >= static_cast<int>(kMinCrossValidationReferences);
}

std::optional<std::array<TCrossValidation, 2>> VelocitySheet::actCaprazDogrulamaExecute() {
  if (TutgaRefEpok() < kFirstEpoch || TutgaRefEpok() > kLastEpoch) {
    ui_.ShowInformation(kRefEpochRefused);
    return std::nullopt;
  }
  if (OlcuEpok() < kFirstEpoch || OlcuEpok() > kLastEpoch) {
    ui_.ShowInformation(kEpochRefused);
    return std::nullopt;
  }
  BusyCursor busy(ui_);
  return CaprazDogrula();
}

std::array<TCrossValidation, 2> VelocitySheet::CaprazDogrula() const {
  const std::vector<TReferencePoint> references = SelectedReferencePoints();
  const TEllipsoidParams ellipsoid = Grs80Params();
  return {CrossValidate(references, kWeightedAverageMethod, ellipsoid),
          CrossValidate(references, kSurfacePolynomialMethod, ellipsoid)};
}

std::string VelocitySheet::CrossValidationSummaryText(const TCrossValidation& cv,
                                                      const Separators& separators) {
  const TCrossValidationSummary& s = cv.Summary;
  std::string text = std::string(kMethodItems[cv.Method]) + ": ";
  if (s.Estimated == 0)
    return text + "hiçbir nokta kestirilemedi (" + std::to_string(s.Refused) + " nokta).";
  text += std::to_string(s.Estimated) + " nokta kestirildi";
  if (s.Refused > 0) text += ", " + std::to_string(s.Refused) + " nokta kestirilemedi";
  const auto mm = [&](long double v) { return FormatFixed(v, 2, separators) + " mm/yıl"; };
  text += ". Yatay: RMS " + mm(*s.HorizontalRms) + ", en büyük " + mm(*s.HorizontalMax) + " (" +
          s.HorizontalMaxNO + "). Düşey: RMS " + mm(*s.VerticalRms) + ", en büyük " +
          mm(*s.VerticalMax) + " (" + s.VerticalMaxNO + ").";
  return text;
}

std::string VelocitySheet::BetterMethodText(const std::array<TCrossValidation, 2>& both) {
  const std::optional<int> better = BetterMethod(both[0], both[1]);
  if (!better)
    return "Yatay RMS'leri karşılaştırılamıyor: iki yöntemin sonucu eşit ya da biri hiç "
           "kestiremedi.";
  return std::string("Yatay RMS'si küçük olan yöntem: ") + kMethodItems[*better] + ".";
}

std::vector<std::string> VelocitySheet::NoteStandings(std::vector<StandingRow> rows) {
  // The standing is a remark on the result, never a reason for the run to fail: a
  // reference set whose frame cannot be formed leaves the rows without one.
  std::vector<std::string> outside;
  try {
    const TReferenceOutline outline(referencePoints_, Grs80Params());
    for (StandingRow& row : rows) {
      row.standing = PointStanding(referencePoints_, outline, row.x, row.y, row.z);
      if (row.standing->OutsideOutline) outside.push_back(row.no);
    }
  } catch (const Error&) {
    outside.clear();
    for (StandingRow& row : rows) row.standing.reset();
  }
  for (StandingRow& row : rows) standings_.push_back(std::move(row));
  standingOfRowStale_ = true;
  return outside;
}

std::optional<TPointStanding> VelocitySheet::Standing(int sonucRow) const {
  Table& sonuc = Sonuc();
  if (sonucRow < 0 || sonucRow >= sonuc.RecordCount()) return std::nullopt;
  if (standingOfRowStale_ || static_cast<int>(standingOfRow_.size()) != sonuc.RecordCount()) {
    standingOfRow_.assign(static_cast<std::size_t>(sonuc.RecordCount()), -1);
    int ordinal = 0;
    for (int row = 0; row < sonuc.RecordCount(); ++row)
      if (!IsReferenceRow(row)) standingOfRow_[static_cast<std::size_t>(row)] = ordinal++;
    standingOfRowStale_ = false;
  }
  const int ordinal = standingOfRow_[static_cast<std::size_t>(sonucRow)];
  if (ordinal < 0 || ordinal >= static_cast<int>(standings_.size())) return std::nullopt;
  const StandingRow& s = standings_[static_cast<std::size_t>(ordinal)];
  // Only the row the run wrote: the same number and coordinates.
  const auto same = [&](const char* column, double value) {
    const Value& v = sonuc.ValueAt(sonucRow, sonuc.FieldByName(column).Index());
    return !IsNullValue(v) && ValueAsFloat(v) == value;
  };
  if (ValueAsString(sonuc.ValueAt(sonucRow, sonuc.FieldByName("NO").Index())) != s.no ||
      !same("X", s.x) || !same("Y", s.y) || !same("Z", s.z))
    return std::nullopt;
  return s.standing;
}

}  // namespace revevora
