// A --start the show never reaches, as both programs meet it: one line
// with the show's length and status 2, before the setup screen, the display
// or any file; a start before the end plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/child_process.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace {

namespace fs = std::filesystem;

// Eighteen scene commands at one tick a row of 0.02 s, one every tenth row:
// the last ends the show at 3.6 s.
void WriteShortShow(const fs::path& folder) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int n = 1; n <= SceneCount; ++n) cues.push_back({10 * n, NextScene, 0});
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::SyncModule(1, cues));
}

struct StartCase {
  const char* name;
  std::vector<std::string> arguments;  // arguments[0] is the program's name
  int status;
  const char* says;  // the whole standard error stream for status 2
};

TEST(StartOptionTest, PastTheEndIsABadCommandLineForBothPrograms) {
  const StartCase cases[] = {
      {"show at the end",
       {"show", "--start", "3.6", "--frame-log", "frames.jsonl"},
       2,
       "show: --start 3.6 is past the end of the show (0:03.60)\n"},
      {"show past the end in minutes",
       {"show", "--start", "3:20", "--frame-log", "frames.jsonl"},
       2,
       "show: --start 200 is past the end of the show (0:03.60)\n"},
      {"show-record past the end",
       {"show-record", "--start", "200", "rec"},
       2,
       "show-record: --start 200 is past the end of the show (0:03.60)\n"},
      {"show-record's video past the end",
       {"show-record", "--start", "3.6", "--video", "show.mkv"},
       2,
       "show-record: --start 3.6 is past the end of the show (0:03.60)\n"},
      {"show just before the end", {"show", "--start", "3.5", "--frame-log", "frames.jsonl"}, 0, ""},
      {"show-record just before the end", {"show-record", "--start", "3.5", "--no-images", "rec"}, 0, ""},
  };
  for (const StartCase& c : cases) {
    const fs::path folder = fixture::MakeRunFolder("run");
    WriteShortShow(folder);
    test_process::Launch launch;
    launch.arguments = c.arguments;
    launch.arguments[0] = test_process::BuiltProgram(c.arguments[0].c_str()).string();
    launch.folder = folder;
    launch.setEnvironment = {
        {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", folder.string()}};
    if (c.arguments[0] == "show") {
      // Under the sanitizers: the D-Bus library behind SDL keeps an
      // allocation past exit, so the window's show checks memory errors but
      // not leaks.
      const char* sanitizer = std::getenv("ASAN_OPTIONS");
      launch.setEnvironment["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    }
    launch.outputFile = folder / "stdout.txt";
    launch.errorFile = folder / "stderr.txt";
    EXPECT_EQ(test_process::RunToEnd(launch), c.status) << c.name;
    EXPECT_EQ(test_process::ReadText(launch.outputFile), "") << c.name;
    const bool played = c.status == 0;
    if (!played) {
      EXPECT_EQ(test_process::ReadText(launch.errorFile), c.says) << c.name;
    }
    // What a run makes: the recording, the video, the frame log, the show's
    // configuration file with the defaults.
    const fs::path made = c.arguments[0] == "show" ? folder / "frames.jsonl" : folder / "rec" / "frames.jsonl";
    EXPECT_EQ(fs::exists(made), played) << c.name;
    EXPECT_FALSE(fs::exists(folder / "show.mkv")) << c.name;
    EXPECT_EQ(fs::exists(folder / "tideglass" / "show.conf"), played && c.arguments[0] == "show") << c.name;
  }
}

}  // namespace
