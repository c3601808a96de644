// Sampling the walkable areas: in reach, out of reach, turned and scaled surfaces, area
// masks, and surfaces that come and go.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/navmesh/NavMesh.h"
#include "platform/navmesh/NavMeshSurface.h"
#include "support/EngineFixture.h"

namespace cantoss::navmesh {
namespace {

// Every test gets a freshly loaded scene. The floor covers -5 to 5 in x and z; the deck is far
// enough away that short queries near one cannot reach the other.
class NavMeshTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A 10 x 10 floor at y = 0 around the origin, and a raised 2 x 2 platform of area 3
    // centred at (20, 1, 0), turned 45 degrees about y.
    LoadScene(R"({"objects": [
      {"id": "floor", "name": "Floor", "components": [{"type": "NavMeshSurface", "size": [10, 0, 10]}]},
      {"id": "deck", "name": "Deck", "position": [20, 1, 0], "rotation": [0, 45, 0],
       "components": [{"type": "NavMeshSurface", "size": [2, 0, 2], "area": 3}]}
    ]})");
  }
};

TEST_F(NavMeshTest, SamplesTheNearestWalkablePointWithinReach) {
  const float diagonal = std::sqrt(2.0f);  // half-diagonal of the turned 2 x 2 deck along x
  struct Case {
    const char* what;
    Vector3 point;
    float maxDistance;
    int mask;
    bool found;
    Vector3 expected;
  };
  // Each row isolates one rule. At (7, 0, 0) the edge is exactly 2 away, equal to the reach. Past
  // the deck's corner, the answer x = 21.414 shows the turn is honoured, since an unturned deck
  // would end at x = 21. The masked-out query stands right on the deck, so only the mask can
  // reject it.
  const Case cases[] = {
      {"on the floor", {1, 0, 2}, 0.5f, NavMesh::AllAreas, true, {1, 0, 2}},
      {"above the floor, in reach", {1, 0.75f, 2}, 1.0f, NavMesh::AllAreas, true, {1, 0, 2}},
      {"above the floor, just out of reach", {1, 1.5f, 2}, 1.0f, NavMesh::AllAreas, false, {}},
      {"beside the floor, in reach", {6, 0, 0}, 1.0f, NavMesh::AllAreas, true, {5, 0, 0}},
      {"reach is inclusive", {7, 0, 0}, 2.0f, NavMesh::AllAreas, true, {5, 0, 0}},
      {"far from everything", {50, 0, 50}, 5.0f, NavMesh::AllAreas, false, {}},
      {"near the turned deck's corner", {20 + diagonal + 0.5f, 1, 0}, 1.0f, NavMesh::AllAreas, true,
       {20 + diagonal, 1, 0}},
      {"the deck's area masked out", {20, 1, 0}, 1.0f, 1 << 0, false, {}},
      {"only the deck's area", {20, 1.2f, 0}, 1.0f, 1 << 3, true, {20, 1, 0}},
      {"a negative reach finds nothing", {1, 0, 2}, -1.0f, NavMesh::AllAreas, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so a result left from the previous one cannot pass as an answer.
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit, c.mask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) {
      // A miss reads as infinitely far, so it loses any comparison by distance with a real hit.
      EXPECT_TRUE(std::isinf(hit.distance));
      continue;
    }
    EXPECT_NEAR(hit.position.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 1e-4f);
    // The distance is the full one in space, height included: from (20, 1.2, 0) down to the deck
    // it is 0.2.
    EXPECT_NEAR(hit.distance, (c.point - c.expected).magnitude(), 1e-4f);
  }
}

TEST_F(NavMeshTest, ScaleAndParentsPlaceTheBox) {
  auto& parent = GameObject::Create("Ship");
  // The parent's scale applies to the surface's centre as well as its size: y = 10 + 2 * 1 = 12,
  // and the half-width is 2 * 0.5 = 1.
  parent.transform().SetPosition(Vector3(0, 10, 0));
  parent.transform().SetLocalScale(Vector3(2, 2, 2));
  auto& deck = GameObject::Create("Deck", &parent.transform());
  auto& surface = deck.AddComponent<NavMeshSurface>();
  surface.center = Vector3(0, 1, 0);
  surface.size = Vector3(1, 0, 1);
  // World: the deck is 2 x 2 at y = 12.
  NavMeshHit hit;
  // x = 0.9 lies inside the scaled half-width of 1 but outside the unscaled 0.5, so it comes back
  // unchanged only if the scale is applied.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0.9f, 12.5f, 0), 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 12.0f, 1e-4f);
  EXPECT_NEAR(hit.position.x, 0.9f, 1e-4f);
  EXPECT_NEAR(surface.bounds().extents.x, 1.0f, 1e-4f);
}

TEST_F(NavMeshTest, OnlyActiveEnabledSurfacesTakePart) {
  NavMeshHit hit;
  GameObject* floor = engine().Find("Floor");
  ASSERT_NE(floor, nullptr);
  const Vector3 onFloor(0, 0.1f, 0);
  // This hit shows that the later misses come from the switches and not from the query.
  ASSERT_TRUE(NavMesh::SamplePosition(onFloor, 0.5f, hit));

  floor->GetComponent<NavMeshSurface>()->SetEnabled(false);
  EXPECT_FALSE(NavMesh::SamplePosition(onFloor, 0.5f, hit));
  // The component is on again before the object goes off, so each miss has a single cause.
  floor->GetComponent<NavMeshSurface>()->SetEnabled(true);
  floor->SetActive(false);
  EXPECT_FALSE(NavMesh::SamplePosition(onFloor, 0.5f, hit));
  floor->SetActive(true);
  EXPECT_TRUE(NavMesh::SamplePosition(onFloor, 0.5f, hit));

  Destroy(floor);
  // Destroy takes effect during the step, so the query has to wait for it.
  engine().Step();
  EXPECT_FALSE(NavMesh::SamplePosition(onFloor, 0.5f, hit));
  // Only the deck is left in the list.
  EXPECT_EQ(NavMesh::Surfaces().size(), 1u);
}

TEST_F(NavMeshTest, PointsThatAreNotNumbersFindNothing) {
  NavMeshHit hit;
  // Comparisons with NaN are false, so a test that only rejects distances greater than the reach
  // would let these through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(nan, 0, 0), 1.0f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), nan, hit));
  // An infinite reach is valid, unlike NaN: any surface is near enough.
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(40, 0, 0), std::numeric_limits<float>::infinity(), hit));
}

}  // namespace
}  // namespace cantoss::navmesh
