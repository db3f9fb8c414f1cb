// Output that meets a full disk: a file size limit (RLIMIT_FSIZE) in a child
// process stands in for it, as writes past the limit fail part-way.
#include "host/record/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "host/record/wav_writer.h"
#include "host/wav_reader.h"
#include "support/show_fixture.h"

namespace host {
namespace {

// Runs `work` in a child process whose files may grow to `limit` bytes;
// returns the child's exit status (work's result: 0 for true).
int RunWithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(2);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Record n is `size` bytes of the value n.
std::vector<uint8_t> Records(size_t size, int count) {
  std::vector<uint8_t> bytes;
  for (int n = 0; n < count; ++n) bytes.insert(bytes.end(), size, static_cast<uint8_t>(n));
  return bytes;
}

struct CutCase {
  const char* name;
  rlim_t limit;
  size_t recordBytes;
  int records;
  size_t kept;  // bytes of whole records left in the file
};

class RecordFileCut : public testing::TestWithParam<CutCase> {};

TEST_P(RecordFileCut, AFailedWriteLeavesOnlyWholeRecordsAndIsReported) {
  const CutCase& c = GetParam();
  const auto path = fixture::MakeRunFolder("cut") / "records";
  const std::vector<uint8_t> all = Records(c.recordBytes, c.records);
  const int status = RunWithFileSizeLimit(c.limit, [&] {
    RecordFile file;
    std::string error;
    if (!file.Open(path.string(), error)) return false;
    for (int n = 0; n < c.records; ++n) file.Append(all.data() + n * c.recordBytes, c.recordBytes);
    // Refused, naming the file and why.
    return !file.Close(error) && file.Failed() && error.find(path.string()) != std::string::npos &&
           error.find("File too large") != std::string::npos;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadAll(path), std::vector<uint8_t>(all.begin(), all.begin() + c.kept));
}

INSTANTIATE_TEST_SUITE_P(FullDisk, RecordFileCut,
                         testing::Values(CutCase{"CutInsideTheFourthRecord", 1000, 300, 10, 900},
                                         CutCase{"FirstRecordFitsExactly", 1000, 1000, 2, 1000},
                                         CutCase{"NoRecordFits", 100, 300, 3, 0},
                                         // Larger than the buffer: written straight through, one at a time.
                                         CutCase{"RecordsLargerThanTheBuffer", 100000, 70000, 2, 70000},
                                         // Many small records fill the buffer and flush it more than once.
                                         CutCase{"AfterSeveralFullBuffers", 200000, 1700, 300, 198900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordFileTest, AFailureIsKnownAtTheWriteThatMeetsIt) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  RecordFile file;
  std::string error;
  ASSERT_TRUE(file.Open("/dev/full", error)) << error;
  const std::vector<uint8_t> record(1 << 17, 7);
  EXPECT_FALSE(file.Append(record.data(), record.size()));
  EXPECT_TRUE(file.Failed());
  EXPECT_FALSE(file.Append(record.data(), 1));
  EXPECT_FALSE(file.Close(error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

// The header then tells exactly the whole sample chunks that reached the file.
TEST(RecordFileTest, AWavFileCutByAFullDiskKeepsAValidHeader) {
  const auto path = fixture::MakeRunFolder("wav") / "audio.wav";
  std::vector<int16_t> samples(3000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7 - 9000);
  const int status = RunWithFileSizeLimit(3000, [&] {
    WavWriter wav;
    std::string error;
    if (!wav.Open(path.string(), 44100, error)) return false;
    for (size_t at = 0; at < samples.size(); at += 100) wav.WriteSamples(samples.data() + at, 100);
    return !wav.Finish(error);
  });
  EXPECT_EQ(status, 0);
  const test_wav::ParsedWav wav = test_wav::ParseWav(path.string());
  ASSERT_TRUE(wav.valid);
  ASSERT_FALSE(wav.samples.empty());
  EXPECT_LE(44 + 2 * wav.samples.size(), 3000u);
  EXPECT_EQ(wav.samples, std::vector<int16_t>(samples.begin(), samples.begin() + wav.samples.size()));
}

}  // namespace
}  // namespace host
