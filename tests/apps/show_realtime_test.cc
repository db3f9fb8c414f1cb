// The show in real time under SDL's dummy video and audio drivers: the kit
// plays the music, its scene commands take the show through every scene,
// and the show ends by itself; what the show says when something it needs
// is not there; the signals that stop it; and the show installed under a
// prefix of its own, and taken out again.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/child_process.h"
#include "apps/x_display.h"
#include "host/options/show_config.h"
#include "host/window/realtime_host.h"
#include "show/sync_commands.h"
#include "support/case_names.h"
#include "support/show_fixture.h"
#include "support/terminal_child.h"

namespace {

// Eighteen scene commands, one every tenth row at one tick per row (0.2 s apart).
void WriteShortShow(const std::filesystem::path& folder) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int i = 1; i <= 18; ++i) cues.push_back({10 * i, NextScene, 0});
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::SyncModule(1, cues));
}

test_process::Launch DummyDriverLaunch(const std::filesystem::path& folder,
                                       const std::filesystem::path& program = test_process::BuiltProgram("show")) {
  test_process::Launch launch;
  launch.arguments = {program.string()};
  launch.folder = folder;
  launch.setEnvironment = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", folder.string()}};
  launch.errorFile = folder / "stderr.txt";
  return launch;
}

TEST(ShowInRealTimeTest, TheMusicsSceneCommandsPlayTheShowToItsEnd) {
  const auto folder = fixture::MakeRunFolder("run");
  WriteShortShow(folder);
  const test_process::Launch launch = DummyDriverLaunch(folder);
  EXPECT_EQ(test_process::RunToEnd(launch), 0) << test_process::ReadText(launch.errorFile);
  EXPECT_EQ(test_process::ReadText(launch.errorFile), "");
  // The first start writes the configuration file with the defaults.
  EXPECT_EQ(test_process::ReadText(folder / "tideglass" / "show.conf"), host::DefaultShowConfig);
}

struct MessageCase {
  const char* name;
  bool withData;                           // the folder holds the short show's data files
  const char* config;                      // show.conf in `configFolder`; nullptr for none
  std::map<std::string, std::string> set;  // over the dummy drivers' environment
  std::vector<std::string> unset;
  int status;
  // The one line on the standard error stream: it starts with `start` and
  // ends with `end`.
  const char* start;
  const char* end;
  const char* configFolder = "tideglass";  // in XDG_CONFIG_HOME
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ShowMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ShowMessageTest, OneLineOfTheShowsOwnSaysWhatIsWrong) {
  const MessageCase& c = GetParam();
  const auto folder = fixture::MakeRunFolder("run");
  if (c.withData) WriteShortShow(folder);
  if (c.config != nullptr) {
    std::filesystem::create_directories(folder / c.configFolder);
    std::ofstream(folder / c.configFolder / "show.conf") << c.config;
  }
  test_process::Launch launch = DummyDriverLaunch(folder);
  for (const auto& [name, value] : c.set) launch.setEnvironment[name] = value;
  launch.unsetEnvironment = c.unset;
  for (const std::string& name : c.unset) launch.setEnvironment.erase(name);
  EXPECT_EQ(test_process::RunToEnd(launch), c.status);
  const std::string errors = test_process::ReadText(launch.errorFile);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind(c.start, 0), 0u) << errors;
  const std::string end = std::string(c.end) + "\n";
  EXPECT_TRUE(errors.size() >= end.size() && errors.compare(errors.size() - end.size(), end.size(), end) == 0)
      << errors;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Messages, ShowMessageTest,
    testing::Values(
        MessageCase{"NoAudioDriver", true, nullptr, {{"SDL_AUDIODRIVER", "none-such"}}, {}, 0, "show: no sound device (",
                    "): playing without sound"},
        // ALSA's library has lines of its own for a card it cannot find.
        MessageCase{"AlsaWithoutItsCard", true, nullptr, {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "NoSuchCard"}}, {}, 0,
                    "show: no sound device (", "): playing without sound"},
        // Wayland's library has a line of its own for a missing runtime folder.
        MessageCase{"NoDisplayNorRuntimeFolder", true, nullptr, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY",
                    "XDG_RUNTIME_DIR"}, host::NoDisplayStatus, "show: no display: ", "(DISPLAY is not set)"},
        // Where it looked, and how to make them.
        // One warning for a bad line, and the show goes on.
        MessageCase{"BadConfigLine", true, "scaling = nearest\npace = maybe\n", {}, {}, 0, "show: /",
                    "/tideglass/show.conf:2: pace needs yes or no, not \"maybe\"; line ignored"},
        // The settings of earlier versions become the settings folder, with a line.
        MessageCase{"OldSettingsFolder", true, "pace = yes\n", {}, {}, 0, "show: moved the settings from /",
                    "/tideglass", "vgashow"},
        MessageCase{"NoDataFiles", false, nullptr, {}, {}, 1, "show: data.dt1 and data.dt2 are not in the current directory /",
                    "or build and play the show with `make run` in its source folder"},
        // The data first: a display would not help.
        MessageCase{"NoDataFilesNorDisplay", false, nullptr, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, 1,
                    "show: data.dt1 and data.dt2 are not in the current directory /",
                    "or build and play the show with `make run` in its source folder"}),
    CaseName());
// clang-format on

// Help or a bad command line is no start: the settings stay where they are.
TEST(ShowSettingsFolderTest, AnAnswerInsteadOfARunLeavesTheOldFolderAlone) {
  const auto folder = fixture::MakeRunFolder("run");
  std::filesystem::create_directories(folder / "vgashow");
  for (const char* argument : {"--help", "--colour"}) {
    test_process::Launch launch = DummyDriverLaunch(folder);
    launch.arguments.push_back(argument);
    test_process::RunToEnd(launch);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "vgashow")) << argument;
    EXPECT_FALSE(std::filesystem::exists(folder / "tideglass")) << argument;
    EXPECT_EQ(test_process::ReadText(launch.errorFile).find("moved"), std::string::npos) << argument;
  }
}

// --list-scenes reads data.dt2 and opens no window: it answers without a display.
test_process::Launch ListScenesLaunch(const std::filesystem::path& folder) {
  test_process::Launch launch = DummyDriverLaunch(folder);
  launch.arguments.push_back("--list-scenes");
  launch.setEnvironment.erase("SDL_VIDEODRIVER");
  launch.unsetEnvironment = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  launch.outputFile = folder / "stdout.txt";
  return launch;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(ShowListScenesTest, PrintsTheScenesWithTheTimesTheSongStartsThem) {
  const auto folder = fixture::MakeRunFolder("run");
  WriteShortShow(folder);
  const test_process::Launch launch = ListScenesLaunch(folder);
  EXPECT_EQ(test_process::RunToEnd(launch), 0);
  EXPECT_EQ(test_process::ReadText(launch.errorFile), "");
  const std::vector<std::string> lines = LinesOf(test_process::ReadText(launch.outputFile));
  ASSERT_EQ(lines.size(), 20u);  // a heading, the eighteen scenes, the end
  // The short show's scene commands come 0.2 s apart.
  EXPECT_EQ(lines[1], "    1  0:00.00  0:00.20  knot in flight");
  EXPECT_EQ(lines[16], "   16  0:03.00  0:00.20  kelp through glass");
  EXPECT_EQ(lines[18], "   18  0:03.40  0:00.20  end card");
  EXPECT_EQ(lines.back(), "  end  0:03.60");
}

TEST(ShowListScenesTest, WithoutASongItCanReadItSaysWhyInOneLine) {
  const struct {
    const char* name;
    const char* song;  // the bytes of data.dt2 beside the short show's data.dt1; nullptr: no data files
    const char* start;
    const char* end;
  } cases[] = {
      {"no data files", nullptr, "show: data.dt1 and data.dt2 are not in the current directory /",
       "or build and play the show with `make run` in its source folder"},
      {"a song that is no module", "not a module", "show: /", "/data.dt2: Invalid module file"},
  };
  for (const auto& c : cases) {
    const auto folder = fixture::MakeRunFolder("run");
    if (c.song != nullptr) {
      WriteShortShow(folder);
      std::ofstream(folder / "data.dt2", std::ios::trunc) << c.song;
    }
    const test_process::Launch launch = ListScenesLaunch(folder);
    EXPECT_EQ(test_process::RunToEnd(launch), 1) << c.name;
    EXPECT_EQ(test_process::ReadText(launch.outputFile), "") << c.name;
    const std::vector<std::string> lines = LinesOf(test_process::ReadText(launch.errorFile));
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_TRUE(lines[0].starts_with(c.start)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(c.end)) << lines[0];
  }
}

TEST(ShowInstallTest, TheInstalledShowPlaysFromAnyFolderAndItsManifestListsEveryFile) {
  namespace fs = std::filesystem;
  const std::string cmake = test_x::FindProgram("cmake");
  if (cmake.empty()) GTEST_SKIP() << "cmake is not on the PATH";
  const fs::path prefix = fixture::MakeRunFolder("prefix");
  const fs::path elsewhere = fixture::MakeRunFolder("elsewhere");
  test_process::Launch install;
  install.arguments = {cmake, "--install", test_process::BuildFolder().string(), "--prefix", prefix.string()};
  install.errorFile = elsewhere / "install-errors.txt";
  ASSERT_EQ(test_process::RunToEnd(install), 0) << test_process::ReadText(install.errorFile);

  const fs::path data = prefix / "share" / "tideglass";
  std::set<fs::path> expected;
  for (const char* file : {"bin/show", "bin/show-record", "bin/show-data", "lib/tideglass/libshow-video.so",
                           "share/tideglass/data.dt1", "share/tideglass/data.dt2",
                           "share/applications/tideglass.desktop", "share/icons/hicolor/scalable/apps/tideglass.svg"}) {
    expected.insert(prefix / file);
  }
  std::set<fs::path> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    if (entry.is_regular_file() && entry.path() != data / "install-manifest.txt") installed.insert(entry.path());
  }
  EXPECT_EQ(installed, expected);
  // The manifest lists them all, so that `make uninstall` takes out every one.
  std::set<fs::path> listed;
  std::ifstream manifest(data / "install-manifest.txt");
  for (std::string line; std::getline(manifest, line);) {
    if (!line.empty() && line.back() != '/') listed.insert(line);
  }
  EXPECT_EQ(listed, expected);
  const std::string entry = test_process::ReadText(prefix / "share" / "applications" / "tideglass.desktop");
  EXPECT_NE(entry.find("\nExec=" + (prefix / "bin" / "show").string() + "\n"), std::string::npos) << entry;

  // A short show in place of the built data, so the run ends in seconds:
  // started in a folder without data files, it finds the installed ones.
  WriteShortShow(data);
  test_process::Launch launch = DummyDriverLaunch(elsewhere, prefix / "bin" / "show");
  EXPECT_EQ(test_process::RunToEnd(launch), 0) << test_process::ReadText(launch.errorFile);
  EXPECT_EQ(test_process::ReadText(launch.errorFile), "");

  // The installed recorder finds the installed data, as the show does, and
  // the installed video library.
  test_process::Launch record;
  record.arguments = {(prefix / "bin" / "show-record").string(), "--video", (elsewhere / "short.mkv").string()};
  record.folder = elsewhere;
  record.errorFile = elsewhere / "record-errors.txt";
  EXPECT_EQ(test_process::RunToEnd(record), 0) << test_process::ReadText(record.errorFile);
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "short.mkv")) << test_process::ReadText(record.errorFile);
}

struct UninstallCase {
  const char* name;
  std::vector<const char*> before;  // in the stage before the install: folders (ending in /) and files
  int installs;
};

void PrintTo(const UninstallCase& c, std::ostream* out) { *out << c.name; }

class ShowUninstallTest : public testing::TestWithParam<UninstallCase> {};

std::set<std::filesystem::path> EverythingIn(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    found.insert(entry.path().lexically_relative(folder));
  }
  return found;
}

// A staged install (DESTDIR) taken out by `make uninstall`: its files go, and
// the folders it made once they are empty; what was there before stays.
TEST_P(ShowUninstallTest, TakesOutTheFilesAndTheFoldersTheInstallMade) {
  namespace fs = std::filesystem;
  const UninstallCase& c = GetParam();
  const std::string cmake = test_x::FindProgram("cmake");
  const std::string make = test_x::FindProgram("make");
  if (cmake.empty() || make.empty()) GTEST_SKIP() << "cmake or make is not on the PATH";
  const fs::path stage = fixture::MakeRunFolder("stage");
  const fs::path logs = fixture::MakeRunFolder("logs");
  for (const std::string entry : c.before) {
    fs::create_directories((stage / entry).parent_path());
    if (entry.back() != '/') fixture::WriteBytes(stage / entry, {'x'});
  }
  const std::set<fs::path> before = EverythingIn(stage);

  for (int i = 0; i < c.installs; ++i) {
    test_process::Launch install;
    install.arguments = {cmake, "--install", test_process::BuildFolder().string(), "--prefix", "/usr/local"};
    install.setEnvironment = {{"DESTDIR", stage.string()}};
    install.errorFile = logs / "install-errors.txt";
    ASSERT_EQ(test_process::RunToEnd(install), 0) << test_process::ReadText(install.errorFile);
  }
  ASSERT_TRUE(fs::is_regular_file(stage / "usr/local/bin/show"));

  test_process::Launch uninstall;
  uninstall.arguments = {
      make, "-s", "-C", SHOW_SOURCE_DIR, "uninstall", "PREFIX=/usr/local", "DESTDIR=" + stage.string()};
  // Not a part of the make that may be running the tests.
  uninstall.unsetEnvironment = {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"};
  uninstall.errorFile = logs / "uninstall-errors.txt";
  EXPECT_EQ(test_process::RunToEnd(uninstall), 0) << test_process::ReadText(uninstall.errorFile);
  EXPECT_EQ(EverythingIn(stage), before);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShowUninstallTest,
                         testing::Values(UninstallCase{"IntoAnEmptyStage", {}, 1},
                                         // A machine's empty /usr/local/bin, another program's desktop entry.
                                         UninstallCase{"BesideWhatWasThere",
                                                       {"usr/local/bin/", "usr/local/share/applications/other.desktop"},
                                                       1},
                                         UninstallCase{"InstalledTwice", {}, 2}),
                         CaseName());

struct StopCase {
  const char* name;
  bool duringTheShow;  // after the setup screen is accepted, or on it
  const char* keys;    // typed to stop it; nullptr: the signal is sent
  int signal;
  int status;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class ShowStopTest : public testing::TestWithParam<StopCase> {};

// A signal ends the show through the same shutdown as Esc, with the terminal
// as it was: the show exits with the status a shell expects (128 + the
// signal), where without its handler the signal would kill it.
TEST_P(ShowStopTest, EndsInOrderWithTheTerminalRestored) {
  const StopCase& c = GetParam();
  const auto folder = fixture::MakeRunFolder("run");
  // No scene commands: the show would never end by itself.
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::VisibleModule());
  // The show on a terminal of its own, so the setup screen shows.
  test_terminal::TerminalChild show(
      test_process::BuiltProgram("show"), folder,
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.string(), "TERM=xterm"});
  ASSERT_TRUE(show.WaitForText("Esc: keep the saved choice"));
  if (c.duringTheShow) {
    show.Type("\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (c.keys != nullptr) {
    show.Type(c.keys);
  } else {
    show.Signal(c.signal);
  }
  EXPECT_EQ(show.Wait(), test_process::Ending::Exited(c.status));
  EXPECT_TRUE(show.TerminalIsSane());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Signals, ShowStopTest,
    testing::Values(StopCase{"CtrlCOnTheSetupScreen", false, "\x03", SIGINT, 130},
                    StopCase{"CtrlBackslashOnTheSetupScreen", false, "\x1c", SIGQUIT, 131},
                    StopCase{"SigtermOnTheSetupScreen", false, nullptr, SIGTERM, 143},
                    StopCase{"CtrlCDuringTheShow", true, "\x03", SIGINT, 130},
                    StopCase{"SigtermDuringTheShow", true, nullptr, SIGTERM, 143}),
    CaseName());
// clang-format on

struct NoSetupCase {
  const char* name;
  const char* saved;  // kit.conf; nullptr for none
  bool silent;        // whether the show plays without a word about sound
};

void PrintTo(const NoSetupCase& c, std::ostream* out) { *out << c.name; }

class ShowNoSetupTest : public testing::TestWithParam<NoSetupCase> {};

// On a terminal, --no-setup starts at once with the saved choice, or the
// defaults: SDL's default device, which the driver asked for here lacks.
TEST_P(ShowNoSetupTest, StartsWithTheSavedChoiceWithoutTheScreen) {
  const NoSetupCase& c = GetParam();
  const auto folder = fixture::MakeRunFolder("run");
  WriteShortShow(folder);
  if (c.saved != nullptr) {
    std::filesystem::create_directories(folder / "tideglass");
    std::ofstream(folder / "tideglass" / "kit.conf") << c.saved;
  }
  test_terminal::TerminalChild show(
      test_process::BuiltProgram("show"), folder,
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=none-such", "XDG_CONFIG_HOME=" + folder.string(), "TERM=xterm"},
      {"--no-setup"});
  EXPECT_EQ(show.Wait(), 0) << show.Screen();
  EXPECT_EQ(show.Screen().find("Sound setup"), std::string::npos) << show.Screen();
  EXPECT_EQ(show.Screen().find("show: no sound device ("), c.silent ? std::string::npos : 0u) << show.Screen();
  EXPECT_EQ(test_process::ReadText(folder / "tideglass" / "kit.conf"), c.saved != nullptr ? c.saved : "")
      << "no new choice to save";
}

INSTANTIATE_TEST_SUITE_P(NoSetup, ShowNoSetupTest,
                         testing::Values(NoSetupCase{"TheSavedSilentDevice", "device=silent\nrate=22050\n", true},
                                         NoSetupCase{"TheDefaultsWithoutASavedChoice", nullptr, false}),
                         CaseName());

// Without a terminal the setup screen does not show; SIGINT still ends the
// show in order.
TEST(ShowStopTest, SigintWithoutATerminalEndsInOrder) {
  const auto folder = fixture::MakeRunFolder("run");
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::VisibleModule());
  test_process::ChildProcess child;
  ASSERT_TRUE(child.Start(DummyDriverLaunch(folder)));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(child.Pid(), SIGINT);
  EXPECT_EQ(child.Wait(), test_process::Ending::Exited(130));
  EXPECT_EQ(test_process::ReadText(folder / "stderr.txt"), "");
}

}  // namespace
