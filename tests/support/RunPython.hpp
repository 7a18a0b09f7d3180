#pragma once
// Python as an independent reader of what the program writes (openpyxl for
// workbooks, its codecs for code pages): one way to start it and collect what it
// prints.
#include <string>

namespace revevora::test {

// `text` quoted for the POSIX shell, whatever quotes it holds.
std::string ShellQuoted(const std::string& text);

// Runs /usr/bin/python3 with `arguments` (already quoted) and returns what it
// printed on standard output and standard error; throws std::runtime_error,
// starting with `failure`, when it cannot start or ends with a non-zero status.
std::string RunPython(const std::string& arguments, const std::string& failure);

// Parses `file` with Python's XML parser: throws, with the parser's words, when
// it is not well-formed XML.
void ParseXml(const std::string& file);

}  // namespace revevora::test
