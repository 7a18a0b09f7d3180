#pragma once
// Standard output whose every write is checked. A program that prints its results
// and ends with status 0 although the disk was full or the reader had gone would
// hand a cut table to the next step of a script as if it were whole.
#include <string>

namespace revevora {

// Sends std::cout through a buffer that writes standard output itself and keeps
// the reason of the first write that failed. Called once, before anything is
// printed.
void UseCheckedStandardOutput();

// Flushes std::cout; the Turkish reason ("diskte yer kalmadı", "okuyan program
// kapandı" …) when any of its output was lost, empty when all of it was written.
std::string StandardOutputFailure();

}  // namespace revevora
