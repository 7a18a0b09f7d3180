/*
 * Drives the velocity estimation sheet from the command line. Parse reads the options and enforces
 * which need --new, epochs or a zone. Run reads the TUTGA and new-point files into the sheet,
 * settles the zone, selects points by number through Select, and sets epochs and method. It then
 * either only cross-validates or estimates velocities. Cross-validation is computed before
 * estimation, but its CSV file and stderr summaries are written only after estimation succeeds, or
 * at once when no new points are given; the SONUC table, or the epoch sheet's NOKTA table after
 * hand-over, is printed as CSV.
 */
#include "cli/VelocityCommand.hpp"

#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "cli/CrossValidationCsv.hpp"
#include "cli/Command.hpp"
#include "cli/EpochCommand.hpp"
#include "cli/TableCsv.hpp"
#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"
#include "reports/ReportFiles.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

const char kHelp[] =
    "Kullanım: revevora-cli velocity --tutga DOSYA --new DOSYA --ref-epoch E --epoch E\n"
    "                                [seçenekler]\n"
    "         revevora-cli velocity --tutga DOSYA --cross-validate DOSYA.csv\n"
    "                                [--ref-epoch E --epoch E] [seçenekler]\n"
    "\n"
    "Hız kestirimi sayfasının işlemlerini sırasıyla yürütür: TUTGA ve yeni nokta\n"
    "dosyalarını okur, noktaları seçer, hızları kestirir ve SONUC tablosunu standart\n"
    "çıktıya CSV olarak (sütun adlarıyla başlık satırı, sayılar tam duyarlıkla ve '.'\n"
    "ile) basar.\n"
    "\n"
    "Seçenekler:\n"
    "  --tutga DOSYA         TUTGA noktaları (satır başına No X Y Z Vx Vy Vz [Epok])\n"
    "  --new DOSYA           hızı kestirilecek noktalar (No X Y Z; --grid ile No Sağa\n"
    "                        Yukarı h)\n"
    "  --grid                yeni noktalar grid koordinatlarıdır (--zone gerekir)\n"
    "  --zone DOM            dilim orta meridyeni: 24, 27, 30, 33, 36, 39, 42 ya da 45\n"
    "  --ref-epoch E         TUTGA referans epoğu (1980-2030)\n"
    "  --epoch E             ölçü epoğu (1980-2030)\n"
    "  --method weighted|polynomial\n"
    "                        ağırlıklı ortalama (varsayılan) ya da yüzey polinomu\n"
    "  --tutga-select all|N1,N2,...\n"
    "                        kullanılacak TUTGA noktaları (numaralar tablodaki gibi, en\n"
    "                        çok 8 karakter; varsayılan all)\n"
    "  --new-select all|N1,N2,...\n"
    "                        hızı kestirilecek noktalar (varsayılan all)\n"
    "  --out DOSYA.xlsx      hız kestirim raporunu Excel dosyası olarak yaz\n"
    "  --to-epoch-sheet      kestirilen noktaları epok kaydırma sayfasına aktar ve\n"
    "                        SONUC yerine NOKTA tablosunu bas\n"
    "  --cross-validate DOSYA.csv\n"
    "                        seçili TUTGA noktalarının her birini diğerlerinden iki\n"
    "                        yöntemle kestir (birini dışarıda bırakarak çapraz\n"
    "                        doğrulama; en az 4 nokta); her nokta ve yöntem için bir\n"
    "                        satır: NO,Method,Vx,Vy,Vz,EstVx,EstVy,EstVz,dN,dE,dU (hızlar\n"
    "                        m/yıl, dN dE dU bilinen eksi kestirilen, kuzey-doğu-yukarı\n"
    "                        mm/yıl; kestirilemeyen noktada Est ve d alanları boş).\n"
    "                        Özetler standart hataya yazılır. --new olmadan da çalışır;\n"
    "                        o zaman epoklar isteğe bağlıdır (verilmezse noktalar\n"
    "                        dosyadaki koordinatlarıyla alınır) ve SONUC basılmaz\n"
    "  --decimal . | ,       okunan dosyaların ondalık ayırıcısı (varsayılan '.');\n"
    "                        seçeneklerdeki sayılar hep '.' ile\n"
    "  --help                bu metni göster\n"
    "\n"
    "Çıkış durumu: 0 en az bir noktanın hızı kestirildi (--new olmadan: çapraz\n"
    "doğrulama yazıldı), 1 hiçbir nokta kestirilemedi (o zaman hiçbir şey basılmaz ve\n"
    "dosya yazılmaz), 2 kullanım hatası.\n";

// haveNew records whether --new was given, since an empty path cannot tell. method is 0 for
// weighted average and 1 for surface polynomial, and an empty selection means every row.
struct Options {
  std::filesystem::path tutga, points;
  bool haveNew = false;
  bool grid = false;
  std::optional<int> zone;
  std::optional<double> refEpoch, epoch;
  int method = 0;
  std::optional<std::set<std::string>> tutgaSelect, newSelect;  // none: all
  std::optional<std::filesystem::path> out, crossValidate;
  bool toEpochSheet = false;
  char decimal = '.';
  bool help = false;
};

// Option numbers are always read with '.', whatever --decimal says, and NaN or infinity is refused
// like text that is no number.
double OptionNumber(const std::string& option, const std::string& text) {
  const auto number = ParseNumber(text, '.');
  if (!number || !std::isfinite(static_cast<double>(*number)))
    throw UsageError(option + " için sayı beklenir: '" + text + "'");
  return static_cast<double>(*number);
}

// 'all' yields the empty optional. Names go into a set, so "5,5" selects point 5 once, and an
// empty piece as in "5,,6" throws.
std::optional<std::set<std::string>> Selection(const std::string& option, const std::string& v) {
  if (v == "all") return std::nullopt;
  std::set<std::string> names;
  std::size_t start = 0;
  while (true) {
    const auto comma = v.find(',', start);
    const std::string name = v.substr(start, comma == std::string::npos ? comma : comma - start);
    if (name.empty()) throw UsageError(option + " boş nokta numarası içeriyor");
    names.insert(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  bool haveTutga = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " bir değer bekler");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--tutga") {
      o.tutga = value();
      haveTutga = true;
    } else if (a == "--new") {
      o.points = value();
      o.haveNew = true;
    } else if (a == "--grid") {
      o.grid = true;
    } else if (a == "--zone") {
      // Only a whole number no larger than 360 in size passes here; whether it is one of the
      // listed meridians is checked in Run.
      const double cm = OptionNumber(a, value());
      if (cm != std::trunc(cm) || std::fabs(cm) > 360.0)
        throw UsageError("--zone bir tam sayı derece olmalıdır");
      o.zone = static_cast<int>(cm);
    } else if (a == "--ref-epoch") {
      o.refEpoch = OptionNumber(a, value());
    } else if (a == "--epoch") {
      o.epoch = OptionNumber(a, value());
    } else if (a == "--method") {
      const std::string& v = value();
      if (v != "weighted" && v != "polynomial")
        throw UsageError("--method weighted ya da polynomial olmalıdır");
      o.method = v == "polynomial" ? 1 : 0;
    } else if (a == "--tutga-select") {
      o.tutgaSelect = Selection(a, value());
    } else if (a == "--new-select") {
      o.newSelect = Selection(a, value());
    } else if (a == "--out") {
      o.out = value();
    } else if (a == "--cross-validate") {
      o.crossValidate = value();
    } else if (a == "--to-epoch-sheet") {
      o.toEpochSheet = true;
    } else if (a == "--decimal") {
      const std::string& v = value();
      if (v != "." && v != ",") throw UsageError("--decimal '.' ya da ',' olmalıdır");
      o.decimal = v[0];
    } else {
      throw UsageError("bilinmeyen seçenek: '" + a + "'");
    }
  }
  if (o.help) return o;
  if (!haveTutga) throw UsageError("--tutga DOSYA gerekli");
  const bool haveNew = o.haveNew;
  // Cross-validation alone may stand without --new. Epochs come as a pair: --new needs both, and
  // giving either one without --new still demands the other.
  if (!haveNew && !o.crossValidate) throw UsageError("--new DOSYA gerekli");
  if (haveNew || o.refEpoch || o.epoch) {
    if (!o.refEpoch) throw UsageError("--ref-epoch E gerekli");
    if (!o.epoch) throw UsageError("--epoch E gerekli");
  }
  // These options act only on new points, so each of them requires --new.
  if (!haveNew && (o.out || o.toEpochSheet || o.grid || o.newSelect))
    throw UsageError("--out, --to-epoch-sheet, --grid ve --new-select --new DOSYA ister");
  if (o.grid && !o.zone) throw UsageError("--grid için --zone DOM gerekli");
  return o;
}

// Selects the rows whose number is named (all when none is named). Every name must
// be found, and in one row only: a table keeps `width` characters of a number, so
// two points may answer to one name, and a run from such a choice would use a point
// nobody chose.
void Select(VelocitySheet& sheet, VelocitySheet::PointList which,
            const std::optional<std::set<std::string>>& names, const char* tableName, int width) {
  // The row numbers below are positions in the chosen table's plot point list and are passed as
  // such to SetSelected.
  const std::vector<PlotSourcePoint> points = which == VelocitySheet::kReferencePoints
                                                  ? sheet.ReferencePlotPoints()
                                                  : sheet.NewPlotPoints();
  const int count = static_cast<int>(points.size());
  std::vector<int> chosen;
  for (int row = 0; row < count; ++row) {
    if (!names) chosen.push_back(row);
  }
  if (names) {
    for (const std::string& name : *names) {
      // Names are cut to the stored width before comparing: with width 8, 'ABCDEFGHIJ' becomes
      // 'ABCDEFGH' and is refused if two rows both hold that number.
      const std::string kept = CutToCharacters(name, width);
      std::vector<int> rows;
      for (int row = 0; row < count; ++row)
        if (points[static_cast<std::size_t>(row)].number == kept) rows.push_back(row);
      if (rows.empty())
        throw Refused("'" + name + "' numaralı nokta " + tableName + " tablosunda yok");
      if (rows.size() > 1)
        throw Refused("'" + name + "' seçimi belirsiz: " + tableName + " tablosunda '" + kept +
                      "' numaralı " + std::to_string(rows.size()) +
                      " nokta var (numaralar en çok " + std::to_string(width) +
                      " karakterle saklanır)");
      chosen.push_back(rows.front());
    }
  }
  // Rows are only ever set selected here; none is unselected.
  for (int row : chosen) sheet.SetSelected(which, row, true);
}

int Run(const Options& o, const std::filesystem::path& programFolder, std::ostream& out,
        std::ostream& err) {
  CliUserInterface ui(err);
  Program program(ui);
  StartCommandLineProgram(program, programFolder,
                          o.decimal == ',' ? kTurkishSeparators : kPointSeparators);
  VelocitySheet& sheet = program.Velocity();

  std::optional<int> zoneEntry;
  if (o.zone) {
    // The round trip through ZoneListMeridian must give back the same meridian, so only an exact
    // list entry is accepted.
    zoneEntry = ZoneListEntry(*o.zone);
    if (!zoneEntry || ZoneListMeridian(*zoneEntry) != *o.zone)
      throw Refused("Dilim Orta Meridyeni listede yok: " + std::to_string(*o.zone) +
                    " (24, 27, 30, 33, 36, 39, 42 ya da 45 olabilir)");
  }
  // The TUTGA file is read first, and the new-point file only with --new, its second argument 1
  // with --grid and 0 otherwise. A FileReadError from either becomes a refusal naming the file.
  for (const auto& [file, reader] : {std::pair{&o.tutga, 0}, std::pair{&o.points, 1}}) {
    if (reader == 1 && !o.haveNew) continue;
    try {
      if (reader == 0)
        sheet.ReadTutgaFile(*file);
      else
        sheet.ReadNewPointFile(*file, o.grid ? 1 : 0);
    } catch (const FileReadError& e) {
      throw Refused("'" + PathText(*file) + "': " + e.what());
    }
  }
  // The zone as the window derives it: from the files, or the one given.
  if (o.grid) {
    // With --grid the given zone entry is set first, and the computations for new points and TUTGA
    // points run after it.
    sheet.SetDOMEntry(zoneEntry);
    sheet.NoktalaraKartezyenHesapla();
    sheet.TutgalaraGridHesapla();
  } else {
    // Otherwise the zone is detected from the TUTGA file, then from the new points, then replaced
    // by --zone if given, and cbDOMChange is called with whatever entry results.
    sheet.DetectTutgaZone();
    sheet.DetectNewPointZone();
    if (zoneEntry) sheet.SetDOMEntry(zoneEntry);
    sheet.cbDOMChange(sheet.DOMEntry());
  }

  Table& tutga = program.Db().tbTutga;
  // Empty tables are refused before any selection, with a message naming the file that gave no
  // usable rows.
  if (tutga.IsEmpty()) throw Refused("TUTGA dosyasında kullanılabilir satır yok");
  if (o.haveNew && sheet.YeniNoktaRows().empty())
    throw Refused("Yeni nokta dosyasında kullanılabilir satır yok");
  // TUTGA numbers are matched at 8 characters and new-point numbers at 20.
  Select(sheet, VelocitySheet::kReferencePoints, o.tutgaSelect, "TUTGA", 8);
  if (o.haveNew) Select(sheet, VelocitySheet::kNewPoints, o.newSelect, "YENINOKTA", 20);
  // The cross-validation check comes before the general minimum of 3 reference points, so with
  // --cross-validate too few points give the cross-validation message rather than the estimation
  // one.
  if (o.crossValidate && !sheet.actCaprazDogrulamaUpdate())
    throw Refused("Çapraz doğrulama için en az 4 TUTGA noktası seçilmelidir!");
  if (sheet.CountSelected(VelocitySheet::kReferencePoints) < 3)
    throw Refused("Hız kestirimi için en az 3 TUTGA noktası seçilmelidir!");

  // The reference epoch is checked first, as the run does. Without epochs (only
  // when cross-validating without new points) both edits stay blank: no shift.
  const auto inRange = [](double e) {
    return e >= VelocitySheet::kFirstEpoch && e <= VelocitySheet::kLastEpoch;
  };
  // Each epoch must lie within the sheet's first and last epoch inclusive; an absent epoch is not
  // checked and is set as empty.
  if (o.refEpoch && !inRange(*o.refEpoch)) throw Refused(VelocitySheet::kRefEpochRefused);
  if (o.epoch && !inRange(*o.epoch)) throw Refused(VelocitySheet::kEpochRefused);
  sheet.SetTutgaRefEpok(o.refEpoch);
  sheet.SetOlcuEpok(o.epoch);
  sheet.SetKestirmeYontemi(o.method);

  // Computed before the run, written after it: a refused run writes no file.
  std::optional<std::array<TCrossValidation, 2>> crossValidation;
  // Both targets are checked before the computation, and CaprazDogrula returns one result per
  // method, two in all, held until writing.
  if (o.crossValidate) {
    // Both targets before anything is written.
    CheckTargets({&o.out, &o.crossValidate});
    crossValidation = sheet.CaprazDogrula();
  }
  const auto writeCrossValidation = [&] {
    if (!crossValidation) return;
    std::ostringstream csv;
    WriteCrossValidationCsv(*crossValidation, csv);
    // The CSV is built in memory and then replaces the file's contents in one call. The summaries
    // follow on stderr, one per method, then the line naming the better method.
    ReplaceFileContents(*o.crossValidate, csv.str());
    for (const TCrossValidation& cv : *crossValidation)
      err << VelocitySheet::CrossValidationSummaryText(cv, sheet.GetSeparators()) << "\n";
    err << VelocitySheet::BetterMethodText(*crossValidation) << "\n";
  };
  // Without new points the run ends here, with only the cross-validation written and nothing on
  // standard output.
  if (!o.haveNew) {
    writeCrossValidation();
    return kExitDone;
  }
  // rows counts the points whose velocity was estimated; with none the run is refused before any
  // file is written.
  const int rows =
      o.method == 0 ? sheet.EstimateByWeightedAverage() : sheet.EstimateBySurfacePolynomial();
  if (rows == 0) throw Refused("Hiçbir noktanın hızı kestirilemedi");
  writeCrossValidation();

  if (o.out) {
    // The report target is checked again just before the workbook is copied to it, after
    // estimation has succeeded.
    CheckTargets({&o.out});
    TemporaryWorkbook workbook;
    workbook.Set(sheet.BuildExcelReport());
    CopyFileByStream(workbook.File(), *o.out);
  }
  if (o.toEpochSheet) {
    // The estimated rows are handed to the epoch sheet, and its NOKTA rows are printed instead of
    // SONUC.
    sheet.HandOverEstimatedRows();
    WriteRowsCsv(program.Epoch().Nokta(), out);
  } else {
    WriteRowsCsv(sheet.Sonuc(), out);
  }
  out.flush();
  return kExitDone;
}

}  // namespace

const char* VelocityCommandHelp() { return kHelp; }

int RunVelocityCommand(const std::vector<std::string>& args,
                       const std::filesystem::path& programFolder, std::ostream& out,
                       std::ostream& err) {
  // RunCommand gets the parser and a runner that binds the folder and streams Run needs beside the
  // options.
  return RunCommand(
      "velocity", kHelp, args, Parse,
      [&](const Options& options) { return Run(options, programFolder, out, err); }, out, err);
}

}  // namespace revevora
