// Ray casts, overlap tests and bounds: the nearest collider of the mask, triggers on
// request, compound children, and colliders made or moved this very frame.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

// Builds small scenes of boxes and balls, sends rays and overlap spheres into them, and checks
// which collider answers by the name of its GameObject. Row() lays out three boxes in a line and
// keeps pointers to them, so a test that uses those pointers calls it first. Most tests query
// right after building or moving, with no step in between, so the queries themselves have to see
// the new state. The test of static colliders at the end steps the engine before and after each
// move instead.
class QueryTest : public cantoss::testing::EngineTest {
 protected:
  // Three boxes ahead of the origin along +z, at 2, 4 and 6 m, on layers 0, 8 and 9.
  void Row() {
    // Each box is 1 m deep, so its front face lies half a metre before its centre: a centre at z =
    // 2.5 puts the face at 2.
    near_ = &StaticBox("Near", {0, 0, 2.5f}, {1, 1, 1});
    middle_ = &StaticBox("Middle", {0, 0, 4.5f}, {1, 1, 1});
    middle_->SetLayer(8);
    far_ = &StaticBox("Far", {0, 0, 6.5f}, {1, 1, 1});
    far_->SetLayer(9);
  }
  // Null until Row() has run in the test.
  GameObject* near_ = nullptr;
  GameObject* middle_ = nullptr;
  GameObject* far_ = nullptr;
};

// One row of the mask table: the ray's mask and length, and the box it should meet.
struct MaskCase {
  const char* name;
  int32_t mask;
  float maxDistance;
  const char* expected;  // nullptr: no hit
  // Read only when a hit is expected; the rows without one pass 0.
  float distance;
};

// QueryTest already brings the gtest fixture base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class RayMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, HitsTheNearestColliderOfTheMask) {
  const MaskCase& c = GetParam();
  Row();
  RaycastHit hit;
  const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
  // A miss has to leave the collider null as well as return false, so a caller may test either.
  if (c.expected == nullptr) {
    EXPECT_FALSE(any);
    EXPECT_EQ(hit.collider, nullptr);
    return;
  }
  // Asserts rather than expects, because the lines below dereference the collider.
  ASSERT_TRUE(any);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  // The ray starts at the origin and runs along +z, so the z of the hit point equals the distance.
  EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
  // The normal points out of the face that was hit, back towards the start of the ray.
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.transform(), &hit.collider->transform());
  // The boxes of Row() have no Rigidbody, so the hit reports none.
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// ~1 clears the bit of layer 0, so Near is passed over and Middle answers at 4. TooShort uses the
// same mask but stops at 3.5, half a metre before Middle. Bit 20 belongs to none of the three
// boxes. The lambda turns each row's name into the test's name, so names must be unique and hold
// only characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Masks, RayMaskTest,
                         ::testing::Values(MaskCase{"Everything", Physics::kAllLayers, Physics::kInfinity, "Near", 2},
                                           MaskCase{"NotDefault", ~1, Physics::kInfinity, "Middle", 4},
                                           MaskCase{"Layer9", 1 << 9, Physics::kInfinity, "Far", 6},
                                           MaskCase{"TooShort", ~1, 3.5f, nullptr, 0},
                                           MaskCase{"UnusedLayer", 1 << 20, Physics::kInfinity, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
  // Made in the reverse order of their distance.
  StaticBox("Third", {0, 0, 6.5f}, {1, 1, 1});
  StaticBox("Second", {0, 0, 4.5f}, {1, 1, 1});
  StaticBox("First", {0, 0, 2.5f}, {1, 1, 1});
  std::vector<RaycastHit> hits;
  // Asserts the count first, as the lines below index three entries.
  ASSERT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), hits), 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "First");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Second");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Third");
  EXPECT_NEAR(hits[2].distance, 6.0f, 1e-4f);
  // The front faces are at 2, 4 and 6, so a 5 m ray keeps the first two. This overload returns the
  // list instead of filling one.
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 5.0f).size(), 2u);
}

TEST_F(QueryTest, TriggersAreHitOnRequest) {
  // The trigger's face is at 1 and the wall's at 3, so the nearest hit tells whether triggers
  // counted: Zone if they did, Wall if not.
  StaticBox("Zone", {0, 0, 1.5f}, {1, 1, 1}, true);
  StaticBox("Wall", {0, 0, 3.5f}, {1, 1, 1});
  struct Case {
    QueryTriggerInteraction q;
    bool global;
    const char* expected;
  };
  // UseGlobal is tried with the flag both ways. Ignore and Collide are each paired with the flag
  // that says the opposite, which shows that the argument wins over it.
  for (const Case& c : {Case{QueryTriggerInteraction::UseGlobal, true, "Zone"},
                        Case{QueryTriggerInteraction::UseGlobal, false, "Wall"},
                        Case{QueryTriggerInteraction::Ignore, true, "Wall"},
                        Case{QueryTriggerInteraction::Collide, false, "Zone"}}) {
    Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::kAllLayers, c.q));
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  }
}

TEST_F(QueryTest, TheDefaultMaskSkipsIgnoreRaycast) {
  Row();
  // Near is still the closest box, so only the mask can make the ray pass it and reach Middle.
  near_->SetLayer(Physics::kIgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), Physics::kIgnoreRaycastLayer);
  // A name that is no layer adds no bit: Default gives 1 and UI gives 32, together 33.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "no such layer"}), (1 << 0) | (1 << 5));
}

TEST_F(QueryTest, ARayDownFindsGroundMadeAndMovedThisFrame) {
  GameObject& ground = Table();
  RaycastHit hit;
  // No step has run since the table was made, so the cast has to find a collider the world has not
  // yet simulated.
  ASSERT_TRUE(Physics::Raycast({0.3f, 5, 4}, Vector3::down(), hit, 10));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
  // The table is 0.1 thick, so a centre at -1.05 puts its top at -1, now 6 m below the start of
  // the ray.
  ground.transform().SetPosition({0, -1.05f, 5});
  ASSERT_TRUE(Physics::Raycast({0.3f, 5, 4}, Vector3::down(), hit, 10));
  EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
  // 5.5 m is too short for the new top at 6 m but would reach the old one at 5 m, so a collider
  // left behind would show here.
  EXPECT_FALSE(Physics::Raycast({0.3f, 5, 4}, Vector3::down(), 5.5f));
}

TEST_F(QueryTest, AHitOnACompoundNamesTheChildCollider) {
  GameObject& crate = GameObject::Create("Crate");
  Rigidbody& rb = BodyOn(crate);
  rb.isKinematic = true;
  GameObject& left = StaticBox("Left", {}, {0.2f, 0.2f, 0.2f});
  // With false the child keeps its local values, and the next line places it relative to the
  // crate.
  left.transform().SetParent(&crate.transform(), false);
  left.transform().SetLocalPosition({-1, 0, 0});
  GameObject& right = StaticBox("Right", {}, {0.2f, 0.2f, 0.2f});
  right.transform().SetParent(&crate.transform(), false);
  right.transform().SetLocalPosition({1, 0, 0});
  // Moves the parent after the children are attached, so they must be carried along to z = 3.
  crate.transform().SetPosition({0, 0, 3});
  for (float x : {-1.0f, 1.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), x < 0 ? "Left" : "Right");
    // The collider is the child's, while the body is the one on the parent.
    EXPECT_EQ(hit.rigidbody(), &rb);
    // The child's centre is at z = 3 and its half depth is 0.1, so the face is met at 2.9.
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
  }
  // The boxes cover x from -1.1 to -0.9 and from 0.9 to 1.1; a ray at x = 0 goes between them, so
  // the compound is not one filled hull.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(QueryTest, ARayFromInsideAColliderDoesNotHitIt) {
  StaticBox("Around", {0, 0, 0}, {2, 2, 2});
  StaticBox("Ahead", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  // The ray leaves Around through its face at z = 1, before Ahead's face at 4.5, so the far side
  // of the enclosing box must not count either.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ahead");
}

TEST_F(QueryTest, DegenerateRaysHitNothing) {
  // The boxes stand in the way, so the misses come from the bad arguments and not from an empty
  // scene.
  Row();
  const float nan = std::nanf("");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), 10));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
  // Every ordered comparison with NaN is false, so a plain test for a length of zero or less would
  // let it through.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nan));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
}

TEST_F(QueryTest, OverlapSphereListsTouchingCollidersOfTheMaskInCreationOrder) {
  Row();
  // Zone sits at the centre of the sphere but is made last, so its place at the end of the list
  // shows creation order and not distance.
  GameObject& zone = StaticBox("Zone", {0, 0, 3.5f}, {0.2f, 0.2f, 0.2f}, true);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  };
  // The sphere reaches from z = 2.4 to 4.6. Near (2 to 3) and Middle (4 to 5) are only partly
  // inside, which is enough; Far starts at 6.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f)), (std::vector<std::string>{"Near", "Middle", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, ~(1 << 8))), (std::vector<std::string>{"Near", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Near", "Middle"}));
  // A 5 cm sphere fits inside Zone and is far from the other boxes, so leaving triggers out leaves
  // nothing.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, 0.05f, ~0, QueryTriggerInteraction::Ignore).empty());
  (void)zone;
}

TEST_F(QueryTest, BoundsFollowSizeScaleAndPlacement) {
  GameObject& box = StaticBox("Box", {1, 2, 3}, {1, 2, 4});
  box.transform().SetLocalScale({2, 1, 1});
  // Brings the new scale into the physics world without a step. The scale of 2 along x turns the
  // width of 1 into 2; the other sides stay.
  Physics::SyncTransforms();
  Bounds b = box.GetComponent<Collider>()->bounds();
  EXPECT_TRUE(Vector3::Approximately(b.center, {1, 2, 3}, 1e-4f)) << b;
  EXPECT_TRUE(Vector3::Approximately(b.size(), {2, 2, 4}, 1e-4f)) << b;
  GameObject& ball = Ball("Ball", {0, 5, 0}, 0.5f);
  BodyOn(ball);
  StepSeconds(0.5f);
  // Now for a body: the bounds must have followed the fall, and a radius of 0.5 gives sides of 1.
  b = ball.GetComponent<Collider>()->bounds();
  EXPECT_TRUE(Vector3::Approximately(b.center, ball.transform().position(), 1e-4f)) << b;
  EXPECT_TRUE(Vector3::Approximately(b.size(), {1, 1, 1}, 1e-4f)) << b;
}

}  // namespace
}  // namespace cantoss::physics3d

namespace cantoss::physics3d {
namespace {

using namespace scene;

// The world takes a static collider's pose only from the Transforms that changed, so every
// way a Transform can change under it must reach it: a move of its own, of an ancestor, a
// new parent, several moves between looks, and a move right after the world looked.
TEST_F(QueryTest, AStaticColliderFollowsEveryWayItsTransformMoves) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing and get the Transforms of the
    // current case as arguments.
    void (*move)(Transform& box, Transform& parent, Transform& grandparent, Transform& elsewhere);
    Vector3 expected;  // the box's world centre afterwards
  };
  const Case cases[] = {
      {"its own move", [](Transform& box, Transform&, Transform&, Transform&) { box.SetLocalPosition({0, 0, 1}); },
       {10, 0, 1}},
      {"the grandparent's move",
       [](Transform&, Transform&, Transform& grandparent, Transform&) { grandparent.SetPosition({10, 0, 5}); },
       {10, 0, 5}},
      {"two moves of the parent and one of its own",
       [](Transform& box, Transform& parent, Transform&, Transform&) {
         parent.SetLocalPosition({0, 1, 0});
         box.SetLocalPosition({0, 0, 2});
         // The parent moves again after the child did, and the last value counts: x = 10 from the
         // grandparent, y = 3 from the parent, z = 2 from the box.
         parent.SetLocalPosition({0, 3, 0});
       },
       {10, 3, 2}},
      {"a new parent, keeping its local place",
       [](Transform& box, Transform&, Transform&, Transform& elsewhere) { box.SetParent(&elsewhere, false); },
       {-4, 0, 0}},
      {"a move of the new parent after the world looked",
       [](Transform& box, Transform&, Transform&, Transform& elsewhere) {
         box.SetParent(&elsewhere, false);
         // Makes the world take the pose under the new parent first, so the move that follows must
         // be noticed through a parent the box did not start with.
         Physics::SyncTransforms();
         elsewhere.SetPosition({-4, 2, 0});
       },
       {-4, 2, 0}},
  };
  for (const Case& c : cases) {
    GameObject& grandparent = GameObject::Create("Grandparent");
    grandparent.transform().SetPosition({10, 0, 0});
    GameObject& parent = GameObject::Create("Parent", &grandparent.transform());
    GameObject& box = StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    box.transform().SetParent(&parent.transform(), false);
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    elsewhere.transform().SetPosition({-4, 0, 0});
    // Lets the world take the box at its starting place, {10, 0, 0}, so the case moves a collider
    // it already holds.
    engine().Step();
    c.move(box.transform(), parent.transform(), grandparent.transform(), elsewhere.transform());
    engine().Step();
    const Bounds b = box.GetComponent<Collider>()->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.center, c.expected, 1e-4f)) << c.what << ": " << b;
    RaycastHit hit;
    // Asks the ray query as well as the bounds: from 5 m above the expected centre, the top face
    // is 4.5 m down.
    EXPECT_TRUE(Physics::Raycast(c.expected + Vector3{0, 5, 0}, Vector3::down(), hit, 10.0f)) << c.what;
    // The box ends up under one of these two roots, depending on the case, so both go before the
    // next case builds its own.
    Destroy(&grandparent);
    Destroy(&elsewhere);
    engine().Step();
  }
}

}  // namespace
}  // namespace cantoss::physics3d
