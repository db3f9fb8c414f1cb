// The fixtures of the effect tests: every effect reads the angle tables and
// draws into the back buffer; the floor and the landscape also walk the ray
// tables, from the floor state the show starts them with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/bump_floor.h"
#include "effects/ray_tables.h"
#include "engine3d/sine_tables.h"

class EffectTest : public testing::Test {
 protected:
  void SetUp() override {
    BuildSineTables();
    ASSERT_EQ(CreateBackBuffer(), 1);
  }
  void TearDown() override { ReleaseBackBuffer(); }
};

class FloorEffectTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    BuildRayTables(heightScale.data());
    ResetFloorState();
  }

  std::vector<uint8_t> heightScale = std::vector<uint8_t>(HeightScaleTableBytes);
};
