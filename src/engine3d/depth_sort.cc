#include "engine3d/depth_sort.h"

#include "common/wrap32.h"
#include "engine3d/face_draw.h"
#include "engine3d/transform.h"

void ClearBuckets(FaceBuckets& buckets) { buckets.fill(nullptr); }

void BucketObjectFaces(std::span<const std::unique_ptr<Face>> faces, FaceBuckets& coarseBuckets) {
  // Back faces go onto this list, which nothing draws: about half the faces
  // face away, in no order a branch could foresee.
  Face* turnedAway = nullptr;
  for (const auto& slot : faces) {
    Face* face = slot.get();
    if (face == nullptr) continue;
    const int32_t depth0 = face->vertex[0]->depth;
    const int32_t depth1 = face->vertex[1]->depth;
    const int32_t depth2 = face->vertex[2]->depth;
    face->next = nullptr;
    face->hidden = (depth0 < NearDepthLimit || depth1 < NearDepthLimit || depth2 < NearDepthLimit);
    face->depthKey = Mul32(Add32(Add32(depth0, depth1), depth2), 2);
    if (face->hidden) continue;
    // Picked by index, not by a branch.
    Face** const heads[2] = {&turnedAway, &coarseBuckets[(face->depthKey >> 8) & 0xFF]};
    Face*& head = *heads[FacesTheViewer(*face)];
    face->next = head;
    head = face;
  }
}

void DrawBuckets(const FaceBuckets& coarseBuckets, FaceBuckets& fineBuckets) {
  for (int32_t coarse = BucketCount - 1; coarse >= 0; --coarse) {
    Face* face = coarseBuckets[coarse];
    if (face == nullptr) continue;
    // Keys are even, so only the even fine buckets are ever used.
    for (int32_t fine = 0; fine < BucketCount; fine += 2) fineBuckets[fine] = nullptr;
    while (face != nullptr) {
      Face* following = face->next;
      Face*& head = fineBuckets[face->depthKey & 0xFF];
      face->next = head;
      head = face;
      face = following;
    }
    for (int32_t fine = BucketCount - 2; fine >= 0; fine -= 2) {
      for (const Face* drawn = fineBuckets[fine]; drawn != nullptr; drawn = drawn->next) {
        drawn->Draw();
      }
    }
  }
}
