#pragma once
// What a program asks the operating system about itself when it starts: where its
// executable lives (the program folder with SQL/, the templates and
// JeodezikFormatlar/), its arguments as UTF-8, and a console that shows UTF-8.
#include <filesystem>
#include <string>
#include <vector>

namespace revevora {

// The folder of the running executable, whatever the current folder is; the current
// folder only when the system cannot tell.
std::filesystem::path RunningProgramFolder();

// The arguments after the program name, as UTF-8. Windows hands `main` its
// arguments in the narrow code page, which cannot hold every file name; there they
// are taken from the wide command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes a Windows console show the UTF-8 the program prints (Turkish letters in
// cmd.exe); nothing elsewhere, where terminals take UTF-8 as they are.
void UseUtf8Console();

}  // namespace revevora
