/*
 * Turns command line words into ShowOptions through one table, whose rows pair an option's name
 * and help with a function that checks and stores its value. ParseShowOptions runs all arguments
 * through the table, then checks the words left over for the show. ApplyShowOption sends a single
 * name and value the same way, so both routes accept the same values.
 */
#include "host/options/show_options.h"

#include "show/scene_status.h"

namespace host {

// Written by hand, apart from the Options table: a new row there reaches the list in ShowHelp but
// not this line, which Fail also puts after the problem.
const char* const ShowUsage =
    "usage: show [--start TIME | --scene N] [--scaling sharp|nearest] [--pace | --no-pace] [--no-setup] "
    "[--fullscreen] [--window WxH] [--frame-log FILE] [--list-scenes] [-vga]";

namespace {

using command_line::Outcome;
using Option = command_line::Option<ShowOptions>;

// Far beyond any run of the show.
constexpr double MaxSeconds = 1.0e6;
// The smallest window in which the show's pictures can still be made out.
constexpr int MinWindowWidth = 320;
constexpr int MinWindowHeight = 240;
constexpr int MaxWindowSide = 16384;

// A row's function returns false to refuse the value. The texts repeat the limits as plain digits,
// so they must change together with SceneCount and the constants above.
const Option Options[] = {
    {"--start", "TIME", "begin at this time of the show (seconds or m:ss)",
     "a time from 0 to 1000000 seconds, as seconds or m:ss",
     [](std::string_view v, ShowOptions& o) {
       // Parsed into a local first, so a refused time leaves o.start unset rather than holding 0,
       // which would count as given.
       double start = 0.0;
       if (!command_line::ParseTime(v, MaxSeconds, start)) return false;
       o.start = start;
       return true;
     }},
    {"--scene", "N", "begin at the start of scene N (1 to 18, as show-data syncs numbers them)",
     "a scene number from 1 to 18",
     [](std::string_view v, ShowOptions& o) {
       int scene = 0;
       if (!command_line::ParseWholeNumber(v, 1, SceneCount, scene)) return false;
       o.scene = scene;
       return true;
     }},
    {"--scaling", "sharp|nearest", "enlarge the picture crisply (default) or by nearest neighbour", "sharp or nearest",
     [](std::string_view v, ShowOptions& o) {
       if (v != "sharp" && v != "nearest") return false;
       o.scaling = v == "sharp" ? Scaling::Sharp : Scaling::Nearest;
       return true;
     }},
    {"--pace", "", "pace presents to the display (the default), for low CPU use", "no value",
     [](std::string_view, ShowOptions& o) {
       // Setting the optional at all matters: WindowHost uses the answer of
       // kit::PacePresentsToDisplay() only while it is empty.
       o.pace = true;
       return true;
     }},
    {"--no-pace", "", "present as fast as the show draws, as the PC did", "no value",
     [](std::string_view, ShowOptions& o) {
       o.pace = false;
       return true;
     }},
    {"--no-setup", "", "start with the saved sound choice (or the defaults), without the setup screen", "no value",
     [](std::string_view, ShowOptions& o) {
       o.setupScreen = false;
       return true;
     }},
    {"--fullscreen", "", "open the window in fullscreen", "no value",
     [](std::string_view, ShowOptions& o) {
       o.fullscreen = true;
       return true;
     }},
    {"--window", "WxH", "the window's first size, such as 1024x768", "a size WxH from 320x240 to 16384x16384",
     [](std::string_view v, ShowOptions& o) {
       PictureSize size;
       // ParseSize takes one lower limit for both sides, so the two minimums are tested after it:
       // 320x200 is refused for its height. `size` is read only once parsing has succeeded.
       if (!command_line::ParseSize(v, 1, MaxWindowSide, size.width, size.height) || size.width < MinWindowWidth ||
           size.height < MinWindowHeight) {
         return false;
       }
       o.window = size;
       return true;
     }},
    {"--frame-log", "FILE", "log each presented frame and each host key as a JSON line", "a file name",
     [](std::string_view v, ShowOptions& o) {
       o.frameLog = v;
       return !v.empty();
     }},
    {"--list-scenes", "", "print the scene list (number, start, length, name) without playing", "no value",
     [](std::string_view, ShowOptions& o) {
       o.listScenes = true;
       return true;
     }},
};

constexpr command_line::Grammar<ShowOptions> Grammar{Options, "--"};

// ParseShowOptions passes the same string as both arguments. The sum is complete in a temporary
// before it is assigned, so `problem` is still whole when read; clearing `error` first would lose
// it.
Outcome Fail(std::string& error, const std::string& problem) {
  error = problem + "; " + ShowUsage;
  return Outcome::Error;
}

// The show reads "-vga" only as its one argument, exactly so: any other word
// would reach it unread. Empty when the words are the show's.
std::string ProblemWithShowArguments(const std::vector<std::string>& words) {
  constexpr std::string_view VgaArgument = "-vga";
  for (const std::string& word : words) {
    if (word == VgaArgument) continue;
    return (word.starts_with('-') ? "unknown option \"" : "unexpected argument \"") + word + "\"";
  }
  // Reached only when every word is -vga, so a count above one can only be a repeat.
  return words.size() > 1 ? "-vga given more than once" : "";
}

}  // namespace

std::string ShowHelp() {
  return std::string(ShowUsage) +
         "\n\nPlays the show in a window, with sound. With --start or --scene the show runs\n"
         "from its start unseen and unheard up to that moment, then goes on in the window.\n"
         "-vga shows the 360x360 picture instead of the 640x480 one. The window options\n"
         "can also be set in $XDG_CONFIG_HOME/tideglass/show.conf; the command line wins.\n\noptions:\n" +
         command_line::OptionLines<ShowOptions>(Options) + command_line::CommonOptionLines() +
         "\nkeys in the window:\n"
         "  Esc                     end the show\n"
         "  Right / Left            10 seconds forward / back\n"
         "  Page Down / Page Up     the start of the next / previous scene\n"
         "  Home                    from the start\n"
         "  Space                   pause and go on\n"
         "  F11 or Alt+Enter        fullscreen on and off\n"
         "  F12                     a screenshot into $XDG_PICTURES_DIR/tideglass (else\n"
         "                          ~/Pictures/tideglass); the path is printed\n"
         "\nexit status: 0 done, 1 a data file cannot be used, 2 a bad command line, 3 no\n"
         "display or no window, 130 stopped by Ctrl+C, 131 by Ctrl+\\, 143 by SIGTERM,\n"
         "255 a fatal error of the sound kit\n";
}

Outcome ParseShowOptions(const std::vector<std::string>& arguments, ShowOptions& options, std::string& error) {
  const Outcome outcome = command_line::Parse(Grammar, arguments, options, options.showArguments, error);
  if (outcome == Outcome::Error) return Fail(error, error);
  if (outcome != Outcome::Run) return outcome;
  // Tests whether each was given, not its value, so --start 0 with --scene 1 is refused too.
  if (options.start && options.scene) return Fail(error, "--start and --scene both given");
  if (const std::string problem = ProblemWithShowArguments(options.showArguments); !problem.empty()) {
    return Fail(error, problem);
  }
  return Outcome::Run;
}

bool ApplyShowOption(std::string_view name, std::string_view value, ShowOptions& options, std::string& error) {
  std::vector<std::string> argument{std::string(name)};
  // Joins both into one argument, such as --scaling=nearest. An empty value leaves the bare name,
  // the form for options that take none, such as --fullscreen.
  if (!value.empty()) argument[0].append("=").append(value);
  std::vector<std::string> words;
  const Outcome outcome = command_line::Parse(Grammar, argument, options, words, error);
  if (outcome == Outcome::Run && words.empty()) return true;
  // Parse reported no error here: the name was left over as a word, or asked for help or the
  // version, which set nothing. On Outcome::Error its own text stays, without the usage.
  if (outcome == Outcome::Run || outcome == Outcome::Help || outcome == Outcome::Version) {
    error = "unknown option \"" + std::string(name) + "\"";
  }
  return false;
}

}  // namespace host
