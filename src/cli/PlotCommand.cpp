/*
 * Implements the plot subcommand, which draws the graphic screen's points into a PNG file, an SVG
 * file or both. Mode 1 reads TUTGA and new points into the VelocitySheet and needs a zone detected
 * from them. Mode 2 loads Helmert points through the TransformSheet into the program database. An
 * optional --select ticks the named rows through the sheets and tables and refuses names it cannot
 * find. Run then builds a PlotModel and scene, renders every requested output in memory, and
 * replaces files only after all renderings succeeded.
 */
#include "cli/PlotCommand.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "cli/Command.hpp"
#include "cli/EpochCommand.hpp"
#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "platform/FileReplace.hpp"
#include "plot/PlotImage.hpp"
#include "plot/PlotModel.hpp"
#include "plot/PlotSvg.hpp"
#include "pointfiles/PointFile.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

namespace {

const char kHelp[] =
    "Kullanım:\n"
    "  revevora-cli plot --mode 1 [--tutga DOSYA] [--new DOSYA] [--select all|N1,N2,…]\n"
    "                    (--png DOSYA | --svg DOSYA) [--size N] [--decimal . | ,]\n"
    "  revevora-cli plot --mode 2 (--common DOSYA | --sys1 DOSYA [--sys2 DOSYA])\n"
    "                    [--select all|N1,N2,…] (--png DOSYA | --svg DOSYA) [--size N]\n"
    "                    [--decimal . | ,]\n"
    "\n"
    "Grafik ekranının çizimini bir PNG ya da SVG dosyasına yazar: siyah zemin üzerinde\n"
    "noktalar, seçili noktalar dolu, tüm noktalar ekranı kaplayacak biçimde.\n"
    "\n"
    "  --mode 1       Hız Kestirimi: TUTGA noktaları (--tutga, No X Y Z Vx Vy Vz\n"
    "                 [Epok]) ve yeni noktalar (--new, No X Y Z); dilim verilerden\n"
    "                 bulunur; 2 ile 7 arası seçili TUTGA noktasının çevresi çizilir\n"
    "  --mode 2       Helmert 2D Dönüşüm: ortak nokta dosyası (--common, No Y1 X1 Y2\n"
    "                 X2) ya da sistem dosyaları (--sys1, --sys2; No Y X); 1. sistem\n"
    "                 koordinatları çizilir\n"
    "  --select       seçilecek noktalar: all (mod 1'de iki tablonun hepsi) ya da\n"
    "                 virgülle ayrılmış numaralar; verilmezse hiçbiri seçilmez\n"
    "  --png DOSYA    yazılacak resim (PNG)\n"
    "  --svg DOSYA    yazılacak çizim (SVG); ikisi birlikte de verilebilir\n"
    "  --size N       resmin bir kenarı, piksel (varsayılan 500; 50 … 10000)\n"
    "  --decimal      dosyalardaki ondalık ayıracı (varsayılan '.')\n"
    "\n"
    "Çıkış durumu: 0 yazıldı, 1 girdi reddedildi (hiçbir dosya yazılmaz),\n"
    "2 kullanım hatası.\n";

struct Options {
  // 0 until --mode is given; Parse then requires 1 or 2.
  int mode = 0;
  // points holds the --new file of mode 1.
  std::optional<std::filesystem::path> tutga, points, common, sys1, sys2, png, svg;
  // Present whenever --select was given; with 'all' it is an empty set and selectAll is true, so
  // readers must test selectAll before looking names up.
  std::optional<std::set<std::string>> select;  // none given: nothing selected
  bool selectAll = false;
  // Image edge in pixels, 50 to 10000; Run also scales the drawing dpi from it.
  int size = 500;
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
    } else if (a == "--mode") {
      const std::string& v = value();
      if (v != "1" && v != "2") throw UsageError("--mode 1 ya da 2 olmalıdır");
      // Turns the single validated digit into the number 1 or 2.
      o.mode = v[0] - '0';
    } else if (a == "--tutga") {
      o.tutga = PathFromText(value());
    } else if (a == "--new") {
      o.points = PathFromText(value());
    } else if (a == "--common") {
      o.common = PathFromText(value());
    } else if (a == "--sys1") {
      o.sys1 = PathFromText(value());
    } else if (a == "--sys2") {
      o.sys2 = PathFromText(value());
    } else if (a == "--png") {
      o.png = PathFromText(value());
    } else if (a == "--svg") {
      o.svg = PathFromText(value());
    } else if (a == "--size") {
      const std::string& v = value();
      std::size_t used = 0;
      int n = 0;
      try {
        // stoi accepts a numeric prefix, so used must cover the whole word: '500px' stops after 3
        // characters and is rejected. Non-numbers and values outside int make stoi throw, which
        // also ends as used 0 and a rejection.
        n = std::stoi(v, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != v.size() || n < 50 || n > 10000)
        throw UsageError("--size 50 ile 10000 arasında bir tam sayı olmalıdır: '" + v + "'");
      o.size = n;
    } else if (a == "--select") {
      const std::string& v = value();
      // 'all' leaves the set empty and skips the split. Otherwise the word is split at commas, so
      // 'A,B' gives {A, B}, and 'A,,B' or a trailing comma yields an empty name and a usage error.
      // Duplicate names collapse in the set.
      o.selectAll = v == "all";
      o.select.emplace();
      if (o.selectAll) continue;
      std::size_t start = 0;
      while (true) {
        const auto comma = v.find(',', start);
        // For the last piece comma is npos, and substr with npos as the length takes the rest of
        // the word.
        const std::string name =
            v.substr(start, comma == std::string::npos ? comma : comma - start);
        if (name.empty()) throw UsageError("--select boş nokta numarası içeriyor");
        o.select->insert(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--decimal") {
      const std::string& v = value();
      if (v != "." && v != ",") throw UsageError("--decimal '.' ya da ',' olmalıdır");
      o.decimal = v[0];
    } else {
      throw UsageError("bilinmeyen seçenek: '" + a + "'");
    }
  }
  if (o.help) return o;
  if (o.mode == 0) throw UsageError("--mode 1 ya da 2 gerekli");
  if (!o.png && !o.svg) throw UsageError("--png ya da --svg DOSYA gerekli");
  // Each mode rejects the other mode's source options and needs at least one of its own. Mode 2
  // takes --common or --sys1, and --sys2 alone is rejected because --sys1 is missing.
  if (o.mode == 1) {
    if (o.common || o.sys1 || o.sys2)
      throw UsageError("--common, --sys1 ve --sys2 yalnızca --mode 2 ile kullanılır");
    if (!o.tutga && !o.points) throw UsageError("--mode 1 için --tutga ya da --new gerekli");
  } else {
    if (o.tutga || o.points) throw UsageError("--tutga ve --new yalnızca --mode 1 ile kullanılır");
    if (o.common && (o.sys1 || o.sys2))
      throw UsageError("--common ile --sys1/--sys2 birlikte kullanılamaz");
    if (!o.common && !o.sys1) throw UsageError("--mode 2 için --common ya da --sys1 gerekli");
  }
  return o;
}

// Flips nothing twice: SEC := true for every named row (all when `all`); returns
// the names found.
std::set<std::string> SelectRows(Table& table, const char* column, const Options& o) {
  // Rows are matched on the string value of the given column. Every matched name is returned,
  // including rows that were already ticked. Only unticked rows are positioned with MoveTo, then
  // edited and posted, so the change lands on that row.
  std::set<std::string> found;
  const int index = table.FieldByName(column).Index();
  const int sec = table.FieldByName("SEC").Index();
  for (int row = 0; row < table.RecordCount(); ++row) {
    const std::string no = ValueAsString(table.ValueAt(row, index));
    // o.select is dereferenced only when not selecting all; both callers run this only when
    // --select was given.
    const bool take = o.selectAll || o.select->count(no) > 0;
    if (!take) continue;
    found.insert(no);
    if (ValueAsInteger(table.ValueAt(row, sec)) != 0) continue;
    table.MoveTo(row);
    table.Edit();
    table.FieldByName("SEC").SetBoolean(true);
    table.Post();
  }
  return found;
}

// The same over one of the velocity sheet's point lists, ticked through the sheet.
std::set<std::string> SelectRows(VelocitySheet& sheet, VelocitySheet::PointList which,
                                 const Options& o) {
  std::set<std::string> found;
  // The point list is copied once, and SetSelected is addressed by row index into that copy, so it
  // relies on the sheet keeping the same order.
  const std::vector<PlotSourcePoint> points = which == VelocitySheet::kReferencePoints
                                                  ? sheet.ReferencePlotPoints()
                                                  : sheet.NewPlotPoints();
  for (std::size_t row = 0; row < points.size(); ++row) {
    const std::string& no = points[row].number;
    const bool take = o.selectAll || o.select->count(no) > 0;
    if (!take) continue;
    found.insert(no);
    if (points[row].selected) continue;
    sheet.SetSelected(which, static_cast<int>(row), true);
  }
  return found;
}

// With 'all' there are no names to miss; otherwise the first requested name absent from every
// searched list refuses the run.
void CheckAllFound(const Options& o, const std::set<std::string>& found) {
  if (o.selectAll) return;
  for (const std::string& name : *o.select)
    if (!found.count(name)) throw Refused("'" + name + "' numaralı nokta çizilecek noktalarda yok");
}

void ReadVelocityPoints(Program& program, const Options& o) {
  VelocitySheet& sheet = program.Velocity();
  // Read errors become refusals that name the offending file.
  const auto read = [&](const std::filesystem::path& file, bool tutga) {
    try {
      if (tutga)
        sheet.ReadTutgaFile(file);
      else
        sheet.ReadNewPointFile(file, 0);
    } catch (const FileReadError& e) {
      throw Refused("'" + PathText(file) + "': " + e.what());
    }
  };
  if (o.tutga) read(*o.tutga, true);
  if (o.points) read(*o.points, false);
  // The zone as the sheet detects it after each read, the last read winning.
  if (o.tutga) sheet.DetectTutgaZone();
  if (o.points) sheet.DetectNewPointZone();
  // Without a detected zone the run is refused; otherwise the detected entry is applied through
  // cbDOMChange before any selection.
  if (!sheet.DOMEntry())
    throw Refused("Noktaların dilimi bulunamadı: boylamları 22.5° ile 46.5° arasında olmalıdır");
  sheet.cbDOMChange(sheet.DOMEntry());
  if (o.select) {
    // Names are looked up in both lists and merged, so a name found in either list counts as
    // found.
    std::set<std::string> found = SelectRows(sheet, VelocitySheet::kReferencePoints, o);
    found.merge(SelectRows(sheet, VelocitySheet::kNewPoints, o));
    CheckAllFound(o, found);
  }
}

// HELMERT2D through the transformation sheet's own loads; its row edit carries
// each selection into the engine, as a click in the window does.
void ReadTransformationPoints(Program& program, const Options& o) {
  TransformSheet& sheet = program.Transform();
  // Wraps each loader so that any Error, not only a read error, becomes a refusal naming that
  // file.
  const auto load = [&](const std::filesystem::path& file, auto&& loader) {
    try {
      loader();
    } catch (const Error& e) {
      throw Refused("'" + PathText(file) + "': " + e.what());
    }
  };
  if (o.common) {
    // --common loads everything from one file; otherwise system 1 is loaded, then system 2 if it
    // was given.
    load(*o.common, [&] { sheet.LoadAllFromFile(*o.common); });
  } else {
    load(*o.sys1, [&] { sheet.LoadHelmertSys1(*o.sys1); });
    if (o.sys2) load(*o.sys2, [&] { sheet.LoadHelmertSys2(*o.sys2); });
  }
  // The selection is applied to tbHelmert rows matched through NOKNO.
  if (o.select) CheckAllFound(o, SelectRows(program.Db().tbHelmert, "NOKNO", o));
}

// QtGui draws text only with an application object; a headless one will do. Its
// notes about the session (no runtime folder …) would only crowd the tool's own
// messages on standard error. On Windows the headless plugin finds none of the
// system's fonts (the labels would be boxes); Windows' own plugin needs no window
// and reads them, so it draws there.
#ifdef _WIN32
constexpr const char* kDrawingPlatform = "windows";
#else
constexpr const char* kDrawingPlatform = "offscreen";
#endif

void EnsureGuiApplication() {
  // The application is created at most once per process, and an existing Qt application of any
  // kind is reused.
  if (QCoreApplication::instance()) return;
  // Drops debug, info and warning messages and prints only critical and fatal ones to standard
  // error.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fputs((text + "\n").toLocal8Bit(), stderr);
  });
  // argc and argv are static because QGuiApplication keeps references to them for its whole life;
  // the three words pass '-platform' and the chosen plugin, and the null pointer ends argv.
  static int argc = 3;
  static char name[] = "revevora-cli", platform[] = "-platform";
  static std::string plugin = kDrawingPlatform;
  static char* argv[] = {name, platform, plugin.data(), nullptr};
  // A function-local static, built on the first call and kept until the program exits.
  static QGuiApplication app(argc, argv);
}

int Run(const Options& o, const std::filesystem::path& programFolder, std::ostream& err) {
  // Targets are checked before any input is read, so a bad output path fails before the files are
  // loaded.
  CheckTargets({&o.png, &o.svg});
  CliUserInterface ui(err);
  Program program(ui);
  const Separators sep = o.decimal == ',' ? kTurkishSeparators : kPointSeparators;
  StartCommandLineProgram(program, programFolder, sep);
  if (o.mode == 1) {
    ReadVelocityPoints(program, o);
  } else {
    ReadTransformationPoints(program, o);
  }
  // The same millimetres as the window on a 96-dpi display, on an image of the
  // size asked for: a larger image is the same drawing, finer.
  const double dpi = 96.0 * o.size / 500.0;
  // The model reads both the database and the velocity sheet, and mode chooses between them; a
  // false Show is refused as having nothing to draw.
  PlotModel model(program.Db(), program.Velocity(), o.mode, dpi, dpi, o.size);
  if (!model.Show())
    throw Refused("Çizilecek nokta yok: dosyalarda koordinatı olan nokta bulunamadı");
  const TPlotScene scene = model.DrawPlot();
  // Both files are made before either is written.
  QByteArray png;
  if (o.png) {
    // EnsureGuiApplication is called only on the PNG path.
    EnsureGuiApplication();
    const QImage image = PaintPlot(scene, model);
    // The PNG is encoded into the png byte array in memory; a failed encode refuses the run before
    // any file is written.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw Refused("Resim oluşturulamadı");
  }
  const std::string svg = o.svg ? PlotSvg(scene, model) : std::string();
  // Files are replaced only after both renderings have succeeded, the PNG first and then the SVG.
  if (o.png)
    ReplaceFileContents(*o.png,
                        std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  if (o.svg) ReplaceFileContents(*o.svg, svg);
  return kExitDone;
}

}  // namespace

int RunPlotCommand(const std::vector<std::string>& args, const std::filesystem::path& programFolder,
                   std::ostream& out, std::ostream& err) {
  // out is passed to RunCommand only; Run itself writes nothing to standard output.
  return RunCommand(
      "plot", kHelp, args, Parse,
      [&](const Options& options) { return Run(options, programFolder, err); }, out, err);
}

}  // namespace revevora
