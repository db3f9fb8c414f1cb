// show-data: the whole build is checked as the show reads it and unpacked;
// broken copies are refused with one clear line each.
#include "content/data_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/art/art_flight.h"
#include "content/data_unpack.h"
#include "content/meshes/scene_flight.h"
#include "content/show_data_build.h"
#include "content/show_data_run.h"
#include "content/show_data_tool.h"
#include "content/song/song.h"
#include "content/song/xm_module.h"
#include "content/writers/data_file_writer.h"
#include "content/writers/scene_writer.h"
#include "kit/kit.h"
#include "show/sync_commands.h"
#include "support/case_names.h"
#include "support/show_fixture.h"

namespace content {
namespace {

// Tests the data checker and the unpacker on three kinds of input: a full build made once and
// shared, small fixture block sets with one defect put in, and a good data.dt1 beside many sorts
// of data.dt2. Nearly all of them lay files out in a run folder, call CheckDataFolder and compare
// its problem lines with expected text; the summary is looked at where the data should pass. The
// shared build is read but not changed, so a test that needs damaged data writes its copy
// elsewhere. The last tests go through the command itself and look at exit status and output.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True if the text stands anywhere in at least one problem line; a report without problems gives
// false.
bool AnyLineHas(const CheckReport& report, const std::string& text) {
  for (const std::string& line : report.problems) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The show's own data, built once for the tests that look at all of it.
class ShowData : public ::testing::Test {
 protected:
  // Googletest calls this once, before the first test of the suite that runs in this process.
  // Folder() and Build() dereference null before it.
  static void SetUpTestSuite() {
    // ctest runs each test in a process of its own, side by side: one folder per process.
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() / "show-tests" / "ShowData" /
                                        ("build-" + std::to_string(getpid())));
    // Process ids come round again, so a folder left by a run that was cut short may carry this
    // name. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(*folder_);
    // As a user makes them: the progress goes into a file, as into a log.
    build_ = new ShowDataAnswer(RunShowDataWith({"build", "--out", folder_->string()}));
  }
  // The files go first, because folder_ still has to hold their path at that moment.
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder_);
    delete folder_;
    delete build_;
  }
  static const std::filesystem::path& Folder() { return *folder_; }
  static const ShowDataAnswer& Build() { return *build_; }

 private:
  // Pointers, so that nothing is built at program start: a run that filters these tests out does
  // not pay for the build.
  static std::filesystem::path* folder_;
  static ShowDataAnswer* build_;
};
std::filesystem::path* ShowData::folder_ = nullptr;
ShowDataAnswer* ShowData::build_ = nullptr;

TEST_F(ShowData, BuildTellsItsProgressIntoALogInPlainLines) {
  EXPECT_EQ(Build().status, 0);
  EXPECT_EQ(Build().out, "");
  const std::string& told = Build().errors;
  // Carriage return and escape are what the terminal form of the progress uses, so neither may
  // reach a log.
  EXPECT_EQ(told.find_first_of("\r\033"), std::string::npos) << told;
  std::vector<std::string> lines;
  // Takes the text between line ends; a tail without its newline is not counted, so the line count
  // below also proves that the last line is ended.
  for (size_t start = 0, end; (end = told.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(told.substr(start, end - start));
  // 13 + 1 + 1 = 15, which puts data.dt2 at index 13 and the closing line at index 14. The
  // assertion stops the test before those indexes are read from a shorter list.
  ASSERT_EQ(lines.size(), 15u) << told;  // each of the 13 makers of data.dt1, data.dt2, what was written
  // rfind with position 0 can match at the very start alone, so this is a "starts with" test; what
  // follows the bracket is left open.
  EXPECT_EQ(lines[0].rfind("show-data: making data.dt1  1/13 (", 0), 0u) << lines[0];
  EXPECT_EQ(lines[13], "show-data: making data.dt2");
  EXPECT_EQ(lines[14].rfind("show-data: wrote " + (Folder() / "data.dt1").string() + " (", 0), 0u) << lines[14];
}

TEST_F(ShowData, PassesTheCheck) {
  const CheckReport report = CheckDataFolder(Folder());
  // Each problem becomes a failure of its own, so a bad build shows the whole list and not just
  // the first line.
  for (const std::string& line : report.problems) ADD_FAILURE() << line;
  EXPECT_NE(report.summary.find("60 blocks"), std::string::npos) << report.summary;
  EXPECT_NE(report.summary.find("14 channels"), std::string::npos) << report.summary;
}

TEST_F(ShowData, ATruncatedCopyFailsNamingWhereItEnds) {
  const std::filesystem::path broken = fixture::MakeRunFolder("show-data-truncated");
  std::vector<uint8_t> bytes = ReadAll(Folder() / "data.dt1");
  // The first half stays as it was, so the reader gets through good data and then runs out.
  bytes.resize(bytes.size() / 2);
  fixture::WriteBytes(broken / "data.dt1", bytes);
  // With a good song beside it, the cut is the sole cause of a problem, which the count of one
  // below relies on.
  std::filesystem::copy_file(Folder() / "data.dt2", broken / "data.dt2");
  const CheckReport report = CheckDataFolder(broken);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("ends after"), std::string::npos) << report.problems[0];
}

TEST_F(ShowData, UnpacksEveryBlockIntoFilesAPersonCanOpen) {
  const std::filesystem::path out = fixture::MakeRunFolder("show-data-unpacked");
  // An empty string means success; anything else is the error text, which the assertion prints.
  ASSERT_EQ(UnpackDataFile(Folder() / "data.dt1", out), "");
  for (const char* file :
       {"P0.png", "A0.png", "A0-P0.png", "B12.png", "C3.png", "D.png", "V.png", "Q.png", "contact-sheet.png",
        "first-3d-scene.json", "first-3d-scene-object0.obj", "second-3d-scene.json"}) {
    EXPECT_TRUE(std::filesystem::exists(out / file)) << file;
  }
  // One OBJ face line per face of the flown object.
  std::ifstream obj(out / "first-3d-scene-object0.obj");
  int faces = 0;
  // The comparison binds tighter than +=, so each line adds 1 or 0: a line starting "f " adds 1, a
  // line starting "v " adds 0.
  for (std::string line; std::getline(obj, line);) faces += line.rfind("f ", 0) == 0;
  // The scene is built afresh here, so the expected count does not come from the file under test.
  EXPECT_EQ(faces, static_cast<int>(BuildFlightScene().objects[0].faces.size()));
}

// Both makers run twice in one process, so a result that depends on state left behind by the first
// call shows up as a difference.
TEST(ShowDataBuild, MakesTheSameBytesOnEveryRun) {
  DataBlockSet first, second;
  MakeFlightArt(first);
  MakeFlightArt(second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(WriteSceneBlock(BuildFlightScene()), WriteSceneBlock(BuildFlightScene()));
}

// Broken copies of a small well-formed data file, each refused by name.
struct Breakage {
  // Also ends the name of the run folder, which keeps the cases apart on disk.
  const char* name;
  // A plain function pointer, so a case's lambda cannot capture. It may damage the blocks before
  // they are written, or fill `trailing` with bytes to go after the finished file.
  void (*breakIt)(DataBlockSet&, std::vector<uint8_t>& trailing);
  // Part of a problem line, not the whole of it.
  const char* expected;
};

class BrokenData : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenData, FailsWithOneClearLine) {
  DataBlockSet blocks = fixture::DefaultBlocks();
  std::vector<uint8_t> trailing;
  GetParam().breakIt(blocks, trailing);
  // The damage is done before writing, so the defect sits inside a block of a file that is
  // otherwise written as usual.
  std::vector<uint8_t> file = WriteDataFile(blocks);
  file.insert(file.end(), trailing.begin(), trailing.end());
  const std::filesystem::path folder = fixture::MakeRunFolder(std::string("broken-") + GetParam().name);
  fixture::WriteBytes(folder / "data.dt1", file);
  const CheckReport report = CheckDataFolder(folder);
  // The report also holds a line on the absent data.dt2, so the test searches the lines and does
  // not count them. It must stop on an empty report, since the next message reads problems[0].
  ASSERT_FALSE(report.problems.empty());
  EXPECT_TRUE(AnyLineHas(report, GetParam().expected)) << report.problems[0];
  // Each line names the file by its path (data.dt2 is missing here).
  const std::string dataFile = (folder / "data.dt1").string() + ": ";
  for (const std::string& line : report.problems) {
    if (line.find("data.dt2") == std::string::npos) {
      EXPECT_EQ(line.rfind(dataFile, 0), 0u) << line;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Check, BrokenData,
    ::testing::Values(
        Breakage{"VertexIndexOutOfRange",
                 [](DataBlockSet& b, std::vector<uint8_t>&) {
                   SceneRecord scene = fixture::SquareScene(1000, 4096256, 1);
                   // Past the last vertex: the upper end of the index range. The normal index of
                   // the next case tries the lower end with -1.
                   scene.objects[0].faces[0].vertex[2] = 99;
                   b[block::FirstScene.number] = WriteSceneBlock(scene);
                 },
                 "first 3D scene"},
        Breakage{"NormalIndexOutOfRange",
                 [](DataBlockSet& b, std::vector<uint8_t>&) {
                   SceneRecord scene = fixture::SquareScene(100, 102400, 4);
                   scene.objects[0].faces[1].normal[0] = -1;
                   b[block::SecondScene.number] = WriteSceneBlock(scene);
                 },
                 "second 3D scene"},
        Breakage{"FaceOfAKindThatDrawsNothing",
                 [](DataBlockSet& b, std::vector<uint8_t>&) {
                   SceneRecord scene = fixture::SquareScene(100, 102400, 4);
                   // The byte 0x01 in `type` is not the same as kind 1: the check refuses it with
                   // a message that lists kind 1 among the accepted ones.
                   scene.objects[0].faces[0].type = 0x01;
                   b[block::SecondScene.number] = WriteSceneBlock(scene);
                 },
                 "kinds 1, 2, 6 or 7"},
        Breakage{"PaletteValueAbove63",
                 [](DataBlockSet& b, std::vector<uint8_t>&) { b[block::P3.number][100] = 64; },
                 "palette P3 entry 33 green is 64"},
        Breakage{"BytesAfterTheLastBlock",
                 [](DataBlockSet&, std::vector<uint8_t>& trailing) { trailing = {1, 2, 3}; },
                 "3 decoded bytes follow the last block"}),
    CaseName());
// clang-format on

TEST(BrokenData, EachMissingFileIsNamedByItsPath) {
  const std::filesystem::path folder = fixture::MakeRunFolder("show-data-empty");
  const CheckReport report = CheckDataFolder(folder);
  // A missing data.dt1 must not end the check early: both files are reported in one go.
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_TRUE(AnyLineHas(report, (folder / "data.dt1").string() + ": cannot open"));
  EXPECT_TRUE(AnyLineHas(report, (folder / "data.dt2").string() + ": Unable to open file"));
}

TEST(BrokenData, AFolderThatIsNotThereIsOneLine) {
  // The run folder is made but "none" inside it is not, so just the last part of the path is
  // missing.
  const std::filesystem::path folder = fixture::MakeRunFolder("show-data-none") / "none";
  const CheckReport report = CheckDataFolder(folder);
  // Comparing the whole list shows that no lines about the two files follow once the folder is
  // missing.
  EXPECT_EQ(report.problems, std::vector<std::string>{folder.string() + ": no such folder"});
}

// A module whose one pass moves the show `sceneCommands` scenes on.
XmModule SceneCommandModule(int sceneCommands) {
  std::vector<fixture::SyncRow> rows;
  // Commands stand four rows apart: 18 of them fall on rows 0, 4, 8 and so on up to 68. Zero gives
  // an empty list.
  for (int i = 0; i < sceneCommands; ++i) rows.push_back({4 * i, NextScene, 0});
  return fixture::SyncModule(1, rows);
}

void WriteModule(const std::filesystem::path& folder, const XmModule& module) {
  fixture::WriteBytes(folder / "data.dt2", WriteXm(module));
}

// The stored module with one header byte changed (offsets of the XM header).
void WriteModuleWithHeaderByte(const std::filesystem::path& folder, size_t at, uint8_t value) {
  // Starts from the module that passes the check, so the changed byte alone explains a refusal.
  std::vector<uint8_t> bytes = WriteXm(SceneCommandModule(SceneCommandsToTheEnd));
  // `at` is not checked against the size, so it has to lie within the file.
  bytes[at] = value;
  fixture::WriteBytes(folder / "data.dt2", bytes);
}

// data.dt2 as the show would meet it: each case gives the one line the check
// (and the show, where it refuses the file) says.
struct MusicCase {
  const char* name;
  // May write a file, put a link, folder or pipe in its place, or leave data.dt2 out.
  void (*prepare)(const std::filesystem::path& folder);
  const char* expected;  // after the path of data.dt2; nullptr: the check passes
};

class MusicCheck : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicCheck, AnswersWhatTheShowWillDo) {
  const std::filesystem::path folder = fixture::MakeRunFolder("music");
  // data.dt1 is good in every case, so any problem line comes from the music.
  fixture::WriteBytes(folder / "data.dt1", WriteDataFile(fixture::DefaultBlocks()));
  GetParam().prepare(folder);
  const CheckReport report = CheckDataFolder(folder);
  if (GetParam().expected == nullptr) {
    for (const std::string& line : report.problems) ADD_FAILURE() << line;
    EXPECT_NE(report.summary.find("18 scene commands"), std::string::npos) << report.summary;
    return;
  }
  ASSERT_EQ(report.problems.size(), 1u) << report.summary;
  // Full equality, unlike the partial matches above: rewording a message breaks these cases.
  EXPECT_EQ(report.problems[0], (folder / "data.dt2").string() + ": " + GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Check, MusicCheck,
    ::testing::Values(
        MusicCase{"OnePassReachesTheEnd",
                  [](const std::filesystem::path& f) { WriteModule(f, SceneCommandModule(SceneCommandsToTheEnd)); },
                  nullptr},
        MusicCase{"OnePassStopsShortOfTheEnd",
                  [](const std::filesystem::path& f) { WriteModule(f, SceneCommandModule(SceneCommandsToTheEnd - 1)); },
                  "one pass of the song holds 17 scene commands; the show needs 18 to reach its end"},
        MusicCase{"NoSceneCommands", [](const std::filesystem::path& f) { WriteModule(f, fixture::SilentModule()); },
                  "one pass of the song holds 0 scene commands; the show needs 18 to reach its end"},
        MusicCase{"Missing", [](const std::filesystem::path&) {}, "Unable to open file"},
        MusicCase{"DanglingLink",
                  [](const std::filesystem::path& f) { std::filesystem::create_symlink(f / "nowhere", f / "data.dt2"); },
                  "Unable to open file"},
        MusicCase{"LinkLoop",
                  [](const std::filesystem::path& f) { std::filesystem::create_symlink(f / "data.dt2", f / "data.dt2"); },
                  "Unable to open file"},
        MusicCase{"Directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f / "data.dt2"); },
                  "Unable to read file (not a regular file)"},
        MusicCase{"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo((f / "data.dt2").c_str(), 0600), 0); },
                  "Unable to read file (not a regular file)"},
        MusicCase{"EndlessDevice",
                  [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f / "data.dt2"); },
                  "Unable to read file (not a regular file)"},
        MusicCase{"LargerThanAModule",
                  [](const std::filesystem::path& f) {
                    WriteModule(f, SceneCommandModule(SceneCommandsToTheEnd));
                    // Growing a file this way fills it with zeros behind an intact module. The
                    // size becomes 33554433, one byte over the limit named in the message.
                    std::filesystem::resize_file(f / "data.dt2", MaxModuleFileBytes + 1);
                  },
                  "Unable to read file (larger than 33554432 bytes)"},
        MusicCase{"Truncated",
                  [](const std::filesystem::path& f) {
                    WriteModule(f, SceneCommandModule(SceneCommandsToTheEnd));
                    // Keeps the first 200 bytes of a module that would pass, so its beginning is
                    // valid and the rest is gone.
                    std::filesystem::resize_file(f / "data.dt2", 200);
                  },
                  "Invalid module file"},
        MusicCase{"ThirteenChannels",
                  [](const std::filesystem::path& f) {
                    XmModule module = fixture::SilentModule();
                    module.channels = 13;
                    // SilentModule made its patterns before the channel count changed.
                    // EmptyPattern is called after it, on the module that now says 13, one channel
                    // short of 14.
                    module.patterns = {module.EmptyPattern(64)};
                    WriteModule(f, module);
                  },
                  "Invalid module file"},
        // Header fields that a more lenient player would take.
        MusicCase{"Bpm31", [](const std::filesystem::path& f) { WriteModuleWithHeaderByte(f, 78, 31); },
                  "Invalid module file"},
        MusicCase{"Tempo32", [](const std::filesystem::path& f) { WriteModuleWithHeaderByte(f, 76, 32); },
                  "Invalid module file"}),
    CaseName());
// clang-format on

TEST(ShowDataCommand, CheckSaysWhatGoodFilesHoldOnTheStandardOutputOnly) {
  const std::filesystem::path folder = fixture::MakeRunFolder("show-data-good");
  fixture::WriteBytes(folder / "data.dt1", WriteDataFile(fixture::DefaultBlocks()));
  WriteModule(folder, SceneCommandModule(SceneCommandsToTheEnd));
  const ShowDataAnswer answer = RunShowDataWith({"check", folder.string()});
  EXPECT_EQ(answer.status, 0);
  // The command adds nothing to the summary but a newline.
  EXPECT_EQ(answer.out, CheckDataFolder(folder).summary + "\n");
  // The equality above would hold for any summary, so this pins how the text begins.
  EXPECT_EQ(answer.out.rfind("data.dt1: 60 blocks, ", 0), 0u) << answer.out;
  EXPECT_EQ(answer.errors, "");
}

TEST(ShowDataCommand, AnswersAMissingOrUnknownSubcommandWithUsage) {
  // Writable arrays, because argv is made of char* and a string literal does not convert to that.
  char name[] = "show-data", unknown[] = "frobnicate", check[] = "check";
  // Ends in a null pointer as main's argv does; the count passed below leaves it out.
  char* none[] = {name, nullptr};
  char* wrong[] = {name, unknown, nullptr};
  char* bare[] = {name, check, nullptr};
  EXPECT_EQ(RunShowData(1, none), 2);
  EXPECT_EQ(RunShowData(2, wrong), 2);
  EXPECT_EQ(RunShowData(2, bare), 2);
}

}  // namespace
}  // namespace content
