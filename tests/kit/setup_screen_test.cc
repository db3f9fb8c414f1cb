// The setup screen driven through a pseudo-terminal: a child process runs
// KitConfigure and KitInit on the terminal's slave side and reports what the
// kit then uses; the test types on the master side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_host.h"
#include "platform/machine.h"
#include "support/case_names.h"
#include "support/wait_until.h"

namespace {

constexpr char Right[] = "\033[C";
constexpr char Left[] = "\033[D";
constexpr char Down[] = "\033OB";  // the other cursor-key encoding
constexpr char Enter[] = "\r";
constexpr char Escape[] = "\033";
constexpr char DummyDevice[] = "System audio output device";  // SDL's dummy driver's only device
// The screen's hint for Esc, which starts with the saved choice as it is.
constexpr char EscapeHint[] = "Esc: keep the saved choice";

struct Report {
  int configured = -1;
  int output = -1;
  std::string device;
  int rate = -1;
  unsigned mode = 0;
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
  dprintf(fd, "%d %d %d %u %d %s\n", configured, static_cast<int>(status.output), status.mixingRate, status.outputMode,
          restored ? 1 : 0, status.deviceName.c_str());
  KitClose();
  _exit(0);
}

Report ParseReport(const std::string& line) {
  Report report;
  std::istringstream in(line);
  in >> report.configured >> report.output >> report.rate >> report.mode >> report.modesRestored;
  in >> std::ws;
  std::getline(in, report.device);
  return report;
}

std::string ReadAll(int fd) {
  return test_wait::ReadUntil(fd, [](const std::string&) { return false; });
}

// The child's exit status; a child that does not end in time is killed.
int Reap(pid_t child) {
  int status = 0;
  if (!test_wait::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; })) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  return status;
}

struct TerminalRun {
  Report report;
  std::string screen;  // everything the child wrote to the terminal
};

// Waits for the screen, types `keys` with a pause after each (longer than the
// screen's wait for a lone Esc), and returns the child's report.
TerminalRun RunOnTerminal(const std::vector<std::string>& keys, const std::filesystem::path& configHome) {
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
  TerminalRun run;
  run.screen = test_wait::ReadUntil(
      master, [](const std::string& screen) { return screen.find(EscapeHint) != std::string::npos; });
  for (const std::string& key : keys) {
    EXPECT_EQ(write(master, key.data(), key.size()), static_cast<ssize_t>(key.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  run.screen += ReadAll(master);  // until the child has closed the terminal
  close(master);
  const int status = Reap(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  run.report = ParseReport(ReadAll(result[0]));
  close(result[0]);
  return run;
}

// The same child with standard input on /dev/null: no terminal to ask on.
Report RunWithoutTerminal(const std::filesystem::path& configHome) {
  int result[2];
  EXPECT_EQ(pipe(result), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(result[0]);
    ConfigureAndReport(result[1], configHome);
  }
  close(result[1]);
  const Report report = ParseReport(ReadAll(result[0]));
  close(result[0]);
  const int status = Reap(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return report;
}

std::filesystem::path FreshConfigHome(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kit_setup_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path SettingsFile(const std::filesystem::path& configHome) {
  return configHome / "tideglass" / "kit.conf";
}

// A choice saved by an earlier run: SDL's dummy device, 22,050 Hz, 8-bit.
constexpr char SavedChoice[] = "device=sdl\nsdl-device=System audio output device\nrate=22050\nbits=8\nchannels=mono\n";

struct SetupCase {
  const char* name;
  const char* saved;  // kit.conf before the run; nullptr for none
  bool terminal;
  std::vector<std::string> keys;
  int configured;
  kit::ActiveOutput output;
  const char* device;
  int rate;
  uint32_t mode;
  bool fileWritten;  // kit.conf holds the choice of this run afterwards
};

void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.name; }

class SetupScreenTest : public testing::TestWithParam<SetupCase> {};

TEST_P(SetupScreenTest, KitUsesTheChoiceItShould) {
  const SetupCase& c = GetParam();
  const std::filesystem::path home = FreshConfigHome(c.name);
  if (c.saved != nullptr) {
    std::filesystem::create_directories(SettingsFile(home).parent_path());
    std::ofstream(SettingsFile(home)) << c.saved;
  }
  Report report;
  if (c.terminal) {
    const TerminalRun run = RunOnTerminal(c.keys, home);
    report = run.report;
    EXPECT_EQ(report.modesRestored, 1);
    EXPECT_NE(run.screen.find(EscapeHint), std::string::npos);
    EXPECT_NE(run.screen.find("mono"), std::string::npos);
    EXPECT_EQ(run.screen.find("stereo"), std::string::npos) << "the show never plays stereo";
  } else {
    report = RunWithoutTerminal(home);
  }
  EXPECT_EQ(report.configured, c.configured);
  EXPECT_EQ(report.output, static_cast<int>(c.output));
  EXPECT_EQ(report.device, c.device);
  EXPECT_EQ(report.rate, c.rate);
  EXPECT_EQ(report.mode, c.mode);

  std::ifstream file(SettingsFile(home));
  const std::string after(std::istreambuf_iterator<char>(file), {});
  if (c.fileWritten) {
    // The accepted choice is read back as what the run used.
    const TerminalRun again = RunOnTerminal({Enter}, home);
    EXPECT_EQ(again.report.device, c.device);
    EXPECT_EQ(again.report.rate, c.rate);
    EXPECT_EQ(again.report.mode, c.mode);
  } else {
    EXPECT_EQ(after, c.saved != nullptr ? c.saved : "") << "the saved choice is left as it was";
  }
}

constexpr uint32_t Mono16 = KitOutputMono | KitOutput16Bit;
constexpr uint32_t Mono8 = KitOutputMono | KitOutput8Bit;
constexpr auto Sdl = kit::ActiveOutput::SdlDevice;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupScreenTest,
    testing::Values(
        // Device: the dummy; rate: one down; mode: the other width. Down on
        // the last line stays there.
        SetupCase{"ArrowKeysAndEnterChoose", nullptr, true, {Right, Down, Left, Down, Down, Right, Enter}, 1, Sdl,
                  DummyDevice, 22050, Mono8, true},
        SetupCase{"NoSoundIsTheLastDevice", nullptr, true, {Left, Enter}, 1, kit::ActiveOutput::Silent, "", 0,
                  Mono16, true},
        SetupCase{"EnterAcceptsTheSavedChoice", SavedChoice, true, {Enter}, 1, Sdl, DummyDevice, 22050, Mono8, true},
        // Autodetect is SDL's default device, named "".
        SetupCase{"EscapeWithoutASavedChoiceKeepsTheDefaults", nullptr, true, {Right, Down, Left, Escape}, 0, Sdl,
                  "", 44100, Mono16, false},
        SetupCase{"EscapeKeepsTheSavedChoice", SavedChoice, true, {Left, Down, Right, Escape}, 0, Sdl, DummyDevice,
                  22050, Mono8, false},
        SetupCase{"NoTerminalUsesTheSavedChoice", SavedChoice, false, {}, 0, Sdl, DummyDevice, 22050, Mono8, false},
        SetupCase{"NoTerminalWithoutASavedChoiceUsesTheDefaults", nullptr, false, {}, 0, Sdl, "", 44100, Mono16,
                  false},
        // An older file may still ask for stereo: the screen offers mono only.
        SetupCase{"SavedStereoIsAcceptedAsMono", "device=silent\nbits=16\nchannels=stereo\n", true, {Enter}, 1,
                  kit::ActiveOutput::Silent, "", 0, Mono16, true}),
    CaseName());
// clang-format on

}  // namespace
