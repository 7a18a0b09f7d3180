#pragma once
// The program state for one run of the command-line tool.
//
// The tool never writes the window program's database file: its main schema is in
// memory, made by the same SQL scripts from the program folder, and takes the
// Elipsoid rows of "data.abs" when that file exists, so that ellipsoids a user added
// in the window are known by name. A window open at the same time is not disturbed.
// It reads the "data.abs" the window would use with the same program folder: there
// in portable use, in the user's data folder for an installed program.
#include <filesystem>

#include "common/Separators.hpp"
#include "platform/ProgramProcess.hpp"

namespace revevora {

class Program;

// The window program's "data.abs" for this program folder (DataFolderFor with the
// user's data folder as Qt names it); it may not exist yet.
std::filesystem::path WindowDataFile(const std::filesystem::path& programFolder);

// Runs the start steps on an in-memory database. Throws Error (a missing script, a
// damaged "data.abs").
void StartCommandLineProgram(Program& program, const std::filesystem::path& programFolder,
                             Separators separators);

}  // namespace revevora
