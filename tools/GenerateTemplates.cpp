// Writes the report templates into a program folder:
//   revevora-templates <program folder>
// Each file is written under a temporary name and renamed when complete, so an
// interrupted build never leaves a broken template behind.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Templates.hpp"

namespace {

// Target path relative to the program folder, and the writer, which returns true only when its
// workbook closed without error.
struct Entry {
  const char* file;
  bool (*write)(const std::string&);
};

// Written in this order; the first failure stops the run, leaving templates already renamed in
// place and later ones unwritten.
const Entry kTemplates[] = {
    {"HizHesabi.xlsx", revevora::tools::WriteHizHesabi},
    {"TutgaEpokKaydir.xlsx", revevora::tools::WriteTutgaEpokKaydir},
    {"C1C2EpokKaydir.xlsx", revevora::tools::WriteC1C2EpokKaydir},
    {"GRID_KART_COG.xlsx", revevora::tools::WriteGridKartCog},
    {"Uyusum_Helmert2D.xlsx", revevora::tools::WriteUyusumHelmert2D},
    {"Uyusum_Affine2D.xlsx", revevora::tools::WriteUyusumAffine2D},
    {"JeodezikFormatlar/hgk_format.xlsx", revevora::tools::WriteHgkFormat},
    {"JeodezikFormatlar/TKGM_format.xlsx", revevora::tools::WriteTkgmFormat},
    {"JeodezikFormatlar/sirali_koord.xlsx", revevora::tools::WriteSiraliKoord},
    {"JeodezikFormatlar/TKGM_A4_format.xlsx", revevora::tools::WriteTkgmA4Format},
};

}  // namespace

int main(int argc, char** argv) {
  // Exit codes: 2 for a wrong call, 1 when a template fails, 0 when all are written.
  if (argc != 2) {
    std::fprintf(stderr, "Kullanım: %s <program klasörü>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // The error is ignored here: if the folder cannot be made, the first write into it fails and is
  // reported there.
  std::filesystem::create_directories(folder / "JeodezikFormatlar", ec);
  for (const Entry& entry : kTemplates) {
    const std::filesystem::path target = folder / entry.file;
    std::filesystem::path partial = target;
    // For "HizHesabi.xlsx" the work file is "HizHesabi.xlsx.yaziliyor.xlsx", beside the target.
    partial += ".yaziliyor.xlsx";
    bool written = false;
    try {
      written = entry.write(partial.string());
    } catch (const std::exception&) {
      written = false;
    }
    if (!written) {
      std::filesystem::remove(partial, ec);
      std::fprintf(stderr, "%s yazılamadı!\n", target.string().c_str());
      return 1;
    }
    // rename clears ec on success, so an error left from create_directories does not end the run;
    // an existing template is replaced.
    std::filesystem::rename(partial, target, ec);
    if (ec) {
      std::fprintf(stderr, "%s yazılamadı!\n", target.string().c_str());
      return 1;
    }
  }
  return 0;
}
