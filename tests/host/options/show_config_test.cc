/*
 * Checks reading the show's configuration file and writing its default one, using real files in a
 * temporary folder. The fixture makes that folder before each test and removes it afterwards. The
 * table test writes one text, reads it back into default options and compares both the options and
 * the warnings. The remaining tests cover a missing file, a first write that must not be repeated,
 * and a folder that cannot be made.
 */
#include "host/options/show_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "support/case_names.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class ShowConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("show_config_test_" + std::to_string(getpid()));
    // Clears what a killed run with the same process number may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "show.conf";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir_;
};

struct ConfigCase {
  const char* name;
  const char* text;
  Scaling scaling;
  bool fullscreen;
  std::optional<PictureSize> window;
  // Three states: unset means that the file said nothing about pacing, which differs from both yes
  // and no.
  std::optional<bool> pace;
  int warningLine;           // 0: no warning
  const char* warningStart;  // what the warning says after "<path>:<line>: "
};

// Found by GoogleTest through the parameter's namespace, so a failure prints the case's name
// instead of its raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ShowConfigLineTest : public ShowConfigFileTest, public testing::WithParamInterface<ConfigCase> {};

TEST_P(ShowConfigLineTest, GoodLinesSetTheirOptionAndABadOneWarnsOnce) {
  const ConfigCase& c = GetParam();
  const std::string path = Write(c.text);
  ShowOptions options;
  std::vector<std::string> warnings;
  ReadShowConfig(path, options, warnings);
  // Starts from the defaults, so a line that changes any option beyond those of the case fails the
  // comparison.
  ShowOptions expected;
  expected.scaling = c.scaling;
  expected.fullscreen = c.fullscreen;
  expected.window = c.window;
  expected.pace = c.pace;
  EXPECT_EQ(options, expected);
  if (c.warningLine == 0) {
    // The message is evaluated only on failure, when there is a warning, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return;
  }
  // ASSERT, because the lines below index the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  const std::string start = path + ":" + std::to_string(c.warningLine) + ": " + c.warningStart;
  EXPECT_EQ(warnings[0].rfind(start, 0), 0u) << warnings[0];
  EXPECT_TRUE(warnings[0].ends_with("; line ignored")) << warnings[0];
}

constexpr auto Sharp = Scaling::Sharp;
constexpr auto Nearest = Scaling::Nearest;
// One constant serves both optional columns, since nullopt converts to either type.
constexpr std::nullopt_t Unset = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    ConfigLines, ShowConfigLineTest,
    testing::Values(
        // The file the show writes holds the defaults, pacing on.
        ConfigCase{"TheWrittenFileHoldsTheDefaults", DefaultShowConfig, Sharp, false, Unset, true, 0, ""},
        ConfigCase{"EveryKey", "scaling = nearest\nfullscreen = yes\nwindow = 800x600\npace = no\n", Nearest, true,
                   PictureSize{800, 600}, false, 0, ""},
        ConfigCase{"CommentsBlanksAndSpaces", "  # a comment\n\n\tscaling=nearest   # why\r\n", Nearest, false, Unset,
                   Unset, 0, ""},
        ConfigCase{"NoIsTheDefaultForFullscreen", "fullscreen = no\n", Sharp, false, Unset, Unset, 0, ""},
        ConfigCase{"UnknownScaling", "scaling = blurry\n", Sharp, false, Unset, Unset, 1,
                   "scaling needs sharp or nearest, not \"blurry\""},
        ConfigCase{"WindowSizeNotASize", "window = big\n", Sharp, false, Unset, Unset, 1, "window needs "},
        ConfigCase{"EmptyValue", "window =\n", Sharp, false, Unset, Unset, 1, "window needs "},
        ConfigCase{"PaceNeitherYesNorNo", "pace = on\n", Sharp, false, Unset, Unset, 1,
                   "pace needs yes or no, not \"on\""},
        ConfigCase{"UnknownKey", "colour = red\n", Sharp, false, Unset, Unset, 1, "unknown key \"colour\""},
        ConfigCase{"NoEqualsSign", "nearest\n", Sharp, false, Unset, Unset, 1,
                   "\"nearest\" is not a line of key = value"},
        // The lines around a bad one still count; the warning names its line.
        ConfigCase{"BadLineBetweenGoodOnes", "scaling = nearest\n# note\nfullscreen = perhaps\npace = no\n", Nearest,
                   false, Unset, false, 3, "fullscreen needs yes or no"}),
    CaseName());

TEST_F(ShowConfigFileTest, AMissingFileIsNoWarning) {
  ShowOptions options;
  std::vector<std::string> warnings;
  ReadShowConfig((dir_ / "none.conf").string(), options, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(options.pace, std::nullopt);
}

TEST_F(ShowConfigFileTest, TheDefaultsAreWrittenOnceIntoANewFolder) {
  // SetUp makes only the outer folder, so the call has to create the inner one itself.
  const fs::path path = dir_ / "tideglass" / "show.conf";
  std::string error;
  ASSERT_TRUE(WriteDefaultShowConfigIfMissing(path.string(), error)) << error;
  std::ifstream written(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), DefaultShowConfig);

  std::ofstream(path) << "scaling = nearest\n";
  // Finding a file already there counts as success, and its changed text must survive.
  ASSERT_TRUE(WriteDefaultShowConfigIfMissing(path.string(), error)) << error;
  std::ifstream kept(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "scaling = nearest\n") << "never overwritten";
}

TEST_F(ShowConfigFileTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file where a folder is needed makes the creation fail whatever the user's permissions.
  std::ofstream(dir_ / "file") << "x";
  const std::string path = (dir_ / "file" / "tideglass" / "show.conf").string();
  std::string error;
  EXPECT_FALSE(WriteDefaultShowConfigIfMissing(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace host
