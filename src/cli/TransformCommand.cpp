/*
 * Drives the transformation sheet from the command line: Parse turns the words into Options and
 * rejects contradictory combinations, and Run replays the sheet's steps in the order a user takes
 * them. Run loads a backup and/or point files and sets the kind. It then marks rows of HELMERT2D
 * for a manual solve or fills the sheet's criteria edits for an automatic search, and executes the
 * one calculate action. Afterwards it writes the requested DNS, report and backup files and prints
 * HELMERT2D, a blank line and HELMERTSONUC2D as CSV, both read from the program database the sheet
 * works on.
 */
#include "cli/TransformCommand.hpp"

#include <optional>
#include <set>
#include <system_error>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "cli/Command.hpp"
#include "cli/EpochCommand.hpp"
#include "cli/TableCsv.hpp"
#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "reports/ReportFiles.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

const char kHelp[] =
    "Kullanım: revevora-cli transform (--common DOSYA | --sys1 DOSYA --sys2 DOSYA)\n"
    "                                 (--manual --select all|N1,... | --auto [ölçütler])\n"
    "                                 [seçenekler]\n"
    "       revevora-cli transform --restore DOSYA.DYD [seçenekler]\n"
    "\n"
    "Dönüşüm Testi sayfasının işlemlerini sırasıyla yürütür: ortak noktaları okur,\n"
    "2B Helmert ya da afin dönüşümünü seçilen noktalarla (elle) ya da ölçütlere uyan\n"
    "bütün nokta birleşimleriyle (otomatik) hesaplar, sonra HELMERT2D tablosunu, boş\n"
    "bir satırı ve HELMERTSONUC2D tablosunu standart çıktıya CSV olarak basar.\n"
    "Otomatik hesaptan sonra tablo, rapor ve DNS dosyası son kabul edilen birleşimin\n"
    "çözümünü gösterir.\n"
    "\n"
    "Noktalar:\n"
    "  --common DOSYA        her iki sistem tek dosyada (No Y1 X1 Y2 X2; NetCAD DNS de)\n"
    "  --sys1 DOSYA          1. sistem (No Y X)\n"
    "  --sys2 DOSYA          2. sistem (No Y X)\n"
    "  --restore DOSYA.DYD   dönüşüm yedeğini yükle (noktalar, ölçütler, tür, sonuçlar);\n"
    "                        tek başına da bir komuttur\n"
    "  --kind helmert|affine dönüşüm türü (varsayılan helmert)\n"
    "\n"
    "Hesap:\n"
    "  --manual --select all|N1,N2,...\n"
    "                        elle: seçilen nokta numaralarıyla tek çözüm\n"
    "  --auto                otomatik: bütün birleşimler; ölçütler sayfanın\n"
    "                        varsayılanlarıyla başlar (m0 <= 9 cm, en büyük düzeltme\n"
    "                        <= 14 cm, ölçek yok, 4 ile 15 nokta arası, tümü\n"
    "                        uyuşumlu, çok noktadan aza)\n"
    "  --m0 CM               m0 sınırı (tam sayı, cm)\n"
    "  --max-correction CM   en büyük düzeltme sınırı (tam sayı, cm)\n"
    "  --scale PPM           ölçek ölçütünü aç, sınırı (tam sayı, ppm; yalnız Helmert)\n"
    "  --min N, --max N      birleşimlerdeki en az ve en çok nokta sayısı\n"
    "  --mandatory N1,...    her birleşimde bulunması zorunlu nokta numaraları\n"
    "  --no-all-consistent   'Tümü uyuşumlu' ölçütünü kapat\n"
    "  --order desc|asc      çok noktadan aza (varsayılan) ya da az noktadan çoğa\n"
    "\n"
    "Çıktılar:\n"
    "  --dns DOSYA           NetCAD dönüşüm dosyası (ileri)\n"
    "  --dns-reverse DOSYA   NetCAD dönüşüm dosyası (ters)\n"
    "  --backup DOSYA.DYD    sonuçta kalan durumu dönüşüm yedeği olarak yaz\n"
    "  --xlsx DOSYA          dönüşüm raporunu Excel dosyası olarak yaz\n"
    "  --threads N           arama için iş parçacığı sayısı (0: bütün çekirdekler,\n"
    "                        varsayılan)\n"
    "  --decimal . | ,       dosyaların ondalık ayırıcısı (varsayılan '.'); seçeneklerdeki\n"
    "                        sayılar tam sayıdır\n"
    "  --help                bu metni göster\n"
    "\n"
    "Çıkış durumu: 0 tamam, 1 girdi reddedildi (dosya yazılmaz), 2 kullanım hatası.\n";

// An empty optional means the option was not given. kind holds 0 for helmert and 1 for affine, and
// order holds 0 for desc and 1 for asc: the indexes passed to the sheet's change handlers.
// Criteria stay as digit texts because the sheet receives them as edit texts.
struct Options {
  std::optional<std::filesystem::path> common, sys1, sys2, restore;
  std::optional<int> kind;
  bool manual = false, autoRun = false;
  std::optional<std::vector<std::string>> select;  // none: all
  std::optional<std::string> m0, maxCorrection, scale, min, max;
  std::optional<std::vector<std::string>> mandatory;
  bool noAllConsistent = false;
  std::optional<int> order;
  std::optional<std::filesystem::path> dns, dnsReverse, backup, xlsx;
  std::optional<int> threads;
  char decimal = '.';
  bool help = false;
};

// Splits at every comma and refuses any empty piece, so "7,,9", ",7" and "7," all throw;
// duplicates are kept, and RowsOf later maps them to the same row.
std::vector<std::string> Names(const std::string& option, const std::string& v) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const auto comma = v.find(',', start);
    const std::string name = v.substr(start, comma == std::string::npos ? comma : comma - start);
    if (name.empty()) throw UsageError(option + " boş nokta numarası içeriyor");
    names.push_back(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

// Accepts one to nine decimal digits, so the value always fits an int (at most 999999999) and
// std::stoi on it cannot overflow; signs, spaces and '.' are refused, and the text is returned
// unchanged.
std::string WholeNumber(const std::string& option, const std::string& v) {
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError(option + " için pozitif tam sayı beklenir: '" + v + "'");
  return v;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Each call consumes the next word as the option's value, so an option given twice keeps its
    // last value.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " bir değer bekler");
      return args[++i];
    };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--common")
      o.common = PathFromText(value());
    else if (a == "--sys1")
      o.sys1 = PathFromText(value());
    else if (a == "--sys2")
      o.sys2 = PathFromText(value());
    else if (a == "--restore")
      o.restore = PathFromText(value());
    else if (a == "--kind") {
      const std::string& v = value();
      if (v != "helmert" && v != "affine")
        throw UsageError("--kind helmert ya da affine olmalıdır");
      o.kind = v == "affine" ? 1 : 0;
    } else if (a == "--manual")
      o.manual = true;
    else if (a == "--auto")
      o.autoRun = true;
    else if (a == "--select") {
      const std::string& v = value();
      // 'all' clears any list an earlier --select set, leaving the empty optional that Run reads
      // as every row.
      if (v == "all")
        o.select.reset();
      else
        o.select = Names(a, v);
    } else if (a == "--m0")
      o.m0 = WholeNumber(a, value());
    else if (a == "--max-correction")
      o.maxCorrection = WholeNumber(a, value());
    else if (a == "--scale")
      o.scale = WholeNumber(a, value());
    else if (a == "--min")
      o.min = WholeNumber(a, value());
    else if (a == "--max")
      o.max = WholeNumber(a, value());
    else if (a == "--mandatory")
      o.mandatory = Names(a, value());
    else if (a == "--no-all-consistent")
      o.noAllConsistent = true;
    else if (a == "--order") {
      const std::string& v = value();
      if (v != "desc" && v != "asc") throw UsageError("--order desc ya da asc olmalıdır");
      o.order = v == "asc" ? 1 : 0;
    } else if (a == "--threads") {
      o.threads = std::stoi(WholeNumber(a, value()));
    } else if (a == "--dns")
      o.dns = PathFromText(value());
    else if (a == "--dns-reverse")
      o.dnsReverse = PathFromText(value());
    else if (a == "--backup")
      o.backup = PathFromText(value());
    else if (a == "--xlsx")
      o.xlsx = PathFromText(value());
    else if (a == "--decimal") {
      const std::string& v = value();
      if (v != "." && v != ",") throw UsageError("--decimal '.' ya da ',' olmalıdır");
      o.decimal = v[0];
    } else
      throw UsageError("bilinmeyen seçenek: '" + a + "'");
  }
  // With --help the combination checks below are skipped.
  if (o.help) return o;
  if (o.common && (o.sys1 || o.sys2))
    throw UsageError("--common ile --sys1/--sys2 birlikte kullanılamaz");
  if (o.sys1.has_value() != o.sys2.has_value())
    throw UsageError("--sys1 ve --sys2 birlikte verilmelidir");
  // sys1 stands for both system files here, since the check above guarantees sys2 comes with it;
  // with only --restore, neither --manual nor --auto is required.
  const bool points = o.common || o.sys1;
  if (!points && !o.restore)
    throw UsageError("--common DOSYA, --sys1/--sys2 ya da --restore gerekli");
  if (o.manual && o.autoRun) throw UsageError("--manual ile --auto birlikte kullanılamaz");
  if (points && !o.manual && !o.autoRun) throw UsageError("--manual ya da --auto gerekli");
  if (!o.manual && o.select) throw UsageError("--select yalnız --manual ile kullanılır");
  // Any automatic criterion, --order included, given without --auto is a usage error rather than
  // being ignored.
  const bool criteria = o.m0 || o.maxCorrection || o.scale || o.min || o.max || o.mandatory ||
                        o.noAllConsistent || o.order;
  if (criteria && !o.autoRun) throw UsageError("ölçüt seçenekleri yalnız --auto ile kullanılır");
  return o;
}

// The row index of every named point; every name must be a row of HELMERT2D.
std::vector<int> RowsOf(Table& h, const std::vector<std::string>& names) {
  std::vector<int> rows;
  const int col = h.FieldByName("NOKNO").Index();
  for (const std::string& name : names) {
    int found = -1;
    // Names are compared as text with NOKNO in record order, and the first matching record is
    // taken; a name with no match refuses the whole run.
    for (int r = 0; r < h.RecordCount() && found < 0; ++r)
      if (ValueAsString(h.ValueAt(r, col)) == name) found = r;
    if (found < 0) throw Refused("'" + name + "' numaralı nokta HELMERT2D tablosunda yok");
    rows.push_back(found);
  }
  return rows;
}

int Run(const Options& o, const std::filesystem::path& programFolder, std::ostream& out,
        std::ostream& err) {
  // ',' for --decimal picks the Turkish separators and '.' the point ones, and they are set before
  // any file is read.
  CliUserInterface ui(err);
  Program program(ui);
  StartCommandLineProgram(program, programFolder,
                          o.decimal == ',' ? kTurkishSeparators : kPointSeparators);
  // Every output target is checked before anything is loaded or computed.
  CheckTargets({&o.dns, &o.dnsReverse, &o.backup, &o.xlsx});
  TransformSheet& sheet = program.Transform();
  if (o.threads) program.Donusum()->SetThreadCount(*o.threads);
  Table& h = program.Db().tbHelmert;
  Table& s = program.Db().tbSonucHelmert;

  // A restored backup is loaded first, so point files given with it are read on top of it, and a
  // given kind is applied only after all loading.
  if (o.restore) sheet.LoadBackup(*o.restore);
  if (o.common) sheet.LoadAllFromFile(*o.common);
  if (o.sys1) {
    sheet.LoadHelmertSys1(*o.sys1);
    sheet.LoadHelmertSys2(*o.sys2);
  }
  if (o.kind) sheet.cbDonusumTuruChange(*o.kind);

  if (o.manual) {
    // Mode 1 is the manual calculation. SEC is written on every HELMERT2D row, true only for
    // chosen rows, so a selection restored from a backup is overwritten; with no --select every
    // row is chosen.
    sheet.rgHesapTuruChanging(1);
    std::vector<int> rows;
    if (o.select) {
      rows = RowsOf(h, *o.select);
    } else {
      for (int r = 0; r < h.RecordCount(); ++r) rows.push_back(r);
    }
    // The set drops repeated names that resolved to the same row.
    std::set<int> chosen(rows.begin(), rows.end());
    for (int r = 0; r < h.RecordCount(); ++r) {
      h.MoveTo(r);
      h.Edit();
      h.FieldByName("SEC").SetBoolean(chosen.count(r) > 0);
      h.Post();
    }
    sheet.actCalculateDonusumGeneralExecute();
  } else if (o.autoRun) {
    // Mode 0 is the automatic search; only the criteria given are written, and the rest keep
    // whatever the sheet already holds.
    sheet.rgHesapTuruChanging(0);
    if (o.m0) sheet.SetEditText("edParamM0", *o.m0);
    if (o.maxCorrection) sheet.SetEditText("edParamDuzeltme", *o.maxCorrection);
    if (o.scale) {
      // The kind has already been applied here, so index 0 is the one --kind helmert sets.
      if (sheet.DonusumTuruIndex() != 0)
        throw Refused("Ölçek ölçütü yalnız Helmert dönüşümünde kullanılır");
      sheet.SetEditText("edParamOlcek", *o.scale);
      sheet.SetChecked("cbParamOlcek", true);
    }
    if (o.min) sheet.SetEditText("edParamMinNok", *o.min);
    if (o.max) sheet.SetEditText("edParamMaxNok", *o.max);
    if (o.mandatory) {
      sheet.SetChecked("cbParamZorunlu", true);
      for (const std::string& name : *o.mandatory) {
        // Each mandatory name is looked up by its text in the sheet's list and ticked through the
        // list's own change handler; an unknown name refuses the run.
        int index = -1;
        for (std::size_t i = 0; i < sheet.ZorunluList().size() && index < 0; ++i)
          if (sheet.ZorunluList()[i].text == name) index = static_cast<int>(i);
        if (index < 0)
          throw Refused("'" + name + "' numaralı nokta dönüşüm noktaları arasında yok");
        sheet.chkZorunluListChange(index, true);
      }
    }
    if (o.noAllConsistent) sheet.SetChecked("cbTumuUyusumlu", false);
    if (o.order) sheet.cbHesapSirasiChange(*o.order);
    sheet.actCalculateDonusumGeneralExecute();
  }

  // A solution is shown when HELMERTSONUC2D has records. DNS and report files need one, while a
  // backup is written either way.
  const bool solution = !s.IsEmpty();
  if ((o.dns || o.dnsReverse || o.xlsx) && !solution)
    throw Refused("Gösterilen bir dönüşüm çözümü yok; DNS dosyası ve rapor yazılmadı");
  if (o.dns) sheet.SaveDns(*o.dns);
  if (o.dnsReverse) sheet.SaveDnsReverse(*o.dnsReverse);
  if (o.xlsx) {
    // The report is built into a temporary workbook, which is then copied by stream to the named
    // path.
    TemporaryWorkbook workbook;
    workbook.Set(sheet.BuildExcelReport());
    CopyFileByStream(workbook.File(), *o.xlsx);
  }
  if (o.backup) sheet.SaveBackup(*o.backup);
  // Standard output gets HELMERT2D, one empty line, then HELMERTSONUC2D; WriteTableCsv throws on a
  // non-finite number before writing that table.
  WriteTableCsv(h, out);
  out << "\n";
  WriteTableCsv(s, out);
  out.flush();
  return kExitDone;
}

}  // namespace

const char* TransformCommandHelp() { return kHelp; }

int RunTransformCommand(const std::vector<std::string>& args,
                        const std::filesystem::path& programFolder, std::ostream& out,
                        std::ostream& err) {
  // RunCommand receives the command name, help text, parser and a runner that binds the folder and
  // streams Run needs beside the options.
  return RunCommand(
      "transform", kHelp, args, Parse,
      [&](const Options& options) { return Run(options, programFolder, out, err); }, out, err);
}

}  // namespace revevora
