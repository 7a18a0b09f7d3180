#include "support/CodePageReadBack.hpp"

#include <cstdio>
#include <stdexcept>

namespace revevora::test {

std::string DecodeCp1254(const std::filesystem::path& file) {
  std::string quoted = "'";
  for (const char c : file.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  const std::string command =
      "/usr/bin/python3 -c 'import sys; "
      "sys.stdout.buffer.write(open(sys.argv[1], \"rb\").read().decode(\"cp1254\").encode())' " +
      quoted + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("python3 could not be started");
  std::string output;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error("not Windows-1254:\n" + output);
  return output;
}

}  // namespace revevora::test
