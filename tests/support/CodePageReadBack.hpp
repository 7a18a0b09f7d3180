#pragma once
// A file's bytes decoded by Python's codecs, an oracle independent of the
// program's own code-page table: what a Windows program reading the file in the
// Turkish code page sees.
#include <filesystem>
#include <string>

namespace revevora::test {

// The file read as Windows-1254 ("cp1254"), returned as UTF-8. Throws
// std::runtime_error when Python refuses a byte (one the code page leaves
// undefined).
std::string DecodeCp1254(const std::filesystem::path& file);

}  // namespace revevora::test
