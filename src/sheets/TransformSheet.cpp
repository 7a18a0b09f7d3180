/*
 * Keeps a points table (Helmert) and a results table (Sonuc) in step with the TDonusum2D engine
 * that the program holds. Hooks on both tables send each row post or delete through the engine,
 * and a scroll of the results table loads that result into the engine and rewrites the points
 * table. A list of criteria controls stores check-box ticks and edit texts. Ticking a box enables
 * the controls that depend on it, sets the matching engine criterion and limit, and clears the
 * results. File loads are tried on a separate engine first. The automatic search queues accepted
 * combinations and writes them to the results table in batches, while the counters rowEditOff_ and
 * scrollOff_ keep the hooks quiet during the sheet's own writes.
 */
#include "sheets/TransformSheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/Text.hpp"
#include "common/Utf8.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/Program.hpp"
#include "sheets/ViewsSuspended.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

// Commits a row left in edit or insert state, so that later reads of the table and the engine see
// it. A table in browse state is left as it is.
void PostPending(Table& table) {
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Post();
}

// True only for an integer 0 or a double 0.0. Any other alternative, null included, counts as not
// false, so callers that need null test it separately with IsNullValue.
bool IsFalse(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i == 0;
  if (const auto* d = std::get_if<double>(&v)) return *d == 0.0;
  return false;
}

}  // namespace

namespace {

using Kind = TransformSheet::ControlKind;

// The criteria group as designed, in the order a backup stores it: labels first,
// then the check boxes and edits in the group's own order.
std::vector<TransformSheet::CriteriaControl> DesignedControls() {
  // Each entry starts with the control's name and kind, which Control, SetChecked and SetEditText
  // look up and check. The edits' starting texts are what EditValue reads until the sheet or a
  // user writes new text.
  return {
      {"Label7", Kind::Label, "cm", true, false, ""},
      {"Label14", Kind::Label, "ppm", false, false, ""},
      {"Label44", Kind::Label, "cm", true, false, ""},
      {"Label45", Kind::Label, "m0 <=", true, false, ""},
      {"Label46", Kind::Label, "Ölçek <=", false, false, ""},
      {"Label47", Kind::Label, "Max Düzeltme <=", true, false, ""},
      {"Label48", Kind::Label, "Max Nokta", true, false, ""},
      {"Label49", Kind::Label, "Min Nokta", true, false, ""},
      {"Label50", Kind::Label, "Zorunlu Nokta var", false, false, ""},
      {"Label51", Kind::Label, "Dönüşümde bulunması zorunlu noktaları seç", false, false, ""},
      {"Label43", Kind::Label, "Tümü uyuşumlu", true, false, ""},
      {"Label52", Kind::Label, "Hesap Sırası", true, false, ""},
      {"cbParamZorunlu", Kind::CheckBox, "", true, false, ""},
      {"cbParamM0", Kind::CheckBox, "", true, true, ""},
      {"cbParamMaxDuzeltme", Kind::CheckBox, "", true, true, ""},
      {"cbParamOlcek", Kind::CheckBox, "", true, false, ""},
      {"edParamM0", Kind::NumberEdit, "", true, false, "9"},
      {"edParamOlcek", Kind::NumberEdit, "", false, false, "3"},
      {"edParamDuzeltme", Kind::NumberEdit, "", true, false, "14"},
      {"cbParamMaxNok", Kind::CheckBox, "", true, true, ""},
      {"edParamMaxNok", Kind::NumberEdit, "Max Nokta", true, false, "15", 4, 60},
      {"cbParamMinNok", Kind::CheckBox, "", true, true, ""},
      {"edParamMinNok", Kind::NumberEdit, "Min Nokta", true, false, "4", 4, 60},
      {"cbTumuUyusumlu", Kind::CheckBox, "", true, true, ""},
  };
}

// The controls a check box enables and disables with its tick.
struct Dependants {
  // Check-box name that ApplyDependants compares against the box it was given.
  const char* box;
  // Names passed to SetEnabled. Each must also appear in DesignedControls, or Control throws when
  // the box is clicked.
  std::vector<const char*> controls;
};
// Function-local static, built on the first call. The returned reference stays valid for the rest
// of the run.
const std::vector<Dependants>& DependantControls() {
  static const std::vector<Dependants> list = {
      {"cbParamM0", {"edParamM0", "Label45", "Label7"}},
      {"cbParamOlcek", {"edParamOlcek", "Label46", "Label14"}},
      {"cbParamMaxDuzeltme", {"edParamDuzeltme", "Label47", "Label44"}},
      {"cbParamMaxNok", {"edParamMaxNok", "Label48"}},
      {"cbParamMinNok", {"edParamMinNok", "Label49"}},
      {"cbParamZorunlu", {"Label50", "Label51"}},
      {"cbTumuUyusumlu", {"Label43"}},
  };
  return list;
}

}  // namespace

// controls_ starts as a copy of the designed list, so each sheet keeps its own ticks and texts.
TransformSheet::TransformSheet(Program& program, UserInterface& ui)
    : program_(program), ui_(ui), controls_(DesignedControls()) {
  // Formats and text handlers are set again after each open, because both tables are closed and
  // reopened whenever they are emptied.
  Helmert().AfterOpen.Add([this](Table&) { BindTables(); });
  Sonuc().AfterOpen.Add([this](Table&) { BindTables(); });
  // Every post of a points row, from any caller, goes through the engine first.
  Helmert().BeforePost.Add([this](Table& t) {
    // rowEditOff_ is non-zero while the sheet writes rows from engine data, so those writes are
    // not sent back into the engine.
    if (rowEditOff_ == 0) tbHelmertBeforePost(t);
  });
  Helmert().BeforeDelete.Add([this](Table& t) {
    if (rowEditOff_ == 0) tbHelmertBeforeDelete(t);
  });
  Sonuc().AfterScroll.Add([this](Table& t) {
    // scrollOff_ keeps the sheet's own moves through the results table (appends, reopen, Last)
    // from loading a result into the engine.
    if (scrollOff_ == 0) tbSonucHelmertAfterScroll(t);
  });
  // The AfterOpen hooks only catch later opens, so a table that is already open is bound here.
  if (Helmert().Active() || Sonuc().Active()) BindTables();
}

TransformSheet::~TransformSheet() = default;

Table& TransformSheet::Helmert() const { return program_.Db().tbHelmert; }
Table& TransformSheet::Sonuc() const { return program_.Db().tbSonucHelmert; }
const Separators& TransformSheet::GetSeparators() const { return program_.GetSeparators(); }

// Callers that reach this without an engine stop at this Error, before the engine call they were
// about to make.
TDonusum2D& TransformSheet::Engine() const {
  TDonusum2D* engine = program_.Donusum();
  if (!engine) throw Error("Dönüşüm hesap nesnesi oluşturulmamış");
  return *engine;
}

// Tells the owner that sheet values changed. Does nothing when no handler is set.
void TransformSheet::Changed() {
  if (OnValuesChanged) OnValuesChanged();
}

void TransformSheet::BindTables() {
  Table& h = Helmert();
  // Each table is bound only while it is active. A closed one is bound by its own AfterOpen hook.
  if (h.Active()) {
    for (const char* name : {"X1", "Y1", "X2", "Y2", "VX", "VY"})
      h.FieldByName(name).DisplayFormat = "###0.000";
    for (const char* name : {"T", "C", "Ty"}) h.FieldByName(name).DisplayFormat = "##0.000";
    // Null shows as an empty cell. A zero value shows the first word and any other value the
    // second.
    h.FieldByName("UYUSUMLU").OnGetText = [](const Field&, int, const Value& v, std::string& text,
                                             bool) {
      if (IsNullValue(v))
        text.clear();
      else
        text = IsFalse(v) ? "Uyuşumsuz" : "Uyuşumlu";
    };
  }
  Table& s = Sonuc();
  if (s.Active()) {
    s.FieldByName("VxMax").DisplayFormat = "##0.0";
    s.FieldByName("VyMax").DisplayFormat = "##0.0";
    // m0 is stored in metres as the engine's text; the grid shows centimetres.
    s.FieldByName("m0").OnGetText = [this](const Field&, int, const Value& v, std::string& text,
                                           bool displayText) {
      // Only display text is changed. Edit text keeps whatever the caller passed in.
      if (!displayText) return;
      if (IsNullValue(v)) {
        text.clear();
        return;
      }
      double metres = 0;
      // A stored string uses the user's decimal separator, so it is swapped for '.' before strtod.
      // For example, with ',' the text "0,0123" reads as 0.0123 m and shows as 1.2. Text strtod
      // cannot read gives 0.
      if (const auto* str = std::get_if<std::string>(&v)) {
        std::string t = *str;
        for (char& c : t)
          if (c == GetSeparators().decimal) c = '.';
        metres = std::strtod(t.c_str(), nullptr);
      } else {
        metres = ValueAsFloat(v);
      }
      text = FormatPattern("0.0", static_cast<long double>(metres) * 100.0L, GetSeparators());
    };
  }
}

// --- Criteria values ------------------------------------------------------------------

const TransformSheet::CriteriaControl& TransformSheet::Control(std::string_view name) const {
  // Linear search, and the first entry with the name wins. An unknown name throws Error instead of
  // returning a default.
  for (const CriteriaControl& c : controls_)
    if (c.name == name) return c;
  throw Error("Ölçüt grubunda '" + std::string(name) + "' adlı denetim yok");
}

TransformSheet::CriteriaControl& TransformSheet::MutableControl(std::string_view name) {
  // The const_cast only drops the const added by the const Control call, since controls_ itself is
  // modified through a non-const method.
  return const_cast<CriteriaControl&>(Control(name));
}

void TransformSheet::SetEnabled(std::string_view name, bool enabled) {
  MutableControl(name).enabled = enabled;
}

void TransformSheet::SetChecked(std::string_view name, bool checked) {
  CriteriaControl& c = MutableControl(name);
  if (c.kind != ControlKind::CheckBox) throw Error("'" + c.name + "' bir onay kutusu değil");
  // Setting the tick it already has returns without running the click handler, so results are not
  // cleared for nothing.
  if (c.checked == checked) return;
  c.checked = checked;
  RunClick(name);
}

// Names with no handler, such as labels and edits, do nothing here.
void TransformSheet::RunClick(std::string_view name) {
  if (name == "cbParamM0")
    cbParamM0Click();
  else if (name == "cbParamOlcek")
    cbParamOlcekClick();
  else if (name == "cbParamMaxDuzeltme")
    cbParamMaxDuzeltmeClick();
  else if (name == "cbParamMaxNok")
    cbParamMaxNokClick();
  else if (name == "cbParamMinNok")
    cbParamMinNokClick();
  else if (name == "cbParamZorunlu")
    cbParamZorunluClick();
  else if (name == "cbTumuUyusumlu")
    cbTumuUyusumluClick();
}

void TransformSheet::SetEditText(std::string_view name, const std::string& text) {
  CriteriaControl& c = MutableControl(name);
  if (c.kind != ControlKind::NumberEdit) throw Error("'" + c.name + "' bir sayı kutusu değil");
  // Bad text is refused before anything is stored, so the edit keeps its previous text.
  if (!FitsEdit(c, text))
    throw RangeError("Bu kutuya yalnızca pozitif tam sayı girilebilir: '" + text + "'");
  c.text = text;
  // typed marks the text as the user's, and only such text gets the range check in EditValue.
  c.typed = true;
}

// Accepts digits only, with no more digits than the high bound has. With a high of 60, "99" passes
// here and is refused later by EditValue, while "123" is refused here. Empty text passes and later
// reads as the caller's blank value.
bool TransformSheet::FitsEdit(const CriteriaControl& c, const std::string& text) {
  return text.size() <= std::to_string(c.high).size() &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// Empty text returns blank. Text written by SetShownText (typed false) is returned without the
// range check. atoi is enough because FitsEdit already allowed only digits.
int TransformSheet::EditValue(std::string_view name, int blank) const {
  const CriteriaControl& c = Control(name);
  if (c.text.empty()) return blank;
  const int value = std::atoi(c.text.c_str());
  if (c.typed && (value < c.low || value > c.high))
    throw RangeError(c.caption + " " + std::to_string(c.low) + " ile " + std::to_string(c.high) +
                     " arasında bir tam sayı olmalıdır (boş bırakılırsa " +
                     std::to_string(blank) + " sayılır): '" + c.text + "'");
  return value;
}

void TransformSheet::SetShownText(std::string_view name, int value) {
  CriteriaControl& c = MutableControl(name);
  // typed is cleared because this value is the sheet's own, not a user entry.
  c.text = std::to_string(value);
  c.typed = false;
}

// Goes through SetChecked, so the click handler runs just as it does for a click on the box.
void TransformSheet::Label50Click() { SetChecked("cbParamZorunlu", !Checked("cbParamZorunlu")); }

namespace {

// Each dependant is enabled exactly when the box is ticked. A box with no entry in the list
// changes nothing.
void ApplyDependants(TransformSheet& sheet, const char* box,
                     const std::function<void(const char*, bool)>& setEnabled) {
  for (const Dependants& d : DependantControls())
    if (std::string_view(d.box) == box)
      for (const char* c : d.controls) setEnabled(c, sheet.Checked(box));
}

}  // namespace

bool TransformSheet::CriterionBoxClicked(const char* box, TCriterion criterion) {
  // Dependants are updated before the engine, so the controls follow the tick even if Engine
  // throws.
  ApplyDependants(*this, box, [this](const char* n, bool e) { SetEnabled(n, e); });
  const bool ticked = Checked(box);
  // The criteria are copied, one flag is changed, and the copy is written back. Only the clicked
  // criterion changes in the engine.
  TCriteria c = Engine().Criteria();
  c.Set(criterion, ticked);
  Engine().SetCriteria(c);
  return ticked;
}

void TransformSheet::CriterionChanged() {
  // Results computed under the old criteria no longer match, so they are dropped.
  ClearHelmertSonuc();
  Changed();
}

void TransformSheet::cbParamM0Click() {
  if (CriterionBoxClicked("cbParamM0", crM0))
    Engine().CompareParams().M0Limit = EditValue("edParamM0", 0) / 100.0;
  CriterionChanged();
}

void TransformSheet::cbParamOlcekClick() {
  if (CriterionBoxClicked("cbParamOlcek", crOlcek))
    Engine().CompareParams().OlcekLimit = EditValue("edParamOlcek", 0);
  CriterionChanged();
}

void TransformSheet::cbParamMaxDuzeltmeClick() {
  if (CriterionBoxClicked("cbParamMaxDuzeltme", crMaxDuzeltme))
    Engine().CompareParams().DuzeltmeLimit = EditValue("edParamDuzeltme", 0) / 100.0;
  CriterionChanged();
}

void TransformSheet::cbParamMaxNokClick() {
  // The counts go through SetMaxMinNokAdedi, which also fits them to the number of engine points.
  if (CriterionBoxClicked("cbParamMaxNok", crMaxNok)) SetMaxMinNokAdedi();
  CriterionChanged();
}

void TransformSheet::cbParamMinNokClick() {
  if (CriterionBoxClicked("cbParamMinNok", crMinNok)) SetMaxMinNokAdedi();
  CriterionChanged();
}

void TransformSheet::cbParamZorunluClick() {
  if (CriterionBoxClicked("cbParamZorunlu", crZorunlu)) SetMaxMinNokAdedi();
  CriterionChanged();
}

void TransformSheet::cbTumuUyusumluClick() {
  CriterionBoxClicked("cbTumuUyusumlu", crTumuUyusumlu);
  CriterionChanged();
}

void TransformSheet::SetMaxMinNokAdedi() {
  TDonusum2D& engine = Engine();
  const int p = engine.PointCount();
  // The lowest count is 4 for transformation kind 0 and 5 for kind 1.
  const int k = 4 + donusumTuru_;
  // Each pass either ends or raises the min edit to the ticked count, which the
  // next pass keeps: two passes always settle it; the bound only guards the loop.
  for (int pass = 0; pass < 4; ++pass) {
    // Blank edits count as 3. Example: 10 points, kind 0, edits 15 and 4, and 6 mandatory points
    // ticked with cbParamZorunlu on. The first pass cuts max to 10, keeps min 4, and raises the
    // shown min to 6. The second pass reads 10 and 6, and since 6 < 6 is false it stops.
    int max = EditValue("edParamMaxNok", 3);
    int min = EditValue("edParamMinNok", 3);
    // With no points, the edits are reset to 15 and the lowest count.
    if (p == 0) {
      max = 15;
      min = k;
    } else {
      // A max below the min resets both to the point count and the lowest count.
      if (max < min) {
        max = p;
        min = k;
      }
      if (max > p) max = p;
      if (min > p) min = k;
    }
    SetShownText("edParamMaxNok", max);
    SetShownText("edParamMinNok", min);
    // The engine takes the fitted values on every pass, so it ends with those of the last pass.
    engine.CompareParams().MinNok = min;
    engine.CompareParams().MaxNok = max;
    int ticked = 0;
    for (const ZorunluItem& item : zorunlu_) ticked += item.checked ? 1 : 0;
    // Only a min below the number of ticked mandatory points needs another pass.
    if (!(Checked("cbParamZorunlu") && min < ticked)) break;
    SetShownText("edParamMinNok", ticked);
  }
  Changed();
}

// Rebuilds every criterion from the current ticks and edits before an automatic search. Each
// criterion flag is written to the engine before the matching SetMaxMinNokAdedi call runs.
void TransformSheet::SetComPareParams() {
  TDonusum2D& engine = Engine();
  TCriteria c = engine.Criteria();
  TCompareParams& limits = engine.CompareParams();
  c.Set(crM0, Checked("cbParamM0"));
  if (Checked("cbParamM0")) limits.M0Limit = EditValue("edParamM0", 0) / 100.0;
  // The scale limit applies only to transformation kind 0, whatever the box's tick.
  const bool olcek = donusumTuru_ == 0 && Checked("cbParamOlcek");
  c.Set(crOlcek, olcek);
  if (olcek) limits.OlcekLimit = EditValue("edParamOlcek", 0);
  c.Set(crMaxDuzeltme, Checked("cbParamMaxDuzeltme"));
  if (Checked("cbParamMaxDuzeltme")) limits.DuzeltmeLimit = EditValue("edParamDuzeltme", 0) / 100.0;
  engine.SetCriteria(c);
  c.Set(crMaxNok, Checked("cbParamMaxNok"));
  engine.SetCriteria(c);
  if (Checked("cbParamMaxNok")) SetMaxMinNokAdedi();
  c.Set(crMinNok, Checked("cbParamMinNok"));
  engine.SetCriteria(c);
  if (Checked("cbParamMinNok")) SetMaxMinNokAdedi();
  // An empty mandatory list turns the criterion off even when its box is ticked.
  const bool zorunlu = Checked("cbParamZorunlu") && !zorunlu_.empty();
  c.Set(crZorunlu, zorunlu);
  engine.SetCriteria(c);
  if (zorunlu) {
    SendZorunluListToHelmert();
    SetMaxMinNokAdedi();
  }
  c.Set(crTumuUyusumlu, Checked("cbTumuUyusumlu"));
  // crCoktanAza follows hesapSirasi_, and is on only for order 0.
  c.Set(crCoktanAza, hesapSirasi_ == 0);
  engine.SetCriteria(c);
  Changed();
}

// zorunlu_ is built in engine point order, so i + 1 is the 1-based position of the point it names.
void TransformSheet::SendZorunluListToHelmert() {
  TDonusum2D& engine = Engine();
  engine.ClearMandatory();
  for (std::size_t i = 0; i < zorunlu_.size(); ++i)
    if (zorunlu_[i].checked) engine.AddMandatory(static_cast<int>(i) + 1);
}

// The index is checked against zorunlu_ before anything changes.
void TransformSheet::chkZorunluListChange(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(zorunlu_.size()))
    throw RangeError("Zorunlu nokta listesinde " + std::to_string(index) + ". öğe yok");
  zorunlu_[index].checked = checked;
  Table& h = Helmert();
  // A pending edit is committed first, so it reaches the engine before another row is put into
  // edit.
  PostPending(h);
  {
    // Without this, the post would run tbHelmertBeforePost, whose LoadItemsToZorunluList rebuilds
    // zorunlu_ with every item unticked and loses the tick just set.
    Suspend off(rowEditOff_);
    const int col = h.FieldByName("NOKNO").Index();
    for (int row = 0; row < h.RecordCount(); ++row) {
      // Only the first row with the item's number is changed.
      if (ValueAsString(h.ValueAt(row, col)) != zorunlu_[index].text) continue;
      h.MoveTo(row);
      h.Edit();
      h.FieldByName("SEC").SetBoolean(checked);
      h.Post();
      break;
    }
  }
  if (DrawPlot) DrawPlot();
  ClearHelmertSonuc();
  Changed();
}

// Rebuilds one unticked item per engine point, so earlier ticks are lost. The max edit is set to
// the point count.
void TransformSheet::LoadItemsToZorunluList() {
  const TDonusum2D& engine = Engine();
  SetShownText("edParamMaxNok", engine.PointCount());
  zorunlu_.clear();
  for (const TPointRec2D& p : engine.Points()) zorunlu_.push_back({p.NokNo, false});
  Changed();
}

// --- Kind, calculation type, order -------------------------------------------------------

bool TransformSheet::cbDonusumTuruChange(int index) {
  if (index != 0 && index != 1) throw RangeError("Dönüşüm türü 0 ya da 1 olmalıdır");
  // With more than kAskAboveRows result rows, the user is asked first. Answering no returns false
  // and leaves the kind, the engine and the results unchanged.
  if (Sonuc().RecordCount() > kAskAboveRows && !ui_.AskYesNo(kDeleteCaption, kDeleteQuestion))
    return false;
  donusumTuru_ = index;
  Engine().SetDonusumTuru(static_cast<TDonusumTuru>(index));
  ClearHelmertSonuc();
  const bool helmert = index == 0;
  // The scale box is usable only for kind 0, and its dependants also need the box ticked.
  SetEnabled("cbParamOlcek", helmert);
  const bool olcek = helmert && Checked("cbParamOlcek");
  SetEnabled("Label46", olcek);
  SetEnabled("edParamOlcek", olcek);
  SetEnabled("Label14", olcek);
  Changed();
  return true;
}

void TransformSheet::rgHesapTuruChanging(int newIndex) {
  // Out-of-range values throw before any state changes.
  if (newIndex != 0 && newIndex != 1) throw RangeError("Hesap türü 0 ya da 1 olmalıdır");
  hesapTuru_ = newIndex;
  ClearHelmertSonuc();
  Changed();
}

void TransformSheet::cbHesapSirasiChange(int index) {
  // Out-of-range values throw before any state changes.
  if (index != 0 && index != 1) throw RangeError("Hesap sırası 0 ya da 1 olmalıdır");
  hesapSirasi_ = index;
  ClearHelmertSonuc();
  Changed();
}

std::string TransformSheet::ResultsFooter() const {
  // A closed results table counts as zero rows.
  return kResultsFooter + std::to_string(Sonuc().Active() ? Sonuc().RecordCount() : 0);
}

TransformSheet::CellTint TransformSheet::CellColour(int row, std::string_view field) const {
  Table& h = Helmert();
  // No tint when the table is closed or the row is out of range.
  if (!h.Active() || row < 0 || row >= h.RecordCount()) return CellTint::None;
  const Value& sec = h.ValueAt(row, h.FieldByName("SEC").Index());
  const Value& uyusumlu = h.ValueAt(row, h.FieldByName("UYUSUMLU").Index());
  // Unselected rows and rows not yet rated (null UYUSUMLU) stay plain.
  if (IsFalse(sec) || IsNullValue(uyusumlu)) return CellTint::None;
  // The SEC column is never tinted. The name is matched regardless of ASCII case.
  if (SameIgnoringAsciiCase(field, "SEC")) return CellTint::None;
  return IsFalse(uyusumlu) ? CellTint::Inconsistent : CellTint::Consistent;
}

// Gives a check value only for an unselected row while the current result is the manual one (ID
// -1). The engine point at the same position must be unselected and carry the same number.
std::optional<TransformSheet::CheckPoint> TransformSheet::CheckPointAt(int row) const {
  Table& h = Helmert();
  Table& s = Sonuc();
  if (!h.Active() || !s.Active() || s.IsEmpty() || row < 0 || row >= h.RecordCount())
    return std::nullopt;
  const Value& id = s.ValueAt(s.RecNo(), s.FieldByName("ID").Index());
  if (IsNullValue(id) || ValueAsInteger(id) != -1) return std::nullopt;
  if (!IsFalse(h.ValueAt(row, h.FieldByName("SEC").Index()))) return std::nullopt;
  const TDonusum2D* engine = program_.Donusum();
  // The engine point is read by the row's position, so a row past the engine's points gives
  // nothing.
  if (!engine || row >= engine->PointCount()) return std::nullopt;
  const TPointRec2D& p = engine->Points()[std::size_t(row)];
  if (p.Sec || p.NokNo != ValueAsString(h.ValueAt(row, h.FieldByName("NOKNO").Index())))
    return std::nullopt;
  // A point read from one system only has zeros for the other.
  if ((p.X1 == 0 && p.Y1 == 0) || (p.X2 == 0 && p.Y2 == 0)) return std::nullopt;
  // The forward transformation of the solution, as Solve applies it to its points.
  const long double x = engine->ka() * p.X1 - engine->kb() * p.Y1 + engine->X0();
  const long double y = engine->kc() * p.X1 + engine->kd() * p.Y1 + engine->Y0();
  // The last two values are computed minus given. For example, x 1000.02 against X2 1000.00 gives
  // 0.02.
  return CheckPoint{double(x), double(y), double(x - p.X2), double(y - p.Y2)};
}

// --- Tables and engine -------------------------------------------------------------------

void TransformSheet::ClearHelmertSonuc() {
  // Nothing happens while keepResults_ is raised, or when the table is closed or already empty.
  Table& s = Sonuc();
  if (keepResults_ > 0 || !s.Active() || s.IsEmpty()) return;
  // Closing and reopening would fire AfterScroll, and this keeps that from loading a result.
  Suspend off(scrollOff_);
  s.Close();
  s.EmptyTable();
  s.Open();
  // With the rows gone, there is nothing left to lose at the next load.
  unsavedResults_ = false;
}

bool TransformSheet::ConfirmDropResults() {
  // Returns true without asking when there are no unsaved search results.
  if (!unsavedResults_ || !Sonuc().Active() || Sonuc().IsEmpty()) return true;
  return ui_.AskYesNo(kDeleteCaption, kUnsavedQuestion);
}

// Rewrites every row from the engine's points. Hooks are off, so these posts do not go back into
// the engine.
void TransformSheet::UpdateHelmertTable() {
  const TDonusum2D& engine = Engine();
  Table& h = Helmert();
  {
    Suspend off(rowEditOff_);
    ViewsSuspended suspended(h);
    h.Close();
    h.EmptyTable();
    h.Open();
    Field& sec = h.FieldByName("SEC");
    Field& nokno = h.FieldByName("NOKNO");
    Field &x1 = h.FieldByName("X1"), &y1 = h.FieldByName("Y1");
    Field &x2 = h.FieldByName("X2"), &y2 = h.FieldByName("Y2");
    Field& uyusumlu = h.FieldByName("UYUSUMLU");
    Field &vx = h.FieldByName("VX"), &vy = h.FieldByName("VY");
    Field &t = h.FieldByName("T"), &c = h.FieldByName("C"), &ty = h.FieldByName("Ty");
    Field &x22 = h.FieldByName("x22"), &y22 = h.FieldByName("y22");
    for (const TPointRec2D& p : engine.Points()) {
      h.Append();
      nokno.SetString(p.NokNo);
      x1.SetFloat(static_cast<double>(p.X1));
      y1.SetFloat(static_cast<double>(p.Y1));
      x2.SetFloat(static_cast<double>(p.X2));
      y2.SetFloat(static_cast<double>(p.Y2));
      sec.SetBoolean(p.Sec);
      // Solution columns are written only for selected points. Unselected rows leave them unset. C
      // is the same engine value on every selected row.
      if (p.Sec) {
        vx.SetFloat(static_cast<double>(p.VX));
        vy.SetFloat(static_cast<double>(p.VY));
        c.SetFloat(static_cast<double>(engine.C()));
        t.SetFloat(static_cast<double>(p.T));
        ty.SetFloat(static_cast<double>(p.Ty));
        x22.SetFloat(static_cast<double>(p.x22));
        y22.SetFloat(static_cast<double>(p.y22));
        uyusumlu.SetBoolean(p.Uyusumlu);
      }
      h.Post();
    }
  }
  // Refreshed only after the views are resumed, when the suspended scope has ended.
  h.Refresh();
  if (DrawPlot) DrawPlot();
}

// Runs before each user or sheet post of a points row while rowEditOff_ is zero. It copies the row
// into the engine point with the same number.
void TransformSheet::tbHelmertBeforePost(Table& table) {
  TDonusum2D& engine = Engine();
  const std::string nokno = table.FieldByName("NOKNO").AsString();
  int index = -1;
  if (table.State() == TableState::Insert) {
    // An inserted row gets a new engine point. PointCount after AddPoint is the index passed to
    // GetPoint and SetPoint for that new point.
    engine.AddPoint();
    index = engine.PointCount();
  } else if (!engine.FindPoint(nokno, index)) {
    // The rest of the sheet needs an engine point for every row; a renamed
    // number would leave one without it.
    throw Error("\"" + nokno +
                "\" numaralı nokta dönüşüm noktaları arasında yok. Nokta numarası "
                "değiştirilemez; değişikliği iptal edin ya da satırı silip yeni satır ekleyin.");
  }
  TPointRec2D rec = engine.GetPoint(index);
  rec.NokNo = nokno;
  rec.Sec = table.FieldByName("SEC").AsBoolean();
  rec.X1 = table.FieldByName("X1").AsFloat();
  rec.Y1 = table.FieldByName("Y1").AsFloat();
  rec.X2 = table.FieldByName("X2").AsFloat();
  rec.Y2 = table.FieldByName("Y2").AsFloat();
  // Only number, selection and coordinates are copied. The engine's solution values in rec stay as
  // they were read.
  engine.SetPoint(index, rec);
  engine.CountSelected();
  ClearHelmertSonuc();
  // Rebuilds the mandatory list, which unticks every item after each row post.
  LoadItemsToZorunluList();
}

void TransformSheet::CheckAllPoints(int tag) {
  // Tag 0 selects all rows, 1 clears all, and 2 inverts each row.
  if (tag < 0 || tag > 2) throw RangeError("Böyle bir menü öğesi yok");
  Table& h = Helmert();
  if (!h.Active() || h.IsEmpty()) return;
  // A pending edit is posted before First moves away from its row.
  PostPending(h);
  {
    ViewsSuspended suspended(h);
    // The current row is bookmarked and restored after the loop.
    const Table::Bookmark bookmark = h.GetBookmark();
    Field& sec = h.FieldByName("SEC");
    // Each changed row goes through the row edit, so the engine follows.
    for (h.First(); !h.Eof(); h.Next()) {
      const bool now = sec.AsBoolean();
      const bool wanted = tag == 0 ? true : tag == 1 ? false : !now;
      if (wanted == now) continue;
      h.Edit();
      sec.SetBoolean(wanted);
      h.Post();
    }
    // Each changed row's post also cleared the results and rebuilt the mandatory list through the
    // hook.
    h.GotoBookmark(bookmark);
  }
  if (DrawPlot) DrawPlot();
}

void TransformSheet::tbHelmertBeforeDelete(Table& table) {
  // The engine point is found by the row's number, not by its position.
  Engine().DeletePoint(table.FieldByName("NOKNO").AsString());
  LoadItemsToZorunluList();
  ClearHelmertSonuc();
}

void TransformSheet::tbSonucHelmertAfterScroll(Table& table) {
  TDonusum2D& engine = Engine();
  // Nothing happens with no engine points or no result rows.
  if (engine.PointCount() == 0 || table.IsEmpty()) return;
  const Field& id = table.FieldByName("ID");
  // A null ID or the manual row's -1 has no stored result to load.
  if (id.IsNull() || id.AsInteger() == -1) return;
  engine.LoadResult(static_cast<int>(id.AsInteger()));
  UpdateHelmertTable();
}

void TransformSheet::ShowCurrentResult() {
  Suspend off(scrollOff_);  // shown once, here, not again by a scroll
  tbSonucHelmertAfterScroll(Sonuc());
}

// Rebuilds the engine from the two tables. All rows are read into a list before ClearPoints, so
// the engine is emptied only after the reading is done.
void TransformSheet::RestoreEngineFromTables() {
  TDonusum2D& engine = Engine();
  Table& h = Helmert();
  Table& s = Sonuc();
  PostPending(h);
  std::vector<TPointRec2D> points;
  const auto col = [&h](const char* name) { return h.FieldByName(name).Index(); };
  const int cNo = col("NOKNO"), cSec = col("SEC"), cX1 = col("X1"), cY1 = col("Y1"),
            cX2 = col("X2"), cY2 = col("Y2"), cU = col("UYUSUMLU"), cVX = col("VX"),
            cVY = col("VY"), cT = col("T"), cTy = col("Ty");
  for (int row = 0; row < h.RecordCount(); ++row) {
    TPointRec2D p;
    p.NokNo = ValueAsString(h.ValueAt(row, cNo));
    // SEC and UYUSUMLU count as true when their integer value is non-zero.
    p.Sec = ValueAsInteger(h.ValueAt(row, cSec)) != 0;
    p.X1 = ValueAsFloat(h.ValueAt(row, cX1));
    p.Y1 = ValueAsFloat(h.ValueAt(row, cY1));
    p.X2 = ValueAsFloat(h.ValueAt(row, cX2));
    p.Y2 = ValueAsFloat(h.ValueAt(row, cY2));
    p.Uyusumlu = ValueAsInteger(h.ValueAt(row, cU)) != 0;
    p.VX = ValueAsFloat(h.ValueAt(row, cVX));
    p.VY = ValueAsFloat(h.ValueAt(row, cVY));
    p.T = ValueAsFloat(h.ValueAt(row, cT));
    p.Ty = ValueAsFloat(h.ValueAt(row, cTy));
    points.push_back(std::move(p));
  }
  engine.ClearPoints();
  for (const TPointRec2D& p : points) {
    engine.AddPoint();
    // After each AddPoint, PointCount is the index of the new last point, so points keep the
    // table's row order.
    engine.SetPoint(engine.PointCount(), p);
  }
  const int cList = s.FieldByName("NoktalarIDList").Index();
  // Each result row adds its stored list text to the engine, in table order.
  for (int row = 0; row < s.RecordCount(); ++row)
    engine.AddResult(ValueAsString(s.ValueAt(row, cList)));
}

// --- Loading -------------------------------------------------------------------------------

namespace {
constexpr const char* kLoadFilter = "Tüm Dosyalar|*.*|Txt Dosyası|*.txt";
}

void TransformSheet::actLoadHelmertSys1Execute() {
  std::string file;
  // A cancelled file choice returns before the user is asked about unsaved results.
  if (!ui_.DosyadanOkuSor("Dönüşüm Dosyası oku (1.Sistem)", file, "*.*", kLoadFilter, true)) return;
  if (!ConfirmDropResults()) return;
  LoadHelmertSys1(file);
}

void TransformSheet::actLoadHelmertSys2Execute() {
  std::string file;
  if (!ui_.DosyadanOkuSor("Dönüşüm Dosyası oku (2.Sistem)", file, "*.*", kLoadFilter, true)) return;
  if (!ConfirmDropResults()) return;
  LoadHelmertSys2(file);
}

void TransformSheet::actLoadAllFromFileExecute() {
  std::string file;
  if (!ui_.DosyadanOkuSor("Dönüşüm Dosyası Oku (Tek dosyadan)", file, "*.*",
                          std::string(kLoadFilter) + "|Netcad Dönüşüm Dosyaları|*.dns", true))
    return;
  if (!ConfirmDropResults()) return;
  LoadAllFromFile(file);
}

// System 0 reads a file holding both systems. System 1 or 2 reads a one-system file.
void TransformSheet::CheckPointFile(const std::filesystem::path& file, int system) const {
  // Read once aside: a bad word or an unreadable file is refused here, before the
  // tables or the engine change.
  TDonusum2D trial;
  if (system == 0)
    trial.LoadCommonFile(file, GetSeparators());
  else
    trial.LoadSystemFile(file, system, GetSeparators());
  if (trial.PointCount() == 0)
    throw EDonusum2DException(
        "Dosyada okunabilecek nokta satırı yok. Formatı uygun olmayabilir! Tablolar olduğu gibi "
        "bırakıldı.");
  // The points table holds numbers of up to 20 characters; a longer one would be
  // cut there and no longer name its engine point.
  for (const TPointRec2D& p : trial.Points()) {
    // Length is counted in code points, not bytes, so a letter such as 'Ö' counts once.
    if (CodePointCount(p.NokNo) > kNokNoLength)
      throw EDonusum2DException("Dosyadaki \"" + ShownText(p.NokNo) + "\" nokta numarası " +
                                std::to_string(kNokNoLength) +
                                " karakterden uzun. Tablolar olduğu gibi bırakıldı.");
  }
}

// Fills the table with system 1 numbers and coordinates only. The engine is cleared first, so any
// system 2 data is dropped.
void TransformSheet::LoadHelmertSys1(const std::filesystem::path& file) {
  CheckPointFile(file, 1);
  TDonusum2D& engine = Engine();
  PostPending(Helmert());
  ClearHelmertSonuc();
  Table& h = Helmert();
  {
    Suspend off(rowEditOff_);
    ViewsSuspended suspended(h);
    h.Close();
    h.EmptyTable();
    h.Open();
    engine.ClearPoints();
    engine.LoadSystemFile(file, 1, GetSeparators());
    // SelectAll(false) runs before the rows are written, so each row's SEC reflects the unselected
    // points.
    engine.SelectAll(false);
    for (const TPointRec2D& p : engine.Points()) {
      h.Append();
      h.FieldByName("NOKNO").SetString(p.NokNo);
      h.FieldByName("X1").SetFloat(static_cast<double>(p.X1));
      h.FieldByName("Y1").SetFloat(static_cast<double>(p.Y1));
      h.FieldByName("SEC").SetBoolean(p.Sec);
      h.FieldByName("UYUSUMLU").SetBoolean(p.Uyusumlu);
      h.Post();
    }
  }
  LoadItemsToZorunluList();
  if (DrawPlot) DrawPlot();
}

// Loads system 2 into the engine without clearing it. In the table, only rows whose number matches
// an engine point get X2, Y2, SEC and UYUSUMLU.
void TransformSheet::LoadHelmertSys2(const std::filesystem::path& file) {
  CheckPointFile(file, 2);
  TDonusum2D& engine = Engine();
  Table& h = Helmert();
  PostPending(h);
  engine.LoadSystemFile(file, 2, GetSeparators());
  ClearHelmertSonuc();
  engine.SelectAll(false);
  if (!h.Active()) h.Open();
  {
    Suspend off(rowEditOff_);
    ViewsSuspended suspended(h);
    const int col = h.FieldByName("NOKNO").Index();
    for (const TPointRec2D& p : engine.Points()) {
      // Linear search per point, and the first matching row is taken. Points with no row are not
      // added to the table.
      for (int row = 0; row < h.RecordCount(); ++row) {
        if (ValueAsString(h.ValueAt(row, col)) != p.NokNo) continue;
        h.MoveTo(row);
        h.Edit();
        h.FieldByName("X2").SetFloat(static_cast<double>(p.X2));
        h.FieldByName("Y2").SetFloat(static_cast<double>(p.Y2));
        h.FieldByName("SEC").SetBoolean(p.Sec);
        h.FieldByName("UYUSUMLU").SetBoolean(p.Uyusumlu);
        h.Post();
        break;
      }
    }
  }
  h.Refresh();
  LoadItemsToZorunluList();
  if (DrawPlot) DrawPlot();
}

// The common file gives both systems, so the table is rebuilt fully from the engine.
void TransformSheet::LoadAllFromFile(const std::filesystem::path& file) {
  CheckPointFile(file, 0);
  TDonusum2D& engine = Engine();
  PostPending(Helmert());
  engine.LoadCommonFile(file, GetSeparators());
  ClearHelmertSonuc();
  engine.SelectAll(false);
  UpdateHelmertTable();
  LoadItemsToZorunluList();
  if (DrawPlot) DrawPlot();
}

// --- Calculation ---------------------------------------------------------------------------

bool TransformSheet::actCalculateDonusumGeneralUpdate() const {
  // Checks the current row only: the calculation is offered when both its Y1 and its Y2 are set.
  Table& h = Helmert();
  if (!h.Active() || h.IsEmpty()) return false;
  return !h.FieldByName("Y1").IsNull() && !h.FieldByName("Y2").IsNull();
}

void TransformSheet::actCalculateDonusumGeneralExecute() {
  // Calculation type 0 runs the automatic search, and any other value runs the manual solve.
  if (hesapTuru_ == 0)
    actCalculateDonusumAutoExecute();
  else
    actCalculateDonusumManuelExecute();
}

// Writes one result row. When no idList is given, NoktalarIDList is left unset.
void TransformSheet::AppendResultRow(int id, int pointCount, const std::string& noktalar,
                                     const std::optional<std::string>& idList,
                                     const std::string& m0, const std::string& olcek, double vxMax,
                                     double vyMax) {
  Table& s = Sonuc();
  s.Append();
  s.FieldByName("ID").SetInteger(id);
  s.FieldByName("NoktaSayisi").SetInteger(pointCount);
  s.FieldByName("Noktalar").SetString(noktalar);
  if (idList) s.FieldByName("NoktalarIDList").SetString(*idList);
  s.FieldByName("m0").SetString(m0);
  s.FieldByName("Olcek").SetString(olcek);
  s.FieldByName("VxMax").SetFloat(vxMax);
  s.FieldByName("VyMax").SetFloat(vyMax);
  s.Post();
}

void TransformSheet::actCalculateDonusumManuelExecute() {
  // Keeps the row appended below from loading a result through AfterScroll.
  Suspend off(scrollOff_);
  TDonusum2D& engine = Engine();
  PostPending(Helmert());
  // Solve runs before the clear, so if it throws the earlier results stay.
  engine.Solve();
  ClearHelmertSonuc();
  const Separators& sep = GetSeparators();
  // ID -1 marks the manual row, which AfterScroll and CheckPointAt test for. The residual maxima
  // are absolute values in centimetres. Kind 1 shows ".." in place of the scale.
  AppendResultRow(-1, engine.SelectedCount(), "---", std::nullopt, engine.M0Text(sep),
                  donusumTuru_ == 0 ? engine.ScalePpmText(sep) : "..",
                  std::fabs(engine.VxMax() * 100.0), std::fabs(engine.VyMax() * 100.0));
  UpdateHelmertTable();
}

void TransformSheet::actCalculateDonusumAutoExecute() {
  TDonusum2D& engine = Engine();
  Table& s = Sonuc();
  PostPending(Helmert());
  // The criteria are rebuilt from the controls before the search starts.
  SetComPareParams();
  stopRequest_ = 0;
  searchRunning_ = true;
  if (OnSearchShown) OnSearchShown(true);
  Suspend off(scrollOff_);
  // Put back whatever the search leaves: the events unbound, the results grid
  // repainting, the status bar hidden.
  struct Finish {
    TransformSheet& sheet;
    TDonusum2D& engine;
    std::unique_ptr<ViewsSuspended> results;
    ~Finish() {
      engine.OnSearchCount = nullptr;
      engine.OnSearchStep = nullptr;
      results.reset();
      sheet.searchRunning_ = false;
      // What a search leaves is lost with the next load unless saved first.
      sheet.unsavedResults_ = sheet.Sonuc().Active() && !sheet.Sonuc().IsEmpty();
      if (sheet.OnSearchShown) sheet.OnSearchShown(false);
    }
  } finish{*this, engine, nullptr};
  ClearHelmertSonuc();
  engine.OnSearchCount = [this](std::int64_t count) { OnGetOtoProgressCount(count); };
  engine.OnSearchStep = [this](bool accepted, int index, int pointCount,
                               const std::string& combination, const std::string& m0Text,
                               const std::string& olcekText, long double vxMax, long double vyMax,
                               bool& stop) {
    OnAutoProgress(accepted, index, pointCount, combination, m0Text, olcekText, vxMax, vyMax, stop);
  };
  // Repainting of the results table is held for the whole search and released in finish or earlier
  // below.
  finish.results = std::make_unique<ViewsSuspended>(s);
  pendingRows_.clear();
  bool ranToEnd = false;
  try {
    ranToEnd = engine.AutoSearch(GetSeparators());
  } catch (...) {
    // The rows found before the error stay, as they would have been written.
    FlushResultRows();
    throw;
  }
  FlushResultRows();
  finish.results.reset();
  // The last result is loaded only when the search ran to its end without a stop request and left
  // rows behind.
  if (ranToEnd && stopRequest_ == 0 && !s.IsEmpty()) {
    s.Last();
    ShowCurrentResult();
  }
}

// Each run of digits in combination is read as a 1-based point position, and any other character
// ends a run. Positions that are 0 or past the points are skipped. With points A, B and C, "1,3"
// gives "A-C".
void TransformSheet::QueueResultRow(int id, int pointCount, const std::string& combination,
                                    const std::string& m0, const std::string& olcek, double vxMax,
                                    double vyMax) {
  const TPoint2DList& points = Engine().Points();
  std::string noktalar;
  noktalar.reserve(combination.size() * 3);
  std::size_t index = 0;
  bool any = false;
  for (const char c : combination) {
    if (c >= '0' && c <= '9') {
      index = index * 10 + static_cast<std::size_t>(c - '0');
      any = true;
      continue;
    }
    if (any && index >= 1 && index <= points.size()) {
      if (!noktalar.empty()) noktalar += '-';
      noktalar += points[index - 1].NokNo;
    }
    index = 0;
    any = false;
  }
  // A run that reaches the end of the text is handled here, since no separator follows it.
  if (any && index >= 1 && index <= points.size()) {
    if (!noktalar.empty()) noktalar += '-';
    noktalar += points[index - 1].NokNo;
  }
  // In the column order of HELMERTSONUC2D.
  std::vector<Value>& row = pendingRows_.emplace_back();
  row.reserve(8);
  row.emplace_back(std::int64_t{id});
  row.emplace_back(std::int64_t{pointCount});
  row.emplace_back(vxMax);
  row.emplace_back(vyMax);
  row.emplace_back(m0);
  row.emplace_back(olcek);
  row.emplace_back(std::move(noktalar));
  row.emplace_back(combination);
}

// The Clear guard empties the queue even if AppendRows throws, so no row is appended twice.
void TransformSheet::FlushResultRows() {
  if (pendingRows_.empty()) return;
  struct Clear {
    std::vector<std::vector<Value>>& rows;
    ~Clear() { rows.clear(); }
  } clear{pendingRows_};
  Sonuc().AppendRows(pendingRows_);
}

void TransformSheet::OnGetOtoProgressCount(std::int64_t count) {
  // Integer division: the progress bar moves one part each time comboCounter_ reaches
  // progressStep_.
  progressStep_ = count / kProgressParts;
  progress_ = 0;
  if (OnProgress) OnProgress(0);
  comboCounter_ = 0;
  rowCounter_ = 0;
  searchTotal_ = count;
  searchDone_ = searchAccepted_ = 0;
  ui_.ShowInformation(
      FormatPattern(kCountPattern, static_cast<long double>(count), GetSeparators()) +
      kCountMessage);
  // The clock starts after the information message, so time spent on it is not counted in the
  // estimate.
  searchStart_ = std::chrono::steady_clock::now();
  if (ProcessPendingEvents) ProcessPendingEvents();
}

std::string TransformSheet::SearchProgressText() const {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - searchStart_).count();
  return SearchProgressText(searchDone_, searchTotal_, searchAccepted_, elapsed, GetSeparators());
}

namespace {

// Rounds to whole seconds. For example, 125 s gives "2 dk 5 sn" and 3725 s gives "1 sa 2 dk".
// Anything under half a second shows the "less than 1" text.
std::string DurationText(double seconds) {
  const auto s = static_cast<std::int64_t>(std::llround(seconds));
  if (s < 1) return "1 sn'den az";
  if (s < 60) return std::to_string(s) + " sn";
  if (s < 3600) return std::to_string(s / 60) + " dk " + std::to_string(s % 60) + " sn";
  return std::to_string(s / 3600) + " sa " + std::to_string(s / 60 % 60) + " dk";
}

}  // namespace

std::string TransformSheet::SearchProgressText(std::int64_t done, std::int64_t total,
                                               std::int64_t results, double elapsedSeconds,
                                               const Separators& sep) {
  constexpr const char* kWhole = "###,###,###,###,##0";
  std::string text = FormatPattern(kWhole, static_cast<long double>(done), sep) + " / " +
                     FormatPattern(kWhole, static_cast<long double>(total), sep) +
                     " birleşim, " + FormatPattern(kWhole, static_cast<long double>(results), sep) +
                     " sonuç, kalan süre: ";
  // The count may fall short of the combinations by one per size: never below zero.
  if (done <= 0 || total <= 0 || !(elapsedSeconds > 0))
    return text + "hesaplanıyor";
  // Time left is elapsed × remaining / done. For example, 200 of 1000 done in 10 s gives 10 × 800
  // / 200 = 40 s. The !(elapsed > 0) test above also catches NaN.
  const double left = elapsedSeconds * double(std::max<std::int64_t>(total - done, 0)) / double(done);
  return text + "yaklaşık " + DurationText(left);
}

// Called by the engine once per tried combination. stop tells the search whether to end.
void TransformSheet::OnAutoProgress(bool accepted, int index, int pointCount,
                                    const std::string& combination, const std::string& m0Text,
                                    const std::string& olcekText, long double vxMax,
                                    long double vyMax, bool& stop) {
  ++comboCounter_;
  ++searchDone_;
  if (accepted) ++searchAccepted_;
  if (accepted) {
    QueueResultRow(index, pointCount, combination, m0Text, olcekText,
                   static_cast<double>(std::fabs(vxMax * 100.0L)),
                   static_cast<double>(std::fabs(vyMax * 100.0L)));
    // Every kRefreshRows accepted rows are written out together and the grid is repainted.
    if (++rowCounter_ % kRefreshRows == 0) {
      rowCounter_ = 0;
      FlushResultRows();
      if (RepaintResults) RepaintResults();
    }
  }
  switch (stopRequest_) {
    case 0:
      stop = false;
      // comboCounter_ restarts at each progress step, so the later test by 100 counts from that
      // step.
      if (comboCounter_ == progressStep_) {
        if (progress_ < kProgressParts) ++progress_;
        if (OnProgress) OnProgress(progress_);
        comboCounter_ = 0;
        if (ProcessPendingEvents) ProcessPendingEvents();
      }
      if (comboCounter_ % 100 == 0 && ProcessPendingEvents) ProcessPendingEvents();
      break;
    // Request 1 ends the search and drops both the queued rows and the rows already written.
    case 1:
      stop = true;
      pendingRows_.clear();
      ClearHelmertSonuc();
      break;
    // Any other request ends the search, keeps every row, and loads the last row's result into the
    // engine and the points table.
    default:
      stop = true;
      FlushResultRows();
      if (!Sonuc().IsEmpty()) {
        Sonuc().Last();
        const Field& id = Sonuc().FieldByName("ID");
        // A null or negative ID, such as the manual -1, is not loaded.
        if (!id.IsNull() && id.AsInteger() >= 0) {
          Engine().LoadResult(static_cast<int>(id.AsInteger()));
          UpdateHelmertTable();
        }
      }
      break;
  }
}

}  // namespace revevora
