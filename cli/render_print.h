// kelvaro-render --print: the window's print command without a window, on a CUPS queue.
#pragma once

#include <iosfwd>
#include <string>

namespace kelvaro {

struct Workspace;

// Prints the workspace's graph on the queue `printerName` (empty: the system's default) with the
// printer offsets of the settings file at `settingsPath`, for the sheet's orientation, the frame
// placed from the sheet's margins as the window places it. Messages go to `err`; returns an exit
// code of kelvaro-render.
int printFromCommandLine(Workspace& workspace, const std::string& printerName, const std::string& settingsPath,
                         std::ostream& err);

}  // namespace kelvaro
