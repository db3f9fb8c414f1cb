// The setup screen driven through a pseudo-terminal: a child process runs
// KitConfigure and KitInit on the terminal's slave side and reports what the
// kit then uses; the test types on the master side.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_host.h"
#include "platform/machine.h"

namespace {

constexpr char Right[] = "\033[C";
constexpr char Left[] = "\033[D";
constexpr char Down[] = "\033OB";  // the other cursor-key encoding
constexpr char Enter[] = "\r";
constexpr char Escape[] = "\033";
constexpr char DummyDevice[] = "System audio output device";  // SDL's dummy driver's only device

struct Report {
  int configured = -1;
  int output = -1;
  std::string device;
  int rate = -1;
  unsigned mode = 0;
  int pace = -1;
  int modesRestored = -1;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// In the child: the show's order of calls, then a report line on `fd`.
[[noreturn]] void ConfigureAndReport(int fd, const std::filesystem::path& configHome) {
  setenv("TERM", "xterm", 1);
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::ResetMachine();
  kit::ResetKit();
  termios before{}, after{};
  const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
  KitSetDefaults();
  const int configured = KitConfigure();
  const bool restored = !terminal || (tcgetattr(STDIN_FILENO, &after) == 0 && SameModes(before, after));
  KitInit();
  const kit::KitStatus status = kit::CurrentKitStatus();
  dprintf(fd, "%d %d %d %u %d %d %s\n", configured, static_cast<int>(status.output), status.mixingRate,
          status.outputMode, kit::PacePresentsToDisplay() ? 1 : 0, restored ? 1 : 0, status.deviceName.c_str());
  KitClose();
  _exit(0);
}

Report ParseReport(const std::string& line) {
  Report report;
  std::istringstream in(line);
  in >> report.configured >> report.output >> report.rate >> report.mode >> report.pace >> report.modesRestored;
  in >> std::ws;
  std::getline(in, report.device);
  return report;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  return text;
}

// Waits for the screen, types `keys` with a pause after each (longer than the
// screen's wait for a lone Esc), and returns the child's report.
Report RunOnTerminal(const std::vector<std::string>& keys, const std::filesystem::path& configHome) {
  int result[2];
  EXPECT_EQ(pipe(result), 0);
  int master = -1;
  winsize size{24, 80, 0, 0};
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    close(result[0]);
    ConfigureAndReport(result[1], configHome);
  }
  close(result[1]);
  std::string screen;
  char buffer[512];
  while (screen.find("Esc: cancel") == std::string::npos) {
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    screen.append(buffer, static_cast<size_t>(count));
  }
  for (const std::string& key : keys) {
    EXPECT_EQ(write(master, key.data(), key.size()), static_cast<ssize_t>(key.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ReadAll(master);  // until the child has closed the terminal
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const Report report = ParseReport(ReadAll(result[0]));
  close(result[0]);
  return report;
}

std::filesystem::path FreshConfigHome(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kit_setup_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(SetupScreen, ArrowKeysAndEnterChooseWhatTheKitUses) {
  const std::filesystem::path home = FreshConfigHome("choose");
  const Report report =
      RunOnTerminal({Right, Down, Left, Down, Right, Down, Right, Enter}, home);
  EXPECT_EQ(report.configured, 1);
  EXPECT_EQ(report.output, static_cast<int>(kit::ActiveOutput::SdlDevice));
  EXPECT_EQ(report.device, DummyDevice);
  EXPECT_EQ(report.rate, 22050);
  EXPECT_EQ(report.mode, KitOutputStereo | KitOutput16Bit);
  EXPECT_EQ(report.pace, 1);
  EXPECT_EQ(report.modesRestored, 1);
  EXPECT_TRUE(std::filesystem::exists(home / "vgashow" / "kit.conf"));

  // The accepted choice is the highlighted default next time.
  const Report again = RunOnTerminal({Enter}, home);
  EXPECT_EQ(again.configured, 1);
  EXPECT_EQ(again.device, DummyDevice);
  EXPECT_EQ(again.rate, 22050);
  EXPECT_EQ(again.mode, KitOutputStereo | KitOutput16Bit);
  EXPECT_EQ(again.pace, 1);
}

TEST(SetupScreen, NoSoundIsTheLastDevice) {
  const Report report = RunOnTerminal({Left, Enter}, FreshConfigHome("silent"));
  EXPECT_EQ(report.configured, 1);
  EXPECT_EQ(report.output, static_cast<int>(kit::ActiveOutput::Silent));
  EXPECT_EQ(report.modesRestored, 1);
}

TEST(SetupScreen, EscapeKeepsTheDefaults) {
  const std::filesystem::path home = FreshConfigHome("cancel");
  const Report report = RunOnTerminal({Right, Down, Left, Escape}, home);
  EXPECT_EQ(report.configured, 0);
  EXPECT_EQ(report.output, static_cast<int>(kit::ActiveOutput::SdlDevice)) << "autodetect: SDL's default device";
  EXPECT_EQ(report.device, "");
  EXPECT_EQ(report.rate, 44100);
  EXPECT_EQ(report.mode, KitOutputMono | KitOutput16Bit);
  EXPECT_EQ(report.pace, 0);
  EXPECT_EQ(report.modesRestored, 1);
  EXPECT_FALSE(std::filesystem::exists(home / "vgashow" / "kit.conf"));
}

TEST(SetupScreen, SkippedWhenStandardInputIsNoTerminal) {
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(result[0]);
    ConfigureAndReport(result[1], FreshConfigHome("no_terminal"));
  }
  close(result[1]);
  const Report report = ParseReport(ReadAll(result[0]));
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(report.configured, 0);
  EXPECT_EQ(report.rate, 44100);
}

}  // namespace
