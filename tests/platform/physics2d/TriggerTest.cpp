// Trigger pairs: one enter and one exit per pass, every component of both sides told, and
// exits when the other side is disabled, switched off or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics2d/ContactRecorder.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cantoss::physics2d {
namespace {

using testing::ContactJournal;
using testing::ContactRecorder;
using Lines = std::vector<std::string>;

// Puts a ball with a body into a static trigger zone, by falling or by standing there without
// gravity, and compares the lines both sides wrote, in order, with the expected ones. The journal
// is a single static object shared by all tests, so SetUp resets it, and the table tests reset it
// again for each case. Take empties the lines but leaves the stay counts, which run on until the
// next Reset. The object names repeat from case to case, so a looping test destroys its objects
// and steps once before building the next pair.
class TriggerTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContactJournal::Get().Reset();
  }
  ContactJournal& journal() { return ContactJournal::Get(); }

  // A static trigger zone at the origin with a recorder.
  GameObject& MakeZone(bool circle) {
    GameObject& zone = GameObject::Create("Zone");
    if (circle) {
      auto& c = zone.AddComponent<CircleCollider2D>();
      c.radius = 1.0f;
      c.isTrigger = true;
    } else {
      auto& c = zone.AddComponent<BoxCollider2D>();
      // The box spans y from -0.5 to 0.5, so a ball of radius 0.25 standing at y = 0 lies wholly
      // inside it.
      c.size = Vector2(4, 1);
      c.isTrigger = true;
    }
    zone.AddComponent<ContactRecorder>().label = "zone";
    return zone;
  }
  // A ball body at (0, y); its collider on the body's object or on a child "BallPart".
  GameObject& MakeBall(float y, bool colliderOnChild, float gravityScale = 1.0f) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vector3(0, y, 0));
    ball.AddComponent<Rigidbody2D>().gravityScale = gravityScale;
    GameObject& holder = colliderOnChild ? GameObject::Create("BallPart", &ball.transform()) : ball;
    holder.AddComponent<CircleCollider2D>().radius = 0.25f;
    // The recorder sits on the body's object even when the collider is on the child, so that case
    // needs the hooks to reach the body's components too.
    ball.AddComponent<ContactRecorder>().label = "ball";
    return ball;
  }
};

TEST_F(TriggerTest, AFallingBallEntersAndLeavesOncePerPass) {
  struct Case {
    bool circleZone;
    bool colliderOnChild;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.circleZone ? "circle zone" : "box zone") + (c.colliderOnChild ? ", child collider" : ""));
    journal().Reset();
    GameObject& zone = MakeZone(c.circleZone);
    GameObject& ball = MakeBall(3.0f, c.colliderOnChild);
    const std::string part = c.colliderOnChild ? "BallPart" : "Ball";
    StepSeconds(2.0f);  // about 20 m of fall: through and out
    // The order counts: the zone's side is told before the ball's. The zone is handed the collider
    // itself, so in the child cases it names BallPart and not Ball.
    EXPECT_EQ(journal().Take(), (Lines{"zone enter " + part, "ball enter Zone", "zone exit " + part, "ball exit Zone"}));
    EXPECT_GT(journal().stays["zone"], 0);
    EXPECT_EQ(journal().stays["zone"], journal().stays["ball"]);
    Destroy(&zone);
    Destroy(&ball);
    // Destroy takes effect at the end of the frame, so this step clears the old pair before the
    // next case creates its own.
    engine().Step();
  }
}

TEST_F(TriggerTest, EveryComponentHearsDisabledOnesIncluded) {
  GameObject& zone = MakeZone(false);
  auto& quiet = zone.AddComponent<ContactRecorder>();
  quiet.label = "quiet";
  quiet.SetEnabled(false);
  MakeBall(0.0f, false, 0.0f);
  engine().Step();  // the first physics step comes with the second frame
  engine().Step();
  EXPECT_EQ(journal().Take(), (Lines{"zone enter Ball", "quiet enter Ball", "ball enter Zone"}));
}

TEST_F(TriggerTest, EndingAPairTellsTheExitsAtOnceAndOnlyOnce) {
  struct Case {
    const char* what;
    void (*end)(GameObject& zone, GameObject& ball);
    bool deferred;  // happens at the end of the frame
    Lines expected;
  };
  // A side hears the exit only while its own object is there and active. Losing just a collider
  // leaves both recorders in place, so both exits are expected.
  const Case cases[] = {
      {"ball destroyed", [](GameObject&, GameObject& ball) { Destroy(&ball); }, true, {"zone exit Ball"}},
      {"ball switched off", [](GameObject&, GameObject& ball) { ball.SetActive(false); }, false, {"zone exit Ball"}},
      {"ball's collider disabled",
       [](GameObject&, GameObject& ball) { ball.GetComponent<CircleCollider2D>()->SetEnabled(false); }, false,
       {"zone exit Ball", "ball exit Zone"}},
      {"zone's collider destroyed",
       [](GameObject& zone, GameObject&) { Destroy(zone.GetComponent<BoxCollider2D>()); }, true,
       {"zone exit Ball", "ball exit Zone"}},
      {"zone switched off", [](GameObject& zone, GameObject&) { zone.SetActive(false); }, false, {"ball exit Zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal().Reset();
    GameObject& zone = MakeZone(false);
    GameObject& ball = MakeBall(0.0f, false, 0.0f);
    Ref<GameObject> zoneRef(&zone), ballRef(&ball);
    StepSeconds(0.1f);
    ASSERT_EQ(journal().Take(), (Lines{"zone enter Ball", "ball enter Zone"}));

    c.end(zone, ball);
    if (c.deferred) {
      EXPECT_TRUE(journal().lines.empty());
      engine().FlushDestroys();
    }
    // No step has run since the pair was ended, so the exits must come from inside the call or the
    // flush, not from the next physics step.
    EXPECT_EQ(journal().Take(), c.expected);
    // Take left the stay counts alone, so an equal sum half a second later shows that the ended
    // pair no longer reports stays.
    const int stays = journal().stays["zone"] + journal().stays["ball"];
    StepSeconds(0.5f);
    EXPECT_TRUE(journal().Take().empty());
    EXPECT_EQ(journal().stays["zone"] + journal().stays["ball"], stays);
    if (zoneRef) Destroy(zoneRef.get());
    if (ballRef) Destroy(ballRef.get());
    engine().Step();
  }
}

TEST_F(TriggerTest, ComingBackStartsANewPass) {
  GameObject& zone = MakeZone(false);
  GameObject& ball = MakeBall(0.0f, false, 0.0f);
  StepSeconds(0.1f);
  ball.SetActive(false);
  ball.SetActive(true);
  StepSeconds(0.1f);
  // Both switches happen between two steps, yet the pass is split in two. The ball's own exit is
  // absent because its object was already inactive.
  EXPECT_EQ(journal().Take(), (Lines{"zone enter Ball", "ball enter Zone", "zone exit Ball", "zone enter Ball", "ball enter Zone"}));
  // A zone moved off the ball is left at the next step.
  zone.transform().SetPosition(Vector3(10, 0, 0));
  StepSeconds(0.05f);
  EXPECT_EQ(journal().Take(), (Lines{"zone exit Ball", "ball exit Zone"}));
  EXPECT_EQ(PhysicsWorld2D::Current().pairCount(), 0);
}

}  // namespace
}  // namespace cantoss::physics2d
