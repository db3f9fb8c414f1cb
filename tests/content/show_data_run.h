// show-data run in the test's process, with what it wrote on each stream.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/show_data_tool.h"

namespace content {

struct ShowDataAnswer {
  int status;
  std::string out;
  std::string errors;
};

// `arguments` without the program's name.
inline ShowDataAnswer RunShowDataWith(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "show-data");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = RunShowData(static_cast<int>(argv.size()), argv.data());
  ShowDataAnswer answer{status, testing::internal::GetCapturedStdout(), {}};
  answer.errors = testing::internal::GetCapturedStderr();
  return answer;
}

}  // namespace content
