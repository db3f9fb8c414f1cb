/*
 * Checks and converts the text of option values, and words the lines a program prints instead of
 * running. ParseTime and ParseSize split their text and pass the parts to ParseWholeNumber and
 * ParseSeconds. Each parser writes its outputs only once its checks have passed, so a refused text
 * leaves the caller's values as they were.
 */
#include "common/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace command_line {
namespace detail {

// valueGiven tells an empty value from a missing one: a refused "--fps=" ends in not "", while a
// last "--fps" with nothing after it stops at the expectation.
std::string NeedsLine(std::string_view name, std::string_view expects, std::string_view value, bool valueGiven) {
  std::string line = std::string(name) + " needs " + std::string(expects);
  if (valueGiven) line += ", not \"" + std::string(value) + "\"";
  return line;
}

std::string UnknownLine(std::string_view argument) { return "unknown option \"" + std::string(argument) + "\""; }

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }
bool IsVersion(std::string_view argument) { return argument == "--version"; }

}  // namespace detail

std::string CommonOptionLines() {
  return "  --help                  this text\n"
         "  --version               the program's name and version\n";
}

std::string VersionLine(std::string_view program) { return std::string(program) + " (Tideglass) " SHOW_VERSION; }

std::optional<int> AnswerInstead(Outcome outcome, std::string_view program, std::string (*help)(),
                                 const std::string& error) {
  switch (outcome) {
    case Outcome::Help: std::fputs(help().c_str(), stdout); return 0;
    case Outcome::Version: std::printf("%s\n", VersionLine(program).c_str()); return 0;
    case Outcome::Error:
      // A string_view need not end in a zero byte, so its length goes along as the precision,
      // which printf takes as an int.
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), error.c_str());
      return UsageStatus;
    case Outcome::Run: break;
  }
  return std::nullopt;
}

bool ParseWholeNumber(std::string_view text, int low, int high, int& value) {
  int parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars stops at the first character that does not fit, so "12x" yields 12 with ptr short
  // of the end and is refused. Empty text and numbers too large for an int set ec.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseSeconds(std::string_view text, double most, double& value) {
  // strtod would take leading blanks, hexadecimal and "nan"; only plain
  // decimals are seconds.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  const double parsed = std::strtod(copy.c_str(), &end);
  // "5-3" passes the character test but stops strtod at the minus; "1e999" becomes infinity.
  if (*end != '\0' || !std::isfinite(parsed) || parsed < 0.0 || parsed > most) return false;
  value = parsed;
  return true;
}

bool ParseTime(std::string_view text, double most, double& value) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return ParseSeconds(text, most, value);
  int minutes = 0;
  double seconds = 0.0;
  const std::string_view secondsText = text.substr(colon + 1);
  // With most at 90, minutes may be 0 or 1, and 1:45 is refused below by its total of 105. "1:5"
  // is refused for its single digit.
  if (!ParseWholeNumber(text.substr(0, colon), 0, static_cast<int>(most / 60), minutes) || secondsText.size() < 2 ||
      !ParseSeconds(secondsText, 60.0, seconds) || seconds >= 60.0) {
    return false;
  }
  const double total = minutes * 60.0 + seconds;
  if (total > most) return false;
  value = total;
  return true;
}

bool ParseSize(std::string_view text, int low, int high, int& width, int& height) {
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!ParseWholeNumber(text.substr(0, cross), low, high, w) ||
      !ParseWholeNumber(text.substr(cross + 1), low, high, h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace command_line
