#pragma once
// The ten report templates; each writer returns false when the file could not
// be written.
#include <string>

namespace revevora::tools {

// Beside the program.
bool WriteHizHesabi(const std::string& file);
bool WriteTutgaEpokKaydir(const std::string& file);
bool WriteC1C2EpokKaydir(const std::string& file);
bool WriteGridKartCog(const std::string& file);
bool WriteUyusumHelmert2D(const std::string& file);
bool WriteUyusumAffine2D(const std::string& file);

// In JeodezikFormatlar/.
bool WriteHgkFormat(const std::string& file);
bool WriteTkgmFormat(const std::string& file);
bool WriteSiraliKoord(const std::string& file);
bool WriteTkgmA4Format(const std::string& file);

}  // namespace revevora::tools
