/*
 * Picks the folder from which the show will read its two data files. FindDataFolder hands the
 * current directory and a folder derived from the program's own path to ChooseDataFolder, while
 * CheckDataFolder tests a single folder with no fallback. Both rest on MissingDataFiles, whose
 * text is empty for a complete folder and otherwise goes into the error line.
 */
#include "host/options/data_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* DataFiles[] = {"data.dt1", "data.dt2"};

// Links are followed, and a named pipe passes too. A directory of that name, or a path that cannot
// be examined, counts as missing.
bool IsFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored) || fs::is_fifo(path, ignored);
}

// "<files> is not in <where>: make it ...", for the files MissingDataFiles names.
std::string MissingFilesLine(const std::string& missing, const std::string& where) {
  // Relies on the " and " that MissingDataFiles puts between two names, so the two must change
  // together.
  const bool both = missing.find(" and ") != std::string::npos;
  return missing + (both ? " are" : " is") + " not in " + where + ": make " + (both ? "them" : "it") +
         " there with `show-data build`, or build and play the show with `make run` in its source folder";
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path();
}

fs::path InstalledDataFolder() {
  const fs::path folder = ProgramFolder();
  if (folder.empty()) return {};
  // A program in /opt/demo/bin gives /opt/demo/share/tideglass.
  return folder.parent_path() / "share" / "tideglass";
}

std::string MissingDataFiles(const fs::path& folder) {
  std::string missing;
  for (const char* name : DataFiles) {
    if (IsFile(folder / name)) continue;
    if (!missing.empty()) missing += " and ";
    missing += name;
  }
  return missing;
}

bool ChooseDataFolder(const fs::path& current, const fs::path& installed, fs::path& chosen, std::string& error) {
  const std::string missing = MissingDataFiles(current);
  if (missing.empty()) {
    chosen = current;
    return true;
  }
  // Both files have to be in the same folder; one here and one there is not enough.
  if (!installed.empty() && MissingDataFiles(installed).empty()) {
    chosen = installed;
    return true;
  }
  std::string where = "the current directory " + current.string();
  if (!installed.empty()) where += " (nor in " + installed.string() + ")";
  error = MissingFilesLine(missing, where);
  return false;
}

bool FindDataFolder(fs::path& chosen, std::string& error) {
  std::error_code noCurrent;  // a deleted current directory holds no files
  return ChooseDataFolder(fs::current_path(noCurrent), InstalledDataFolder(), chosen, error);
}

bool CheckDataFolder(const fs::path& folder, std::string& error) {
  std::error_code code;
  if (!fs::is_directory(folder, code)) {
    // code is clear when the path exists but is, say, a regular file, so the reason is supplied
    // here.
    const std::string reason = code ? code.message() : std::make_error_code(std::errc::not_a_directory).message();
    error = "cannot use data directory " + folder.string() + ": " + reason;
    return false;
  }
  const std::string missing = MissingDataFiles(folder);
  if (missing.empty()) return true;
  error = MissingFilesLine(missing, "the data directory " + folder.string());
  return false;
}

}  // namespace host
