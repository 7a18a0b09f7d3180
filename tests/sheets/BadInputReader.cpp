// One reader run on one file in a process of its own, for the bad-input
// catalogue: the test measures what the reader holds (peak resident memory before
// and after the read) and sees a crash as a crash.
//
//   revevora_bad_input_reader READER FILE [PROGRAM_FOLDER]
//
// READER: lines, epoch (into NOKTA; needs PROGRAM_FOLDER), jeoformat (the import
// into jeoFormat) and jdf (a geodetic-format file; both need PROGRAM_FOLDER), common, system
// (transformation loaders), workbook, database (FILE is data.abs in a program
// folder: the check, then the tables opened). Prints "PEAK_BEFORE_KB PEAK_AFTER_KB
// COUNT" on standard output; a refused input exits 1 with the message on
// standard error.
#include <sys/resource.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "common/Error.hpp"
#include "data/ProgramDatabase.hpp"
#include "pointfiles/PointFile.hpp"
#include "reports/Workbook.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Program.hpp"
#include "support/ScriptedUi.hpp"
#include "transform/Donusum_2D.hpp"

namespace {

long PeakKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace revevora;
  if (argc < 3) return 2;
  const std::string reader = argv[1];
  const std::filesystem::path file = argv[2];
  long before = 0;
  long count = 0;
  try {
    if (reader == "epoch") {
      if (argc < 4) return 2;
      test::ScriptedUi ui;
      Program program(ui);
      program.SetProgramFolder(argv[3]);
      program.DbFilecontrol();
      program.CreateAndOpenTables();
      program.IlkAyarlamalar();
      before = PeakKb();
      program.Epoch().ReadPointFile(file);
      count = static_cast<int>(program.Epoch().NoktaRows().size());
    } else if (reader == "jeoformat" || reader == "jdf") {
      if (argc < 4) return 2;
      test::ScriptedUi ui;
      Program program(ui);
      program.SetProgramFolder(argv[3]);
      program.DbFilecontrol();
      program.CreateAndOpenTables();
      program.IlkAyarlamalar();
      before = PeakKb();
      if (reader == "jeoformat")
        program.JeoFormat().ReadPointFile(file);
      else
        program.JeoFormat().LoadJdf(file);
      count = program.JeoFormat().JeoFormat().RowCount();
    } else if (reader == "database") {
      ProgramDatabase database;
      before = PeakKb();
      database.DbFilecontrol(file.parent_path());
      database.CreateAndOpenTables();
      count = database.tbElipsoid.RecordCount();
    } else {
      before = PeakKb();
      if (reader == "lines") {
        count = static_cast<long>(ReadLines(file).size());
      } else if (reader == "common" || reader == "system") {
        TDonusum2D engine;
        if (reader == "common")
          engine.LoadCommonFile(file, kPointSeparators);
        else
          engine.LoadSystemFile(file, 1, kPointSeparators);
        count = engine.PointCount();
      } else if (reader == "workbook") {
        count = static_cast<long>(Workbook::Open(file).SheetCount());
      } else {
        return 2;
      }
    }
  } catch (const Error& e) {
    std::cout << before << ' ' << PeakKb() << ' ' << -1 << std::endl;
    std::cerr << e.what() << std::endl;
    return 1;
  }
  std::cout << before << ' ' << PeakKb() << ' ' << count << std::endl;
  return 0;
}
