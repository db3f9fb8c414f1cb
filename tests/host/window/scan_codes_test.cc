/*
 * Checks how SDL scancodes become the bytes of a PC keyboard. PcKeyFor gives a code and an
 * extended flag, and ScanCodeBytes turns these into the bytes for a press or a release. One test
 * compares chosen keys with a table, the other walks the whole scancode range looking for clashes.
 */
#include "host/window/scan_codes.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace host {
namespace {

// Two bytes are room enough for the longest sequence, E0h and a code. A count of 0 gives an empty
// vector, which is how a key without a code appears in the table.
std::vector<uint8_t> Bytes(SDL_Scancode scancode, bool released) {
  uint8_t bytes[2] = {};
  const int count = ScanCodeBytes(PcKeyFor(scancode), released, bytes);
  return {bytes, bytes + count};
}

// A release is the press with the top bit of its code set: 01h becomes 81h. Behind E0h only the
// second byte changes, so E0h 48h becomes E0h C8h.
TEST(ScanCodesTest, MakeAndBreakCodesOfSetOne) {
  struct Case {
    SDL_Scancode scancode;
    std::vector<uint8_t> make;
    std::vector<uint8_t> release;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {SDL_SCANCODE_1, {0x02}, {0x82}},
      {SDL_SCANCODE_0, {0x0B}, {0x8B}},
      {SDL_SCANCODE_Q, {0x10}, {0x90}},
      {SDL_SCANCODE_P, {0x19}, {0x99}},
      {SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {SDL_SCANCODE_L, {0x26}, {0xA6}},
      {SDL_SCANCODE_Z, {0x2C}, {0xAC}},
      {SDL_SCANCODE_M, {0x32}, {0xB2}},
      {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
      {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
      {SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
      {SDL_SCANCODE_F1, {0x3B}, {0xBB}},
      {SDL_SCANCODE_F10, {0x44}, {0xC4}},
      {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      // The extended block: the same codes as the keypad, behind E0h.
      {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
      // No set 1 key: nothing reaches the port.
      {SDL_SCANCODE_F13, {}, {}},
      {SDL_SCANCODE_UNKNOWN, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(c.scancode, false), c.make) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(Bytes(c.scancode, true), c.release) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(ScanCodesTest, NoTwoKeysShareACode) {
  std::set<std::pair<bool, uint8_t>> seen;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const PcKey key = PcKeyFor(static_cast<SDL_Scancode>(scancode));
    // Code 0 means no key and is shared by many scancodes, so it must not enter the set.
    if (key.code == 0) continue;
    // The top bit marks a release, so a code that already had it could not be told from one.
    EXPECT_LT(key.code, 0x80) << scancode;
    // The extended flag is part of the identity: keypad 8 and Up both have code 48h and differ
    // only in it.
    EXPECT_TRUE(seen.insert({key.extended, key.code}).second)
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  }
}

}  // namespace
}  // namespace host
