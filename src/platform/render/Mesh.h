#pragma once
// Triangle meshes in object space (metres) and the generated primitives.
//
// Winding: a triangle's front is the side from which its corners run clockwise, so for
// corners a, b, c the outward normal is Cross(b - a, c - a) (this world is left-handed).
// Texture coordinates of meshes have v up ((0, 0) bottom-left of the image), the usual
// convention for authored meshes; the renderer flips them onto textures.
//
// Primitive sizes: Cube 1 x 1 x 1; Sphere of diameter 1; Cylinder and Capsule of diameter 1
// and height 2 along y; Plane 10 x 10 on the xz plane facing +y; Quad 1 x 1 on the xy plane
// facing -z (towards a camera that looks along +z). All centred on the origin.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss::render {

enum class PrimitiveType : uint8_t { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);  // "Cube", any case
const char* PrimitiveName(PrimitiveType type);

class Mesh {
 public:
  Mesh();

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;    // one per vertex, unit length; may be empty (flat lit)
  std::vector<Vector2> uv;         // one per vertex, or empty
  std::vector<Color> colors;       // one per vertex (multiplies the material), or empty: white
  std::vector<uint32_t> triangles; // three vertex indices per triangle

  // Identifies the mesh to the GPU cache for the life of the process.
  uint64_t id() const { return _id; }
  // Grows on every MarkChanged: the renderer re-uploads after edits of the arrays above.
  uint64_t revision() const { return _revision; }
  void MarkChanged();

  // Object-space box around the vertices (kept current by MarkChanged).
  const Bounds& bounds() const { return _bounds; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();

  // The vertex arrays agree in length and every index is in range.
  bool IsValid() const;

  // A new copy of a primitive.
  static Mesh CreatePrimitive(PrimitiveType type);
  // One shared, immutable copy per primitive type.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

 private:
  uint64_t _id;
  uint64_t _revision = 0;
  Bounds _bounds;
};

}  // namespace cantoss::render
