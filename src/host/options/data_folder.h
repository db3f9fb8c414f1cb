// Where a host finds data.dt1 and data.dt2. The show reads them from its
// current directory, as it always has; a host first looks there and then in
// the data folder of an installed show, and starts the show in whichever
// holds both, unless the user names the folder.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// The folder the running program lies in; empty when the system does not
// tell.
std::filesystem::path ProgramFolder();

// The installed data folder: share/tideglass beside the folder the running
// program lies in (bin/show finds share/tideglass/data.dt1), so an install
// into any prefix finds its own files.
std::filesystem::path InstalledDataFolder();

// The data files `folder` lacks: "", "data.dt1", "data.dt2" or
// "data.dt1 and data.dt2".
std::string MissingDataFiles(const std::filesystem::path& folder);

// The folder to run the show in: `current` when it holds both files, else
// `installed` when that does. False with `error` set to one line that says
// where it looked and how to make the files.
bool ChooseDataFolder(const std::filesystem::path& current, const std::filesystem::path& installed,
                      std::filesystem::path& chosen, std::string& error);

// ChooseDataFolder for this program: its current directory, then
// InstalledDataFolder().
bool FindDataFolder(std::filesystem::path& chosen, std::string& error);

// Whether the folder the user named holds both files. False with `error` set
// to one line: the folder cannot be used, or which files it lacks and how to
// make them, as ChooseDataFolder says it.
bool CheckDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace host
