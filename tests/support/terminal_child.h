// A program of the build run on a terminal of its own (a pseudo-terminal), so
// that what it does with the terminal can be seen: what it draws, how it
// takes keys, and the terminal's modes when it has ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process_ending.h"

namespace test_terminal {

class TerminalChild {
 public:
  // Starts `program` with `arguments` in `folder` with exactly `environment`
  // ("NAME=value").
  TerminalChild(const std::filesystem::path& program, const std::filesystem::path& folder,
                std::vector<std::string> environment, std::vector<std::string> arguments = {});
  ~TerminalChild();  // ends the child if it still runs
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;

  // Reads what the child draws until `text` has appeared; false if it does not.
  bool WaitForText(const std::string& text);
  void Type(const std::string& keys);
  void Signal(int signal);
  // How the child ended; not ended if it still runs after test_wait::Patience.
  test_process::Ending Wait();
  // Everything the child has drawn, up to the end once Wait has returned.
  const std::string& Screen() const { return screen_; }
  // The terminal takes lines and echoes them, as it did before the child.
  bool TerminalIsSane() const;

 private:
  void ReadWhatIsThere();

  pid_t pid_ = -1;
  int master_ = -1;
  std::string screen_;
};

}  // namespace test_terminal
