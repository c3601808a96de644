// Generated primitives: sizes, consistent arrays, and fronts that face the way the normals do.
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace cantoss::render {
namespace {

// Checks generated meshes by rules that hold for all the shapes instead of comparing vertex lists.
// Each PrimitiveCase pairs a type with its expected size, and the parameterised test runs the same
// checks on it: array lengths first, then bounds, normals, texture coordinates and winding. The
// plain tests after it cover name lookup, the exact normals of the two flat shapes, and edits to a
// mesh the test owns.
struct PrimitiveCase {
  PrimitiveType type;
  Vector3 size;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsSizeAndOutwardFacingTriangles) {
  const PrimitiveCase& c = GetParam();
  const Mesh& m = *Mesh::Primitive(c.type);
  // These three checks stop the test on failure, because the winding loop uses the triangle
  // indices on both vertices and normals.
  ASSERT_TRUE(m.IsValid());
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.uv.size(), m.vertices.size());
  EXPECT_TRUE(Vector3::Approximately(m.bounds().size(), c.size, 1e-4f)) << m.bounds().size();
  EXPECT_TRUE(Vector3::Approximately(m.bounds().center, Vector3::zero(), 1e-4f));

  for (const Vector3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
  for (const Vector2& uv : m.uv) {
    EXPECT_GE(uv.x, -1e-5f);
    EXPECT_LE(uv.x, 1 + 1e-5f);
    EXPECT_GE(uv.y, -1e-5f);
    EXPECT_LE(uv.y, 1 + 1e-5f);
  }
  // Clockwise fronts: Cross(b - a, c - a) points along the corners' normals.
  int degenerate = 0;
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    const uint32_t a = m.triangles[t], b = m.triangles[t + 1], d = m.triangles[t + 2];
    // For corners (0,0,0), (0,1,0) and (1,0,0) the cross product is (0,0,-1), so the front faces a
    // camera looking along +z.
    const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
    // The length is twice the triangle's area. Near zero its direction means nothing, so such
    // triangles are counted and reported together after the loop.
    if (face.magnitude() < 1e-7f) {
      ++degenerate;
      continue;
    }
    // The sum need not be normalised, since only the sign of the dot product is used. It also
    // suits curved shapes, whose corner normals differ.
    const Vector3 n = m.normals[a] + m.normals[b] + m.normals[d];
    EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t / 3 << " of " << PrimitiveName(c.type);
  }
  EXPECT_EQ(degenerate, 0);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}),
                         [](const auto& info) { return std::string(PrimitiveName(info.param.type)); });

TEST(PrimitiveNames, AreReadInAnyCaseAndUnknownNamesAreRefused) {
  EXPECT_EQ(PrimitiveFromName("cube"), PrimitiveType::Cube);
  EXPECT_EQ(PrimitiveFromName("CAPSULE"), PrimitiveType::Capsule);
  EXPECT_EQ(PrimitiveFromName("Quad"), PrimitiveType::Quad);
  // One letter too many is refused, so a name has to match as a whole and not just at its start.
  EXPECT_EQ(PrimitiveFromName("Cubes"), std::nullopt);
  EXPECT_EQ(PrimitiveFromName(""), std::nullopt);
}

TEST(PrimitiveFaces, TheQuadFacesACameraLookingAlongZ) {
  // A camera looking along +z sees the side whose normal is -z.
  for (const Vector3& n : Mesh::Primitive(PrimitiveType::Quad)->normals) EXPECT_EQ(n, Vector3::back());
  for (const Vector3& n : Mesh::Primitive(PrimitiveType::Plane)->normals) EXPECT_EQ(n, Vector3::up());
}

TEST(MeshEdits, AreCheckedAndCountedForTheUpload) {
  Mesh m = Mesh::CreatePrimitive(PrimitiveType::Quad);
  const uint64_t before = m.revision();
  // Pulling one corner out to (-2,-2,0) must move the minimum of the bounds there once MarkChanged
  // has been called.
  m.vertices[0] = {-2, -2, 0};
  m.MarkChanged();
  EXPECT_GT(m.revision(), before);
  EXPECT_EQ(m.bounds().min(), Vector3(-2, -2, 0));
  EXPECT_NE(m.id(), Mesh::CreatePrimitive(PrimitiveType::Quad).id());

  m.triangles.push_back(99);
  EXPECT_FALSE(m.IsValid());
  // Back to the quad's two triangles, so the next failure can come only from having fewer colours
  // than vertices.
  m.triangles.resize(6);
  m.colors.resize(2);
  EXPECT_FALSE(m.IsValid());
}

}  // namespace
}  // namespace cantoss::render
