#pragma once
// Handing a workbook to the desktop's spreadsheet program.
//
// On Linux desktops the program that opens a file type is known to the freedesktop
// tools: `xdg-mime` names the program registered for .xlsx and `xdg-open` starts it.
// `xdg-open` itself cannot say that nothing will open the file (it starts its own
// fallbacks and answers before they fail), so the registration is asked first; a
// machine without the tools may still have LibreOffice on its path. On Windows the
// shell's "open" verb answers directly.
#include <filesystem>

namespace revevora {

// Starts the program that opens `file` and returns at once (the program is not
// waited for); false when no program for workbooks is registered or found, or
// none could be started. Nothing is shown to the user here.
bool OpenInSpreadsheetProgram(const std::filesystem::path& file);

}  // namespace revevora
