/*
 * Checks matrix storage, transform building, inversion and the camera matrices. World points pass
 * through the view matrix, which turns +z ahead of the camera into -z, and then through a
 * projection that maps the visible volume to -1..1 on each axis. Products apply their right-hand
 * factor first, and the tests lean on that order throughout. Expected results come from separate
 * quaternion and vector arithmetic or from simple geometry.
 */
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

using test::Near;
using test::SameRotation;

struct Placement {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Shared by the TRS and inverse tests. The scales are all positive: a zero would leave no inverse,
// and with negative ones scale and rotation could not be told apart when read back from the
// matrix.
const Placement kPlacements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, 45, 60}, {2, 3, 0.5f}},
    {{0, -7, 2}, {-80, 200, 10}, {0.1f, 0.1f, 0.1f}},
};

TEST(Matrix4x4, ElementAccessIsRowColumnOverColumnMajorStorage) {
  const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
  EXPECT_EQ(t(0, 3), 5);
  // The index is row + 4 * column, so row 0 of column 3 is m[12].
  EXPECT_EQ(t.m[12], 5);
  EXPECT_EQ(t.m[14], 7);
  EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
  EXPECT_EQ(t.GetPosition(), Vector3(5, 6, 7));
  EXPECT_EQ(t.transpose()(3, 0), 5);
  EXPECT_EQ(Matrix4x4(), Matrix4x4::identity());
  Matrix4x4 m;
  // Only row 1 is replaced in an identity matrix, so column 2 keeps its diagonal 1 in row 2.
  m.SetRow(1, {1, 2, 3, 4});
  EXPECT_EQ(m(1, 2), 3);
  EXPECT_EQ(m.GetColumn(2), Vector4(0, 3, 1, 0));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {-5, 0.25f, 8}};
  for (const Placement& p : kPlacements) {
    const Quaternion q = Quaternion::Euler(p.euler);
    const Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
    EXPECT_TRUE(Near(m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(q) *
                            Matrix4x4::Scale(p.scale)));
    for (const Vector3& v : points) {
      const Vector3 expected = p.position + q * Vector3::Scale(p.scale, v);
      // For an affine matrix w stays 1, so the variant that divides by w must agree with the 3x4
      // one. MultiplyVector leaves out the translation.
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected)) << p.euler << " " << v;
      EXPECT_TRUE(Near(m.MultiplyPoint(v), expected)) << p.euler << " " << v;
      EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v))) << p.euler << " " << v;
    }
    EXPECT_TRUE(Near(m.GetPosition(), p.position));
    EXPECT_TRUE(Near(m.lossyScale(), p.scale));
    EXPECT_TRUE(SameRotation(m.rotation(), q, 0.01f)) << p.euler;
  }
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  for (const Placement& p : kPlacements) {
    const Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
    EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity(), 1e-4f)) << p.euler;
    EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity(), 1e-4f)) << p.euler;
    // Rotation and translation contribute a factor of 1, which leaves the product of the scales,
    // such as 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
  }
  // A projection has a bottom row other than 0, 0, 0, 1, so a shortcut for affine matrices would
  // not invert it.
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  EXPECT_TRUE(Near(projection * projection.inverse(), Matrix4x4::identity(), 1e-4f));
  // A flattened axis cannot be undone; the zero matrix signals that.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24);
}

// Projects a world point seen by a camera into normalised device coordinates.
Vector3 ToNdc(Vector3 cameraPosition, Quaternion cameraRotation, const Matrix4x4& projection,
              Vector3 world) {
  // MultiplyPoint is needed here because it divides by w, which gives the perspective. The 3x4
  // variant would not.
  return (projection * Matrix4x4::WorldToCamera(cameraPosition, cameraRotation)).MultiplyPoint(world);
}

TEST(Matrix4x4, CameraWithIdentityRotationLooksAlongPlusZWithoutMirroring) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
  const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // Half the visible height at depth 10, about 5.77; the half width is that times the aspect.
  // Depth is not linear: 50.5 / 49.5 - 50 / (49.5 * 10) = 0.9192, although 10 is only a fifth of
  // the way to the far plane.
  const float halfHeightAt10 = 10 * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vector3 world, ndc;
  };
  const Case cases[] = {
      {{0, 0, zNear}, {0, 0, -1}},
      {{0, 0, zFar}, {0, 0, 1}},
      {{0, halfHeightAt10, 10}, {0, 1, 0.9191919f}},             // top edge
      {{halfHeightAt10 * aspect, 0, 10}, {1, 0, 0.9191919f}},    // right edge stays on the right
      {{-halfHeightAt10 * aspect, -halfHeightAt10, 10}, {-1, -1, 0.9191919f}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(ToNdc(Vector3::zero(), Quaternion::identity(), projection, c.world), c.ndc, 1e-4f))
        << c.world;

  // Behind the camera: clip w is negative.
  const Vector4 behind = projection * Matrix4x4::WorldToCamera({}, {}) * Vector4(0, 0, -5, 1);
  EXPECT_LT(behind.w, 0);
}

TEST(Matrix4x4, ViewFollowsTheCameraTransform) {
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1, 0.1f, 100);
  const Vector3 eye{2, 3, 4};
  const Quaternion turned = Quaternion::Euler(0, 90, 0);  // looking along +x
  // Five units ahead of the camera become z = -5 in view space, whatever its position and yaw.
  EXPECT_TRUE(Near(Matrix4x4::WorldToCamera(eye, turned).MultiplyPoint3x4(eye + Vector3(5, 0, 0)),
                   {0, 0, -5}));
  EXPECT_TRUE(Near(ToNdc(eye, turned, projection, eye + Vector3(5, 0, 0)).xy(), Vector2::zero()));
  // With yaw 90 the camera's right is world -z, its up world up.
  EXPECT_GT(ToNdc(eye, turned, projection, eye + Vector3(5, 0, -1)).x, 0);
  EXPECT_GT(ToNdc(eye, turned, projection, eye + Vector3(5, 1, 0)).y, 0);

  const Vector3 target{-1, 0, 9};
  const Matrix4x4 view = Matrix4x4::LookAtView(eye, target);
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, -Vector3::Distance(eye, target)}));
  // LookAt places the camera in the world with forward along +z, so its inverse still needs the z
  // flip to become a view matrix.
  EXPECT_TRUE(Near(Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::LookAt(eye, target).inverse(), view));
  EXPECT_TRUE(Near(Matrix4x4::LookAt(eye, target).MultiplyVector(Vector3::forward()),
                   (target - eye).normalized()));
}

TEST(Matrix4x4, OrthoMapsTheViewBoxOntoTheUnitCube) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  const Matrix4x4 view = Matrix4x4::WorldToCamera({}, {});
  struct Case {
    Vector3 world, ndc;
  };
  // Depth is linear here: 3.5 is a quarter of the way from 1 to 11, which gives -1 + 2 * 0.25 =
  // -0.5.
  const Case cases[] = {{{-4, -2, 1}, {-1, -1, -1}}, {{4, 2, 11}, {1, 1, 1}}, {{0, 0, 6}, {0, 0, 0}},
                        {{2, 1, 3.5f}, {0.5f, 0.5f, -0.5f}}};
  for (const Case& c : cases)
    EXPECT_TRUE(Near((ortho * view).MultiplyPoint(c.world), c.ndc)) << c.world;

  // Edges at 1 on a near plane at distance 1 mean 45 degrees to each side, hence a field of view
  // of 90.
  const Matrix4x4 frustum = Matrix4x4::Frustum(-1, 1, -1, 1, 1, 10);
  EXPECT_TRUE(Near(frustum, Matrix4x4::Perspective(90, 1, 1, 10)));
}

}  // namespace
}  // namespace cantoss
