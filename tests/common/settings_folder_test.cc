// The settings folder, and the old one of earlier versions moved into its
// place once.
#include "common/settings_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using test_environment::ScopedEnvironment;

TEST(SettingsFolderTest, IsTideglassInTheConfigurationFolder) {
  const ScopedEnvironment home("HOME", "/home/u");
  {
    // The inner block ends this object's life before the variable is set again below, so the two
    // settings never overlap.
    const ScopedEnvironment config("XDG_CONFIG_HOME", "/c");
    EXPECT_EQ(SettingsFolder(), "/c/tideglass");
  }
  const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(SettingsFolder(), "/home/u/.config/tideglass");
  // With neither variable set the result must be empty, not a path built on an empty home such as
  // "/.config/tideglass".
  const ScopedEnvironment noHome("HOME", nullptr);
  EXPECT_EQ(SettingsFolder(), "");
}

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// instead of throwing.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct MoveCase {
  const char* name;
  const char* old;    // what vgashow/kit.conf holds; nullptr: no old folder
  const char* now;    // what tideglass/kit.conf holds; nullptr: no settings folder
  const char* says;   // the start of the line; "" for none
  const char* after;  // what tideglass/kit.conf holds afterwards; nullptr: no settings folder
  // This is false as well when there was no old folder to begin with, because the test only asks
  // whether one exists afterwards.
  bool oldStays;
};

// The four rows cover each combination of the old and the new folder being there or not.
const MoveCase Cases[] = {
    {"the old folder becomes the settings folder", "rate=22050\n", nullptr, "moved the settings from ", "rate=22050\n",
     false},
    {"the settings folder wins over the old one", "rate=22050\n", "rate=48000\n", "", "rate=48000\n", true},
    {"the settings folder alone stays", nullptr, "rate=48000\n", "", "rate=48000\n", false},
    {"nothing to move makes no folder", nullptr, nullptr, "", nullptr, false},
};

TEST(SettingsFolderTest, TheOldFolderIsMovedOnlyIntoTheSettingsFoldersPlace) {
  // The process number keeps test processes that run at the same time out of each other's folders.
  const fs::path config = fs::temp_directory_path() / ("settings_folder_test_" + std::to_string(getpid()));
  const ScopedEnvironment variable("XDG_CONFIG_HOME", config.c_str());
  for (const MoveCase& c : Cases) {
    // Each row starts from nothing. In the last row not even the configuration folder exists when
    // the move is tried.
    fs::remove_all(config);
    for (const auto& [folder, text] : {std::pair{"vgashow", c.old}, {"tideglass", c.now}}) {
      if (text == nullptr) continue;
      fs::create_directories(config / folder);
      // The temporary stream closes at the end of this statement, so the text is in the file
      // before the move.
      std::ofstream(config / folder / "kit.conf") << text;
    }
    const std::string line = MoveOldSettingsFolder();
    if (*c.says == '\0') {
      EXPECT_EQ(line, "") << c.name;
    } else {
      // The table holds only the start of the line, since the paths contain the process number and
      // are known only at run time.
      EXPECT_EQ(line, c.says + (config / "vgashow").string() + " to " + (config / "tideglass").string()) << c.name;
    }
    EXPECT_EQ(fs::exists(config / "tideglass"), c.after != nullptr) << c.name;
    // A null text cannot be compared with a string, so the contents are read only where a folder
    // is expected.
    if (c.after != nullptr) {
      EXPECT_EQ(ReadText(config / "tideglass" / "kit.conf"), c.after) << c.name;
    }
    EXPECT_EQ(fs::exists(config / "vgashow"), c.oldStays) << c.name;
    // After a move the old folder is gone and the new one is in place, so a second call has
    // nothing to report.
    EXPECT_EQ(MoveOldSettingsFolder(), "") << c.name << ": only once";
  }
  fs::remove_all(config);
}

TEST(SettingsFolderTest, AFileByTheOldNameIsNoFolderToMove) {
  const fs::path config = fs::temp_directory_path() / ("settings_folder_file_" + std::to_string(getpid()));
  fs::remove_all(config);
  // Opening a stream creates the file but not its parent folder.
  fs::create_directories(config);
  std::ofstream(config / "vgashow") << "x";
  const ScopedEnvironment variable("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(MoveOldSettingsFolder(), "");
  EXPECT_FALSE(fs::exists(config / "tideglass"));
  fs::remove_all(config);
}

}  // namespace
