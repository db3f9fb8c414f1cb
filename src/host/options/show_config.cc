/*
 * Reads the settings file for the show's window and creates it with a default text when there is
 * none. ReadShowConfig cuts the file into keys and values, and ApplyKey turns a pair into the
 * command-line option it stands for, so ApplyShowOption judges values from both sources. A bad
 * line becomes a warning and reading goes on. Values go straight into the caller's options, so
 * command-line options have to be applied afterwards to win.
 */
#include "host/options/show_config.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/settings_folder.h"

namespace host {

// A key offered here needs an entry in Keys, or its line is reported as unknown. The window line
// is itself a comment, so a fresh file sets no size.
const char* const DefaultShowConfig =
    "# The show's window options, read at every start. An option given on the\n"
    "# command line (show --help lists them) wins over its line here; a line\n"
    "# taken out, or one that cannot be read, leaves its option at the default.\n"
    "\n"
    "# sharp: the picture enlarged crisply; nearest: by nearest neighbour.\n"
    "scaling = sharp\n"
    "\n"
    "# yes: open in fullscreen (F11 toggles it in the window).\n"
    "fullscreen = no\n"
    "\n"
    "# The window's first size as WIDTHxHEIGHT; without it, the largest 4:3 size\n"
    "# in 80% of the desktop.\n"
    "# window = 1024x768\n"
    "\n"
    "# yes: draw once per refresh of the display; no: draw as fast as the\n"
    "# machine can, as the PC did (one core busy all the time).\n"
    "pace = yes\n";

namespace {

namespace fs = std::filesystem;

constexpr char FileName[] = "show.conf";

// The carriage return is in the set because getline leaves it on lines that end in CRLF. The
// result points into the caller's text and is valid only as long as that is.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// yes / no keys become a switch or its opposite; the other keys take their
// value as the command line's option of the same name does.
struct Key {
  std::string_view name;
  std::string_view yesOption;  // empty: the key takes a value
  std::string_view noOption;   // empty: "no" is the default and sets nothing
};
constexpr Key Keys[] = {
    {"scaling", "", ""},
    {"window", "", ""},
    {"fullscreen", "--fullscreen", ""},
    {"pace", "--pace", "--no-pace"},
};

// Takes one key and value into `options`; false with `problem` set.
bool ApplyKey(std::string_view name, std::string_view value, ShowOptions& options, std::string& problem) {
  for (const Key& key : Keys) {
    if (key.name != name) continue;
    if (key.yesOption.empty()) {
      std::string option("--");
      option.append(name);
      // The line scaling = sharp arrives here as option --scaling with value sharp.
      if (ApplyShowOption(option, value, options, problem)) return true;
      // The option's own line, "--scaling needs ...", as the file names it.
      if (problem.starts_with(option)) problem = problem.substr(2);
      return false;
    }
    if (value != "yes" && value != "no") {
      problem = std::string(name) + " needs yes or no, not \"" + std::string(value) + "\"";
      return false;
    }
    const std::string_view option = value == "yes" ? key.yesOption : key.noOption;
    // pace = no applies --no-pace; fullscreen = no has no option to apply and simply succeeds.
    return option.empty() || ApplyShowOption(option, "", options, problem);
  }
  problem = "unknown key \"" + std::string(name) + "\"";
  return false;
}

}  // namespace

std::string ShowConfigPath() {
  const fs::path folder = SettingsFolder();
  if (folder.empty()) return {};
  return (folder / FileName).string();
}

void ReadShowConfig(const std::string& path, ShowOptions& options, std::vector<std::string>& warnings) {
  // A file that is missing or cannot be opened yields no lines, so the options stay as they are
  // and no warning is added.
  std::ifstream file(path);
  std::string text;
  for (int number = 1; std::getline(file, text); ++number) {
    // Without a # find returns npos and substr keeps the whole line. A # inside a value starts a
    // comment too.
    const std::string_view line = Trimmed(std::string_view(text).substr(0, text.find('#')));
    if (line.empty()) continue;
    // Splits at the first equals sign: a = b = c has the key a and the value b = c.
    const size_t equals = line.find('=');
    std::string problem;
    if (equals == std::string_view::npos) {
      problem.append("\"").append(line).append("\" is not a line of key = value");
    } else {
      const std::string_view key = Trimmed(line.substr(0, equals));
      const std::string_view value = Trimmed(line.substr(equals + 1));
      // A failed option changes nothing, so the key keeps its default.
      ShowOptions attempt = options;
      if (ApplyKey(key, value, attempt, problem)) options = attempt;
    }
    // Blank and comment lines are counted as well, so the number matches the line in an editor.
    if (!problem.empty()) warnings.push_back(path + ":" + std::to_string(number) + ": " + problem + "; line ignored");
  }
}

bool WriteDefaultShowConfigIfMissing(const std::string& path, std::string& error) {
  std::error_code code;
  // An existing file is left untouched, whatever it holds, so the user's edits survive.
  if (fs::exists(path, code)) return true;
  fs::create_directories(fs::path(path).parent_path(), code);
  std::ofstream file(path);
  file << DefaultShowConfig;
  // Closing flushes the buffer, so a write error such as a full disk shows in the stream state
  // tested next.
  file.close();
  if (file && !code) return true;
  error = "cannot write " + path + (code ? ": " + code.message() : std::string());
  return false;
}

}  // namespace host
