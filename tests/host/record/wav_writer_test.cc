/*
 * Writes WAV files with WavWriter and reads them back with ParseWav, so header and samples are
 * checked from the finished file. Each writer goes through Open, the writes and then Finish, and
 * the file is parsed only after Finish has succeeded. Failures are checked at Open and at Finish,
 * where the error text must name the file.
 */
#include "host/record/wav_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "host/wav_reader.h"

namespace host {
namespace {

using test_wav::ParsedWav;
using test_wav::ParseWav;

// The process id keeps test processes running at the same time apart. Within one process the same
// name gives the same path, so callers remove the file after parsing it.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".wav"))
      .string();
}

TEST(WavWriterTest, MonoSixteenBitSamplesReadBackWithAConsistentHeader) {
  const std::string path = TempPath("wav_samples");
  // Both ends of the 16-bit range and the values around zero, where a mistake in sign or byte
  // order would show.
  std::vector<int16_t> first = {0, 1, -1, 32767, -32768};
  // More than one internal chunk of samples, to cross its boundary.
  std::vector<int16_t> second(1500);
  // The values climb from -30000 to 1499 * 41 - 30000 = 31459, so all of them fit in 16 bits. For
  // small i the size_t subtraction wraps, and the cast brings back the negative value.
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<int16_t>(i * 41 - 30000);
  {
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 22050, error)) << error;
    wav.WriteSamples(first.data(), first.size());
    wav.WriteSamples(second.data(), second.size());
    EXPECT_EQ(wav.SamplesWritten(), first.size() + second.size());
    ASSERT_TRUE(wav.Finish(error)) << error;
  }
  const ParsedWav wav = ParseWav(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, 22050u);
  // One channel of two bytes a sample: 22050 * 2 = 44100 bytes a second, and a block of 2.
  EXPECT_EQ(wav.byteRate, 44100u);
  EXPECT_EQ(wav.blockAlign, 2);
  EXPECT_EQ(wav.bitsPerSample, 16);
  std::vector<int16_t> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(wav.samples, expected);
}

TEST(WavWriterTest, SilenceAndAnEmptyRecordingAreWellFormed) {
  // A count of 0 must still give a file that parses, with no samples in it.
  for (const uint64_t count : {uint64_t{0}, uint64_t{1}, uint64_t{1234}}) {
    const std::string path = TempPath("wav_silence");
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 44100, error)) << error;
    wav.WriteSilence(count);
    ASSERT_TRUE(wav.Finish(error)) << error;
    const ParsedWav parsed = ParseWav(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(parsed.valid) << count;
    EXPECT_EQ(parsed.samples, std::vector<int16_t>(count, 0));
  }
}

TEST(WavWriterTest, UncreatableAndUnwritableFilesAreReported) {
  WavWriter missing;
  std::string error;
  EXPECT_FALSE(missing.Open("/nonexistent-dir/audio.wav", 44100, error));
  EXPECT_NE(error.find("/nonexistent-dir/audio.wav"), std::string::npos) << error;

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  WavWriter full;
  ASSERT_TRUE(full.Open("/dev/full", 44100, error));
  // The device opens normally and refuses the data, here 200000 bytes of it. The write's outcome
  // is not looked at, so Finish has to report the failure.
  full.WriteSilence(100000);
  EXPECT_FALSE(full.Finish(error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
