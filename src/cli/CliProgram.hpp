#pragma once
// The program state for one run of the command-line tool.
//
// The tool never writes the window program's database file: its main schema is in
// memory, made by the same SQL scripts from the program folder, and takes the
// Elipsoid rows of "data.abs" when that file exists, so that ellipsoids a user added
// in the window are known by name. A window open at the same time is not disturbed.
#include <filesystem>

#include "common/Separators.hpp"

namespace revevora {

class Program;

// The folder of the running executable, found at run time.
std::filesystem::path RunningProgramFolder();

// Runs the start steps on an in-memory database. Throws Error (a missing script, a
// damaged "data.abs").
void StartCommandLineProgram(Program& program, const std::filesystem::path& programFolder,
                             Separators separators);

}  // namespace revevora
