// Command lines read through a table of options. An option is "--name" (a
// switch), "--name value" or "--name=value"; "--help" (or "-h") and
// "--version" are every program's own. What is not an option is a word the
// program reads itself, in order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

enum class Outcome { Run, Help, Version, Error };

template <typename Options>
struct Option {
  std::string_view name;       // "--fps"
  std::string_view valueName;  // "N" in the help; empty for a switch
  std::string_view help;       // the option's line in --help
  // What a good value is, for the error line: "--fps needs <expects>".
  std::string_view expects;
  // Takes the value (empty for a switch) into `options`; false for a bad value.
  bool (*apply)(std::string_view value, Options& options);
};

// The exit status of a command line that cannot be run.
constexpr int UsageStatus = 2;

// Which arguments are options: those starting with `optionPrefix` ("-" makes
// "-x" an unknown option; "--" leaves "-x" a word).
template <typename Options>
struct Grammar {
  std::span<const Option<Options>> options;
  std::string_view optionPrefix = "-";
};

namespace detail {
std::string NeedsLine(std::string_view name, std::string_view expects, std::string_view value, bool valueGiven);
std::string UnknownLine(std::string_view argument);
bool IsHelp(std::string_view argument);
bool IsVersion(std::string_view argument);
}  // namespace detail

// Reads `arguments` (without the program name) into `options` and `words`.
// On Error, `error` holds one line naming the argument, without the usage.
template <typename Options>
Outcome Parse(const Grammar<Options>& grammar, const std::vector<std::string>& arguments, Options& options,
              std::vector<std::string>& words, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (detail::IsHelp(argument)) return Outcome::Help;
    if (detail::IsVersion(argument)) return Outcome::Version;
    if (argument.size() <= grammar.optionPrefix.size() || !argument.starts_with(grammar.optionPrefix)) {
      words.emplace_back(argument);
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option<Options>* option = nullptr;
    for (const Option<Options>& candidate : grammar.options) {
      if (candidate.name == name) option = &candidate;
    }
    if (option == nullptr || (option->valueName.empty() && equals != std::string_view::npos)) {
      error = detail::UnknownLine(argument);
      return Outcome::Error;
    }
    std::string_view value;
    if (!option->valueName.empty()) {
      if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        error = detail::NeedsLine(name, option->expects, value, false);
        return Outcome::Error;
      }
    }
    if (!option->apply(value, options)) {
      error = detail::NeedsLine(name, option->expects, value, !option->valueName.empty());
      return Outcome::Error;
    }
  }
  return Outcome::Run;
}

// One line per option for --help: "  --fps N    frames per second ...".
template <typename Options>
std::string OptionLines(std::span<const Option<Options>> options) {
  std::string lines;
  for (const Option<Options>& option : options) {
    constexpr size_t Column = 26;
    const size_t lineStart = lines.size();
    lines.append("  ").append(option.name);
    if (!option.valueName.empty()) lines.append(" ").append(option.valueName);
    const size_t width = lines.size() - lineStart;
    lines.append(width < Column ? Column - width : 1, ' ').append(option.help).append("\n");
  }
  return lines;
}

// The lines every program's --help ends with: the two options of its own.
std::string CommonOptionLines();

// "<program> (Tideglass) <version>", the answer to --version.
std::string VersionLine(std::string_view program);

// What a program answers to a command line it does not run: the help or the
// version on the standard output (status 0), or "<program>: <error>" on the
// standard error (UsageStatus). Nothing for a command line to run.
std::optional<int> AnswerInstead(Outcome outcome, std::string_view program, std::string (*help)(),
                                 const std::string& error);

// Values.
bool ParseWholeNumber(std::string_view text, int low, int high, int& value);
// A decimal number of seconds from 0 to `most`.
bool ParseSeconds(std::string_view text, double most, double& value);
// Seconds as above, or minutes and seconds as "m:ss" (ss below 60, a
// fraction allowed).
bool ParseTime(std::string_view text, double most, double& value);
// "WxH", both from `low` to `high`.
bool ParseSize(std::string_view text, int low, int high, int& width, int& height);

}  // namespace command_line
