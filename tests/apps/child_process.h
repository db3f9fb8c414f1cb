// Runs a program of the build as a child process, in a chosen folder with a
// chosen environment, its output streams going to files; the object ends the
// child if it is still running, so no test leaves a process behind.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/process_ending.h"
#include "support/wait_until.h"

extern char** environ;

namespace test_process {

struct Launch {
  std::vector<std::string> arguments;  // arguments[0] is the program's path
  std::filesystem::path folder = ".";
  std::map<std::string, std::string> setEnvironment;
  std::vector<std::string> unsetEnvironment;
  std::filesystem::path outputFile = "/dev/null";
  std::filesystem::path errorFile = "/dev/null";
  int keepOpenFd = -1;  // a descriptor the child inherits as it is
  // The largest file the child may write, as a full disk would stop it: a
  // write past it fails instead of raising SIGXFSZ. 0: no limit of ours.
  rlim_t fileSizeLimit = 0;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  // Everything the child needs is prepared before fork, so the child only
  // makes async-signal-safe calls before exec.
  bool Start(const Launch& launch) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      bool dropped = launch.setEnvironment.count(name) != 0;
      for (const std::string& unset : launch.unsetEnvironment) dropped = dropped || unset == name;
      if (!dropped) environment.push_back(text);
    }
    for (const auto& [name, value] : launch.setEnvironment) environment.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = launch.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string folder = launch.folder.string();
    const std::string output = launch.outputFile.string();
    const std::string error = launch.errorFile.string();

    ending_ = Ending{};
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (launch.keepOpenFd >= 0) fcntl(launch.keepOpenFd, F_SETFD, 0);
      if (launch.fileSizeLimit > 0) {
        const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
      }
      // A process group of its own, so that Kill reaches whatever it starts.
      setpgid(0, 0);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return true;
  }

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    Reap(status);
    return false;
  }

  // Waits for the end. A child still running after test_wait::Patience is
  // killed (by SIGKILL).
  Ending Wait() {
    if (!test_wait::WaitUntil([this] { return !Running(); }, std::chrono::milliseconds(5))) Kill();
    return ending_;
  }

  void Kill() {
    if (!Running()) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) Reap(status);
  }

  pid_t Pid() const { return pid_; }

 private:
  void Reap(int status) {
    ending_ = Ending::FromWaitStatus(status);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  Ending ending_;
};

inline Ending RunToEnd(const Launch& launch) {
  ChildProcess child;
  if (!child.Start(launch)) return Ending{};
  return child.Wait();
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// This build's folder, SHOW_BUILD_DIR (set by the test runner).
inline std::filesystem::path BuildFolder() {
  const char* build = std::getenv("SHOW_BUILD_DIR");
  return build != nullptr ? build : ".";
}

// A program of this build.
inline std::filesystem::path BuiltProgram(const char* name) { return BuildFolder() / "apps" / name; }

}  // namespace test_process
