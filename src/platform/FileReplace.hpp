#pragma once
// Replacing a file whole. Every file the program saves over an older one
// (coordinate files, workbooks, saved reference points, Jdf, DNS, backups) goes
// through ReplaceFile, so a crash, a full disk or a refused write at any moment
// leaves either the old file or the new one, never a mixture, and a name planted
// by someone else in the folder is never written through.
//
// What a target may name, and what is done with it:
//   a regular file, or no file yet   replaced whole (below)
//   a symbolic link (or a chain)     the file it ends at is replaced whole; the
//                                    links stay, and that file keeps its bits
//   /dev/stdout, /dev/stderr,        written through: the stream the program was
//   /dev/fd/N, /proc/self/fd/N       given, whatever it is
//   a FIFO, a terminal, /dev/null    written through, never replaced by a file; a
//                                    FIFO nobody reads is refused at once rather
//                                    than waited on
//   a folder, any other device,      refused: no file is ever put in their place
//   a socket
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/Error.hpp"

namespace revevora {

// Why a file could not be replaced; `what()` is the Turkish message for the user,
// naming the file and the reason. The target is then as it was.
class FileWriteError : public Error {
 public:
  using Error::Error;
};

// Writes the new content into a file created exclusively under an unpredictable
// name in the target's folder (never following a link), gives it the permission
// bits of the old file (0600 for a file that is private, 0644 less the umask for a
// new one), flushes it to the disk, renames it over the target and flushes the
// folder. `write` receives the path of that partial file and fills it (it may
// reopen it by name; it must not rename or remove it). A target without any write
// bit counts as read-only and is refused, as it is on Windows. On any failure the
// partial file is removed, the target left as it was and FileWriteError thrown.
void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& partial)>& write);

// ReplaceFile with the bytes to write.
void ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// Checks, writing and opening nothing, what ReplaceFile would refuse before it
// writes: a missing folder, a folder or device as the target, a read-only file, a
// folder without write access. A command that writes several files checks them
// all first, so that a refusal leaves none written. A FIFO passes: whether
// something reads it is known only when it is opened for the write (opening it
// here would end the reader's wait with an empty stream).
void CheckWriteTarget(const std::filesystem::path& target);

// Creates `path` empty, exclusively and readable by the owner only; false when the
// name exists (a file or a link). Throws FileWriteError for other failures.
bool CreateFileExclusively(const std::filesystem::path& path);

}  // namespace revevora
