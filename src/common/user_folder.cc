/*
 * Finds a user's folder from the environment alone, counting a variable set to nothing as unset.
 */
#include "common/user_folder.h"

#include <cstdlib>

std::filesystem::path UserFolder(const char* variable, const char* underHome) {
  if (const char* folder = std::getenv(variable); folder && *folder) return folder;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / underHome;
  }
  return {};
}
