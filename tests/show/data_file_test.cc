#include "show/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "content/writers/run_length_writer.h"
#include "support/case_names.h"
#include "support/show_fixture.h"

namespace {

// A data file of one leading byte and the given stream bytes.
std::filesystem::path WriteStream(const std::vector<uint8_t>& stream, uint8_t leading = 0x55) {
  std::vector<uint8_t> bytes(stream.size() + 1);
  bytes[0] = leading;
  std::copy(stream.begin(), stream.end(), bytes.begin() + 1);
  const auto path = fixture::MakeRunFolder("data") / "data.dt1";
  fixture::WriteBytes(path, bytes);
  return path;
}

std::vector<uint8_t> Decode(DataFile& file, int32_t count) {
  std::vector<uint8_t> out(count);
  file.Read(out.data(), count);
  return out;
}

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> stream;
  std::vector<uint8_t> decoded;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesTheStream) {
  const DecodeCase& c = GetParam();
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream(c.stream).c_str()), 1);
  EXPECT_EQ(Decode(file, static_cast<int32_t>(c.decoded.size())), c.decoded);
  EXPECT_FALSE(file.PassedEnd());
}

INSTANTIATE_TEST_SUITE_P(
    RunLengthCode, DecodeTest,
    testing::Values(DecodeCase{"LiteralsAndARun", {0x05, 0xE3, 0x07, 0x41}, {0x05, 0x07, 0x07, 0x07, 0x41}},
                    DecodeCase{"HighByteAsRunOfOne", {0xE1, 0xF0}, {0xF0}}, DecodeCase{"E0IsALiteral", {0xE0}, {0xE0}},
                    DecodeCase{"LongestRun", {0xFF, 0x02}, std::vector<uint8_t>(31, 0x02)},
                    DecodeCase{"RunOfCodeByteValue", {0xE2, 0xE5, 0x00}, {0xE5, 0xE5, 0x00}}),
    CaseName());

TEST(DataFileTest, RunCrossesBlockBoundary) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0x01, 0x02, 0xE5, 0x00, 0x09}).c_str()), 1);
  EXPECT_EQ(Decode(file, 5), (std::vector<uint8_t>{0x01, 0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Decode(file, 3), (std::vector<uint8_t>{0x00, 0x00, 0x09}));
}

TEST(DataFileTest, ZeroCountReadsNothing) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0xE3, 0x07, 0x41}).c_str()), 1);
  EXPECT_EQ(Decode(file, 1), (std::vector<uint8_t>{0x07}));
  uint8_t untouched = 0xAA;
  file.Read(&untouched, 0);
  EXPECT_EQ(untouched, 0xAA);
  EXPECT_EQ(Decode(file, 3), (std::vector<uint8_t>{0x07, 0x07, 0x41}));
}

TEST(DataFileTest, LeadingByteIsNeverDecoded) {
  for (uint8_t leading : {0x00, 0xE3, 0xFF}) {
    DataFile file;
    ASSERT_EQ(file.Open(WriteStream({0x11}, leading).c_str()), 1);
    EXPECT_EQ(Decode(file, 1), (std::vector<uint8_t>{0x11})) << int(leading);
  }
}

TEST(DataFileTest, ShortFileRepeatsItsLastValueAndSaysWhereItEnded) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0x03, 0x04}).c_str()), 1);
  EXPECT_EQ(Decode(file, 5), (std::vector<uint8_t>{0x03, 0x04, 0x04, 0x04, 0x04}));
  EXPECT_TRUE(file.PassedEnd());
  EXPECT_EQ(file.BytesBeforeEnd(), 2u);
  EXPECT_EQ(file.RemainingUpperBound(), 0u);
}

// An empty file, or one of only its leading byte: a stream of nothing.
TEST(DataFileTest, FileWithoutAStreamDecodesZerosFromTheStart) {
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x55}}) {
    const auto path = fixture::MakeRunFolder("empty") / "data.dt1";
    fixture::WriteBytes(path, bytes);
    DataFile file;
    ASSERT_EQ(file.Open(path.c_str()), 1) << bytes.size();
    EXPECT_EQ(file.RemainingUpperBound(), 0u);
    EXPECT_EQ(Decode(file, 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(file.PassedEnd());
    EXPECT_EQ(file.BytesBeforeEnd(), 0u);
  }
}

TEST(DataFileTest, MissingFileCannotBeOpenedAndDecodesZeros) {
  DataFile file;
  EXPECT_EQ(file.Open("/nonexistent/data.dt1"), 0);
  EXPECT_EQ(file.OpenFailure(), "No such file or directory");
  EXPECT_EQ(Decode(file, 3), (std::vector<uint8_t>{0, 0, 0}));
}

// What is left is exactly what the rest of the stream decodes to, so a count
// read from the data can be held against the bytes that could follow it.
TEST(DataFileTest, RemainingIsWhatTheRestOfTheStreamHolds) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0xFF, 0x01, 0x07}).c_str()), 1);
  EXPECT_EQ(file.RemainingUpperBound(), 32u);
  Decode(file, 30);
  EXPECT_EQ(file.RemainingUpperBound(), 2u);
  Decode(file, 2);
  EXPECT_EQ(file.RemainingUpperBound(), 0u);
  EXPECT_FALSE(file.PassedEnd());
}

// A run code at the very end has lost its value: it decodes to nothing, and
// the decoder repeats the code byte, as a short file repeats its last value.
TEST(DataFileTest, RunCodeWithoutItsValueEndsTheStream) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0x09, 0xE4}).c_str()), 1);
  EXPECT_EQ(file.RemainingUpperBound(), 1u);
  EXPECT_EQ(Decode(file, 3), (std::vector<uint8_t>{0x09, 0xE4, 0xE4}));
  EXPECT_TRUE(file.PassedEnd());
  EXPECT_EQ(file.BytesBeforeEnd(), 1u);
}

// A literal stretch that runs into the end of the file says where it ended.
TEST(DataFileTest, EndInsideARead) {
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream({0x01, 0xE2, 0x05, 0x02}).c_str()), 1);
  EXPECT_EQ(Decode(file, 2), (std::vector<uint8_t>{0x01, 0x05}));
  EXPECT_EQ(Decode(file, 4), (std::vector<uint8_t>{0x05, 0x02, 0x02, 0x02}));
  EXPECT_EQ(file.BytesBeforeEnd(), 4u);
}

TEST(DataFileTest, WriterAndReaderRoundTripAcrossCalls) {
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> blocks;
  for (int32_t size : {1, 31, 32, 1000, 5000}) {
    std::vector<uint8_t> block(size);
    for (auto& byte : block) {
      // Mostly runs of a few values, high bytes included.
      byte = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0xE0 + random() % 3);
    }
    blocks.push_back(block);
  }
  content::RunLengthWriter writer;
  for (const auto& block : blocks) writer.Write(block.data(), block.size());
  DataFile file;
  ASSERT_EQ(file.Open(WriteStream(writer.Finish()).c_str()), 1);
  for (const auto& block : blocks) {
    EXPECT_EQ(Decode(file, static_cast<int32_t>(block.size())), block);
  }
  EXPECT_FALSE(file.PassedEnd());
  EXPECT_EQ(file.RemainingUpperBound(), 0u);
}

}  // namespace
