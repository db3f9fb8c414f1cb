#include "engine3d/depth_sort.h"

#include <array>
#include <bit>

#include "common/wrap32.h"
#include "engine3d/face_draw.h"
#include "engine3d/transform.h"

void ClearBuckets(FaceBuckets& buckets) { buckets.fill(nullptr); }

void BucketObjectFaces(std::span<const std::unique_ptr<Face>> faces, FaceBuckets& coarseBuckets) {
  for (const auto& slot : faces) {
    Face* face = slot.get();
    if (face == nullptr) continue;
    const int32_t depth0 = face->vertex[0]->depth;
    const int32_t depth1 = face->vertex[1]->depth;
    const int32_t depth2 = face->vertex[2]->depth;
    face->hidden = (depth0 < NearDepthLimit || depth1 < NearDepthLimit || depth2 < NearDepthLimit);
    face->depthKey = Mul32(Add32(Add32(depth0, depth1), depth2), 2);
    // Every face is linked in front of its bucket's list, but only a face that
    // is drawn becomes its head; the others hang off the list without being
    // on it. About half the faces face away, in no order a branch could
    // foresee, so the head is picked without one.
    Face*& head = coarseBuckets[(face->depthKey >> 8) & 0xFF];
    Face* const first = head;
    const bool drawn = !face->hidden && FacesTheViewer(*face);
    face->next = first;
    head = drawn ? face : first;
  }
}

namespace {

// The even fine buckets that hold a list, one bit each (bucket k is bit k / 2),
// so that the walk visits only those without a branch on each of the others.
class OccupiedBuckets {
 public:
  bool Has(uint32_t fine) const { return (words_[fine >> 7] >> Bit(fine)) & 1; }
  void Add(uint32_t fine) { words_[fine >> 7] |= uint64_t{1} << Bit(fine); }
  // Calls visit(k) for each occupied bucket k, lowest first.
  template <typename Visit>
  void ForEachRising(Visit visit) const {
    for (uint32_t w = 0; w < words_.size(); ++w) {
      for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
        visit(128 * w + 2 * static_cast<uint32_t>(std::countr_zero(bits)));
      }
    }
  }

 private:
  static uint32_t Bit(uint32_t fine) { return (fine >> 1) & 63; }
  std::array<uint64_t, 2> words_{};
};

// Splits one coarse bucket's list by the low 8 bits of the key (keys are
// even, so only the even fine buckets are used) and joins the fine lists into
// one, highest bits first, each in the order it was built. A bucket's list is
// started afresh when it is first used, so none needs clearing.
Face* SortedCoarseBucket(Face* face, FaceBuckets& heads) {
  OccupiedBuckets occupied;
  std::array<Face*, BucketCount> tails;  // set for the occupied buckets
  while (face != nullptr) {
    Face* following = face->next;
    const uint32_t fine = static_cast<uint32_t>(face->depthKey) & 0xFF;
    const bool first = !occupied.Has(fine);
    face->next = first ? nullptr : heads[fine];
    tails[fine] = first ? face : tails[fine];
    heads[fine] = face;
    occupied.Add(fine);
    face = following;
  }
  Face* joined = nullptr;
  occupied.ForEachRising([&](uint32_t fine) {
    tails[fine]->next = joined;
    joined = heads[fine];
  });
  return joined;
}

// Asks for what a face's draw reads, so that it arrives while the face before
// it is filled: faces in depth order lie scattered over memory.
void PrefetchForDraw(const Face& face) {
  for (int i = 0; i < 3; ++i) {
    __builtin_prefetch(face.vertex[i]);
    __builtin_prefetch(face.normal[i]);
  }
}

}  // namespace

void DrawBuckets(const FaceBuckets& coarseBuckets, FaceBuckets& fineBuckets) {
  for (int32_t coarse = BucketCount - 1; coarse >= 0; --coarse) {
    if (coarseBuckets[coarse] == nullptr) continue;
    for (const Face* face = SortedCoarseBucket(coarseBuckets[coarse], fineBuckets); face != nullptr;
         face = face->next) {
      if (face->next != nullptr) PrefetchForDraw(*face->next);
      face->Draw();
    }
  }
}
