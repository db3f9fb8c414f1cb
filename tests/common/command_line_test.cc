// The command-line reader every program shares: its grammar of options and
// words, and the values its options take (whole numbers, seconds, times as
// m:ss, sizes as WxH). A refused value leaves the target as it was.
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace command_line {
namespace {

// Both bounds belong to the range: with low 0 and high 100 the rows accept "0" and "100" and
// refuse "-1" and "101".
struct WholeNumberCase {
  const char* text;
  int low;
  int high;
  std::optional<int> value;  // nullopt: refused
};

// The limits of int come in pairs, the last value that fits and the first that does not:
// 2147483647 passes and 2147483648 is refused. The row of twenty nines is too large even for 64
// bits, so a sum kept in a wider integer would not be enough to catch it. A minus sign is part of
// the grammar, as "-5" shows; "-1" fails only because its low bound is 0.
const WholeNumberCase WholeNumberCases[] = {
    {"0", 0, 100, 0},
    {"100", 0, 100, 100},
    {"101", 0, 100, std::nullopt},
    {"-1", 0, 100, std::nullopt},
    {"-5", -10, 10, -5},
    {"007", 0, 100, 7},
    {"+5", 0, 100, std::nullopt},
    {" 5", 0, 100, std::nullopt},
    {"5 ", 0, 100, std::nullopt},
    {"", 0, 100, std::nullopt},
    {"5.0", 0, 100, std::nullopt},
    {"1e2", 0, 100, std::nullopt},
    {"0x10", 0, 100, std::nullopt},
    {"2147483647", 0, INT_MAX, INT_MAX},
    {"2147483648", 0, INT_MAX, std::nullopt},
    {"-2147483648", INT_MIN, 0, INT_MIN},
    {"-2147483649", INT_MIN, 0, std::nullopt},
    {"99999999999999999999", 0, INT_MAX, std::nullopt},
};

TEST(CommandLineValueTest, WholeNumbersAreDecimalDigitsWithinTheirBounds) {
  for (const WholeNumberCase& c : WholeNumberCases) {
    // No row expects this number, so a parser that refuses a text but still writes to its target
    // shows up in the second check.
    constexpr int Untouched = -12345;
    int value = Untouched;
    EXPECT_EQ(ParseWholeNumber(c.text, c.low, c.high, value), c.value.has_value()) << '"' << c.text << '"';
    // For "100" this expects 100; for "101", which holds nullopt, it expects -12345, the value
    // from before the call.
    EXPECT_EQ(value, c.value.value_or(Untouched)) << '"' << c.text << '"';
  }
}

struct SecondsCase {
  const char* text;
  std::optional<double> value;  // nullopt: refused
};

// ParseSeconds and ParseTime share this signature, so one loop serves both tables. The largest
// value allowed is passed on to the parser with each text.
void ExpectSeconds(bool (*parse)(std::string_view, double, double&), double most, std::span<const SecondsCase> cases) {
  for (const SecondsCase& c : cases) {
    constexpr double Untouched = -1.0;
    double value = Untouched;
    EXPECT_EQ(parse(c.text, most, value), c.value.has_value()) << '"' << c.text << '"';
    // Comparing doubles exactly works here because the expected values, such as 12.5 and 119.75,
    // have exact binary forms. A new row with a value like 0.1 would depend on how the parser
    // rounds.
    EXPECT_EQ(value, c.value.value_or(Untouched)) << '"' << c.text << '"';
  }
}

// Up to 100 seconds.
const SecondsCase SecondsCases[] = {
    {"0", 0.0},
    {"100", 100.0},
    {"100.5", std::nullopt},
    {"12.5", 12.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"2.5e1", 25.0},
    {"1e3", std::nullopt},
    {"1e999", std::nullopt},
    {"-1", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"0x10", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"", std::nullopt},
    {".", std::nullopt},
    {"1e", std::nullopt},
    {"1:30", std::nullopt},
};

// The limit itself is allowed: "100" passes and "100.5" does not. "1e3" is well formed and refused
// only for its size, as "2.5e1" gives 25.
TEST(CommandLineValueTest, SecondsArePlainDecimalsFromZeroToTheMost) {
  ExpectSeconds(ParseSeconds, 100.0, SecondsCases);
}

// Up to ten minutes.
const SecondsCase TimeCases[] = {
    {"90", 90.0},
    {"600", 600.0},
    {"601", std::nullopt},
    {"1:30", 90.0},
    {"01:30", 90.0},
    {"1:30.5", 90.5},
    {"1:59.75", 119.75},
    {"0:00", 0.0},
    {"10:00", 600.0},
    {"10:00.5", std::nullopt},
    {"11:00", std::nullopt},
    {"1:60", std::nullopt},
    {"1:5", std::nullopt},
    {"1:", std::nullopt},
    {":30", std::nullopt},
    {"1:30:00", std::nullopt},
    {"-1:30", std::nullopt},
    {"1:-5", std::nullopt},
    {"a:30", std::nullopt},
    {"1:3x", std::nullopt},
};

// The limit holds for the total, so "10:00" makes 600 and passes while "10:00.5" is refused.
// Seconds without a colon may go past 59, as "90" does; after a colon they need two digits and
// must stay below 60, which rules out "1:5" and "1:60".
TEST(CommandLineValueTest, TimesAreSecondsOrMinutesAndTwoDigitSeconds) { ExpectSeconds(ParseTime, 600.0, TimeCases); }

struct SizeCase {
  const char* text;
  std::optional<std::pair<int, int>> size;  // nullopt: refused
};

// Each side from 8 to 4096.
const SizeCase SizeCases[] = {
    {"640x480", std::pair{640, 480}},
    {"8x4096", std::pair{8, 4096}},
    {"4097x480", std::nullopt},
    {"640x7", std::nullopt},
    {"640xabc", std::nullopt},
    {"640X480", std::nullopt},
    {"640x", std::nullopt},
    {"x480", std::nullopt},
    {"x", std::nullopt},
    {"", std::nullopt},
    {"640x480x2", std::nullopt},
    {"640*480", std::nullopt},
    {" 640x480", std::nullopt},
    {"640 x 480", std::nullopt},
    {"-640x480", std::nullopt},
};

TEST(CommandLineValueTest, SizesAreTwoBoundedNumbersAroundAnX) {
  for (const SizeCase& c : SizeCases) {
    // The two sides start with different values, so a swap would be noticed too. In "640x7" the
    // width alone is good, yet the first number must still be -1 afterwards: a size is written
    // whole or not at all.
    constexpr std::pair<int, int> Untouched{-1, -2};
    std::pair<int, int> size = Untouched;
    EXPECT_EQ(ParseSize(c.text, 8, 4096, size.first, size.second), c.size.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(size, c.size.value_or(Untouched)) << '"' << c.text << '"';
  }
}

// A small program's options: a bounded number and a switch.
struct Tally {
  int count = 0;
  bool loud = false;
  friend bool operator==(const Tally&, const Tally&) = default;
};

// The fourth text of an option returns in the error lines expected below, as in "--count needs a
// number from 0 to 9", so rewording it means changing those rows as well. An empty second text
// goes with a switch, which takes no value.
const Option<Tally> TallyOptions[] = {
    {"--count", "N", "how many", "a number from 0 to 9",
     [](std::string_view v, Tally& t) { return ParseWholeNumber(v, 0, 9, t.count); }},
    {"--loud", "", "say it loudly", "no value",
     [](std::string_view, Tally& t) {
       // The setter's result tells whether the value was accepted; a switch has nothing to refuse.
       t.loud = true;
       return true;
     }},
};

// The last three members have defaults, so a row for Help or Version can end at its outcome. The
// arguments hold no program name: the "a" that opens the first row comes back as its first word.
struct GrammarCase {
  const char* name;
  std::string_view optionPrefix;
  std::vector<std::string> arguments;
  Outcome outcome;
  Tally tally = {};                     // compared when the outcome is Run
  std::vector<std::string> words = {};  // compared when the outcome is Run
  const char* error = "";               // the whole line, when the outcome is Error
};

// clang-format off
const GrammarCase GrammarCases[] = {
    {"words keep their order among options", "--", {"a", "--count", "3", "b", "--loud"}, Outcome::Run, {3, true},
     {"a", "b"}},
    {"a value after an equals sign", "--", {"--count=4"}, Outcome::Run, {4, false}, {}},
    {"the last of an option counts", "--", {"--count=1", "--count", "2"}, Outcome::Run, {2, false}, {}},
    {"the prefix alone is a word", "--", {"--"}, Outcome::Run, {}, {"--"}},
    {"one dash is a word under a two-dash prefix", "--", {"-loud", "-"}, Outcome::Run, {}, {"-loud", "-"}},
    {"a one-dash prefix still takes two-dash options", "-", {"--loud"}, Outcome::Run, {0, true}, {}},
    {"help wins over what follows it", "--", {"--loud", "--help", "--bogus"}, Outcome::Help},
    {"-h is help", "--", {"-h"}, Outcome::Help},
    {"version after a word", "--", {"a", "--version"}, Outcome::Version},
    {"an unknown option before help stops there", "--", {"--bogus", "--help"}, Outcome::Error, {}, {},
     "unknown option \"--bogus\""},
    {"one dash is an option under a one-dash prefix", "-", {"-loud"}, Outcome::Error, {}, {},
     "unknown option \"-loud\""},
    {"the start of a name is not the option", "--", {"--cou", "3"}, Outcome::Error, {}, {},
     "unknown option \"--cou\""},
    {"a switch given a value", "--", {"--loud=yes"}, Outcome::Error, {}, {}, "unknown option \"--loud=yes\""},
    {"a value is missing at the end", "--", {"--loud", "--count"}, Outcome::Error, {}, {},
     "--count needs a number from 0 to 9"},
    {"an empty value after an equals sign", "--", {"--count="}, Outcome::Error, {}, {},
     "--count needs a number from 0 to 9, not \"\""},
    {"the next argument is the value even with dashes", "--", {"--count", "--help"}, Outcome::Error, {}, {},
     "--count needs a number from 0 to 9, not \"--help\""},
};
// clang-format on

TEST(CommandLineGrammarTest, OptionsWordsHelpVersionAndErrors) {
  for (const GrammarCase& c : GrammarCases) {
    // Parse fills these three by reference, so each row gets new ones; otherwise a count or word
    // from one row would carry over into the next.
    Tally tally;
    std::vector<std::string> words;
    std::string error;
    const Outcome outcome = Parse<Tally>({TallyOptions, c.optionPrefix}, c.arguments, tally, words, error);
    // The error text is printed along with a mismatch, so a row that fails to parse by surprise
    // also says why.
    EXPECT_EQ(outcome, c.outcome) << c.name << ": " << error;
    // EXPECT_EQ has noted the failure but does not stop the test. Skipping the rest of this row
    // avoids mismatches that only follow from the first, and the remaining rows still run.
    if (outcome != c.outcome) continue;
    // After Help, Version or Error the tally and words are left unchecked, since options ahead of
    // the stop, like "--loud" before "--help", may already have been applied.
    if (outcome == Outcome::Run) {
      EXPECT_EQ(tally, c.tally) << c.name;
      EXPECT_EQ(words, c.words) << c.name;
    }
    if (outcome == Outcome::Error) {
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
}

TEST(CommandLineGrammarTest, HelpLinesLineUpUnlessTheNameIsTooLong) {
  // The setters can be null because only the names and texts are printed here.
  const Option<Tally> options[] = {
      {"--loud", "", "say it loudly", "", nullptr},
      {"--a-very-long-option", "NAME", "too long to line up", "", nullptr},
  };
  // With its indent and NAME the long option takes 27 characters, already past the column where
  // the short one's text begins, so a single space follows it.
  EXPECT_EQ(OptionLines<Tally>(options),
            "  --loud                  say it loudly\n"
            "  --a-very-long-option NAME too long to line up\n");
}

}  // namespace
}  // namespace command_line
