#include "host/options/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/case_names.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  const char* currentFiles;    // which of data.dt1 / data.dt2 the folder holds: "", "1", "2" or "12"
  const char* installedFiles;  // the same; nullptr: no installed folder known
  const char* chosen;          // "current", "installed" or nullptr for an error
  const char* says;            // the start of the error
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

// Folders under a temporary root, holding the data files asked for.
class DataFolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("data_folder_test_" + std::to_string(getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path MakeFolder(const char* name, const std::string& files) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    for (char digit : files) std::ofstream(folder / (std::string("data.dt") + digit)) << "x";
    return folder;
  }

  fs::path root_;
};

class ChooseDataFolderTest : public DataFolderFixture, public testing::WithParamInterface<FolderCase> {};

TEST_P(ChooseDataFolderTest, TheCurrentDirectoryFirstThenTheInstalledFolder) {
  const FolderCase& c = GetParam();
  const fs::path current = MakeFolder("current", c.currentFiles);
  const fs::path installed = c.installedFiles != nullptr ? MakeFolder("installed", c.installedFiles) : fs::path();
  fs::path chosen;
  std::string error;
  const bool found = ChooseDataFolder(current, installed, chosen, error);
  if (c.chosen != nullptr) {
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(chosen, std::string(c.chosen) == "current" ? current : installed);
    return;
  }
  ASSERT_FALSE(found);
  EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
  EXPECT_NE(error.find(current.string()), std::string::npos) << "where it looked: " << error;
  if (!installed.empty()) {
    EXPECT_NE(error.find(installed.string()), std::string::npos) << error;
  }
  EXPECT_NE(error.find("show-data build"), std::string::npos) << "how to make them: " << error;
  EXPECT_NE(error.find("make run"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(DataFolders, ChooseDataFolderTest,
                         testing::Values(FolderCase{"BothHere", "12", "12", "current", nullptr},
                                         FolderCase{"NoneHereBothInstalled", "", "12", "installed", nullptr},
                                         // Half a set here is still no show: the installed one plays.
                                         FolderCase{"OneHereBothInstalled", "1", "12", "installed", nullptr},
                                         FolderCase{"NoneAnywhere", "", "", nullptr,
                                                    "data.dt1 and data.dt2 are not in the current directory "},
                                         FolderCase{"MusicMissingNoInstall", "1", nullptr, nullptr,
                                                    "data.dt2 is not in the current directory "},
                                         FolderCase{"PicturesMissingHalfInstalled", "2", "2", nullptr,
                                                    "data.dt1 is not in the current directory "}),
                         CaseName());

struct NamedFolderCase {
  const char* name;
  const char* files;  // as above; nullptr: the folder is not there
  bool aFileInIt;     // the name is that of its data.dt1, not of the folder
  bool usable;
  const char* says;  // the start of the error, before the folder's path
};

void PrintTo(const NamedFolderCase& c, std::ostream* out) { *out << c.name; }

class CheckDataFolderTest : public DataFolderFixture, public testing::WithParamInterface<NamedFolderCase> {};

// A folder given by name is the only place looked in, and the line names it.
TEST_P(CheckDataFolderTest, TheNamedFolderOnly) {
  const NamedFolderCase& c = GetParam();
  fs::path folder = c.files != nullptr ? MakeFolder("named", c.files) : root_ / "nowhere";
  if (c.aFileInIt) folder /= "data.dt1";
  std::string error;
  ASSERT_EQ(CheckDataFolder(folder, error), c.usable) << error;
  if (c.usable) return;
  EXPECT_EQ(error.rfind(std::string(c.says) + folder.string(), 0), 0u) << error;
  if (!c.aFileInIt && c.files != nullptr) {
    EXPECT_NE(error.find(": make "), std::string::npos) << "how to make them: " << error;
    EXPECT_NE(error.find("show-data build"), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    DataFolders, CheckDataFolderTest,
    testing::Values(NamedFolderCase{"BothThere", "12", false, true, ""},
                    NamedFolderCase{"NoneThere", "", false, false,
                                    "data.dt1 and data.dt2 are not in the data directory "},
                    NamedFolderCase{"MusicMissing", "1", false, false, "data.dt2 is not in the data directory "},
                    NamedFolderCase{"NoSuchFolder", nullptr, false, false, "cannot use data directory "},
                    NamedFolderCase{"AFileNotAFolder", "12", true, false, "cannot use data directory "}),
    CaseName());

}  // namespace
}  // namespace host
