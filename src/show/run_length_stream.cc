#include "show/run_length_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/vector_code.h"

#if SHOW_SSE2
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t LargestLiteral = 0xE0;
constexpr uint8_t RunCountMask = 0x1F;
constexpr size_t LongestRun = 31;
// A run is stored as a fixed-width fill and the output advanced by its count.
constexpr size_t StoreWidth = 32;
// Literals are copied in pieces of this width.
constexpr size_t LiteralPiece = 16;

// The stream is taken in blocks of 64 bytes, one bit a byte: the bits tell
// the block's run codes apart from its literals and run values without
// reading the bytes one after the other.
constexpr size_t Block = 64;
// What one block decodes to at the most: its literals, or a run code and its
// value in every second byte.
constexpr size_t BlockOutputMost = Block + Block / 2 * LongestRun;

// Bit k tells whether byte k of the block is above LargestLiteral.
uint64_t HighBytes(const uint8_t* block) {
#if SHOW_SSE2
  const __m128i smallestCode = _mm_set1_epi8(static_cast<char>(LargestLiteral + 1));
  uint64_t bits = 0;
  for (size_t k = 0; k < Block / 16; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(bytes, smallestCode), bytes);
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(high))} << (16 * k);
  }
  return bits;
#else
  uint64_t bits = 0;
  for (size_t k = 0; k < Block; ++k) bits |= uint64_t{block[k] > LargestLiteral} << k;
  return bits;
#endif
}

// The run codes of a block, given its high bytes. A run code makes the byte
// after it a value, so in a stretch of high bytes that begins with a code the
// codes and values alternate. `valueFirst` says that the block's first byte
// is the value of a run code that ended the block before, and comes out
// saying the same of the next block.
uint64_t RunCodes(uint64_t high, uint64_t& valueFirst) {
  constexpr uint64_t EvenBits = 0x5555555555555555u;
  high &= ~valueFirst;
  const uint64_t afterHigh = high << 1 | valueFirst;
  // Adding a stretch's first bit to it clears the stretch and sets the bit
  // after it: this turns the stretches that begin on odd bits to 0 and leaves
  // those that begin on even bits, so that the values are the odd bits after
  // a high byte in the one kind and the even bits in the other.
  const uint64_t oddStarts = high & ~EvenBits & ~afterHigh;
  const uint64_t evenStretches = oddStarts + high;
  const uint64_t values = (EvenBits ^ (evenStretches << 1)) & afterHigh;
  const uint64_t codes = high & ~values;
  valueFirst = codes >> (Block - 1);
  return codes;
}

// Copies `count` literals, in whole pieces: most stretches fit the first.
uint8_t* CopyLiterals(const uint8_t* from, size_t count, uint8_t* at) {
  std::memcpy(at, from, LiteralPiece);
  for (size_t k = LiteralPiece; k < count; k += LiteralPiece) std::memcpy(at + k, from + k, LiteralPiece);
  return at + count;
}

uint8_t* StoreRun(const uint8_t* code, uint8_t* at) {
  std::memset(at, code[1], StoreWidth);
  return at + (code[0] & RunCountMask);
}

}  // namespace

size_t RunLengthRoom(size_t size, size_t limit) {
  return std::min(size * LongestRun, limit + BlockOutputMost) + StoreWidth;
}

size_t DecodeRunLengthStream(const uint8_t* in, size_t size, uint8_t* out, size_t limit) {
  uint8_t* at = out;
  uint8_t* const stop = out + limit;
  // The blocks whose codes, values and last piece of literals lie in the
  // stream; `next` is the first byte not yet decoded, always a code.
  size_t next = 0;
  uint64_t valueFirst = 0;
  for (size_t start = 0; start + Block + LiteralPiece <= size && at <= stop; start += Block) {
    for (uint64_t codes = RunCodes(HighBytes(in + start), valueFirst); codes != 0; codes &= codes - 1) {
      const size_t code = start + static_cast<size_t>(std::countr_zero(codes));
      at = StoreRun(in + code, CopyLiterals(in + next, code - next, at));
      next = code + 2;
    }
    if (next < start + Block) {
      at = CopyLiterals(in + next, start + Block - next, at);
      next = start + Block;
    }
  }
  // The rest, a code at a time.
  while (next < size && at <= stop) {
    const uint8_t code = in[next];
    if (code <= LargestLiteral) {
      *at++ = code;
      ++next;
    } else if (next + 1 < size) {
      at = StoreRun(in + next, at);
      next += 2;
    } else {
      break;
    }
  }
  return static_cast<size_t>(at - out);
}
