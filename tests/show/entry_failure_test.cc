#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <new>

#include "content/writers/data_file_writer.h"
#include "display/frame_buffer.h"
#include "kit/kit.h"
#include "platform/machine.h"
#include "show/data_file.h"
#include "show/entry.h"
#include "support/case_names.h"
#include "support/show_fixture.h"
#include "support/virtual_run.h"

namespace {

// A nothrow array allocation of exactly this many bytes fails once; 0: none.
std::size_t RefusedArrayBytes = 0;

}  // namespace

// The back buffer is allocated with new (std::nothrow) of an array; this
// replacement of the library's own refuses the armed size.
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  if (RefusedArrayBytes != 0 && bytes == RefusedArrayBytes) {
    RefusedArrayBytes = 0;
    return nullptr;
  }
  try {
    return ::operator new[](bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

struct FailureCase {
  const char* name;
  // Lays out the run's folder (and any failure to come) as the case needs it.
  void (*prepare)(const std::filesystem::path& folder);
  // All of stderr except its final newline. The test compares for equality, so an extra line of
  // output fails the case too.
  const char* message;
};

void WriteDefault(const std::filesystem::path& folder) {
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::SilentModule());
}

void MissingPictures(const std::filesystem::path& folder) {
  WriteDefault(folder);
  std::filesystem::remove(folder / "data.dt1");
}

// The decoded byte count in the expected message follows from the length 1000 and from the default
// blocks, so changing either changes the message.
void TruncatedPictures(const std::filesystem::path& folder) {
  WriteDefault(folder);
  std::filesystem::resize_file(folder / "data.dt1", 1000);
}

void BadSceneIndex(const std::filesystem::path& folder) {
  content::DataBlockSet blocks = fixture::DefaultBlocks();
  content::SceneRecord scene = fixture::SquareScene(100, 102400, 1);
  scene.objects[0].faces[1].vertex[2] = 4;  // the square has vertices 0 ... 3
  blocks[block::FirstScene.number] = content::WriteSceneBlock(scene);
  fixture::WriteShowData(folder, blocks, fixture::SilentModule());
}

void MissingMusic(const std::filesystem::path& folder) {
  WriteDefault(folder);
  std::filesystem::remove(folder / "data.dt2");
}

void ThirteenChannelMusic(const std::filesystem::path& folder) {
  content::XmModule module = fixture::SilentModule();
  module.channels = 13;
  module.patterns = {module.EmptyPattern(64)};
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), module);
}

// What stands at a data file's path may be no file at all, or far too big:
// neither may block the show or make it read without end.
void PicturesAsAFifo(const std::filesystem::path& folder) {
  // mkfifo fails on a path that exists, so the regular file has to go first. A failed ASSERT
  // leaves only this helper, and the test would still run the show.
  MissingPictures(folder);
  ASSERT_EQ(mkfifo((folder / "data.dt1").c_str(), 0600), 0);
}

void OversizedPictures(const std::filesystem::path& folder) {
  WriteDefault(folder);
  // One byte past the limit, 67108865 in all, is the smallest size that must be refused.
  std::filesystem::resize_file(folder / "data.dt1", DataFile::MaxFileBytes + 1);
}

void MusicAsAFifo(const std::filesystem::path& folder) {
  MissingMusic(folder);
  ASSERT_EQ(mkfifo((folder / "data.dt2").c_str(), 0600), 0);
}

void MusicFromAnEndlessDevice(const std::filesystem::path& folder) {
  MissingMusic(folder);
  std::filesystem::create_symlink("/dev/zero", folder / "data.dt2");
}

void OversizedMusic(const std::filesystem::path& folder) {
  WriteDefault(folder);
  std::filesystem::resize_file(folder / "data.dt2", MaxModuleFileBytes + 1);
}

void NoMemoryForTheBackBuffer(const std::filesystem::path& folder) {
  WriteDefault(folder);
  RefusedArrayBytes = FrameBytes;
}

class EntryFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(EntryFailureTest, ShutsDownInOrderAndSaysWhatIsWrong) {
  const auto folder = fixture::MakeRunFolder("run");
  GetParam().prepare(folder);
  testing::internal::CaptureStderr();
  const fixture::RunResult run = fixture::RunShowVirtually(folder, {});
  const std::string errors = testing::internal::GetCapturedStderr();
  RefusedArrayBytes = 0;  // a refusal no allocation took must not reach the next case
  EXPECT_EQ(run.status, StartUpFailureStatus);
  EXPECT_EQ(errors, std::string(GetParam().message) + "\n");
  for (const auto& frame : run.frames) EXPECT_EQ(frame.bound, 0);
  const auto timer = platform::GetVector(platform::TimerVector);
  const auto keyboard = platform::GetVector(platform::KeyboardVector);
  platform::ScanOutFrame screen;
  static uint8_t pixels[platform::ScanOutBufferBytes];
  platform::ScanOut(pixels, screen);
  EXPECT_EQ(platform::ScanOutModeName(screen.mode), "text");
  platform::ResetMachine();
  EXPECT_EQ(timer, platform::GetVector(platform::TimerVector));
  EXPECT_EQ(keyboard, platform::GetVector(platform::KeyboardVector));
}

INSTANTIATE_TEST_SUITE_P(
    BadData, EntryFailureTest,
    testing::Values(
        FailureCase{"MissingDataFile", MissingPictures, "data.dt1: cannot open: No such file or directory"},
        // The fixture's grey palettes code as runs of 12 bytes, two file bytes
        // each: 999 stream bytes hold 499 runs (5,988 bytes, inside P7) and a
        // code byte whose value is missing.
        FailureCase{"TruncatedDataFile", TruncatedPictures, "data.dt1: ends after 5988 decoded bytes, in block P7"},
        FailureCase{"SceneIndexOutOfRange", BadSceneIndex,
                    "data.dt1: first 3D scene, object 0: vertex index 4 out of range (4 vertices)"},
        FailureCase{"MissingMusic", MissingMusic, "data.dt2: Unable to open file"},
        FailureCase{"TooFewChannels", ThirteenChannelMusic, "data.dt2: Invalid module file"},
        FailureCase{"DataFileIsAFifo", PicturesAsAFifo, "data.dt1: cannot open: not a regular file"},
        FailureCase{"DataFileTooLarge", OversizedPictures, "data.dt1: cannot open: larger than 67108864 bytes"},
        FailureCase{"MusicIsAFifo", MusicAsAFifo, "data.dt2: Unable to read file (not a regular file)"},
        FailureCase{"MusicFromAnEndlessDevice", MusicFromAnEndlessDevice,
                    "data.dt2: Unable to read file (not a regular file)"},
        FailureCase{"MusicTooLarge", OversizedMusic, "data.dt2: Unable to read file (larger than 33554432 bytes)"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(NoMemory, EntryFailureTest,
                         testing::Values(FailureCase{"BackBuffer", NoMemoryForTheBackBuffer,
                                                     "not enough memory for the back buffer"}),
                         CaseName());

}  // namespace
