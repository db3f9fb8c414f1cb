#include "host/options/show_options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using command_line::Outcome;

struct OptionCase {
  std::vector<std::string> arguments;
  Outcome outcome;
  // Run: a change to the default options the arguments make; Error: a part
  // of the one line that must name the culprit.
  void (*expected)(ShowOptions&) = nullptr;
  const char* named = "";
};

ShowOptions Expected(void (*change)(ShowOptions&)) {
  ShowOptions options;
  if (change != nullptr) change(options);
  return options;
}

const OptionCase Cases[] = {
    {{}, Outcome::Run},
    {{"-vga"}, Outcome::Run, [](ShowOptions& o) { o.showArguments = {"-vga"}; }},
    // The show's rule applies to what is left: here "-vga" and "x", which
    // the show takes as no "-vga" at all.
    {{"--scaling", "nearest", "-vga", "--pace", "x"},
     Outcome::Run,
     [](ShowOptions& o) {
       o.scaling = Scaling::Nearest;
       o.pace = true;
       o.showArguments = {"-vga", "x"};
     }},
    {{"--scaling=sharp", "--no-pace", "--fullscreen", "--window", "800x600"},
     Outcome::Run,
     [](ShowOptions& o) {
       o.pace = false;
       o.fullscreen = true;
       o.window = PictureSize{800, 600};
     }},
    {{"--pace", "--no-pace"}, Outcome::Run, [](ShowOptions& o) { o.pace = false; }},
    {{"--start", "90"}, Outcome::Run, [](ShowOptions& o) { o.start = 90.0; }},
    {{"--start=1:30.5"}, Outcome::Run, [](ShowOptions& o) { o.start = 90.5; }},
    {{"--start", "0:00"}, Outcome::Run, [](ShowOptions& o) { o.start = 0.0; }},
    {{"--scene", "13"}, Outcome::Run, [](ShowOptions& o) { o.scene = 13; }},
    {{"--scene=1"}, Outcome::Run, [](ShowOptions& o) { o.scene = 1; }},
    {{"--scene", "18"}, Outcome::Run, [](ShowOptions& o) { o.scene = 18; }},
    {{"--list-scenes", "--scene", "3"},
     Outcome::Run,
     [](ShowOptions& o) {
       o.listScenes = true;
       o.scene = 3;
     }},
    {{"--help"}, Outcome::Help},
    {{"-h"}, Outcome::Help},
    {{"--version"}, Outcome::Version},
    {{"--bogus"}, Outcome::Error, nullptr, "\"--bogus\""},
    {{"--fullscreen=yes"}, Outcome::Error, nullptr, "\"--fullscreen=yes\""},
    {{"--list-scenes=all"}, Outcome::Error, nullptr, "\"--list-scenes=all\""},
    {{"--start", "-3"}, Outcome::Error, nullptr, "--start needs"},
    {{"--start", "1:60"}, Outcome::Error, nullptr, "\"1:60\""},
    {{"--start", "1:5"}, Outcome::Error, nullptr, "\"1:5\""},
    {{"--start", "nan"}, Outcome::Error, nullptr, "\"nan\""},
    {{"--start", " 5"}, Outcome::Error, nullptr, "\" 5\""},
    {{"--start"}, Outcome::Error, nullptr, "--start needs a time"},
    {{"--scene", "0"}, Outcome::Error, nullptr, "\"0\""},
    {{"--scene", "19"}, Outcome::Error, nullptr, "\"19\""},
    {{"--scene", "40"}, Outcome::Error, nullptr, "--scene needs a scene number from 1 to 18, not \"40\""},
    {{"--scene", "2.5"}, Outcome::Error, nullptr, "\"2.5\""},
    {{"--start", "5", "--scene", "3"}, Outcome::Error, nullptr, "--start and --scene"},
    {{"--scaling", "smooth"}, Outcome::Error, nullptr, "\"smooth\""},
    {{"--window", "800"}, Outcome::Error, nullptr, "\"800\""},
    {{"--window", "0x600"}, Outcome::Error, nullptr, "\"0x600\""},
    {{"--window", "800x600x2"}, Outcome::Error, nullptr, "\"800x600x2\""},
};

TEST(ShowOptionsTest, Table) {
  for (const OptionCase& c : Cases) {
    std::string name;
    for (const std::string& argument : c.arguments) name += "[" + argument + "]";
    ShowOptions options;
    std::string error;
    const Outcome outcome = ParseShowOptions(c.arguments, options, error);
    ASSERT_EQ(outcome, c.outcome) << name << ": " << error;
    if (outcome == Outcome::Run) {
      EXPECT_EQ(options, Expected(c.expected)) << name;
    }
    if (outcome != Outcome::Error) continue;
    EXPECT_NE(error.find(c.named), std::string::npos) << name << ": " << error;
    EXPECT_NE(error.find(ShowUsage), std::string::npos) << name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << name;
  }
}

TEST(ShowOptionsTest, HelpHasALineForEveryOptionAndKey) {
  const std::string help = ShowHelp();
  for (const char* part :
       {"--start TIME", "--scene N", "--scaling sharp|nearest", "--pace", "--no-pace", "--fullscreen", "--window WxH",
        "--help", "--version", "Right / Left", "Page Down / Page Up", "Home", "Space", "Esc", "exit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(ShowOptionsTest, OneOptionByNameAsTheCommandLineTakesIt) {
  ShowOptions options;
  std::string error;
  EXPECT_TRUE(ApplyShowOption("--scaling", "nearest", options, error)) << error;
  EXPECT_TRUE(ApplyShowOption("--fullscreen", "", options, error)) << error;
  const ShowOptions applied = Expected([](ShowOptions& o) {
    o.scaling = Scaling::Nearest;
    o.fullscreen = true;
  });
  EXPECT_EQ(options, applied);
  EXPECT_FALSE(ApplyShowOption("--scaling", "smooth", options, error));
  EXPECT_NE(error.find("\"smooth\""), std::string::npos) << error;
  EXPECT_FALSE(ApplyShowOption("--help", "", options, error));
  EXPECT_FALSE(ApplyShowOption("-vga", "", options, error));
  EXPECT_EQ(options, applied) << "a refused option changes nothing";
}

}  // namespace
}  // namespace host
