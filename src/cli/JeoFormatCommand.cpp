/*
 * Implements the jeoformat subcommand. Parse accepts exactly one source, a point file or a .Jdf
 * file; it requires --form and --out to come together and allows --sheet50 only with tkgm-a4. Run
 * loads the source into the JeoFormatSheet of a fresh Program and turns read and load failures
 * into refusals. It then checks the targets and builds the requested Excel form into a temporary
 * workbook. The table's CSV is rendered into memory before the .Jdf and the workbook are written,
 * and it is printed only after both writes.
 */
#include "cli/JeoFormatCommand.hpp"

#include <optional>
#include <sstream>
#include <system_error>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "cli/Command.hpp"
#include "cli/EpochCommand.hpp"
#include "cli/TableCsv.hpp"
#include "common/Error.hpp"
#include "common/Text.hpp"
#include "pointfiles/PointFile.hpp"
#include "reports/ReportFiles.hpp"
#include "sheets/JdfFile.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Program.hpp"

namespace revevora {
namespace {

const char kHelp[] =
    "Kullanım: revevora-cli jeoformat (--points DOSYA | --jdf DOSYA) [seçenekler]\n"
    "\n"
    "Jeodezik formatlar sayfasının işlemlerini yürütür: nokta dosyasını okur (coğrafi ve\n"
    "grid koordinatları, dilimler ve paftalar GRS80 üzerinde hesaplanır) ya da bir\n"
    "jeodezik format dosyasını (.Jdf) yükler, istenen dosyaları yazar ve jeoFormat\n"
    "tablosunu standart çıktıya CSV olarak (sütun adlarıyla başlık satırı, sayılar tam\n"
    "duyarlıkla ve '.' ile, enlem ve boylam radyan) basar.\n"
    "\n"
    "Seçenekler:\n"
    "  --points DOSYA        okunacak nokta dosyası (satır başına 4-14 sözcük: No X Y Z\n"
    "                        [Vx Vy Vz [Epok [SigEnlem SigBoylam SigH [SigX SigY SigZ]]]])\n"
    "  --jdf DOSYA           yüklenecek jeodezik format dosyası; yalnız programın yazdığı\n"
    "                        biçimdeki INSERT komutları okunur, başka her şey dosyayı\n"
    "                        reddettirir\n"
    "  --save-jdf DOSYA      tabloyu jeodezik format dosyasına yaz\n"
    "  --form hgk|tkgm|sirali|tkgm-a4\n"
    "                        Excel formu: HGK, TKGM, Sıralı Koordine Özet ya da TKGM - A4\n"
    "                        (sayfa başına on nokta)\n"
    "  --sheet50 AD          TKGM - A4 yalnız bu 1:50 000 paftanın noktalarıyla (örn.\n"
    "                        I29-b)\n"
    "  --out DOSYA.xlsx      formun yazılacağı dosya (--form ile gerekli)\n"
    "  --decimal . | ,       nokta dosyasının ondalık ayırıcısı ve formlardaki metinler\n"
    "                        (varsayılan '.'); .Jdf dosyaları hep '.' kullanır\n"
    "  --help                bu metni göster\n"
    "\n"
    "Çıkış durumu: 0 tamam, 1 girdi reddedildi (o zaman hiçbir şey yazılmaz ve\n"
    "basılmaz), 2 kullanım hatası.\n";

// After Parse, exactly one of points and jdf is set, and form and out are either both set or both
// empty.
struct Options {
  std::optional<std::filesystem::path> points;
  std::optional<std::filesystem::path> jdf;
  std::optional<std::filesystem::path> saveJdf;
  std::optional<std::string> form;
  std::optional<std::string> sheet50;
  std::optional<std::filesystem::path> out;
  char decimal = '.';
  bool help = false;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " bir değer bekler");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--points") {
      o.points = PathFromText(value());
    } else if (a == "--jdf") {
      o.jdf = PathFromText(value());
    } else if (a == "--save-jdf") {
      o.saveJdf = PathFromText(value());
    } else if (a == "--form") {
      const std::string& v = value();
      if (v != "hgk" && v != "tkgm" && v != "sirali" && v != "tkgm-a4")
        throw UsageError("--form hgk, tkgm, sirali ya da tkgm-a4 olmalıdır: '" + v + "'");
      o.form = v;
    } else if (a == "--sheet50") {
      o.sheet50 = value();
    } else if (a == "--out") {
      o.out = PathFromText(value());
    } else if (a == "--decimal") {
      const std::string& v = value();
      if (v != "." && v != ",") throw UsageError("--decimal '.' ya da ',' olmalıdır");
      o.decimal = v[0];
    } else {
      throw UsageError("bilinmeyen seçenek: '" + a + "'");
    }
  }
  if (o.help) return o;
  if (!o.points && !o.jdf) throw UsageError("--points DOSYA ya da --jdf DOSYA gerekli");
  if (o.points && o.jdf) throw UsageError("--points ile --jdf birlikte kullanılmaz");
  if (o.form && !o.out) throw UsageError("--form için --out DOSYA.xlsx gerekli");
  if (o.out && !o.form) throw UsageError("--out yalnız --form ile kullanılır");
  // An empty optional compares not-equal to a string, so --sheet50 without any --form is rejected
  // as well.
  if (o.sheet50 && o.form != "tkgm-a4")
    throw UsageError("--sheet50 yalnız --form tkgm-a4 ile kullanılır");
  return o;
}

int Run(const Options& o, const std::filesystem::path& programFolder, std::ostream& out,
        std::ostream& err) {
  CliUserInterface ui(err);
  Program program(ui);
  StartCommandLineProgram(program, programFolder,
                          o.decimal == ',' ? kTurkishSeparators : kPointSeparators);
  JeoFormatSheet& sheet = program.JeoFormat();

  if (o.points) {
    try {
      sheet.ReadPointFile(*o.points);
    } catch (const FileReadError& e) {
      throw Refused("'" + PathText(*o.points) + "': " + e.what());
    }
  } else {
    try {
      sheet.LoadJdf(*o.jdf);
    } catch (const FileReadError& e) {
      // Both kinds of load failure are prefixed with the sheet's load-failure message; a read
      // error also names the file, while a refused .Jdf carries its own explanation.
      throw Refused(std::string(JeoFormatSheet::kLoadFailed) + "\n'" + PathText(*o.jdf) +
                    "': " + e.what());
    } catch (const JdfRefusedError& e) {
      throw Refused(std::string(JeoFormatSheet::kLoadFailed) + "\n" + e.what());
    }
  }

  // Targets are checked after the source has loaded, but before any form is built or any file is
  // written.
  CheckTargets({&o.saveJdf, &o.out});

  TemporaryWorkbook workbook;
  if (o.form) {
    // An empty table is refused before building, for every kind of form.
    if (sheet.JeoFormat().RowCount() == 0) throw Refused("Forma yazılacak nokta yok: tablo boş");
    if (*o.form == "tkgm-a4") {
      // A null result means the sheet declined to build the workbook and has already reported why,
      // so only the refused status is returned.
      const auto book = sheet.BuildTkgmA4Workbook(o.sheet50);
      if (!book) return kExitRefused;  // the message went to standard error
      workbook.Set(*book);
    } else {
      // hgk and tkgm map to their own constants; any other value reaching this branch is sirali,
      // because tkgm-a4 took the branch above.
      workbook.Set(sheet.BuildFormReport(*o.form == "hgk"    ? JeoFormatSheet::kFormHgk
                                         : *o.form == "tkgm" ? JeoFormatSheet::kFormTkgm
                                                             : JeoFormatSheet::kFormSirali));
    }
  }

  // The CSV is made before any file is written, so a failure prints and writes
  // nothing.
  std::ostringstream csv;
  WriteRowsCsv(sheet.JeoFormat(), csv);
  // The .Jdf is written before the workbook is copied, and standard output gets the CSV only after
  // both.
  if (o.saveJdf) sheet.SaveJdf(*o.saveJdf);
  if (o.out) CopyFileByStream(workbook.File(), *o.out);
  out << csv.str();
  out.flush();
  return kExitDone;
}

}  // namespace

const char* JeoFormatCommandHelp() { return kHelp; }

int RunJeoFormatCommand(const std::vector<std::string>& args,
                        const std::filesystem::path& programFolder, std::ostream& out,
                        std::ostream& err) {
  // Parse and Run go to RunCommand with the subcommand name and help text; Run receives the folder
  // and both streams through the lambda.
  return RunCommand(
      "jeoformat", kHelp, args, Parse,
      [&](const Options& options) { return Run(options, programFolder, out, err); }, out, err);
}

}  // namespace revevora
