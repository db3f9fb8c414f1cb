#include "engine3d/depth_sort.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// A face that notes the order in which it is drawn.
class RecordingFace final : public Face {
 public:
  RecordingFace(int id, std::vector<int>* drawn) : id_(id), drawn_(drawn) {}
  void Draw() const override { drawn_->push_back(id_); }

 private:
  int id_;
  std::vector<int>* drawn_;
};

// Screen corners (x, y) of a face turned to the viewer (counter-clockwise),
// of one turned away and of one seen edge-on.
constexpr std::array<std::array<int32_t, 2>, 3> Facing = {{{10, 10}, {10, 30}, {30, 30}}};
constexpr std::array<std::array<int32_t, 2>, 3> TurnedAway = {{{10, 10}, {30, 30}, {10, 30}}};
constexpr std::array<std::array<int32_t, 2>, 3> EdgeOn = {{{10, 10}, {20, 20}, {30, 30}}};

// Faces over their own vertices, whose depths and screen corners are set
// directly.
class SortFixture : public testing::Test {
 protected:
  void AddFace(int32_t depth0, int32_t depth1, int32_t depth2,
               const std::array<std::array<int32_t, 2>, 3>& corners = Facing) {
    depths_.push_back({depth0, depth1, depth2});
    corners_.push_back(corners);
    faces_.push_back(std::make_unique<RecordingFace>(static_cast<int>(faces_.size()), &drawn_));
  }
  // A face with depth key `key` (even): depths (key/2 - 66, 33, 33).
  void AddFaceWithKey(int32_t key) { AddFace(key / 2 - 66, 33, 33); }
  void AddEmptySlot() {
    faces_.push_back(nullptr);
    depths_.push_back({});
    corners_.push_back({});
  }
  void LinkVertices() {
    vertices_.resize(3 * faces_.size());
    for (size_t i = 0; i < faces_.size(); ++i) {
      if (faces_[i] == nullptr) continue;
      for (int corner = 0; corner < 3; ++corner) {
        Vertex& vertex = vertices_[3 * i + corner];
        vertex.depth = depths_[i][corner];
        vertex.screenX = corners_[i][corner][0] << 16;
        vertex.screenY = corners_[i][corner][1];
        faces_[i]->vertex[corner] = &vertex;
      }
    }
  }
  void SortAndDraw() {
    LinkVertices();
    ClearBuckets(coarse_);
    BucketObjectFaces(faces_, coarse_);
    DrawBuckets(coarse_, fine_);
  }

  std::vector<Vertex> vertices_;
  std::vector<std::array<int32_t, 3>> depths_;
  std::vector<std::array<std::array<int32_t, 2>, 3>> corners_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<int> drawn_;
  FaceBuckets coarse_{};
  FaceBuckets fine_{};
};

TEST_F(SortFixture, DrawsByFallingLow16BitsOfTheKeyAndTiesInInsertionOrder) {
  AddFaceWithKey(0x2200);
  AddFaceWithKey(0x1236);
  AddFaceWithKey(0x1234);   // first 0x1234
  AddFaceWithKey(0x1234);   // second 0x1234
  AddFaceWithKey(0x11234);  // sorts as 0x1234, inserted last
  SortAndDraw();
  EXPECT_EQ(faces_[0]->depthKey, 0x2200);
  EXPECT_EQ(faces_[4]->depthKey, 0x11234);
  EXPECT_EQ(drawn_, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SortFixture, SortsLowBytesFromEitherHalfOfTheByteWithinOneCoarseBucket) {
  AddFaceWithKey(0x1280);
  AddFaceWithKey(0x12FE);
  AddFaceWithKey(0x1200);
  AddFaceWithKey(0x127E);
  AddFaceWithKey(0x12FE);  // ties with face 1, after it
  AddFaceWithKey(0x1202);
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{1, 4, 0, 3, 5, 2}));
}

TEST_F(SortFixture, KeysBeyond16BitsSortByTheirLow16Bits) {
  AddFaceWithKey(0x12000);  // sorts as 0x2000
  AddFaceWithKey(0x3000);
  AddFaceWithKey(0x1000);
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{1, 0, 2}));
}

TEST_F(SortFixture, FaceWithAClippedVertexIsHiddenAndNeverDrawn) {
  AddFace(DepthClipped, 500, 500);
  AddFace(500, DepthClipped, 500);
  AddFace(500, 500, DepthClipped);
  AddFace(DepthClipped, DepthClipped, DepthClipped);
  AddFace(100, 100, 100);
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{4}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(faces_[i]->hidden, 1) << i;
  EXPECT_EQ(faces_[4]->hidden, 0);
  // The key is written for hidden faces too.
  EXPECT_EQ(faces_[0]->depthKey, 2 * (DepthClipped + 1000));
}

TEST_F(SortFixture, FacesTurnedAwayOrEdgeOnAreNeverDrawnAndLeaveTheOthersInOrder) {
  AddFaceWithKey(0x400);
  AddFace(100, 100, 100, TurnedAway);
  AddFaceWithKey(0x800);
  AddFace(300, 300, 300, EdgeOn);
  AddFaceWithKey(0x400);
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{2, 0, 4}));
  // They are not hidden, and their keys are written.
  EXPECT_EQ(faces_[1]->hidden, 0);
  EXPECT_EQ(faces_[3]->depthKey, 1800);
}

TEST_F(SortFixture, PassesOverEmptySlots) {
  AddFaceWithKey(0x400);
  AddEmptySlot();
  AddFaceWithKey(0x800);
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{2, 0}));
}

TEST_F(SortFixture, EachFrameStartsFromScratch) {
  AddFaceWithKey(0x400);
  AddFaceWithKey(0x800);
  SortAndDraw();
  drawn_.clear();
  // The faces' links now describe the fine lists; a new pass rebuilds them.
  SortAndDraw();
  EXPECT_EQ(drawn_, (std::vector<int>{1, 0}));
}

}  // namespace
