// The velocity sheet's cross-validation and the standing of its estimated points.
// The figures come from the estimation unit; this file only takes the sheet's
// selection and epochs to it and gives each estimated SONUC row what the run that
// wrote the row found.
#include "common/Error.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

bool VelocitySheet::actCaprazDogrulamaUpdate() const {
  return CountSelected(kReferencePoints) >= static_cast<int>(kMinCrossValidationReferences);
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

std::vector<std::string> VelocitySheet::NoteStandings(std::vector<SonucRow>& rows) const {
  // The standing is a remark on the result, never a reason for the run to fail: a
  // reference set whose frame cannot be formed leaves the rows without one.
  std::vector<std::string> outside;
  try {
    const TReferenceOutline outline(referencePoints_, Grs80Params());
    for (SonucRow& row : rows) {
      row.standing = PointStanding(referencePoints_, outline, *row.X, *row.Y, *row.Z);
      if (row.standing->OutsideOutline) outside.push_back(row.NO);
    }
  } catch (const Error&) {
    outside.clear();
    for (SonucRow& row : rows) row.standing.reset();
  }
  return outside;
}

std::optional<TPointStanding> VelocitySheet::Standing(int sonucRow) const {
  if (sonucRow < 0 || sonucRow >= static_cast<int>(sonucRows_.size())) return std::nullopt;
  return sonucRows_[static_cast<std::size_t>(sonucRow)].standing;
}

}  // namespace revevora
