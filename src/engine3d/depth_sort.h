// The painter's order: faces go into 256 coarse buckets by bits 8-15 of their
// depth key, and each coarse bucket is split into 256 fine buckets by bits 0-7
// when the scene is drawn, far to near. The lists run through the faces' `next`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine3d/geometry.h"

constexpr int32_t BucketCount = 256;
using FaceBuckets = std::array<Face*, BucketCount>;

void ClearBuckets(FaceBuckets& buckets);

// For each face of one just-transformed object, in face-array order: marks it
// hidden when a vertex lies outside the depth range, sets its depth key and,
// when visible, pushes it onto the head of its coarse bucket. A face that turns
// its back to the viewer (the fills' back-face test, which both face kinds
// apply) is not bucketed, as it would draw nothing. The `next` of a face not
// bucketed means nothing. Empty slots (type-byte kinds that create no face)
// are passed over.
void BucketObjectFaces(std::span<const std::unique_ptr<Face>> faces, FaceBuckets& coarseBuckets);

// Draws every face of the coarse buckets by falling low 16 bits of the depth
// key; faces with equal low bits in the order they were bucketed. The fine
// buckets are working space: what they hold before and after means nothing.
void DrawBuckets(const FaceBuckets& coarseBuckets, FaceBuckets& fineBuckets);
