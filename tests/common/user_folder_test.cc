// The user's folders: the XDG variable when it holds anything, as given;
// else the folder under HOME; else none.
#include "common/user_folder.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"

namespace {

using test_environment::ScopedEnvironment;

struct FolderCase {
  const char* name;
  const char* variable;  // $XDG_PICTURES_DIR; nullptr: unset
  const char* home;      // $HOME; nullptr: unset
  const char* folder;
};

const FolderCase Cases[] = {
    {"an absolute variable", "/media/pictures", "/home/u", "/media/pictures"},
    {"a relative variable as given", "pictures", "/home/u", "pictures"},
    {"the variable without HOME", "/media/pictures", nullptr, "/media/pictures"},
    {"an empty variable falls back to HOME", "", "/home/u", "/home/u/Pictures"},
    {"an unset variable falls back to HOME", nullptr, "/home/u", "/home/u/Pictures"},
    {"HOME with a trailing slash", nullptr, "/home/u/", "/home/u/Pictures"},
    {"a relative HOME as given", nullptr, "u", "u/Pictures"},
    {"an empty HOME is none", "", "", ""},
    {"neither set is none", nullptr, nullptr, ""},
};

TEST(UserFolderTest, TheVariableElseTheFolderUnderHome) {
  for (const FolderCase& c : Cases) {
    const ScopedEnvironment variable("XDG_PICTURES_DIR", c.variable);
    const ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(UserFolder("XDG_PICTURES_DIR", "Pictures").string(), c.folder) << c.name;
  }
}

}  // namespace
