// 2D bodies: gravity and body types, drag, frozen axes, forces, moves, the two-way sync
// with the Transform, and bodies authored as scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cantoss::physics2d {
namespace {

// Runs 2D bodies through the engine and compares where they end up with hand-worked numbers. Tests
// place bodies, set their fields or push them, then advance by counted physics steps rather than
// by frames, because the two run at different rates. Position and rotation live both in the body
// and in its Transform, so many checks read both sides. The last tests feed in unusable values and
// move or edit colliders that have no body.
class BodyTest : public cantoss::testing::EngineTest {
 protected:
  // The Transform is placed before the body is added, so the body starts at that spot. Body fields
  // keep their defaults until the test sets them.
  Rigidbody2D& MakeBody(const char* name, Vector2 at, float radius = 0.5f) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(Vector3(at.x, at.y, 0));
    auto& rb = go.AddComponent<Rigidbody2D>();
    go.AddComponent<CircleCollider2D>().radius = radius;
    return rb;
  }
  // Frames until n more physics steps have run.
  void Steps(int n) {
    // The target is counted from the present step count, so calls can follow one another. The
    // limit of 4 * n + 4 frames leaves ample room, as 50 steps of 0.02 s take about 60 frames of
    // 1/60 s, and keeps a stalled world from looping forever.
    const int64_t target = PhysicsWorld2D::Current().stepCount() + n;
    engine().StepUntil([&] { return PhysicsWorld2D::Current().stepCount() >= target; }, 4 * n + 4);
  }
  // Adding 0.5 rounds to the nearest step, so a product just under a whole number does not lose
  // one: 0.2 s gives 10 steps, and 0.05 s gives 2.5, rounded up to 3.
  void Physics(float seconds) { Steps(static_cast<int>(seconds * 50.0f + 0.5f)); }
};

TEST_F(BodyTest, GravityMovesOnlyDynamicBodiesByTheirScale) {
  struct Case {
    const char* what;
    RigidbodyType2D type;
    float gravityScale;
    float fallen;  // metres after one second
  };
  // 50 semi-implicit steps of 0.02 s fall g * 0.02^2 * (50 * 51 / 2) = 5.00 m.
  const Case cases[] = {
      {"dynamic", RigidbodyType2D::Dynamic, 1.0f, 5.0f},
      {"half gravity", RigidbodyType2D::Dynamic, 0.5f, 2.5f},
      {"no gravity", RigidbodyType2D::Dynamic, 0.0f, 0.0f},
      {"kinematic", RigidbodyType2D::Kinematic, 1.0f, 0.0f},
      {"static", RigidbodyType2D::Static, 1.0f, 0.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    // The case text doubles as the object's name and is looked up again below, so it must be
    // unique. Five metres between circles of radius 0.5 keeps them from touching.
    Rigidbody2D& rb = MakeBody(c.what, Vector2(x, 0));
    rb.bodyType = c.type;
    rb.gravityScale = c.gravityScale;
    x += 5;
  }
  Physics(1.0f);
  x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = engine().Find(c.what);
    ASSERT_NE(go, nullptr);
    EXPECT_NEAR(go->transform().position().y, -c.fallen, 0.05f);
    EXPECT_NEAR(go->GetComponent<Rigidbody2D>()->position().y, -c.fallen, 0.05f);
    EXPECT_NEAR(go->transform().position().x, x, 1e-4f);
    x += 5;
  }
}

TEST_F(BodyTest, DragBleedsSpeedEveryStep) {
  Rigidbody2D& rb = MakeBody("Puck", Vector2(0, 0));
  rb.gravityScale = 0;
  rb.drag = 1.0f;
  rb.SetVelocity(Vector2(10, 0));
  Physics(1.0f);
  // Each step divides the speed by 1 + drag * 0.02, which leaves 3.715 after 50 steps. A plain
  // exponential decay would give 3.679, so the tolerance of 0.01 tells the two apart.
  EXPECT_NEAR(rb.velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.01f);
}

TEST_F(BodyTest, AFrozenRotationNeverTurnsWhateverPushesIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*push)(Rigidbody2D&);
  };
  const Case cases[] = {
      {"angular velocity", [](Rigidbody2D& rb) { rb.SetAngularVelocity(180); }},
      {"torque", [](Rigidbody2D& rb) { rb.AddTorque(5.0f); }},
      {"angular impulse", [](Rigidbody2D& rb) { rb.AddTorque(2.0f, ForceMode2D::Impulse); }},
      {"landing on a corner", [](Rigidbody2D&) {}},
  };
  // A ledge under the right-hand corner of each falling box.
  auto makeBox = [&](const std::string& name, float x, bool frozen) -> Rigidbody2D& {
    GameObject& ledge = GameObject::Create(name + " ledge");
    // The ledge spans x + 0.4 to x + 0.8 and the box reaches x + 0.5, so they overlap by only 0.1
    // m. The box falls 0.4 m onto the ledge's top at -0.9, and the off-centre hit tips it if it is
    // free.
    ledge.transform().SetPosition(Vector3(x + 0.6f, -1.0f, 0));
    ledge.AddComponent<BoxCollider2D>().size = Vector2(0.4f, 0.2f);
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(Vector3(x, 0, 0));
    auto& rb = go.AddComponent<Rigidbody2D>();
    go.AddComponent<BoxCollider2D>().size = Vector2(1, 1);
    if (frozen) rb.constraints = RigidbodyConstraints2D::FreezeRotation;
    return rb;
  };
  float x = 0;
  for (const Case& c : cases) {
    for (bool frozen : {true, false}) {
      Rigidbody2D& rb = makeBox(std::string(c.what) + (frozen ? " frozen" : " free"), x, frozen);
      c.push(rb);
      // A box and its ledge together reach from x - 0.5 to x + 0.8, so pairs 4 m apart do not
      // disturb each other.
      x += 4;
    }
  }
  // Pushes that last: torque every step.
  for (int i = 0; i < 60; ++i) {
    // These names are built from the "torque" case above. If that text changes, the lookup finds
    // nothing and the lasting push is silently skipped.
    if (GameObject* go = engine().Find("torque frozen")) go->GetComponent<Rigidbody2D>()->AddTorque(5.0f);
    if (GameObject* go = engine().Find("torque free")) go->GetComponent<Rigidbody2D>()->AddTorque(5.0f);
    engine().Step();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody2D* frozen = engine().Find(std::string(c.what) + " frozen")->GetComponent<Rigidbody2D>();
    Rigidbody2D* free = engine().Find(std::string(c.what) + " free")->GetComponent<Rigidbody2D>();
    // Exact zero is asked of the body: a frozen rotation must never be turned and then corrected,
    // which would leave a small remainder.
    EXPECT_EQ(frozen->rotation(), 0.0f);
    EXPECT_EQ(frozen->angularVelocity(), 0.0f);
    EXPECT_NEAR(frozen->transform().eulerAngles().z, 0.0f, 1e-3f);
    // The free twin proves that the push was strong enough; without it a push that did nothing
    // would pass as a successful freeze.
    EXPECT_GT(std::fabs(free->rotation()), 5.0f);  // the same push turns a free body
  }
}

TEST_F(BodyTest, FrozenPositionAxesHoldAgainstForcesAndContacts) {
  Rigidbody2D& rb = MakeBody("Bead", Vector2(1, 0));
  rb.constraints = RigidbodyConstraints2D::FreezePositionX;
  // The starting velocity and the force below both act along the frozen axis, so the freeze has to
  // cancel existing speed as well as new pushes.
  rb.SetVelocity(Vector2(3, 0));
  for (int i = 0; i < 60; ++i) {
    rb.AddForce(Vector2(20, 0));
    engine().Step();
  }
  EXPECT_EQ(rb.position().x, 1.0f);
  EXPECT_EQ(rb.velocity().x, 0.0f);
  // A free fall of about one second covers some 5 m, so -1 is an easy mark that shows the other
  // axis is untouched.
  EXPECT_LT(rb.position().y, -1.0f);  // still falls

  // The bead is falling fast at this moment, so freezing every axis must also stop motion already
  // under way.
  rb.constraints = RigidbodyConstraints2D::FreezeAll;
  const Vector2 held = rb.position();
  Physics(0.5f);
  EXPECT_EQ(rb.position(), held);
}

TEST_F(BodyTest, ForceModesAndMassGiveTheExpectedVelocity) {
  struct Case {
    ForceMode2D mode;
    float mass;
    float radius;
    float expected;  // velocity after one physics step
  };
  // An impulse changes velocity at once; a force over one step of 0.02 s. The radius
  // does not matter: mass is the body's.
  const Case cases[] = {{ForceMode2D::Impulse, 2.0f, 0.5f, 2.0f},
                        {ForceMode2D::Impulse, 2.0f, 2.0f, 2.0f},
                        {ForceMode2D::Force, 2.0f, 0.5f, 4.0f / 2.0f * 0.02f},
                        {ForceMode2D::Force, 0.5f, 0.1f, 4.0f / 0.5f * 0.02f}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mass) + " kg, r " + std::to_string(c.radius));
    Rigidbody2D& rb = MakeBody("Body", Vector2(x, 0), c.radius);
    x += 10;
    rb.gravityScale = 0;
    rb.mass = c.mass;
    // A frame of 1/60 s is shorter than a physics step of 0.02 s, so one frame alone may pass
    // without any step; two cover at least one.
    engine().Step();
    engine().Step();  // in the world, mass applied
    rb.AddForce(Vector2(4, 0), c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
  }
}

TEST_F(BodyTest, TheTransformAndTheBodyFollowEachOther) {
  Rigidbody2D& rb = MakeBody("Ball", Vector2(0, 0));
  rb.gravityScale = 0;
  // Without this, drag could slow the turn and the body would fall short of 90 degrees after one
  // second.
  rb.angularDrag = 0;
  rb.transform().SetPosition(Vector3(0, 0, 7));
  rb.SetVelocity(Vector2(1, 0));
  rb.SetAngularVelocity(90);
  Physics(1.0f);
  const Vector3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(p.z, 7.0f);  // depth is the scene's, not the world's
  EXPECT_NEAR(rb.transform().eulerAngles().z, 90.0f, 0.1f);

  // Game code moves the Transform: the body is put there and keeps its velocity.
  rb.transform().SetPosition(Vector3(-5, 2, 7));
  Steps(1);
  // The step first takes in the new place and then moves the body by 1 m/s * 0.02 s. The tolerance
  // is half that distance, so a body placed but not moved on would fail.
  EXPECT_NEAR(rb.position().x, -5.0f + 0.02f, 0.01f);
  EXPECT_NEAR(rb.position().y, 2.0f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f);

  // Placing the body places its Transform, even over a Transform move not yet taken in.
  rb.SetVelocity(Vector2::zero());
  // Both speeds are zeroed so that the pose set below stays put through the later steps.
  rb.SetAngularVelocity(0);
  rb.transform().SetPosition(Vector3(8, 8, 7));
  // The Transform's move to (8, 8) is still pending here. The body's call must win at once, as the
  // checks before any step show, and the old move must not come back during the five steps after
  // them.
  rb.SetPosition(Vector2(3, 3));
  rb.SetRotation(45);
  EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(rb.transform().eulerAngles().z, 45.0f, 0.01f);
  Physics(0.1f);
  EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(rb.position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(rb.transform().eulerAngles().z, 45.0f, 0.01f);
}

TEST_F(BodyTest, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
  Rigidbody2D& rb = MakeBody("Paddle", Vector2(0, 0));
  rb.bodyType = RigidbodyType2D::Kinematic;
  engine().Step();
  rb.MovePosition(Vector2(1, 0.5f));
  rb.MoveRotation(30);
  // This rounds to three steps, more than the move needs. If the speed used to get there were
  // kept, 1 m in 0.02 s would carry the paddle well past its target.
  Physics(0.05f);
  EXPECT_NEAR(rb.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb.position().y, 0.5f, 1e-5f);
  EXPECT_NEAR(rb.rotation(), 30.0f, 1e-3f);
  EXPECT_EQ(rb.velocity(), Vector2::zero());
}

TEST_F(BodyTest, ScenesAuthorBodiesAndShapes) {
  LoadScene(R"({"objects": [
    {"id": "b", "name": "Block", "position": [2, 1, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.25, "drag": 2,
       "constraints": "FreezeRotation"},
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true, "friction": 0.1}]},
    {"name": "Coin", "position": [-3, 0, 0], "scale": [2, 2, 1], "components": [{"type": "CircleCollider2D", "radius": 0.25}]}
  ]})");
  auto* rb = FindObjectOfType<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
  EXPECT_FLOAT_EQ(rb->mass, 3.0f);
  auto* box = FindObjectOfType<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  // The collider finds the body on its own object, although the scene never links the two.
  EXPECT_EQ(box->attachedRigidbody(), rb);

  // Shapes stand where the scene put them: the box is offset, the coin scaled.
  EXPECT_TRUE(box->OverlapPoint(Vector2(3.4f, 1.0f)));
  // With the offset the box covers x from 1.5 to 3.5; without it, 1 to 3. These two points would
  // then both give the opposite answer.
  EXPECT_FALSE(box->OverlapPoint(Vector2(1.4f, 1.0f)));
  auto* coin = FindObjectOfType<CircleCollider2D>();
  ASSERT_NE(coin, nullptr);
  // A collider with no body is still part of the world and is found by point queries.
  EXPECT_EQ(coin->attachedRigidbody(), nullptr);
  // The scale of 2 makes the radius 0.5, so the coin's left edge is at -3.5, between the two
  // points. Unscaled it would be at -3.25 and miss the first.
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-3.45f, 0)), coin);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-3.6f, 0)), nullptr);
  EXPECT_NEAR(coin->bounds().extents.x, 0.5f, 1e-3f);
}

TEST_F(BodyTest, ValuesThatAreNotNumbersOrOutOfReachAreNotTakenIn) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Rigidbody2D& rb = MakeBody("Ball", Vector2(0, 0));
  rb.gravityScale = 0;
  // The body is brought into the world first, so the bad values meet a live body and not one still
  // waiting to be created.
  engine().Step();
  engine().Step();
  // A pair with one bad part is refused as a whole: y must stay 0 and not become 1.
  rb.SetPosition(Vector2(nan, 1));
  rb.SetVelocity(Vector2(inf, 0));
  rb.SetAngularVelocity(nan);
  rb.AddForce(Vector2(nan, nan));
  rb.AddTorque(inf, ForceMode2D::Impulse);
  rb.MovePosition(Vector2(inf, 0));
  Physics(0.2f);
  EXPECT_EQ(rb.position(), Vector2(0, 0));
  EXPECT_EQ(rb.velocity(), Vector2(0, 0));

  // Fields: a mass that is not a number counts as 1, an endless size is held in bounds.
  rb.mass = nan;
  rb.drag = inf;
  auto& wall = GameObject::Create("Wall").AddComponent<BoxCollider2D>();
  wall.size = Vector2(inf, 1.0f);
  // The wall's top ends up at -2.5, well below the ball, so its endless width cannot push the ball
  // away.
  wall.transform().SetPosition(Vector3(0, -3, 0));
  Physics(0.2f);
  EXPECT_TRUE(std::isfinite(rb.inertia()));

  // A Transform sent beyond the world's reach is not followed.
  rb.transform().SetPosition(Vector3(1e30f, 0, 0));
  Physics(0.2f);
  // The body keeps its last good place while the Transform stays far away, and the log says why.
  EXPECT_EQ(rb.position(), Vector2(0, 0));
  EXPECT_TRUE(log().Contains("not at a place the 2D world can hold"));
  // A refusal must not cut the link: the next reachable place is followed again.
  rb.transform().SetPosition(Vector3(2, 0, 0));
  Physics(0.1f);
  EXPECT_NEAR(rb.position().x, 2.0f, 1e-4f);
  Physics2D::SetGravity(Vector2(nan, 0));
  // The refused gravity leaves the previous value whole, including its good y part.
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

}  // namespace
}  // namespace cantoss::physics2d

namespace cantoss::physics2d {
namespace {

// The 2D world reads poses only from the Transforms that changed, and a collider's own
// fields only as they are: a static collider must follow every kind of move and edit.
TEST_F(BodyTest, AStaticColliderFollowsItsTransformAndItsFields) {
  struct Case {
    const char* what;
    void (*change)(Transform& box, Transform& parent, BoxCollider2D& collider);
    Vector2 inside, outside;  // a point inside the collider afterwards, one no longer in it
  };
  // Each case starts from a 1 by 1 box at (5, 0). The new size of 6 by 1 spans x from 2 to 8, so
  // 7.5 is inside, while y = 0.75 is above its half height of 0.5.
  const Case cases[] = {
      {"its own move", [](Transform& box, Transform&, BoxCollider2D&) { box.SetLocalPosition({0, 3, 0}); },
       {5, 3}, {5, 0}},
      {"its parent's move", [](Transform&, Transform& parent, BoxCollider2D&) { parent.SetPosition({5, -3, 0}); },
       {5, -3}, {5, 0}},
      {"a moved parent, moved again after the world looked",
       [](Transform&, Transform& parent, BoxCollider2D&) {
         parent.SetPosition({5, 2, 0});
         (void)Physics2D::OverlapPoint(Vector2(0, 0));
         // The query in between makes the world read the first move, so this one has to be noticed
         // afresh. If it were missed, the box would still be found at y = 2.
         parent.SetPosition({5, 4, 0});
       },
       {5, 4}, {5, 2}},
      {"a new size", [](Transform&, Transform&, BoxCollider2D& collider) { collider.size = Vector2(6, 1); }, {7.5f, 0},
       {5, 0.75f}},
      {"a new offset", [](Transform&, Transform&, BoxCollider2D& collider) { collider.offset = Vector2(0, 2); },
       {5, 2}, {5, 0}},
  };
  for (const Case& c : cases) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({5, 0, 0});
    GameObject& box = GameObject::Create("Box", &parent.transform());
    auto& collider = box.AddComponent<BoxCollider2D>();
    collider.size = Vector2(1, 1);
    Steps(1);
    // The box must be found at its starting place first, or an empty answer there later would
    // prove nothing.
    ASSERT_EQ(Physics2D::OverlapPoint(Vector2(5, 0)), &collider) << c.what;
    c.change(box.transform(), parent.transform(), collider);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint(c.inside), &collider) << c.what;
    EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr) << c.what;
    // Destroying the parent takes the box with it; a box left near (5, 0) could answer the next
    // case's queries.
    Destroy(&parent);
    engine().Step();
  }
}

}  // namespace
}  // namespace cantoss::physics2d
