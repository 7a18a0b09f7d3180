// revevora-cli: the sheets' operations driven from arguments, for batch work.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliProgram.hpp"
#include "cli/EpochCommand.hpp"
#include "cli/JeoFormatCommand.hpp"
#include "cli/TransformCommand.hpp"
#include "cli/VelocityCommand.hpp"
#include "common/Text.hpp"
#include "platform/StandardOutput.hpp"
#include "platform/ProgramProcess.hpp"
#include "sheets/Program.hpp"
#ifdef REVEVORA_CLI_PLOT
#include "cli/PlotCommand.hpp"
#endif

namespace {

// Top-level help. It goes to standard output for --help or -h. It goes to standard error after the
// "komut gerekli" line when no words are given. Each command prints its own options behind its own
// --help.
const char kHelp[] =
    "Kullanım: revevora-cli KOMUT [seçenekler]\n"
    "\n"
    "Revevora'nın sayfa işlemlerini pencere açmadan yürütür. Girdiler seçeneklerle\n"
    "adı verilen dosyalardır; sonuçlar dosyalara ya da standart çıktıya CSV olarak\n"
    "yazılır, iletiler standart hataya gider.\n"
    "\n"
    "Komutlar:\n"
    "  epoch      noktaları epoklar arasında öteler; coğrafi ve grid koordinatlarını\n"
    "             hesaplar (Epok Kaydırma İşlemleri)\n"
    "  velocity   yeni noktaların hızlarını seçili TUTGA noktalarından kestirir\n"
    "             (Hız Kestirimi)\n"
    "  jeoformat  nokta dosyasından ya da .Jdf dosyasından jeoFormat tablosunu doldurur;\n"
    "             HGK, TKGM ve TKGM - A4 formlarını ve .Jdf dosyasını yazar\n"
    "             (Jeodezik Formatlar)\n"
    "  transform  iki düzlem sistemi arasında 2B Helmert ya da afin dönüşümünü elle\n"
    "             ya da otomatik birleşim aramasıyla hesaplar (Dönüşüm Testi)\n"
    "  plot       grafik ekranının çizimini PNG dosyasına yazar\n"
    "\n"
    "Her komutun seçenekleri için: revevora-cli KOMUT --help\n"
    "\n"
    "Seçenekler:\n"
    "  -h, --help  bu yardımı yazar\n"
    "  --version   sürümü, lisansı ve pencere programının kullandığı veri dosyasını\n"
    "              (data.abs) yazar\n"
    "\n"
    "Çıkış durumu: 0 tamam, 1 girdi reddedildi, 2 kullanım hatası.\n";

// Declared ahead so main can stand above it. It chooses the command by the first word alone and
// hands on the remaining words unchanged.
int Run(const std::vector<std::string>& args);

}  // namespace

// A table that did not reach standard output whole fails the run, whatever the
// command said: a script must not go on with a cut table.
int main(int argc, char** argv) {
  // Unties the C++ streams from C stdio so std::cout buffers on its own. Output here is written
  // through std::cout and std::cerr only.
  std::ios::sync_with_stdio(false);
  revevora::UseUtf8Console();
  // Set up before any command runs, because the check after Run reads StandardOutputFailure to
  // learn whether anything written during the run was lost.
  revevora::UseCheckedStandardOutput();
  const int status = Run(revevora::Utf8Arguments(argc, argv));
  // A non-empty failure text overrides whatever status the command returned, even kExitDone. A
  // script then sees kExitRefused and never treats a cut table as complete.
  if (const std::string failure = revevora::StandardOutputFailure(); !failure.empty()) {
    std::cerr << "Hata: sonuçlar standart çıktıya yazılamadı (" << failure
              << "); çıktı eksik.\n";
    std::cerr.flush();
    return revevora::kExitRefused;
  }
  return status;
}

namespace {

// Commands are matched by exact, case-sensitive comparison of args[0]. Options such as --help
// count only as the first word. Later words belong to the chosen command.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << "revevora-cli: komut gerekli\n" << kHelp;
    return revevora::kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kHelp;
    return revevora::kExitDone;
  }
  if (args[0] == "--version") {
    // The data file is named from the folder of the running program, the same way the window names
    // it, so both report the same path.
    const std::filesystem::path programFolder = revevora::RunningProgramFolder();
    const std::filesystem::path dataFile = revevora::WindowDataFile(programFolder);
    std::error_code ec;
    // exists is called with an error_code, so a file that cannot be examined is reported as "
    // (henüz yok)" instead of throwing out of --version.
    std::cout << "revevora-cli " REVEVORA_VERSION "\n"
              << revevora::Program::kLicenceLine << "\n"
              << revevora::Program::HakkindaDataFileLine(dataFile)
              << (std::filesystem::exists(dataFile, ec) ? "" : " (henüz yok)") << "\n"
              << "Program klasörü: " << revevora::PathText(programFolder) << "\n";
    return revevora::kExitDone;
  }
  if (args[0] == "epoch") {
    // Every command gets a fresh copy of the words after its name, plus the program folder and the
    // two standard streams. Its return value becomes the exit status unless standard output
    // failed.
    return revevora::RunEpochCommand({args.begin() + 1, args.end()},
                                     revevora::RunningProgramFolder(), std::cout, std::cerr);
  }
  if (args[0] == "jeoformat") {
    return revevora::RunJeoFormatCommand({args.begin() + 1, args.end()},
                                         revevora::RunningProgramFolder(), std::cout, std::cerr);
  }
  if (args[0] == "velocity") {
    return revevora::RunVelocityCommand({args.begin() + 1, args.end()},
                                        revevora::RunningProgramFolder(), std::cout, std::cerr);
  }
  if (args[0] == "transform") {
    return revevora::RunTransformCommand({args.begin() + 1, args.end()},
                                         revevora::RunningProgramFolder(), std::cout, std::cerr);
  }
#ifdef REVEVORA_CLI_PLOT
  // This branch is compiled only with REVEVORA_CLI_PLOT. Without it, "plot" falls through to the
  // unknown-command message below.
  if (args[0] == "plot") {
    return revevora::RunPlotCommand({args.begin() + 1, args.end()},
                                    revevora::RunningProgramFolder(), std::cout, std::cerr);
  }
#endif
  // An unrecognised first word is a usage error. Nothing is written to standard output.
  std::cerr << "revevora-cli: bilinmeyen komut: '" << args[0] << "'\n"
            << "Yardım için: revevora-cli --help\n";
  return revevora::kExitUsage;
}

}  // namespace
