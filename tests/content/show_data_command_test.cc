// show-data as a user meets it: each command answers --help with its own
// usage, a command line it cannot run with the reason and the usage in one
// line, and a file it cannot use with one line that names it by its path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/show_data_run.h"
#include "content/song/xm_module.h"
#include "content/writers/data_file_writer.h"
#include "support/case_names.h"
#include "support/show_fixture.h"

namespace content {
namespace {

// Runs show-data with a command line and looks at the three things a caller sees: exit status,
// standard output and standard error. Help gives status 0 and writes to the output alone, a
// command line that cannot be run gives 2, and a file that cannot be used gives 1, both of these
// with the output left empty. Each group is a table of cases behind one test body, so a new case
// needs a row and no code, except that the file cases carry a function that lays out their files
// first.
struct HelpCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* usage;  // the line the help starts with
};

class CommandHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandHelp, IsItsOwnUsageOnTheStandardOutput) {
  const ShowDataAnswer answer = RunShowDataWith(GetParam().arguments);
  EXPECT_EQ(answer.status, 0);
  // Compares the first line alone; without a newline, find gives npos and the whole text is
  // compared.
  EXPECT_EQ(answer.out.substr(0, answer.out.find('\n')), GetParam().usage) << answer.out;
  // The two leading spaces tell the entry in the list of options from a mention of --help
  // elsewhere.
  EXPECT_NE(answer.out.find("  --help"), std::string::npos) << answer.out;
  EXPECT_EQ(answer.errors, "");
}

// Both spellings count, and help also wins when it comes after an argument the command would
// accept. Without a subcommand the usage covers all four commands.
INSTANTIATE_TEST_SUITE_P(
    ShowData, CommandHelp,
    ::testing::Values(HelpCase{"Build", {"build", "--help"}, "usage: show-data build [--out DIR]"},
                      HelpCase{"BuildShort", {"build", "-h"}, "usage: show-data build [--out DIR]"},
                      HelpCase{"Check", {"check", "--help"}, "usage: show-data check DIR"},
                      HelpCase{"CheckAfterAFolder", {"check", "data", "-h"}, "usage: show-data check DIR"},
                      HelpCase{"Unpack", {"unpack", "--help"}, "usage: show-data unpack data.dt1 OUTDIR"},
                      HelpCase{"Syncs", {"syncs", "--help"}, "usage: show-data syncs FILE"},
                      HelpCase{"SyncsShort", {"syncs", "-h"}, "usage: show-data syncs FILE"},
                      HelpCase{"Program",
                               {"--help"},
                               "usage: show-data build [--out DIR] | check DIR | unpack data.dt1 OUTDIR | syncs FILE"}),
    CaseName());

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  // Matched in full with its single closing newline, so a second line would fail the case.
  const char* says;  // the whole of the standard error
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCommandLine, SaysWhyAndTheUsageInOneLine) {
  const ShowDataAnswer answer = RunShowDataWith(GetParam().arguments);
  // 2 stands for a command line that cannot be run; a file that fails gives 1 in the tests below.
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.errors, GetParam().says);
  EXPECT_EQ(answer.out, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ShowData, RefusedCommandLine,
    ::testing::Values(
        RefusalCase{"OutWithoutAFolder", {"build", "--out"},
                    "show-data: build: --out needs a folder; usage: show-data build [--out DIR]\n"},
        RefusalCase{"OutWithAnEmptyFolder", {"build", "--out="},
                    "show-data: build: --out needs a folder, not \"\"; usage: show-data build [--out DIR]\n"},
        RefusalCase{"UnknownOption", {"build", "--bogus"},
                    "show-data: build: unknown option \"--bogus\"; usage: show-data build [--out DIR]\n"},
        RefusalCase{"BuildWithAWord", {"build", "out"},
                    "show-data: build: unexpected argument \"out\"; usage: show-data build [--out DIR]\n"},
        RefusalCase{"CheckWithoutAFolder", {"check"},
                    "show-data: check: no folder given; usage: show-data check DIR\n"},
        RefusalCase{"CheckTwoFolders", {"check", "a", "b"},
                    "show-data: check: unexpected argument \"b\"; usage: show-data check DIR\n"},
        RefusalCase{"CheckUnknownOption", {"check", "-x"},
                    "show-data: check: unknown option \"-x\"; usage: show-data check DIR\n"},
        RefusalCase{"UnpackWithoutAFile", {"unpack"},
                    "show-data: unpack: no data.dt1 file given; usage: show-data unpack data.dt1 OUTDIR\n"},
        RefusalCase{"UnpackWithoutAnOutputFolder", {"unpack", "data.dt1"},
                    "show-data: unpack: no output folder given; usage: show-data unpack data.dt1 OUTDIR\n"},
        RefusalCase{"SyncsWithoutAFile", {"syncs"},
                    "show-data: syncs: no module file given; usage: show-data syncs FILE\n"}),
    CaseName());
// clang-format on

// A command that meets a file it cannot use: one line on the standard error
// that names the file by the path it was given (after build's progress
// lines), and nothing on the standard output.
struct FileCase {
  // Also ends the name of the run folder, so every case works in a folder of its own.
  const char* name;
  // Lays out the files in `folder`; returns the command line.
  std::vector<std::string> (*prepare)(const std::filesystem::path& folder);
  const char* says;  // how the line starts after "show-data: ", with FOLDER for the folder
};

class FailingFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(FailingFile, IsNamedByItsPathInOneLineOnTheStandardError) {
  const std::filesystem::path folder = fixture::MakeRunFolder(std::string("show-data-") + GetParam().name);
  // The files are in place before the command starts, because prepare has to return the arguments
  // first.
  const ShowDataAnswer answer = RunShowDataWith(GetParam().prepare(folder));
  std::string says = std::string("show-data: ") + GetParam().says;
  // Puts the real path in for the six letters of FOLDER. Each case must contain the word: without
  // it find gives npos and replace throws. Just the first occurrence is replaced.
  says.replace(says.find("FOLDER"), 6, folder.string());
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.out, "");
  // The lines below take 2 from the size and read the last character, so an empty text has to stop
  // here.
  ASSERT_FALSE(answer.errors.empty());
  // Starts the search before the closing newline. For "a\nb\n", of size 4, it begins at index 2,
  // finds the newline at 1 and gives 2, where "b" starts. For "b\n" nothing is found, and npos + 1
  // wraps round to 0.
  const size_t lastLine = answer.errors.rfind('\n', answer.errors.size() - 2) + 1;  // 0 for one line
  // Compares as many characters as the case gives: a case ending in an open bracket leaves the
  // reason free, one ending in a newline fixes the whole line.
  EXPECT_EQ(answer.errors.substr(lastLine, says.size()), says) << answer.errors;
  EXPECT_EQ(answer.errors.back(), '\n');
  // Visits the lines before the last one; each has to be progress. With a single line lastLine is
  // 0, no position is below it and the loop does not run. rfind searches backwards from `start`,
  // so it returns `start` only if the text begins right there.
  for (size_t start = 0, end; (end = answer.errors.find('\n', start)) < lastLine; start = end + 1) {
    EXPECT_EQ(answer.errors.rfind("show-data: making ", start), start) << answer.errors;
  }
}

std::string In(const std::filesystem::path& folder, const char* name) { return (folder / name).string(); }

void WriteDataFileOf(const std::filesystem::path& path, const DataBlockSet& blocks) {
  fixture::WriteBytes(path, WriteDataFile(blocks));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ShowData, FailingFile,
    ::testing::Values(
        FileCase{"UnpackTheSong",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // A well-formed file of the other kind, so the refusal is about what the file
                   // holds and not about damage.
                   fixture::WriteBytes(f / "data.dt2", WriteXm(fixture::SilentModule()));
                   return {"unpack", In(f, "data.dt2"), In(f, "out")};
                 },
                 "unpack: FOLDER/data.dt2 is not a data.dt1 file ("},
        FileCase{"UnpackATruncatedCopy",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   std::vector<uint8_t> bytes = WriteDataFile(fixture::DefaultBlocks());
                   // Half of a valid file: the beginning can be read, and the message tells where
                   // the data ends.
                   bytes.resize(bytes.size() / 2);
                   fixture::WriteBytes(f / "data.dt1", bytes);
                   return {"unpack", In(f, "data.dt1"), In(f, "out")};
                 },
                 "unpack: FOLDER/data.dt1 is not a data.dt1 file (ends after "},
        FileCase{"UnpackAMissingFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // Nothing is laid out, so opening the input fails; the reason in brackets is
                   // the system's own text.
                   return {"unpack", In(f, "data.dt1"), In(f, "out")};
                 },
                 "unpack: FOLDER/data.dt1: cannot open (No such file or directory)\n"},
        FileCase{"UnpackIntoAFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   WriteDataFileOf(f / "data.dt1", fixture::DefaultBlocks());
                   // A plain file takes the name "out", so out/pictures cannot be made beneath it.
                   // The input is good, which leaves the output folder as the one thing to fail.
                   fixture::WriteBytes(f / "out", {1});
                   return {"unpack", In(f, "data.dt1"), In(f, "out/pictures")};
                 },
                 "unpack: FOLDER/out/pictures: cannot make the folder (Not a directory)\n"},
        FileCase{"CheckAMissingFolder",
                 [](const std::filesystem::path& f) -> std::vector<std::string> { return {"check", In(f, "none")}; },
                 "check: FOLDER/none: no such folder\n"},
        FileCase{"CheckAFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   WriteDataFileOf(f / "data.dt1", fixture::DefaultBlocks());
                   // Names the data file itself where its folder is wanted. The file exists and is
                   // valid, so the answer has to differ from the one for a missing path.
                   return {"check", In(f, "data.dt1")};
                 },
                 "check: FOLDER/data.dt1: not a folder\n"},
        FileCase{"CheckWithoutTheSong",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // With a good data.dt1 beside it, the missing song is the one problem to
                   // report.
                   WriteDataFileOf(f / "data.dt1", fixture::DefaultBlocks());
                   return {"check", f.string()};
                 },
                 "check: FOLDER/data.dt2: Unable to open file\n"},
        FileCase{"UnpackOverAFolderNamedLikeASceneFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   WriteDataFileOf(f / "data.dt1", fixture::DefaultBlocks());
                   // Also makes "out" itself, so the output folder is usable and the failure comes
                   // later, when a file is to be written where a folder stands.
                   std::filesystem::create_directories(f / "out" / "first-3d-scene.json");
                   return {"unpack", In(f, "data.dt1"), In(f, "out")};
                 },
                 "unpack: FOLDER/out/first-3d-scene.json: cannot write (Is a directory)\n"},
        FileCase{"BuildIntoAFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // Blocks the path as in the unpack case above, here for the folder that build
                   // would make.
                   fixture::WriteBytes(f / "out", {1});
                   return {"build", "--out", In(f, "out/data")};
                 },
                 "build: FOLDER/out/data: cannot make the folder (Not a directory)\n"},
        FileCase{"BuildOverAFolderNamedDataDt1",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // The output folder exists and can be used; the name of the first data file is
                   // what is taken.
                   std::filesystem::create_directory(f / "data.dt1");
                   return {"build", "--out", f.string()};
                 },
                 "build: FOLDER/data.dt1: cannot write (Is a directory)\n"},
        FileCase{"SyncsAMissingFile",
                 [](const std::filesystem::path& f) -> std::vector<std::string> { return {"syncs", In(f, "data.dt2")}; },
                 "syncs: FOLDER/data.dt2: cannot open (No such file or directory)\n"},
        FileCase{"SyncsAFolder",
                 [](const std::filesystem::path& f) -> std::vector<std::string> { return {"syncs", f.string()}; },
                 "syncs: FOLDER: cannot open (not a regular file)\n"},
        FileCase{"SyncsAFifo",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a
                   // lambda that returns the arguments does not allow. A plain open of a pipe for
                   // reading waits for a writer, so a command that did not look at the kind of
                   // file first would hang here.
                   EXPECT_EQ(mkfifo((f / "data.dt2").c_str(), 0600), 0);
                   return {"syncs", In(f, "data.dt2")};
                 },
                 "syncs: FOLDER/data.dt2: cannot open (not a regular file)\n"},
        FileCase{"SyncsAnEndlessDevice",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // Reading to the end would never finish. The link is followed, so the kind of
                   // its target decides.
                   std::filesystem::create_symlink("/dev/zero", f / "data.dt2");
                   return {"syncs", In(f, "data.dt2")};
                 },
                 "syncs: FOLDER/data.dt2: cannot open (not a regular file)\n"},
        FileCase{"SyncsNotAModule",
                 [](const std::filesystem::path& f) -> std::vector<std::string> {
                   // A regular file that opens and reads without trouble, so it passes the tests
                   // for kind and existence and is refused for its three bytes of content.
                   fixture::WriteBytes(f / "data.dt2", {'n', 'o', 't'});
                   return {"syncs", In(f, "data.dt2")};
                 },
                 "syncs: FOLDER/data.dt2 is not an Extended Module of at least 14 channels\n"}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace content
