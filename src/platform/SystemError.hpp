#pragma once
// The operating system's error numbers in the program's words, and the signal
// that would end the program on a write to a pipe nobody reads.
#include <string>

namespace revevora {

// The Turkish reason for an errno value ("diskte yer kalmadı", "erişim izni yok" …),
// for the messages that name a file and why it could not be written.
std::string SystemErrorReason(int error);

// A write to a pipe or FIFO whose reader has gone then fails with EPIPE, which the
// writer reports, instead of the signal ending the program without a word. Called
// once at the start of each executable.
void IgnoreBrokenPipeSignal();

}  // namespace revevora
