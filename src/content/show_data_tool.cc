/*
 * The command line of show-data: it picks a command from a table, parses the rest of the line,
 * checks the number of words and runs the command's function. The same table yields the usage
 * line, the general help and each command's help, so a new command needs only its entry and its
 * function. Results and requested help go to the standard output; progress, failures and refusals
 * go to the standard error. Commands return the exit status, and those that build, check or unpack
 * turn exceptions into a failure line and status 1.
 */
#include "content/show_data_tool.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "content/data_check.h"
#include "content/data_unpack.h"
#include "content/show_data_build.h"
#include "content/song/song.h"
#include "content/writers/data_file_writer.h"

namespace content {

namespace {

using command_line::Outcome;

// A command's command line once read.
struct Arguments {
  std::filesystem::path out = ".";
  // The arguments that are not options, in order; a command may index them freely up to its own
  // count, which RunCommand has checked.
  std::vector<std::string> words;
};

using Option = command_line::Option<Arguments>;

// The reader returns false for an empty value and then leaves the folder as it was.
const Option BuildOptions[] = {
    {"--out", "DIR", "make the files in DIR (default .), made if missing", "a folder",
     [](std::string_view v, Arguments& arguments) {
       if (v.empty()) return false;
       arguments.out = v;
       return true;
     }},
};

// The views and the span do not own what they point to, so entries must refer to literals and
// arrays that live as long as the program.
struct Command {
  std::string_view name;
  std::string_view synopsis;  // what follows the name in the usage
  std::string_view summary;   // its line in show-data --help; after a '\n' it goes on in the same column
  std::string_view about;     // what its own --help says it does
  std::span<const Option> options;
  // Its size is also the exact number of words the command takes; the names appear in the message
  // about a missing one.
  std::vector<std::string_view> words;  // what each word it reads names, in order
  int (*run)(const Arguments& arguments);
};

constexpr const char* ExitStatuses =
    "\nexit status: 0 done, 1 a file cannot be read, written or used (check: problems\n"
    "found), 2 a bad command line\n";

// "show-data: COMMAND: LINE", what a failed command says.
std::string FailureLine(std::string_view command, std::string_view line) {
  return "show-data: " + std::string(command) + ": " + std::string(line);
}

// A command that failed: the line that says why, status 1.
int Fail(std::string_view command, std::string_view line) {
  std::fprintf(stderr, "%s\n", FailureLine(command, line).c_str());
  return 1;
}

// Empty, or the line that says why `path` was not written whole.
std::string WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last buffered bytes, so the stream is tested only afterwards; a full disk
  // may show up only here.
  out.close();
  if (out) return {};
  return path.string() + ": cannot write (" + std::strerror(errno) + ")";
}

// "%zu bytes" and the like, formatted.
template <typename... Values>
std::string Formatted(const char* format, Values... values) {
  // The first call only measures, the second writes. The extra byte is the terminator, which falls
  // on the string's own. Values go straight to printf, so strings must be passed as c_str().
  std::string text(std::snprintf(nullptr, 0, format, values...), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

int Build(const Arguments& arguments) {
  const std::filesystem::path& folder = arguments.out;
  // Before anything is made: a folder that cannot be there is known at once.
  std::error_code made;
  // This overload reports through `made` instead of throwing, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(folder, made);
  if (made) return Fail("build", folder.string() + ": cannot make the folder (" + made.message() + ")");
  const auto start = std::chrono::steady_clock::now();
  // Standard error is tested, not standard output, since that is where the progress goes.
  BuildProgressLines progress(stderr, isatty(fileno(stderr)) == 1);
  try {
    // The callback runs on this thread, which does the joining, so the printer needs no lock.
    const DataBlockSet blocks = BuildDataBlocks([&progress](const std::string& job, int done, int total) {
      progress.Step(Formatted("show-data: making data.dt1 %2d/%d (%s)", done, total, job.c_str()));
    });
    progress.Step("show-data: making data.dt2");
    const std::vector<uint8_t> module = ComposeSongModule();
    // Both files are complete in memory before either is written, so a generator that fails leaves
    // existing files untouched.
    const std::vector<uint8_t> data = WriteDataFile(blocks);
    std::string failure = WriteFile(folder / "data.dt1", data);
    // Tried only if data.dt1 was written, so the message names the first file that failed.
    if (failure.empty()) failure = WriteFile(folder / "data.dt2", module);
    if (!failure.empty()) {
      // Say rather than Fail, because on a terminal the last step still stands on the line and has
      // to be replaced.
      progress.Say(FailureLine("build", failure));
      return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    progress.Say(Formatted("show-data: wrote %s/data.dt1 (%zu bytes) and data.dt2 (%zu bytes) in %.1f s",
                           folder.string().c_str(), data.size(), module.size(), seconds));
  } catch (const std::exception& failure) {
    progress.Say(FailureLine("build", failure.what()));
    return 1;
  }
  return 0;
}

// What the check found on the standard output; each problem as a failure.
int Check(const Arguments& arguments) {
  CheckReport report;
  try {
    report = CheckDataFolder(arguments.words[0]);
  } catch (const std::exception& failure) {
    return Fail("check", failure.what());
  }
  // Every problem gets its own line; the status that Fail returns is not needed here, as the next
  // line decides it.
  for (const std::string& problem : report.problems) Fail("check", problem);
  if (!report.problems.empty()) return 1;
  std::printf("%s\n", report.summary.c_str());
  return 0;
}

int Unpack(const Arguments& arguments) {
  try {
    // Failure arrives either as a returned line or as an exception, and both end as the same kind
    // of message.
    const std::string failure = UnpackDataFile(arguments.words[0], arguments.words[1]);
    if (!failure.empty()) return Fail("unpack", failure);
  } catch (const std::exception& failure) {
    return Fail("unpack", failure.what());
  }
  return 0;
}

int Syncs(const Arguments& arguments) {
  const std::string failure = PrintSyncCueSheet(arguments.words[0]);
  return failure.empty() ? 0 : Fail("syncs", failure);
}

const std::vector<Command>& Commands() {
  // Built on the first call and kept, so references to its entries stay valid and every caller
  // sees the same objects.
  static const std::vector<Command> commands = {
      {"build",
       "[--out DIR]",
       "make data.dt1 and data.dt2 (in DIR, default .)",
       "Makes data.dt1 (pictures, tables, 3D scenes) and data.dt2 (the song) in code,\n"
       "the same bytes on every run.\n",
       BuildOptions,
       {},
       Build},
      {"check",
       "DIR",
       "check both files in DIR as the show will read them",
       "Reads DIR/data.dt2 and DIR/data.dt1 as the show reads them, the music with the\n"
       "sound kit's own loader, and says what they hold or what is wrong with them.\n",
       {},
       {"folder"},
       Check},
      {"unpack",
       "data.dt1 OUTDIR",
       "every block as a PNG, JSON or OBJ file, and a contact sheet",
       "Writes every block of data.dt1 into OUTDIR (made if missing) as a file a person\n"
       "can open: pictures and tables as PNG, each 3D scene as JSON with an OBJ per\n"
       "object, and contact-sheet.png with every picture at a glance.\n",
       {},
       {"data.dt1 file", "output folder"},
       Unpack},
      {"syncs",
       "FILE",
       "the scenes (numbered as show --scene takes them), when\n"
       "a song starts each, then its sync channel's cue sheet",
       "Plays FILE (an Extended Module such as data.dt2) once through as the sound kit\n"
       "plays it and prints the scene list, with when the song starts each scene and\n"
       "where the show ends, then the cue sheet of its sync channel: every sync command\n"
       "with where and when it falls, and the scene each scene command starts.\n",
       {},
       {"module file"},
       Syncs},
  };
  return commands;
}

std::string CommandLine(const Command& command) {
  std::string line(command.name);
  if (!command.synopsis.empty()) line.append(" ").append(command.synopsis);
  return line;
}

std::string Usage() {
  std::string usage = "usage: show-data ";
  for (const Command& command : Commands()) {
    // Compares addresses, not contents, to leave the separator out before the first command. That
    // works because Commands() returns the same vector each time.
    if (&command != &Commands().front()) usage += " | ";
    usage += CommandLine(command);
  }
  return usage + "\n";
}

std::string CommandLines() {
  // Summaries start at this column: "  unpack data.dt1 OUTDIR" is 24 characters long and gets 2
  // spaces. A start that reaches the column still gets one.
  constexpr size_t Column = 26;
  std::string lines;
  for (const Command& command : Commands()) {
    const std::string start = "  " + CommandLine(command);
    lines += start + std::string(start.size() < Column ? Column - start.size() : 1, ' ');
    // A line break within a summary is followed by 26 spaces, so the text goes on under its own
    // beginning.
    for (const char c : command.summary) lines += c == '\n' ? "\n" + std::string(Column, ' ') : std::string(1, c);
    lines += "\n";
  }
  return lines;
}

std::string Help() {
  return Usage() + "\nMakes, checks and takes apart the show's data files.\n\ncommands:\n" + CommandLines() +
         "\noptions:\n" + command_line::CommonOptionLines() + ExitStatuses;
}

std::string CommandHelp(const Command& command) {
  return "usage: show-data " + CommandLine(command) + "\n\n" + std::string(command.about) + "\noptions:\n" +
         command_line::OptionLines(command.options) + command_line::CommonOptionLines() + ExitStatuses;
}

// Why the words given do not fit the command; empty when they do.
std::string WordsProblem(const Command& command, const std::vector<std::string>& words) {
  // The number of words given is the index of the first one missing: unpack with one word answers
  // "no output folder given".
  if (words.size() < command.words.size()) return "no " + std::string(command.words[words.size()]) + " given";
  // Likewise the expected number is the index of the first word too many, so check with "a b"
  // complains about "b".
  if (words.size() > command.words.size()) return "unexpected argument \"" + words[command.words.size()] + "\"";
  return {};
}

int RefuseCommandLine(const Command& command, const std::string& reason) {
  // Adds only this command's usage, not the list of all commands that an unknown name gets.
  std::fprintf(stderr, "%s; usage: show-data %s\n", FailureLine(command.name, reason).c_str(),
               CommandLine(command).c_str());
  return command_line::UsageStatus;
}

int PrintVersion() {
  std::printf("%s\n", command_line::VersionLine("show-data").c_str());
  return 0;
}

int RunCommand(const Command& command, int argc, char** argv) {
  Arguments arguments;
  std::string error;
  // Skips the program and the command name. argc is at least 2 here, since a command was matched
  // by its name.
  const std::vector<std::string> given(argv + 2, argv + argc);
  switch (command_line::Parse<Arguments>({command.options}, given, arguments, arguments.words, error)) {
    // Help and version return before the words are counted, so "show-data check --help" works
    // without a folder.
    case Outcome::Help: std::fputs(CommandHelp(command).c_str(), stdout); return 0;
    case Outcome::Version: return PrintVersion();
    case Outcome::Error: return RefuseCommandLine(command, error);
    case Outcome::Run: break;
  }
  if (const std::string problem = WordsProblem(command, arguments.words); !problem.empty()) {
    return RefuseCommandLine(command, problem);
  }
  return command.run(arguments);
}

}  // namespace

int RunShowData(int argc, char** argv) {
  // A missing argument and an empty one both give an empty name; no command has one, so both end
  // at the "no command given" message.
  const std::string_view name = argc >= 2 ? argv[1] : "";
  for (const Command& command : Commands()) {
    if (command.name == name) return RunCommand(command, argc, argv);
  }
  // Reached only when no command matched; options after a command's name are left to RunCommand.
  if (name == "--help" || name == "-h") {
    std::fputs(Help().c_str(), stdout);
    return 0;
  }
  if (name == "--version") return PrintVersion();
  if (name.empty()) {
    // Usage() ends with a newline, so the format has none.
    std::fprintf(stderr, "show-data: no command given; %s", Usage().c_str());
    return command_line::UsageStatus;
  }
  // A string_view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "show-data: unknown command \"%.*s\"; %s", static_cast<int>(name.size()), name.data(),
               Usage().c_str());
  return command_line::UsageStatus;
}

}  // namespace content
