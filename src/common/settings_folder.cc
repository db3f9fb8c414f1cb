/*
 * Finds the settings folder inside the user's configuration folder and moves an older one to its
 * name; without a configuration folder both functions return empty.
 */
#include "common/settings_folder.h"

#include "common/user_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr char FolderName[] = "tideglass";
constexpr char OldFolderName[] = "vgashow";

fs::path ConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace

fs::path SettingsFolder() {
  const fs::path config = ConfigFolder();
  if (config.empty()) return {};
  return config / FolderName;
}

std::string MoveOldSettingsFolder() {
  const fs::path config = ConfigFolder();
  if (config.empty()) return {};
  const fs::path folder = config / FolderName;
  const fs::path old = config / OldFolderName;
  // The error_code overloads report failure here instead of throwing. An old folder that cannot be
  // examined counts as absent, so nothing is moved and no line is returned.
  std::error_code code;
  // A link by the new name counts as the folder, even one that leads nowhere.
  if (fs::exists(fs::symlink_status(folder, code)) || !fs::is_directory(old, code)) return {};
  fs::rename(old, folder, code);
  if (code) return "cannot move the settings from " + old.string() + " to " + folder.string() + ": " + code.message();
  return "moved the settings from " + old.string() + " to " + folder.string();
}
