#pragma once
// What the fuzz targets share: the readers under test take files by name, so each
// input is written to a file of the process's own in a memory-backed folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace revevora::fuzz {

// A folder of this process's own, in /dev/shm when there is one (no disk writes
// at a hundred thousand inputs a second), removed at exit.
inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path f = base / ("revevora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    static const std::filesystem::path removeAtExit = f;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return f;
  }();
  return folder;
}

inline std::filesystem::path WriteInput(std::string_view name, std::string_view bytes) {
  const std::filesystem::path file = WorkFolder() / std::filesystem::path(std::string(name));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::abort();
  return file;
}

inline std::string ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A broken invariant: abort so that libFuzzer keeps the input as a crash.
#define REVEVORA_FUZZ_CHECK(condition) \
  do {                                 \
    if (!(condition)) std::abort();    \
  } while (false)

}  // namespace revevora::fuzz
