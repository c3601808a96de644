/*
 * Generates the primitive meshes and maintains the derived data of any mesh: bounds, normals and
 * validity. The builders append through AddVertex, which keeps positions, normals and uv equal in
 * length, and AddTriangle, which settles the winding from the normals, so vertices must be added
 * before the triangles that use them. CreatePrimitive runs one builder and then computes the
 * bounds; Primitive caches its result per type.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <string>

namespace cantoss::render {

namespace {

// Atomic, so meshes constructed on different threads still get distinct ids.
std::atomic<uint64_t> gNextMeshId{1};

// In the order of PrimitiveType: the name lookups cast between index and enum value, and the cache
// in Primitive takes its size from here.
constexpr std::array<const char*, 6> kNames = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};

// Appends a triangle, turned so that its front faces the way its corners' normals point:
// generators then only need to get the normals right.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
  const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
  const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
  // For corners (0,0,0), (0,1,0), (1,1,0) the cross product is (0,0,-1): with normals towards -z
  // the order stays, with normals towards +z b and c swap.
  if (Vector3::Dot(face, n) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddQuadFace(Mesh& m, Vector3 center, Vector3 right, Vector3 up, Vector3 normal) {
  // right / up are half extents; uv runs left to right, bottom to top as seen from the front.
  const uint32_t bl = AddVertex(m, center - right - up, normal, {0, 0});
  const uint32_t tl = AddVertex(m, center - right + up, normal, {0, 1});
  const uint32_t tr = AddVertex(m, center + right + up, normal, {1, 1});
  const uint32_t br = AddVertex(m, center + right - up, normal, {1, 0});
  AddTriangle(m, bl, tl, tr);
  AddTriangle(m, bl, tr, br);
}

// Faces share no vertices (6 x 4 = 24), so a corner has a separate normal for each of its three
// faces and the edges stay sharp.
void BuildCube(Mesh& m) {
  const float h = 0.5f;
  // Each face seen from outside: right and up axes chosen so the texture is upright.
  AddQuadFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back());
  // Whoever looks at this face looks along -z and has -x to the right, hence the negative right
  // axis.
  AddQuadFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, Vector3::forward());
  AddQuadFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right());
  AddQuadFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, Vector3::left());
  AddQuadFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up());
  AddQuadFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, Vector3::down());
}

void BuildQuad(Mesh& m) { AddQuadFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back()); }

void BuildPlane(Mesh& m) {
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float u = float(x) / kCells, v = float(z) / kCells;
      AddVertex(m, {-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vector3::up(), {u, v});
    }
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      // A row holds 11 vertices, so the cell at x = 3, z = 2 starts at 2 * 11 + 3 = 25 and its
      // other corners are 26, 36 and 37.
      const uint32_t i = uint32_t(z * (kCells + 1) + x);
      AddTriangle(m, i, i + kCells + 1, i + kCells + 2);
      AddTriangle(m, i, i + kCells + 2, i + 1);
    }
  }
}

// A latitude-longitude sphere of radius 0.5. For the capsule (halfHeight > 0) the upper
// hemisphere is raised and the lower one lowered by halfHeight, and the equator ring is
// doubled so that the band between the copies becomes the straight wall.
void BuildRoundBody(Mesh& m, float halfHeight) {
  constexpr int kSegments = 24;
  constexpr int kRings = 16;  // even: the equator is a ring
  const float r = 0.5f;
  std::vector<int> ringStart;
  std::vector<int> ringLat;  // ring index 0..kRings of each emitted ring
  for (int ring = 0; ring <= kRings; ++ring) {
    // The sphere gets 17 rings and the capsule 18.
    const int copies = (halfHeight > 0 && ring == kRings / 2) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float lat = Mathf::PI * (0.5f - float(ring) / kRings);  // +pi/2 at the top
      const float y = std::sin(lat) * r;
      const float ringR = std::cos(lat) * r;
      // The raised copy of the equator comes first, which keeps the rings in order from top to
      // bottom.
      const bool upper = ring < kRings / 2 || (ring == kRings / 2 && copy == 0);
      // With halfHeight 0.5 the equator copies lie at y = 0.5 and -0.5 and the poles at 1 and -1,
      // giving the height of 2.
      const float offset = halfHeight > 0 ? (upper ? halfHeight : -halfHeight) : 0.0f;
      ringStart.push_back(static_cast<int>(m.vertices.size()));
      ringLat.push_back(ring);
      // The last column repeats the position of the first with u = 1; sharing the vertices would
      // run the texture backwards across the last segment.
      for (int s = 0; s <= kSegments; ++s) {
        const float lon = 2 * Mathf::PI * float(s) / kSegments;
        // The normal ignores the offset, so both equator copies point straight outwards and the
        // capsule's wall shades smoothly into its caps.
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * -std::cos(lon));
        // v follows the height: in the capsule totalHalf is 1, so the upper equator ring at y =
        // 0.5 gets 1.5 / 2 = 0.75.
        const float totalHalf = r + halfHeight;
        const float py = y + offset;
        AddVertex(m, {ringR * std::sin(lon), py, -ringR * std::cos(lon)}, n.normalized(),
                  {float(s) / kSegments, (py + totalHalf) / (2 * totalHalf)});
      }
    }
  }
  for (size_t k = 0; k + 1 < ringStart.size(); ++k) {
    const uint32_t a0 = uint32_t(ringStart[k]), b0 = uint32_t(ringStart[k + 1]);
    // The caps are told by ringLat because the capsule's doubled equator shifts k: its last ring
    // is entry 17 but latitude 16.
    const bool topCap = ringLat[k] == 0, bottomCap = ringLat[k + 1] == kRings;
    for (uint32_t s = 0; s < kSegments; ++s) {
      // At the poles the ring collapses to a point: one triangle per segment, not two.
      if (!bottomCap) AddTriangle(m, a0 + s, b0 + s, b0 + s + 1);
      if (!topCap) AddTriangle(m, a0 + s, b0 + s + 1, a0 + s + 1);
    }
  }
}

void BuildCylinder(Mesh& m) {
  constexpr int kSegments = 24;
  const float r = 0.5f, h = 1.0f;
  const uint32_t side = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float lon = 2 * Mathf::PI * float(s) / kSegments;
    const Vector3 n(std::sin(lon), 0, -std::cos(lon));
    AddVertex(m, {n.x * r, h, n.z * r}, n, {float(s) / kSegments, 1});
    AddVertex(m, {n.x * r, -h, n.z * r}, n, {float(s) / kSegments, 0});
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    // Top and bottom vertices alternate, so with side = 0 segment 3 uses 6 and 7 on its near edge,
    // 8 and 9 on its far one.
    const uint32_t t0 = side + 2 * s, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    AddTriangle(m, t0, b0, b1);
    AddTriangle(m, t0, b1, t1);
  }
  // The caps need rim vertices of their own, as their normals point along y and the wall's point
  // outwards.
  for (const float y : {h, -h}) {
    const Vector3 n = y > 0 ? Vector3::up() : Vector3::down();
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= kSegments; ++s) {
      const float lon = 2 * Mathf::PI * float(s) / kSegments;
      const float x = std::sin(lon), z = -std::cos(lon);
      AddVertex(m, {x * r, y, z * r}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
    }
    // The rim is centre + 1 to centre + 25, so the last segment ends on the repeated vertex. Both
    // caps use the same order; AddTriangle turns whichever faces inwards.
    for (uint32_t s = 0; s < kSegments; ++s) AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
  }
}

}  // namespace

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    const std::string_view candidate = kNames[i];
    // Equal lengths keep candidate[c] in range below, and make an empty name match nothing.
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (size_t c = 0; c < name.size() && same; ++c) {
      // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
      same = std::tolower(static_cast<unsigned char>(name[c])) ==
             std::tolower(static_cast<unsigned char>(candidate[c]));
    }
    if (same) return static_cast<PrimitiveType>(i);
  }
  return std::nullopt;
}

const char* PrimitiveName(PrimitiveType type) { return kNames[static_cast<size_t>(type)]; }

Mesh::Mesh() : _id(gNextMeshId.fetch_add(1)) {}

void Mesh::MarkChanged() {
  ++_revision;
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = {};
    return;
  }
  // Starting from a vertex, not from zero, keeps the origin out of the box of a mesh that lies
  // away from it.
  Vector3 mn = vertices[0], mx = vertices[0];
  for (const Vector3& v : vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  _bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product is twice the triangle's area long, so leaving it unnormalised makes a
    // triangle of area 2 pull twice as hard as one of area 1.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n = n.normalized();
}

// Empty optional arrays pass; filled ones must match the vertices, so an index that is in range
// for one is in range for all.
bool Mesh::IsValid() const {
  if (!normals.empty() && normals.size() != vertices.size()) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  if (triangles.size() % 3 != 0) return false;
  for (uint32_t i : triangles) {
    if (i >= vertices.size()) return false;
  }
  return true;
}

Mesh Mesh::CreatePrimitive(PrimitiveType type) {
  Mesh m;
  switch (type) {
    case PrimitiveType::Cube: BuildCube(m); break;
    case PrimitiveType::Quad: BuildQuad(m); break;
    case PrimitiveType::Plane: BuildPlane(m); break;
    case PrimitiveType::Sphere: BuildRoundBody(m, 0.0f); break;
    case PrimitiveType::Capsule: BuildRoundBody(m, 0.5f); break;
    case PrimitiveType::Cylinder: BuildCylinder(m); break;
  }
  // Bounds alone are computed, not MarkChanged, so a new primitive starts at revision 0.
  m.RecalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // The cache holds a reference of its own, so a mesh survives its last user and later calls
  // return the same object.
  static std::array<std::shared_ptr<const Mesh>, kNames.size()> cache;
  auto& slot = cache[static_cast<size_t>(type)];
  if (!slot) slot = std::make_shared<const Mesh>(CreatePrimitive(type));
  return slot;
}

}  // namespace cantoss::render
