// Where the window keeps the recovery copy of a document with unsaved changes, and which copy a
// new start may offer: one file per running program, named after its process.
#pragma once

#include <optional>
#include <string>

namespace kelvaro {

// $XDG_STATE_HOME/kelvaro, or $HOME/.local/state/kelvaro when XDG_STATE_HOME is empty or relative.
// Empty when neither names an absolute folder.
std::string userStateFolder(const std::string& xdgStateHome, const std::string& home);
// The same for this process's variables.
std::string processStateFolder();

// "recovery-" pid ".kelvaro" in `folder`.
std::string recoveryFilePath(const std::string& folder, long pid);

// The newest recovery file in `folder` left by a program that no longer runs (this process's own
// pid counts as ended: a new start can reuse the pid of the one that was killed). Nothing when
// there is none.
std::optional<std::string> orphanedRecoveryFile(const std::string& folder, long ownPid);

// Creates `folder` and its parents as needed, private to the user. False when it cannot be made.
bool makeRecoveryFolder(const std::string& folder);

}  // namespace kelvaro
