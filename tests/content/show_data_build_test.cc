// What show-data build tells while it works, on a terminal and into a log.
#include "content/show_data_build.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/case_names.h"

namespace content {
namespace {

// Writes progress to a temporary file in both modes and compares every byte: a log gets one line
// per message, while a terminal has its line redrawn until the last message ends it.
std::string ReadBack(std::FILE* stream) {
  // The stream was just written to; C requires a reposition before reading from it.
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

struct ProgressCase {
  const char* name;
  bool terminal;
  // The whole output, control characters included.
  const char* told;
};

class BuildProgressTold : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(BuildProgressTold, StepByStepThenTheLineThatStays) {
  // Opened for writing and reading, and deleted when closed.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  BuildProgressLines progress(stream, GetParam().terminal);
  progress.Step("making 1/2");
  progress.Step("making 2/2");
  progress.Say("wrote");
  EXPECT_EQ(ReadBack(stream), GetParam().told);
  std::fclose(stream);
}

INSTANTIATE_TEST_SUITE_P(ShowData, BuildProgressTold,
                         ::testing::Values(ProgressCase{"IntoALog", false, "making 1/2\nmaking 2/2\nwrote\n"},
                                           ProgressCase{"OnATerminal", true,
                                                        "\rmaking 1/2\033[K\rmaking 2/2\033[K\rwrote\033[K\n"}),
                         CaseName());

}  // namespace
}  // namespace content
