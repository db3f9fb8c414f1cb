/*
 * Starts a program with forkpty and holds the master side of its terminal. Output read while
 * waiting for text or for the end collects in one string, so later checks see all that came
 * before. Wait also reaps the child and clears the process id, which tells the destructor that
 * nothing is left to kill.
 */
#include "support/terminal_child.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/wait_until.h"

namespace test_terminal {

TerminalChild::TerminalChild(const std::filesystem::path& program, const std::filesystem::path& folder,
                             std::vector<std::string> environment, std::vector<std::string> arguments) {
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  std::vector<char*> argv{path.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // All strings and pointer arrays are ready before the fork, so the child need not allocate
  // memory before execve.
  const std::string where = folder.string();
  winsize size{24, 80, 0, 0};
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (chdir(where.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    // Reached only if execve fails; _exit skips the exit handlers inherited from the test process.
    _exit(127);
  }
}

TerminalChild::~TerminalChild() {
  // The id is -1 after a failed fork or a finished Wait, and kill with -1 would signal every
  // process it may.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool TerminalChild::WaitForText(const std::string& text) {
  // Searches old and new output together, so text split between two reads is found.
  screen_ += test_wait::ReadUntil(
      master_, [&](const std::string& read) { return (screen_ + read).find(text) != std::string::npos; });
  return screen_.find(text) != std::string::npos;
}

void TerminalChild::Type(const std::string& keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) screen_ += "\n[typing failed]";
}

void TerminalChild::Signal(int signal) { kill(pid_, signal); }

void TerminalChild::ReadWhatIsThere() {
  char buffer[512];
  pollfd readable{master_, POLLIN, 0};
  ssize_t count = 0;
  while (poll(&readable, 1, 0) > 0 && (count = read(master_, buffer, sizeof buffer)) > 0) {
    screen_.append(buffer, static_cast<size_t>(count));
  }
}

test_process::Ending TerminalChild::Wait() {
  int status = 0;
  // The terminal kept drained, so the child never waits to write.
  const bool ended = test_wait::WaitUntil([&] {
    ReadWhatIsThere();
    return waitpid(pid_, &status, WNOHANG) == pid_;
  });
  // Picks up what the child wrote between the last read and its end.
  ReadWhatIsThere();
  if (!ended) return test_process::Ending{};
  pid_ = -1;
  return test_process::Ending::FromWaitStatus(status);
}

bool TerminalChild::TerminalIsSane() const {
  termios modes{};
  return tcgetattr(master_, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

}  // namespace test_terminal
