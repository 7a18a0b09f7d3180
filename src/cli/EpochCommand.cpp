/*
 * Implements the epoch subcommand: Parse turns the argument words into an Options value and
 * rejects malformed or conflicting options as usage errors, and Run drives the EpochSheet of a
 * freshly started Program through reading, mode, date, epochs, ellipsoid, shifting and computing.
 * Run validates the zone and ellipsoid names before it touches the point file. It also checks that
 * every requested output has data before any file is written, so a refusal leaves the disk
 * unchanged. The NOKTA table is printed as CSV last, after the files are written. RunEpochCommand
 * hands both functions and the help text to RunCommand.
 */
#include "cli/EpochCommand.hpp"

#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "cli/Command.hpp"
#include "cli/TableCsv.hpp"
#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "geodesy/TransverseMercator.hpp"
#include "pointfiles/NumberText.hpp"
#include "pointfiles/PointFile.hpp"
#include "reports/ReportFiles.hpp"
#include "sheets/EllipsoidSheet.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"

namespace revevora {
namespace {

// Help text shared by EpochCommandHelp and RunCommand; the option names it lists must stay in step
// with the ones Parse accepts.
const char kHelp[] =
    "Kullanım: revevora-cli epoch --points DOSYA [seçenekler]\n"
    "\n"
    "Epok kaydırma sayfasının işlemlerini sırasıyla yürütür: nokta dosyasını okur,\n"
    "kaydırma tipini, ölçü tarihini ve epokları uygular, her satıra elipsoidi verir,\n"
    "öteler, coğrafi ve grid koordinatlarını hesaplar, istenen dosyaları yazar ve\n"
    "NOKTA tablosunu standart çıktıya CSV olarak (sütun adlarıyla başlık satırı, sayılar\n"
    "tam duyarlıkla ve '.' ile) basar.\n"
    "\n"
    "Seçenekler:\n"
    "  --points DOSYA        okunacak nokta dosyası (satır başına 4, 7 ya da 8 sözcük:\n"
    "                        No X Y Z [Vx Vy Vz [Epok]])\n"
    "  --mode 0|1            kaydırma tipi: 0 dayanak noktalarını ölçü epoğuna (varsayılan),\n"
    "                        1 yeni noktaları arşiv ref. epoğuna\n"
    "  --date YYYY-AA-GG     ortalama ölçü tarihi (tip 0'da EPOK2'ye, tip 1'de EPOK1'e)\n"
    "  --base-epoch E        dayanak nok. ref. epoğu, 0-2015 (yalnız tip 0; EPOK1)\n"
    "  --archive-epoch E     arşive esas ref. epoğu, 0-2015 (yalnız tip 1; EPOK2)\n"
    "  --ellipsoid AD        Elipsoid tablosundaki ad (varsayılan GRS80)\n"
    "  --zone DOM            dilim orta meridyeni: 24, 27, 30, 33, 36, 39, 42 ya da 45\n"
    "                        (verilmezse son noktanın boylamından bulunur)\n"
    "  --side left|right     coğrafi ve grid hesabı soldaki (varsayılan) ya da sağdaki\n"
    "                        koordinatlara göre\n"
    "  --shift               ötele\n"
    "  --compute             coğrafi ve grid koordinatlarını hesapla\n"
    "  --out DOSYA           koordinat dosyası yaz (.csv: virgülle, başka uzantı: boşlukla)\n"
    "  --view cartesian|grid --out ve --xlsx için görünüm: kartezyen (No X2 Y2 Z2) ya da\n"
    "                        grid (No Sağa Yukarı h); varsayılan --compute ile grid,\n"
    "                        yoksa cartesian\n"
    "  --xlsx DOSYA          görünümün Excel raporunu yaz\n"
    "  --decimal . | ,       nokta dosyasının ve yazılan koordinat dosyasının ondalık\n"
    "                        ayırıcısı (varsayılan '.'); seçeneklerdeki sayılar hep '.' ile\n"
    "  --help                bu metni göster\n"
    "\n"
    "Çıkış durumu: 0 tamam, 1 girdi reddedildi (o zaman hiçbir dosya yazılmaz),\n"
    "2 kullanım hatası.\n";

// Parsed options; optional members stay empty when the option is absent, so Run can tell an option
// that was not given from a default value.
struct Options {
  std::filesystem::path points;
  // Shift mode, 0 or 1, the only values Parse accepts; it decides which of the two reference epoch
  // options is allowed.
  int mode = 0;
  std::optional<std::chrono::year_month_day> date;
  std::optional<double> baseEpoch;
  std::optional<double> archiveEpoch;
  std::string ellipsoid = "GRS80";
  std::optional<int> zone;
  // 0 selects the left coordinates and 1 the right ones; Run checks column X1 for 0 and X2 for 1
  // before computing.
  int side = 0;
  bool shift = false;
  bool compute = false;
  std::optional<std::filesystem::path> out;
  // Left empty when not given, so that Run can default to grid with --compute and to cartesian
  // without it.
  std::optional<std::string> view;
  std::optional<std::filesystem::path> xlsx;
  // Separator for the point file and the written coordinate file only; numbers in options are
  // always parsed with '.'.
  char decimal = '.';
  bool help = false;
};

// Parses with '.' whatever --decimal says and rejects infinite or NaN results, so Run only sees
// finite epochs and zones; for example '2005.5' gives 2005.5.
double ParseOptionNumber(const std::string& option, const std::string& text) {
  const auto number = ParseNumber(text, '.');
  if (!number || !std::isfinite(static_cast<double>(*number)))
    throw UsageError(option + " için sayı beklenir: '" + text + "'");
  return static_cast<double>(*number);
}

// Accepts exactly ten characters with dashes at positions 4 and 7, and sscanf must convert exactly
// three fields. These format checks still let impossible days through, such as month 2 with day
// 30, and year_month_day::ok() rejects those.
std::chrono::year_month_day ParseDate(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char rest = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &rest) != 3)
    throw UsageError("--date YYYY-AA-GG biçiminde olmalıdır: '" + text + "'");
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                         std::chrono::day(d)};
  if (!date.ok()) throw UsageError("--date geçerli bir tarih değil: '" + text + "'");
  return date;
}

// Walks the words once, and a repeated option simply overwrites the earlier value. Rules that
// involve more than one option are checked only after the loop, so the order of options on the
// command line does not matter.
Options Parse(const std::vector<std::string>& args) {
  Options o;
  bool havePoints = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value so the loop never reads it as an option; an option given as the
    // last word is a usage error.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " bir değer bekler");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--points") {
      o.points = PathFromText(value());
      havePoints = true;
    } else if (a == "--mode") {
      const std::string& v = value();
      if (v != "0" && v != "1") throw UsageError("--mode 0 ya da 1 olmalıdır: '" + v + "'");
      o.mode = v == "1" ? 1 : 0;
    } else if (a == "--date") {
      o.date = ParseDate(value());
    } else if (a == "--base-epoch") {
      o.baseEpoch = ParseOptionNumber(a, value());
    } else if (a == "--archive-epoch") {
      o.archiveEpoch = ParseOptionNumber(a, value());
    } else if (a == "--ellipsoid") {
      o.ellipsoid = value();
    } else if (a == "--zone") {
      const double cm = ParseOptionNumber(a, value());
      // Requires a whole number within ±360 so the int cast cannot overflow; for example 27 passes
      // and 27.5 is rejected. Whether the meridian is in the zone list is checked later, in Run.
      if (cm != std::trunc(cm) || std::fabs(cm) > 360.0)
        throw UsageError("--zone bir tam sayı derece olmalıdır");
      o.zone = static_cast<int>(cm);
    } else if (a == "--side") {
      const std::string& v = value();
      if (v != "left" && v != "right") throw UsageError("--side left ya da right olmalıdır");
      o.side = v == "right" ? 1 : 0;
    } else if (a == "--shift") {
      o.shift = true;
    } else if (a == "--compute") {
      o.compute = true;
    } else if (a == "--out") {
      o.out = PathFromText(value());
    } else if (a == "--view") {
      const std::string& v = value();
      if (v != "cartesian" && v != "grid")
        throw UsageError("--view cartesian ya da grid olmalıdır");
      o.view = v;
    } else if (a == "--xlsx") {
      o.xlsx = PathFromText(value());
    } else if (a == "--decimal") {
      const std::string& v = value();
      if (v != "." && v != ",") throw UsageError("--decimal '.' ya da ',' olmalıdır");
      o.decimal = v[0];
    } else {
      throw UsageError("bilinmeyen seçenek: '" + a + "'");
    }
  }
  // --help returns before the required-option checks, so it works even without --points.
  if (o.help) return o;
  if (!havePoints) throw UsageError("--points DOSYA gerekli");
  // Each reference epoch edit is usable in one mode only, as in the window.
  if (o.mode == 0 && o.archiveEpoch)
    throw UsageError("--archive-epoch yalnız --mode 1 ile kullanılır");
  if (o.mode == 1 && o.baseEpoch) throw UsageError("--base-epoch yalnız --mode 0 ile kullanılır");
  // A view only shapes written files, so it needs a file target.
  if (o.view && !o.out && !o.xlsx) throw UsageError("--view, --out ya da --xlsx ile kullanılır");
  return o;
}

// Zone and ellipsoid are validated before the file is read. The mode is applied before
// ReadPointFile, and the date and epochs after it. Every output is checked for data, and the
// report is built into a temporary workbook, before any target file is touched.
int Run(const Options& o, const std::filesystem::path& programFolder, std::ostream& out,
        std::ostream& err) {
  // Program messages go to err through this interface; the separators chosen by --decimal govern
  // how the point file is read and how the coordinate file is written.
  CliUserInterface ui(err);
  Program program(ui);
  StartCommandLineProgram(program, programFolder,
                          o.decimal == ',' ? kTurkishSeparators : kPointSeparators);
  EpochSheet& sheet = program.Epoch();

  std::optional<int> zoneEntry;
  if (o.zone) {
    // The round trip rejects a meridian whose list entry carries a different meridian; for example
    // 27 must map to an entry whose meridian is again 27.
    zoneEntry = ZoneListEntry(*o.zone);
    if (!zoneEntry || ZoneListMeridian(*zoneEntry) != *o.zone)
      throw Refused("Dilim Orta Meridyeni listede yok: " + std::to_string(*o.zone) +
                    " (24, 27, 30, 33, 36, 39, 42 ya da 45 olabilir)");
  }
  const auto ellipsoidId = program.Ellipsoids().FindEllipsoidId(o.ellipsoid);
  if (!ellipsoidId) throw Refused("Elipsoid Bulunamadı: '" + o.ellipsoid + "'");

  sheet.grpKaydirmaTipiChanging(o.mode);
  try {
    sheet.ReadPointFile(o.points);
  } catch (const FileReadError& e) {
    throw Refused("'" + PathText(o.points) + "': " + e.what());
  }
  // The zone is first derived from the read coordinates, then replaced by the --zone entry when
  // one was given.
  sheet.DOMHesapla();
  if (zoneEntry) sheet.SetDOMEntry(zoneEntry);

  // These edits report failure by returning false; Run then returns the refused status directly
  // instead of throwing.
  if (o.date && !sheet.edOlcuTarihiDateTimeChange(o.date)) return kExitRefused;
  if (o.baseEpoch && !sheet.edDayanakRefEpokChange(o.baseEpoch)) return kExitRefused;
  if (o.archiveEpoch && !sheet.edArsivRefEpokChange(o.archiveEpoch)) return kExitRefused;
  sheet.ElipsoidSec(*ellipsoidId);

  if (o.shift) {
    // An empty NOKTA table is refused before actOteleUpdate is asked, so a false result there is
    // reported as the mode's reference epoch not being above zero.
    if (sheet.NoktaRows().empty()) throw Refused("Ötelenecek nokta yok: dosyada kullanılabilir satır yok");
    if (!sheet.actOteleUpdate())
      throw Refused(o.mode == 0 ? "Öteleme için Dayanak Nok. Ref. Epoğu (--base-epoch) 0'dan "
                                  "büyük olmalıdır"
                                : "Öteleme için Arşive Esas Ref. Epoğu (--archive-epoch) 0'dan "
                                  "büyük olmalıdır");
    sheet.actOteleExecute();
  }

  // The right side holds shifted coordinates, so choosing it requires X2 to have values, whether
  // or not --shift ran in this call.
  if (o.side == 1 && !sheet.ColumnHasValues("X2"))
    throw Refused("Sağdaki koordinatlar boş: önce ötelenmelidir (--shift)");
  sheet.rgCografiGridSecimChanging(o.side);
  if (o.compute) {
    // Checks the column of the chosen side: X1 for left, X2 for right.
    if (!sheet.ColumnHasValues(o.side == 0 ? "X1" : "X2"))
      throw Refused("Hesaplanacak nokta yok: dosyada kullanılabilir satır yok");
    sheet.actCalculateCogAndGridCoordinatesExecute();
  }

  // For example --compute without --view gives grid, while --shift alone gives cartesian.
  const std::string viewName = o.view.value_or(o.compute ? "grid" : "cartesian");
  const int view = viewName == "grid" ? EpochSheet::kGrid : EpochSheet::kEpokKaydirma;
  sheet.SetActiveView(view);
  if (o.out) {
    // Grid output needs GridX to have values, and cartesian output needs the shifted X2.
    if (!sheet.ColumnHasValues(view == EpochSheet::kGrid ? "GridX" : "X2"))
      throw Refused(view == EpochSheet::kGrid
                        ? "Yazılacak grid koordinatı yok: önce hesaplanmalıdır (--compute ve "
                          "bir dilim)"
                        : "Yazılacak kartezyen koordinat yok: önce ötelenmelidir (--shift)");
  }
  // The report is built into a temporary workbook, so a failure while building it leaves the
  // --xlsx target untouched; the copy happens only after all checks.
  TemporaryWorkbook workbook;
  if (o.xlsx) {
    // The grid report only requires ENLEM to have values, unlike --out, which requires GridX.
    if (!sheet.ColumnHasValues(view == EpochSheet::kGrid ? "ENLEM" : "X2"))
      throw Refused(view == EpochSheet::kGrid
                        ? "Rapor için coğrafi koordinat yok: önce hesaplanmalıdır (--compute)"
                        : "Rapor için ötelenmiş koordinat yok: önce ötelenmelidir (--shift)");
    workbook.Set(sheet.BuildExcelReport(view));
  }
  // Target paths are checked after all data checks and before the first write.
  CheckTargets({&o.out, &o.xlsx});

  // Everything is checked; now the files.
  if (o.out) sheet.WriteCoordinateFile(*o.out, view);
  if (o.xlsx) CopyFileByStream(workbook.File(), *o.xlsx);
  // NOKTA is printed only after every requested file has been written.
  WriteRowsCsv(sheet.Nokta(), out);
  out.flush();
  return kExitDone;
}

}  // namespace

const char* EpochCommandHelp() { return kHelp; }

int RunEpochCommand(const std::vector<std::string>& args,
                    const std::filesystem::path& programFolder, std::ostream& out,
                    std::ostream& err) {
  // Parse and Run go to RunCommand with the subcommand name and help text; the lambda supplies the
  // program folder and streams to Run.
  return RunCommand(
      "epoch", kHelp, args, Parse,
      [&](const Options& options) { return Run(options, programFolder, out, err); }, out, err);
}

}  // namespace revevora
