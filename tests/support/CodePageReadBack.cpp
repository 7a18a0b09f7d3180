/*
 * Hands the file to Python, which decodes its bytes as cp1254 and writes them back out as UTF-8.
 */
#include "support/CodePageReadBack.hpp"

#include "support/RunPython.hpp"

namespace revevora::test {

std::string DecodeCp1254(const std::filesystem::path& file) {
  return RunPython(
      "-c 'import sys; "
      "sys.stdout.buffer.write(open(sys.argv[1], \"rb\").read().decode(\"cp1254\").encode())' " +
          ShellQuoted(file.string()),
      "not Windows-1254");
}

}  // namespace revevora::test
