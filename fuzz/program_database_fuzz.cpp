// The check of an existing data.abs: mutated SQLite files put where the program
// keeps its database. A refused file must be left byte for byte as it was; an
// accepted one is read through the Elipsoid table without a fault.
#include "FuzzSupport.hpp"
#include "data/ProgramDatabase.hpp"

using namespace revevora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = fuzz::WorkFolder() / "program";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "data.abs";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  {
    ProgramDatabase program;
    try {
      program.DbFilecontrol(folder);
    } catch (const Error&) {
      REVEVORA_FUZZ_CHECK(fuzz::ReadBack(file) == bytes);
      return 0;
    }
    try {
      program.tbElipsoid.Open();
      for (program.tbElipsoid.First(); !program.tbElipsoid.Eof(); program.tbElipsoid.Next()) {
      }
    } catch (const Error&) {
    }
  }
  return 0;
}
