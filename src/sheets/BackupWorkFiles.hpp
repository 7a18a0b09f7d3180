#pragma once
// The work files of a transformation backup save in the temporary folder: the
// reserved name "~XXXXXXXX.DYD" (UniqueTempFileName), the database
// "~XXXXXXXX.DYD.db" beside it and that database's journal. A save holds an
// advisory lock (FileLock) on the reserved name while it runs and removes all
// three when it ends; a save that is killed cannot.

namespace revevora {

// The extension UniqueTempFileName is given for the reserved name.
inline constexpr const char* kBackupWorkExtension = ".DYD";

// Start-up: removes the work files a killed save left (no run holds the lock of
// their reserved name, or that name is gone). Files of other names, and files
// younger than a few seconds (a save may have created its name and not yet
// locked it), are left alone; so are the workbooks handed to the spreadsheet
// program. Never throws: a file that cannot be removed stays.
void RemoveStaleBackupWorkFiles();

}  // namespace revevora
