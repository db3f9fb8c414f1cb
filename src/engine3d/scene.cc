/*
 * Reads a scene block from a byte stream into objects, then poses them for a given time and sorts
 * their faces for drawing. Loading tests counts against the bytes left before it sizes arrays, and
 * a failure inside an object travels up as 0 with a text until the scene is emptied. Update or
 * FlyObject writes view and screen values into the vertices and links faces into the coarse
 * buckets, which Draw then walks. The buckets hold plain pointers to faces the objects own, so
 * both have to be cleared together.
 */
#include "engine3d/scene.h"

#include "common/little_endian.h"
#include "common/wrap32.h"
#include "engine3d/flight.h"
#include "engine3d/scene_layout.h"
#include "engine3d/transform.h"

namespace {

using namespace scene_layout;

int32_t ReadInt32(ByteSource& source) {
  uint8_t bytes[4];
  source.Read(bytes, 4);
  return static_cast<int32_t>(ReadLe32(bytes));
}

int32_t IntAt(const uint8_t* record, int32_t at) { return static_cast<int32_t>(ReadLe32(record + at)); }

int Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return 0;
}

std::string TooLarge(const char* what, int32_t count) {
  return std::string(what) + " " + std::to_string(count) + " larger than the data can hold";
}

std::string Negative(const char* what, int32_t count) {
  return std::string("negative ") + what + " " + std::to_string(count);
}

// Reads a frame track of `count` frames (all positions, then all matrices).
void ReadTrack(ByteSource& source, int32_t count, std::vector<FramePosition>& positions,
               std::vector<FrameMatrix>& matrices) {
  positions.resize(count);
  matrices.resize(count);
  for (FramePosition& position : positions) {
    uint8_t record[PositionBytes];
    source.Read(record, PositionBytes);
    position = {IntAt(record, 0), IntAt(record, 4), IntAt(record, 8)};
  }
  for (FrameMatrix& matrix : matrices) {
    uint8_t record[MatrixBytes];
    source.Read(record, MatrixBytes);
    matrix = {IntAt(record, 0),  IntAt(record, 4),  IntAt(record, 8),  IntAt(record, 12), IntAt(record, 16),
              IntAt(record, 20), IntAt(record, 24), IntAt(record, 28), IntAt(record, 32)};
  }
}

std::unique_ptr<Face> CreateFace(FaceKind kind) {
  switch (kind) {
    case FaceKind::EnvTextured: return std::make_unique<EnvTexturedFace>();
    case FaceKind::Textured: return std::make_unique<TexturedFace>();
    case FaceKind::None: break;
  }
  return nullptr;
}

}  // namespace

int SceneObject::Load(ByteSource& source, std::string* error) {
  uint8_t header[ObjectHeaderBytes];
  source.Read(header, ObjectHeaderBytes);
  hasTexCoords = header[TexCoordFlagAt];
  vertexCount = IntAt(header, VertexCountAt);
  faceCount = IntAt(header, FaceCountAt);
  normalCount = IntAt(header, NormalCountAt);
  reserved = IntAt(header, ReservedAt);
  frameCount = IntAt(header, ObjectFrameCountAt);

  if (vertexCount < 0) return Fail(error, Negative("vertex count", vertexCount));
  if (faceCount < 0) return Fail(error, Negative("face count", faceCount));
  if (normalCount < 0) return Fail(error, Negative("normal count", normalCount));
  // Zero is refused too: Update takes the time modulo this count, and FlyObject writes frame 0
  // without asking whether it exists.
  if (frameCount < 1) return Fail(error, "frame count " + std::to_string(frameCount));

  // Every array must fit in what is left of the stream before it is made.
  const uint64_t remaining = source.RemainingUpperBound();
  // The sum is 64 bits wide because a large count times 48 overflows 32. One frame, three textured
  // vertices, one normal and one face need 48 + 60 + 12 + 1 = 121 bytes. Faces count only their
  // type byte here, since some kinds have no body.
  uint64_t needed = static_cast<uint64_t>(frameCount) * FrameBytes;
  if (needed > remaining) return Fail(error, TooLarge("frame count", frameCount));
  needed += static_cast<uint64_t>(vertexCount) * VertexBytes(hasTexCoords != 0);
  if (needed > remaining) return Fail(error, TooLarge("vertex count", vertexCount));
  needed += static_cast<uint64_t>(normalCount) * NormalBytes;
  if (needed > remaining) return Fail(error, TooLarge("normal count", normalCount));
  needed += static_cast<uint64_t>(faceCount) * FaceTypeBytes;
  if (needed > remaining) return Fail(error, TooLarge("face count", faceCount));

  ReadTrack(source, frameCount, positions, matrices);

  // Both arrays get their final size before any face loads, because faces keep the addresses of
  // their elements; growing an array later could leave those pointers dangling.
  vertices.resize(vertexCount);
  normals.resize(normalCount);
  // Face slots grow as faces are read, so memory follows the bytes really there.
  faces.clear();
  const int32_t vertexBytes = VertexBytes(hasTexCoords != 0);
  for (Vertex& vertex : vertices) {
    uint8_t record[TexturedVertexBytes];
    source.Read(record, vertexBytes);
    vertex.x = IntAt(record, VertexXAt);
    vertex.y = IntAt(record, VertexYAt);
    vertex.z = IntAt(record, VertexZAt);
    if (hasTexCoords) {
      vertex.u = Shl32(IntAt(record, VertexUAt), 16);
      vertex.v = Shl32(IntAt(record, VertexVAt), 16);
    }
  }
  for (Normal& normal : normals) {
    uint8_t record[NormalBytes];
    source.Read(record, NormalBytes);
    normal.nx = IntAt(record, 0);
    normal.ny = IntAt(record, 4);
    normal.nz = IntAt(record, 8);
  }
  for (int32_t i = 0; i < faceCount; ++i) {
    uint8_t type;
    source.Read(&type, FaceTypeBytes);
    // The stream must still hold this face's body and a type byte for each face after it.
    const uint64_t facesAfter = static_cast<uint64_t>(faceCount - 1 - i) * FaceTypeBytes;
    // With three faces, a first type byte of 8 has low bits 0 and needs 25 + 2 = 27 more bytes; a
    // type byte of 3 needs only the 2.
    if (FaceRecordBytes(type) - FaceTypeBytes + facesAfter > source.RemainingUpperBound()) {
      return Fail(error, "face " + std::to_string(i) + " runs past the end of the data");
    }
    std::unique_ptr<Face>& slot = faces.emplace_back(CreateFace(FaceKindOf(type)));
    if (slot != nullptr && !slot->Load(source, vertices, normals, FaceAttributeOf(type), error)) {
      return 0;
    }
  }
  return 1;
}

Scene::Scene() {
  ClearBuckets(coarseBuckets);
  ClearBuckets(fineBuckets);
}

Scene::~Scene() = default;

void Scene::Empty() {
  ClearCoarseBuckets();
  ClearBuckets(fineBuckets);
  objects.clear();
  objectCount = 0;
  positions.clear();
  matrices.clear();
  frameCount = 0;
}

int Scene::Load(ByteSource& source, std::string* error) {
  Empty();
  if (LoadContents(source, error)) return 1;
  Empty();
  return 0;
}

int Scene::LoadContents(ByteSource& source, std::string* error) {
  const int32_t count = ReadInt32(source);
  if (count < 0) return Fail(error, Negative("object count", count));
  // An object takes at least 21 + 48 = 69 bytes, so a count of 1000 is refused when fewer than
  // 69000 are left.
  const uint64_t objectBytes = static_cast<uint64_t>(count) * MinimumObjectBytes;
  if (objectBytes > source.RemainingUpperBound()) return Fail(error, TooLarge("object count", count));

  const int32_t frames = ReadInt32(source);
  if (frames < 0) return Fail(error, Negative("frame count", frames));
  const uint64_t trackBytes = static_cast<uint64_t>(frames) * FrameBytes;
  if (trackBytes + objectBytes > source.RemainingUpperBound()) {
    return Fail(error, TooLarge("frame count", frames));
  }

  objects = std::vector<SceneObject>(count);
  objectCount = count;
  frameCount = frames;
  ReadTrack(source, frameCount, positions, matrices);
  for (int32_t i = 0; i < objectCount; ++i) {
    // A fault in face 5 of object 2 comes out as "object 2: face 5 runs past the end of the data".
    std::string fault;
    if (!objects[i].Load(source, &fault)) {
      return Fail(error, "object " + std::to_string(i) + ": " + fault);
    }
  }
  return 1;
}

void Scene::ClearCoarseBuckets() { ClearBuckets(coarseBuckets); }

// Clearing comes first because bucketing rewrites each face's next: a face pushed again while
// still listed could close the list into a ring that Draw never leaves. The transform precedes the
// bucketing, which reads the new depths and screen corners.
void Scene::Update(int32_t time) {
  ClearCoarseBuckets();
  for (SceneObject& object : objects) {
    // Objects repeat their tracks independently: at time 10, one with 4 frames shows frame 2 and
    // one with 6 shows frame 4.
    const int32_t frame = FrameAt(time, object.frameCount);
    TransformObjectGeometry(object.vertices, object.normals, object.positions[frame], object.matrices[frame]);
    BucketObjectFaces(object.faces, coarseBuckets);
  }
}

// Splitting a bucket relinks its faces while the coarse head stays as it was, so a second call
// without clearing and refilling could miss faces.
void Scene::Draw() { DrawBuckets(coarseBuckets, fineBuckets); }

// Several objects can be flown before one Draw, but the same one not twice without clearing, as
// its faces would already be linked. Index 7 among 3 objects picks object 1.
void Scene::FlyObject(int32_t t, int32_t index, const FlightPath& path) {
  if (objectCount == 0) return;
  SceneObject& object = objects[Mod32(index, objectCount)];
  const FlightPose pose = ComputeFlightPose(t, path);
  object.positions[0] = pose.position;
  object.matrices[0] = pose.matrix;
  TransformObjectGeometry(object.vertices, object.normals, object.positions[0], object.matrices[0]);
  BucketObjectFaces(object.faces, coarseBuckets);
}

int FlightScene::Load(ByteSource& source, std::string* error) {
  if (!Scene::Load(source, error)) return 0;
  // A count of 0 passes Scene::Load, possibly with a frame track, which Empty then drops.
  if (objectCount > 0) return 1;
  Empty();
  return Fail(error, "no object to fly");
}
