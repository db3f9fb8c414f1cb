// A 3D scene: its objects with their geometry and animation tracks, the two
// arrays of depth buckets, and the scene's own frame track.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "engine3d/depth_sort.h"
#include "engine3d/flight.h"
#include "engine3d/geometry.h"

class SceneNode {
 public:
  // Reads the node from the scene block. Returns 1, or 0 with *error set.
  virtual int Load(ByteSource& source, std::string* error) { return 1; }

 protected:
  // Nodes are never destroyed through this base.
  ~SceneNode() = default;
};

class SceneObject : public SceneNode {
 public:
  // Reads the object block; on failure *error says what is wrong (without the
  // object's number, which the scene adds).
  int Load(ByteSource& source, std::string* error) override;
  virtual ~SceneObject() = default;

  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  int32_t normalCount = 0;
  int32_t reserved = 0;  // kept from the header; nothing reads it
  int32_t frameCount = 0;
  uint8_t hasTexCoords = 0;
  std::vector<Vertex> vertices;
  std::vector<Normal> normals;
  // One slot per face record, in file order; a kind that creates no face
  // leaves its slot empty.
  std::vector<std::unique_ptr<Face>> faces;
  std::vector<FramePosition> positions;
  std::vector<FrameMatrix> matrices;
};

class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Reads the scene block. Returns 1, or 0 with *error set to a short text
  // ("object <i>: ..." for a fault inside an object); a scene that fails to
  // load is left empty.
  virtual int Load(ByteSource& source, std::string* error);
  // Shows every object at its animation frame for `time` (never negative) and
  // buckets the visible faces.
  virtual void Update(int32_t time);

  void ClearCoarseBuckets();
  // Draws the bucketed faces far to near into the BackBuffer.
  void Draw();
  // Flies object index mod objectCount along the path for time t, overwriting
  // its frame 0, and adds its visible faces to the coarse buckets (which the
  // caller clears first). A scene without objects has nothing to fly.
  void FlyObject(int32_t t, int32_t index, const FlightPath& path);

  int32_t objectCount = 0;
  std::vector<SceneObject> objects;
  FaceBuckets coarseBuckets{};
  FaceBuckets fineBuckets{};
  int32_t frameCount = 0;
  std::vector<FramePosition> positions;  // the scene's own track; nothing reads it
  std::vector<FrameMatrix> matrices;

 protected:
  // Back to the state of a newly constructed scene.
  void Empty();

 private:
  int LoadContents(ByteSource& source, std::string* error);
};

// The scene that the flight drives; it must hold an object to fly.
class FlightScene final : public Scene {
 public:
  ~FlightScene() override = default;
  int Load(ByteSource& source, std::string* error) override;
};
