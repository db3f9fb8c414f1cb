// The three programs' command lines as a user meets them: --help and
// --version on the standard output with status 0, and a bad option or value
// in one line with the usage and status 2, before anything starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/child_process.h"
#include "support/show_fixture.h"

namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;  // arguments[0] is the program's name
  int status;
  const char* says;  // on stdout for status 0, in the one line on stderr for status 2
};

const CommandLineCase Cases[] = {
    {{"show", "--help"}, 0, "Page Down / Page Up"},
    {{"show", "--version"}, 0, "show (Tideglass) " SHOW_VERSION "\n"},
    {{"show-record", "--help"}, 0, "--scene N"},
    {{"show-record", "--version"}, 0, "show-record (Tideglass) " SHOW_VERSION "\n"},
    {{"show-data", "--help"}, 0, "syncs FILE"},
    {{"show-data", "--version"}, 0, "show-data (Tideglass) " SHOW_VERSION "\n"},
    {{"show", "--start", "-3"}, 2, "--start needs a time"},
    {{"show", "--scene", "40"}, 2, "not \"40\""},
    {{"show", "--scaling", "soft"}, 2, "not \"soft\""},
    {{"show", "--window", "big"}, 2, "not \"big\""},
    {{"show", "--colour"}, 2, "unknown option \"--colour\""},
    {{"show", "extra"}, 2, "unexpected argument \"extra\""},
    {{"show", "-VGA"}, 2, "unknown option \"-VGA\""},
    {{"show-record", "--fps", "0", "out"}, 2, "not \"0\""},
    {{"show-record", "--seconds", "abc", "out"}, 2, "not \"abc\""},
    {{"show-record", "--scene", "40", "out"}, 2, "not \"40\""},
    {{"show-record", "--start", "-3", "out"}, 2, "--start needs"},
    {{"show-record", "--video", "x.avi"}, 2, "cannot tell the video format of x.avi"},
    {{"show-record", "--lossless", "--video", "x.mp4"}, 2, "lossless video needs a .mkv file"},
    {{"show-data", "--colour"}, 2, "unknown command \"--colour\""},
};

TEST(CommandLineTest, HelpVersionAndBadOptions) {
  // No data files and no display: a program that started would say so.
  const auto folder = fixture::MakeRunFolder("run");
  for (const CommandLineCase& c : Cases) {
    std::string name;
    for (const std::string& argument : c.arguments) name += argument + " ";
    test_process::Launch launch;
    launch.arguments = c.arguments;
    launch.arguments[0] = test_process::BuiltProgram(c.arguments[0].c_str()).string();
    launch.folder = folder;
    launch.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    launch.outputFile = folder / "stdout.txt";
    launch.errorFile = folder / "stderr.txt";
    EXPECT_EQ(test_process::RunToEnd(launch), c.status) << name;
    const std::string out = test_process::ReadText(launch.outputFile);
    const std::string errors = test_process::ReadText(launch.errorFile);
    const std::string& told = c.status == 0 ? out : errors;
    EXPECT_NE(told.find(c.says), std::string::npos) << name << ": " << told;
    if (c.arguments[1] != "--version") {
      EXPECT_NE(told.find("usage: "), std::string::npos) << name << ": " << told;
    }
    EXPECT_EQ(c.status == 0 ? errors : out, "") << name;
    if (c.status == 2 || c.arguments[1] == "--version") {
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << name << ": " << told;
    }
    if (c.status == 2) {
      EXPECT_EQ(told.rfind(c.arguments[0] + ": ", 0), 0u) << name << ": " << told;
    }
  }
}

}  // namespace
