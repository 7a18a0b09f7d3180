/*
 * Runs python3 through the shell with popen and collects its output, and builds the single-quoted
 * arguments that command line needs.
 */
#include "support/RunPython.hpp"

#include <cstdio>
#include <stdexcept>

namespace revevora::test {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each single quote closes the quoted run, adds an escaped quote and reopens the run, so it's
  // becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunPython(const std::string& arguments, const std::string& failure) {
  // Standard error is merged in, so a failure message carries Python's own error text.
  const std::string command = "/usr/bin/python3 " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("python3 could not be started");
  std::string output;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error(failure + ":\n" + output);
  return output;
}

void ParseXml(const std::string& file) {
  RunPython("-c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' " +
                ShellQuoted(file),
            "not well-formed XML");
}

}  // namespace revevora::test
