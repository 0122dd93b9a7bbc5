// Where the settings file and the graph paper catalogue live: beside the executable when the
// program runs from a folder of its own (the build folder, a portable copy), in the user's
// configuration folder when it is installed, since an installed program's folder is not the
// user's to write.
#pragma once

#include <string>

namespace kelvaro {

// The variables that name the user's configuration folder.
struct ConfigEnvironment {
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    std::string home;           // $HOME
};

// The two variables of this process.
ConfigEnvironment processConfigEnvironment();

// $XDG_CONFIG_HOME/kelvaro, or $HOME/.config/kelvaro when XDG_CONFIG_HOME is empty or relative
// (a relative one is invalid and ignored). Empty when neither names an absolute folder.
std::string userConfigFolder(const ConfigEnvironment& environment);

struct ConfigFolder {
    std::string path;
    bool perUser = false;  // the user's configuration folder, not the program's
};

// Installed programs and programs in a folder the user cannot write keep their files in the
// user's folder; every other program, and one whose user has no home, beside the executable.
ConfigFolder chooseConfigFolder(const std::string& programDir, bool installed, bool programDirWritable,
                                const ConfigEnvironment& environment);

// The installed data folder (default catalogue, manual) seen from the executables' folder.
std::string installedDataFolder(const std::string& programDir);

// Where the files shipped with the program are read (the manual's help/ folder): the installed
// data folder when there is one, else the program's folder, where the build puts them.
std::string programDataFolder(const std::string& programDir);

// chooseConfigFolder for this process: installed when installedDataFolder exists.
ConfigFolder locateConfigFolder(const std::string& programDir, const ConfigEnvironment& environment);

// The first start in a user's folder: creates the folder (private to the user) and, when it
// holds neither the settings file nor a catalogue yet, copies the default catalogue there and
// creates an empty settings file. Files already there are never touched, so a catalogue the
// user removed stays removed. False when the folder cannot be made.
bool prepareUserConfigFolder(const std::string& folder, const std::string& settingsFileName,
                             const std::string& defaultCataloguePath);

// The folder for this process's files: located, and prepared when it is the user's. When the
// user's folder cannot be made, the program's folder, where writes then fail without a word as
// they do in any folder the user cannot write.
ConfigFolder startConfigFolder(const std::string& programDir, const std::string& settingsFileName);

}  // namespace kelvaro
