// How a child process of a test ended, as waitpid tells it: an exit with a
// status, or death by a signal. A program that stops in order on a signal
// exits with 128 + its number, the status a shell shows for a process the
// signal killed; only the wait status tells the two apart.
#pragma once

#include <string.h>
#include <sys/wait.h>

#include <ostream>

namespace test_process {

struct Ending {
  enum class Kind { NotEnded, Exited, Killed };
  Kind kind = Kind::NotEnded;  // not started, or still running when waiting gave up
  int number = 0;              // the exit status, or the signal that killed it

  static Ending Exited(int status) { return {Kind::Exited, status}; }
  static Ending KilledBy(int signal) { return {Kind::Killed, signal}; }
  static Ending FromWaitStatus(int status) {
    return WIFEXITED(status) ? Exited(WEXITSTATUS(status)) : KilledBy(WTERMSIG(status));
  }

  bool operator==(const Ending&) const = default;
};

// A status stands for an exit with it: a child a signal killed equals none.
inline bool operator==(const Ending& ending, int status) { return ending == Ending::Exited(status); }

inline std::ostream& operator<<(std::ostream& out, const Ending& ending) {
  switch (ending.kind) {
    case Ending::Kind::NotEnded: return out << "not ended";
    case Ending::Kind::Exited: return out << "exited with status " << ending.number;
    case Ending::Kind::Killed:
      return out << "killed by signal " << ending.number << " (" << strsignal(ending.number) << ")";
  }
  return out;
}

}  // namespace test_process
