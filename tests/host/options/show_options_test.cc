/*
 * Runs the show's command line parser over one table, then checks the help text and the setting of
 * single options by name. A row gives the arguments and the outcome, with either a change to the
 * default options or the words an error must contain. The parser takes out the host's own options
 * and leaves the show's arguments in showArguments. Setting by name accepts fewer options than the
 * command line does.
 */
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
  // Usually the refused word in its quotes, so the error must show exactly what was typed, as with
  // "\" 5\"" and its leading space.
  const char* named = "";
};

// A null change stands for the plain defaults, which is what the empty command line must give.
ShowOptions Expected(void (*change)(ShowOptions&)) {
  ShowOptions options;
  if (change != nullptr) change(options);
  return options;
}

const OptionCase Cases[] = {
    {{}, Outcome::Run},
    {{"-vga"}, Outcome::Run, [](ShowOptions& o) { o.showArguments = {"-vga"}; }},
    // What is left after the host's options is the show's: "-vga" alone.
    {{"--scaling", "nearest", "-vga", "--pace"},
     Outcome::Run,
     [](ShowOptions& o) {
       o.scaling = Scaling::Nearest;
       o.pace = true;
       // The value "nearest" belongs to --scaling and must not be left among the show's arguments.
       o.showArguments = {"-vga"};
     }},
    {{"--scaling=sharp", "--no-pace", "--fullscreen", "--window", "800x600"},
     Outcome::Run,
     [](ShowOptions& o) {
       // --scaling=sharp changes nothing here because sharp is the default.
       o.pace = false;
       o.fullscreen = true;
       o.window = PictureSize{800, 600};
     }},
    {{"--pace", "--no-pace"}, Outcome::Run, [](ShowOptions& o) { o.pace = false; }},
    {{"--no-setup"}, Outcome::Run, [](ShowOptions& o) { o.setupScreen = false; }},
    {{"--no-setup=yes"}, Outcome::Error, nullptr, "\"--no-setup=yes\""},
    {{"--start", "90"}, Outcome::Run, [](ShowOptions& o) { o.start = 90.0; }},
    {{"--start=1:30.5"}, Outcome::Run, [](ShowOptions& o) { o.start = 90.5; }},
    {{"--start", "0:00"}, Outcome::Run, [](ShowOptions& o) { o.start = 0.0; }},
    {{"--scene", "13"}, Outcome::Run, [](ShowOptions& o) { o.scene = 13; }},
    {{"--scene=1"}, Outcome::Run, [](ShowOptions& o) { o.scene = 1; }},
    {{"--scene", "18"}, Outcome::Run, [](ShowOptions& o) { o.scene = 18; }},
    {{"--list-scenes", "--scene", "3"},
     Outcome::Run,
     [](ShowOptions& o) {
       // Asking for the list does not stop the parsing: the scene after it is still read.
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
    // Too small to make out the picture; the line says the smallest.
    {{"--window", "320x240"},
     Outcome::Run,
     [](ShowOptions& o) {
       // The smallest size is itself allowed; one pixel less in either direction, 319x600 or
       // 800x239, is refused.
       o.window = PictureSize{320, 240};
     }},
    {{"--window", "1x1"},
     Outcome::Error,
     nullptr,
     "--window needs a size WxH from 320x240 to 16384x16384, not \"1x1\""},
    {{"--window", "319x600"}, Outcome::Error, nullptr, "\"319x600\""},
    {{"--window", "800x239"}, Outcome::Error, nullptr, "\"800x239\""},
    {{"--window", "16385x600"}, Outcome::Error, nullptr, "\"16385x600\""},
    // Words the show would take as no "-vga" at all.
    {{"extra"}, Outcome::Error, nullptr, "unexpected argument \"extra\""},
    {{"-vga", "x"}, Outcome::Error, nullptr, "unexpected argument \"x\""},
    {{"-VGA"}, Outcome::Error, nullptr, "unknown option \"-VGA\""},
    {{"-"}, Outcome::Error, nullptr, "unknown option \"-\""},
    {{"-vga", "--pace", "-vga"}, Outcome::Error, nullptr, "-vga given more than once"},
};

TEST(ShowOptionsTest, Table) {
  for (const OptionCase& c : Cases) {
    std::string name;
    // Brackets around each argument make spaces and word borders visible in a failure: [--start][
    // 5].
    for (const std::string& argument : c.arguments) name += "[" + argument + "]";
    ShowOptions options;
    std::string error;
    const Outcome outcome = ParseShowOptions(c.arguments, options, error);
    // ASSERT ends the whole test at the first wrong outcome, so the rows after it are not tried.
    ASSERT_EQ(outcome, c.outcome) << name << ": " << error;
    if (outcome == Outcome::Run) {
      EXPECT_EQ(options, Expected(c.expected)) << name;
    }
    // Help and Version have nothing more to compare.
    if (outcome != Outcome::Error) continue;
    EXPECT_NE(error.find(c.named), std::string::npos) << name << ": " << error;
    // The culprit, the usage and the absence of a line break together make an error one complete
    // line.
    EXPECT_NE(error.find(ShowUsage), std::string::npos) << name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << name;
  }
}

TEST(ShowOptionsTest, HelpHasALineForEveryOptionAndKey) {
  const std::string help = ShowHelp();
  // The list also holds the keys used while the show runs, so the help must cover more than the
  // command line.
  for (const char* part :
       {"--start TIME", "--scene N", "--scaling sharp|nearest", "--pace", "--no-pace", "--fullscreen", "--window WxH",
        "--help", "--version", "Right / Left", "Page Down / Page Up", "Home", "Space", "Esc", "exit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(ShowOptionsTest, HelpListsEveryExitStatus) {
  const std::string help = ShowHelp();
  for (const char* status : {"exit status: 0 done", "1 a data file cannot be used", "2 a bad command line", "3 no",
                             "130 stopped by Ctrl+C", "131 by Ctrl+\\", "143 by SIGTERM", "255 a fatal error"}) {
    // A fragment may be cut short, as "3 no" is, which leaves the rest of its wording free.
    EXPECT_NE(help.find(status), std::string::npos) << status;
  }
}

TEST(ShowOptionsTest, OneOptionByNameAsTheCommandLineTakesIt) {
  ShowOptions options;
  std::string error;
  EXPECT_TRUE(ApplyShowOption("--scaling", "nearest", options, error)) << error;
  // An option without a value is passed with an empty one.
  EXPECT_TRUE(ApplyShowOption("--fullscreen", "", options, error)) << error;
  // Kept for two comparisons: after the accepted options and again after the refused ones.
  const ShowOptions applied = Expected([](ShowOptions& o) {
    o.scaling = Scaling::Nearest;
    o.fullscreen = true;
  });
  EXPECT_EQ(options, applied);
  EXPECT_FALSE(ApplyShowOption("--scaling", "smooth", options, error));
  EXPECT_NE(error.find("\"smooth\""), std::string::npos) << error;
  // --help and -vga are good on the command line, but they are not options that can be set by
  // name.
  EXPECT_FALSE(ApplyShowOption("--help", "", options, error));
  EXPECT_FALSE(ApplyShowOption("-vga", "", options, error));
  // Compared once after all three refusals, so a value written before any of them failed would
  // show here.
  EXPECT_EQ(options, applied) << "a refused option changes nothing";
}

}  // namespace
}  // namespace host
