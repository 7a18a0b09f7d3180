// The transformation sheet's files: the workbook, the backup (*.DYD) and the
// NetCAD transformation files (*.DNS).
//
// A backup is built in a database file of its own in the temporary folder and
// copied over the target only when every step succeeded, so a failed save leaves
// the old backup (or no file) and is reported, never a half-written file.
//
// A backup to restore comes from outside (another computer, a mail, a hand that
// edited it), so it is read as untrusted: attached read-only and immutable (never
// written, no journal beside it applied), refused when it has a virtual table or a
// computed column, and only the tables and columns the save writes are read, by
// name, after every value was checked against its column (an ID beyond 32 bits
// is refused, not cut). Views, triggers and other columns are never read. Its
// tables are copied in one transaction, so a refused file changes nothing.
#include <cmath>
#include <optional>
#include <system_error>

#include "common/Text.hpp"
#include "common/Utf8.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Schema.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "platform/FileLock.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/PointFile.hpp"
#include "reports/ReportFiles.hpp"
#include "reports/TReport.hpp"
#include "reports/Worksheet.hpp"
#include "sheets/BackupWorkFiles.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/Program.hpp"
#include "sheets/TableReportSource.hpp"
#include "sheets/TransformSheet.hpp"
#include "sheets/ViewsSuspended.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

constexpr int kDataRow = 15;                // the record band of both templates
constexpr double kMinDataRowHeight = 15.0;  // points
constexpr const char* kBackupSchema = "XX";
constexpr const char* kBackupFilter = "Dönüşüm Sonuç Yedeği (*.DYD)|*.DYD";
constexpr const char* kDnsFilter = "NetCAD Dönüşüm Dosyası *.DNS|*.DNS";
constexpr const char* kCoefficientPattern = "0.00000000000000E+0000";
constexpr const char* kDnsFiller =
    "          ,         0.000,         0.000,         0.000,         0.000,";
constexpr const char* kStatesQuery =
    "select ComponentName, CheckedProp, IsChecked, TextProp, Text, Enabled from CompareParamTb";

void PostPending(Table& table) {
  if (table.State() == TableState::Edit || table.State() == TableState::Insert) table.Post();
}

// Detaches the backup when the scope ends, also on failure.
class Attached {
 public:
  enum Access { kWrite, kReadFromOutside };
  Attached(Database& db, const std::filesystem::path& file, Access access) : db_(db) {
    if (access == kWrite)
      db_.Attach(file, kBackupSchema);
    else
      db_.AttachFromOutside(file, kBackupSchema);
  }
  ~Attached() {
    try {
      db_.Detach(kBackupSchema);
    } catch (...) {  // a destructor reports nothing; the command already has
    }
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  Database& db_;
};

// Copies the named columns of a backup's table into the working table of the same
// name; other columns of the file are never read.
std::string CopyByName(const std::string& table, const std::vector<ColumnDef>& columns) {
  std::string names;
  for (const ColumnDef& c : columns) names += (names.empty() ? "" : ", ") + c.name;
  return "INSERT INTO MEMORY " + table + " (" + names + ") SELECT " + names + " FROM " + table +
         ";";
}

std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t chars = CodePointCount(text);
  return chars >= width ? text : std::string(width - chars, ' ') + text;
}

}  // namespace

// --- Workbook --------------------------------------------------------------------------

bool TransformSheet::actSendHelmert2DToExcelUpdate() const {
  return Sonuc().Active() && !Sonuc().IsEmpty();
}

void TransformSheet::actSendHelmert2DToExcelExecute() {
  if (Sonuc().IsEmpty()) return;
  std::filesystem::path book;
  {
    BusyCursor busy(ui_);  // not over the question a missing program raises
    book = BuildExcelReport();
  }
  HandOverWorkbook(ui_, book);
}

std::filesystem::path TransformSheet::BuildExcelReport() {
  Table& h = Helmert();
  PostPending(h);
  const TDonusum2D& e = Engine();
  const Separators& sep = GetSeparators();
  struct Unfilter {
    Table& table;
    ~Unfilter() {
      try {
        table.ClearFilter();
      } catch (...) {  // the report's own error is the one to show
      }
    }
  } unfilter{h};
  h.SetFilter("SEC = TRUE");
  TableReportSource source(h);
  TReport myReport;
  myReport.DataSet = &source;
  myReport.Template = program_.ProgramFolder() /
                      (donusumTuru_ == 0 ? "Uyusum_Helmert2D.xlsx" : "Uyusum_Affine2D.xlsx");
  myReport.NumberSeparators = sep;
  myReport.OnGetFieldValue = [this, &e, &sep, &source](const std::string& f, CellValue& v) {
    if (CommonReportKey(program_, sep, f, v)) return true;
    const auto number = [&v](long double x) {
      v = static_cast<double>(x);
      return true;
    };
    const auto text = [&v](std::string s) {
      v = std::move(s);
      return true;
    };
    if (f == "X0") return number(e.X0());
    if (f == "Y0") return number(e.Y0());
    if (f == "ka") return number(e.ka());
    if (f == "kb") return number(e.kb());
    if (f == "kc") return number(e.kc());
    if (f == "kd") return number(e.kd());
    if (f == "donukluk") return text(e.RotationText(sep) + " grad");
    if (f == "donukluk_x") return text(e.RotationXText(sep) + " grad");
    if (f == "donukluk_y") return text(e.RotationYText(sep) + " grad");
    if (f == "olcek") return text(e.ScalePpmText(sep) + " ppm (" + e.ScaleRatioText(sep) + ")");
    if (f == "olcek_x") return text(e.ScaleXPpmText(sep) + " ppm (" + e.ScaleXRatioText(sep) + ")");
    if (f == "olcek_y") return text(e.ScaleYPpmText(sep) + " ppm (" + e.ScaleYRatioText(sep) + ")");
    if (f == "m0") return text(e.M0Text(sep) + " m.");
    if (f == "mp") return text(e.MpText(sep) + " m.");
    if (f == "C") return number(e.C());
    if (f == "tx") {
      v = ToCellValue(source.CurrentValue("T"));
      return true;
    }
    return false;
  };
  myReport.OnFormatCell = [](TReport::Band band, int rowInTemplate, int rowInReport, int,
                             Worksheet& sheet, const CellValue&) {
    if (band != TReport::Band::MasterData || rowInTemplate != kDataRow) return;
    if (sheet.RowHeight(rowInReport) < kMinDataRowHeight)
      sheet.SetRowHeight(rowInReport, kMinDataRowHeight);
  };
  return myReport.Build();
}

// --- Backups -------------------------------------------------------------------------------

bool TransformSheet::actSaveAllDonusum2FileUpdate() const {
  return Helmert().Active() && !Helmert().IsEmpty();
}

void TransformSheet::actSaveAllDonusum2FileExecute() {
  std::string file;
  if (!AskSaveFile(ui_, "Dönüşüm Yedek Dosya Adı Gir", file, "*.DYD", kBackupFilter)) return;
  SaveBackup(file);
  ConfirmSaved(ui_, "Dönüşüm yedeği", file);
}

void TransformSheet::actLoadAllDonusumResultsExecute() {
  std::string file;
  if (!ui_.DosyadanOkuSor("Dönüşüm Yedek Dosyası Yükle", file, "*.DYD", kBackupFilter, true))
    return;
  if (!ConfirmDropResults()) return;
  LoadBackup(file);
}

void TransformSheet::SaveControlStates(Database& db, const std::string& schema) const {
  Query q(db, schema);
  q.SetSQL(
      "INSERT INTO CompareParamTb (ComponentName, CheckedProp, IsChecked, TextProp, Text, "
      "Enabled) VALUES (:N, :CP, :IC, :TP, :T, :E)");
  for (const CriteriaControl& c : controls_) {
    q.SetString("N", c.name);
    const bool box = c.kind == ControlKind::CheckBox;
    const bool edit = c.kind == ControlKind::NumberEdit;
    q.SetParam("CP", box ? Value{std::int64_t{1}} : Value{});
    q.SetParam("IC", box ? Value{std::int64_t{c.checked ? 1 : 0}} : Value{});
    q.SetParam("TP", edit ? Value{std::int64_t{1}} : Value{});
    q.SetParam("T", edit ? Value{c.text} : Value{});
    q.SetInteger("E", c.enabled ? 1 : 0);
    q.Exec();
  }
}

void TransformSheet::RestoreControlStates(Database& db, const std::string& schema) {
  Query q(db, schema);
  q.SetSQL(kStatesQuery);
  q.Open();
  if (q.IsEmpty()) return;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string name = q.AsString("ComponentName");
    CriteriaControl* control = nullptr;
    for (CriteriaControl& c : controls_)
      if (c.name == name) control = &c;
    if (!control) continue;  // a control this window does not have
    if (q.AsBoolean("CheckedProp") && control->kind == ControlKind::CheckBox) {
      SetChecked(name, q.AsBoolean("IsChecked"));
    } else if (q.AsBoolean("TextProp") && control->kind == ControlKind::NumberEdit) {
      const std::string text = q.AsString("Text");
      // A text the edit would not take keeps the edit's own.
      if (FitsEdit(*control, text)) {
        control->text = text;
        control->typed = false;
      }
    }
    control->enabled = q.AsBoolean("Enabled");
  }
  q.Close();
  SetComPareParams();
}

void TransformSheet::SaveBackup(const std::filesystem::path& file) {
  BusyCursor busy(ui_);
  PostPending(Helmert());
  PostPending(Sonuc());
  Database& db = program_.Db().db;
  const std::filesystem::path script = program_.ProgramFolder() / "SQL" / "HelmertTbCreate.SQL";
  // The reserved name keeps the work file's name ours until it is gone.
  const std::filesystem::path reserved = UniqueTempFileName(kBackupWorkExtension);
  // Held until the work files are gone: a program starting meanwhile leaves them.
  const std::optional<FileLock> inUse = FileLock::TryLock(reserved);
  std::filesystem::path work = reserved;
  work += ".db";
  struct Cleanup {
    std::filesystem::path a, b;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove(a, ec);
      std::filesystem::remove(b, ec);
      std::filesystem::path journal = b;
      journal += "-journal";
      std::filesystem::remove(journal, ec);
    }
  } cleanup{reserved, work};
  {
    Attached attached(db, work, Attached::kWrite);
    Transaction transaction(db);
    db.ExecScriptFile(script, kBackupSchema);
    SaveControlStates(db, kBackupSchema);
    db.ExecSQL("UPDATE SonDonusum SET Tur = :DonusumTuru",
               {{"DonusumTuru", std::int64_t{donusumTuru_}}}, kBackupSchema);
    db.ExecSQL(
        "DELETE FROM HELMERT2D;INSERT INTO HELMERT2D (SELECT * FROM MEMORY HELMERT2D);DELETE "
        "FROM HELMERTSONUC2D;INSERT INTO HELMERTSONUC2D (SELECT * FROM MEMORY HELMERTSONUC2D);",
        {}, kBackupSchema);
    transaction.Commit();
  }
  try {
    CopyFileByStream(work, file);
  } catch (const Error& e) {
    throw Error("Dönüşüm yedeği kaydedilemedi: " + std::string(e.what()));
  }
  unsavedResults_ = false;
}

void TransformSheet::LoadBackup(const std::filesystem::path& file) {
  BusyCursor busy(ui_);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw Error("Dönüşüm yedek dosyası bulunamadı: " + PathText(file));
  Database& db = program_.Db().db;
  Table& h = Helmert();
  Table& s = Sonuc();
  PostPending(h);
  PostPending(s);
  Attached attached(db, file, Attached::kReadFromOutside);
  const std::pair<const char*, const std::vector<ColumnDef>*> tables[] = {
      {"HELMERT2D", &Helmert2DColumns()},
      {"HELMERTSONUC2D", &HelmertSonuc2DColumns()},
      {"SonDonusum", &SonDonusumColumns()},
      {"CompareParamTb", &CompareParamTbColumns()}};
  for (const auto& [table, columns] : tables) {
    if (!db.TableExists(table, kBackupSchema))
      throw Error("'" + PathText(file) + "' bir dönüşüm yedeği değil: " + table +
                  " tablosu yok. Hiçbir şey yüklenmedi.");
    try {
      db.CheckTableFromOutside(table, *columns, kBackupSchema);
    } catch (const DatabaseError& e) {
      throw Error("'" + PathText(file) + "' bir dönüşüm yedeği olarak okunamadı: " + e.what() +
                  ". Hiçbir şey yüklenmedi.");
    }
  }
  int tur = 0;
  {
    Query q(db, kBackupSchema);
    q.SetSQL("SELECT Tur FROM SonDonusum;");
    q.Open();
    if (!q.IsEmpty()) {
      const Value& v = q.FieldValue(0);
      const auto* i = std::get_if<std::int64_t>(&v);
      if (!i || (*i != 0 && *i != 1))
        throw Error("'" + PathText(file) + "' yedeğindeki dönüşüm türü (" + ValueAsString(v) +
                    ") tanınmıyor. Hiçbir şey yüklenmedi.");
      tur = static_cast<int>(*i);
    }
  }
  {
    ViewsSuspended hv(h);
    ViewsSuspended sv(s);
    int off = 0;
    std::swap(off, scrollOff_);
    ++scrollOff_;
    struct Back {
      int& counter;
      int old;
      ~Back() { counter = old; }
    } back{scrollOff_, off};
    try {
      Transaction transaction(db);
      db.ExecSQL("DELETE FROM MEMORY HELMERT2D;" + CopyByName("HELMERT2D", Helmert2DColumns()) +
                     "DELETE FROM MEMORY HELMERTSONUC2D;" +
                     CopyByName("HELMERTSONUC2D", HelmertSonuc2DColumns()),
                 {}, kBackupSchema);
      transaction.Commit();
    } catch (const Error& e) {
      h.Refresh();
      s.Refresh();
      throw Error("'" + PathText(file) +
                  "' yedeği okunamadı, tablolar olduğu gibi bırakıldı: " + e.what());
    }
    h.Refresh();
    s.Refresh();
    s.First();
    unsavedResults_ = false;  // they are the backup's
  }
  donusumTuru_ = tur;
  Engine().SetDonusumTuru(static_cast<TDonusumTuru>(tur));
  RestoreEngineFromTables();
  // The mandatory list names the restored points, so its indices fit them.
  LoadItemsToZorunluList();
  {
    Suspend keep(keepResults_);
    RestoreControlStates(db, kBackupSchema);
  }
  if (!s.IsEmpty() && s.FieldByName("ID").AsInteger() == -1) {
    // A hand solution: the restored selection gives the coefficients the files
    // and the report then use, instead of those of whatever ran before.
    try {
      Engine().Solve();
    } catch (const Error&) {
    }
  } else {
    try {
      ShowCurrentResult();
    } catch (const Error& e) {
      // The points and results are in; only the stored combination does not fit
      // them (a backup edited or damaged by hand).
      if (DrawPlot) DrawPlot();
      Changed();
      throw Error("Yedek yüklendi, ancak seçili dönüşüm sonucu gösterilemedi: " +
                  std::string(e.what()));
    }
  }
  if (DrawPlot) DrawPlot();
  Changed();
}

// --- NetCAD files ----------------------------------------------------------------------------

bool TransformSheet::actDNSKaydetUpdate() const { return Sonuc().Active() && !Sonuc().IsEmpty(); }

void TransformSheet::actDNSKaydetExecute() {
  std::string file;
  if (!AskSaveFile(ui_, "DNS Dosyası Adı", file, "*.DNS", kDnsFilter)) return;
  SaveDns(file);
  ConfirmSaved(ui_, "DNS dosyası", file);
}

void TransformSheet::actDNSTersKaydetExecute() {
  std::string file;
  if (!AskSaveFile(ui_, "DNS Dosyası Adı", file, "*.DNS", kDnsFilter)) return;
  SaveDnsReverse(file);
  ConfirmSaved(ui_, "Ters dönüşüm DNS dosyası", file);
}

std::string TransformSheet::DnsText(long double A, long double B, long double C, long double D,
                                    long double TX, long double TY) const {
  const TDonusum2D& e = Engine();
  const Separators& sep = GetSeparators();
  std::string s = "$AMAT\r\n";
  for (long double v : {A, B, TY, TX, C, D}) s += " " + FormatPattern(kCoefficientPattern, v, sep);
  s += "\r\n$NOK\r\n";
  int written = 0;
  for (const TPointRec2D& p : e.Points()) {
    if (!p.Sec) continue;
    s += RightAligned(p.NokNo, 10) + ",";
    for (long double v : {p.Y1, p.X1, p.Y2, p.X2})
      s += RightAligned(FormatGeneral(v, sep, 15), 14) + ",";
    s += "\r\n";
    ++written;
  }
  for (int i = e.SelectedCount(); i < kDnsPointLines; ++i) s += std::string(kDnsFiller) + "\r\n";
  s += "$SON\r\n";
  (void)written;
  return s;
}

void TransformSheet::WriteDNSFile(const std::filesystem::path& file, long double A, long double B,
                                  long double C, long double D, long double TX,
                                  long double TY) const {
  ReplaceFileContents(file, WindowsTextBytes(DnsText(A, B, C, D, TX, TY)));
}

void TransformSheet::SaveDns(const std::filesystem::path& file) {
  const TDonusum2D& e = Engine();
  WriteDNSFile(file, e.ka(), -e.kb(), e.kc(), e.kd(), e.X0(), e.Y0());
}

void TransformSheet::SaveDnsReverse(const std::filesystem::path& file) {
  TDonusum2D& e = Engine();
  const TPoint2DList saved = e.Points();
  const auto exchange = [&e] {
    for (int i = 1; i <= e.PointCount(); ++i) {
      const TPointRec2D old = e.GetPoint(i);
      TPointRec2D rec;
      rec.NokNo = old.NokNo;
      rec.Sec = old.Sec;
      rec.X1 = old.X2;
      rec.Y1 = old.Y2;
      rec.X2 = old.X1;
      rec.Y2 = old.Y1;
      e.SetPoint(i, rec);
    }
  };
  try {
    exchange();
    e.Solve();
    WriteDNSFile(file, e.ka(), -e.kb(), e.kc(), e.kd(), e.X0(), e.Y0());
    exchange();
    e.Solve();
  } catch (...) {
    // The points go back exactly as they were, and so does the forward solution.
    for (int i = 1; i <= static_cast<int>(saved.size()); ++i) e.SetPoint(i, saved[i - 1]);
    try {
      e.Solve();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace revevora
