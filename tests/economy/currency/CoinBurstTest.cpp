// Coin bursts from the pools of the shipped pooler template: where they play, how many
// coins they show, that they go back to their pool, and that the money never depends on
// the effect being there.
#include "CurrencyFixture.h"
#include "platform/particles/ParticleSystem.h"
#include "services/pools/ObjectPooler.h"

namespace cantoss {
namespace {

using particles::ParticleSystem;

class CoinBurstTest : public CurrencyTest {
 protected:
  CurrencyController& LoadWithPools() {
    return LoadController("", R"(, {"template": "templates/economy/object_pooler.json"})");
  }

  // The copies of a pool that are handed out (active) right now.
  std::vector<GameObject*> Playing(std::string_view pool) {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& copy : ObjectPooler::Instance()->pooledItemsList.find(pool)->second._pool) {
      if (copy && copy->activeInHierarchy()) out.push_back(copy.get());
    }
    return out;
  }
};

TEST_F(CoinBurstTest, WorldAndCanvasBurstsShowTheCoinCountThenCredit) {
  struct Case {
    const char* name;
    bool onCanvas;
    int32_t amount, coins;
  };
  const Case cases[] = {
      {"world, 250", false, 250, 2},
      {"canvas, 5000 shows at most 15", true, 5000, 15},
      {"world, 99 credits but shows no coin", false, 99, 0},
  };
  CurrencyController& currency = LoadWithPools();
  int32_t expected = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view pool = c.onCanvas ? "CoinsParticlesUI" : "CoinsParticles";
    if (c.onCanvas) {
      currency.EmitCoins(Vector2(300, 800), c.amount);
    } else {
      currency.EmitCoins(Vector3(1, 2, 3), c.amount);
    }
    expected += c.amount;
    EXPECT_EQ(currency.CurrentMoney(), expected);
    const auto playing = Playing(pool);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->transform().position(), c.onCanvas ? Vector3(300, 800, 0) : Vector3(1, 2, 3));
    EXPECT_EQ(playing[0]->GetComponent<ParticleSystem>()->particleCount(), c.coins);
    // The burst ends by itself and its copy is free in the pool again.
    StepSeconds(2.0f);
    EXPECT_TRUE(Playing(pool).empty());
  }
}

TEST_F(CoinBurstTest, ParticleBurstEmitsExactlyTheAmountAndCreditsNothing) {
  CurrencyController& currency = LoadWithPools();
  currency.EmitCoinsWithParticle(Vector3(0, 1, 0), 7, "CoinsParticles");
  ASSERT_EQ(Playing("CoinsParticles").size(), 1u);
  EXPECT_EQ(Playing("CoinsParticles")[0]->GetComponent<ParticleSystem>()->particleCount(), 7);
  EXPECT_EQ(currency.CurrentMoney(), 1000);
  EXPECT_TRUE(events.empty());
  // Overlapping bursts take further copies.
  currency.EmitCoins(Vector3(0, 0, 0), 300);
  EXPECT_EQ(Playing("CoinsParticles").size(), 2u);
}

TEST_F(CoinBurstTest, MissingEffectsNeverCostTheMoney) {
  // No pooler in the scene at all.
  CurrencyController& bare = LoadController();
  bare.EmitCoins(Vector3(0, 0, 0), 200);
  bare.EmitCoins(Vector2(0, 0), 300);
  EXPECT_EQ(bare.CurrentMoney(), 1500);
  // A pooler without the coin pools: the pooler logs the missing name.
  CurrencyController& currency = LoadController("", R"(, {"name": "Pooler", "components": [{"type": "ObjectPooler"}]})");
  currency.EmitCoins(Vector3(0, 0, 0), 100);
  EXPECT_EQ(currency.CurrentMoney(), 1600);
  EXPECT_TRUE(log().Contains("Item with this name: CoinsParticles not found"));
}

}  // namespace
}  // namespace cantoss
