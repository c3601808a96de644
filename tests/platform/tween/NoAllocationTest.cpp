// Running tweens allocate nothing from frame to frame: the per-frame pass over hundreds
// of tweens of every kind, with callbacks, inside sequences and on loops, makes no heap
// allocation once they are all playing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of this test program goes through here; counted only while asked.
// (GCC cannot see that this new and delete are a pair.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace cantoss::tween {
namespace {

class NoAllocationTest : public testing::EngineTest {};

TEST_F(NoAllocationTest, RunningTweensAllocateNothingPerFrame) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(&GameObject::Create("o"));
  std::vector<float> values(100, 0.0f);
  int updates = 0;
  for (int i = 0; i < 100; ++i) {
    Transform& t = objects[i]->transform();
    LocalMoveTo(t, {1, 2, 3}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
    ScaleTo(t, 2.0f, 0.4f).SetLoops(-1, LoopType::Restart).OnUpdate([&updates] { ++updates; });
    LocalRotateTo(t, Vector3(0, 90, 0), 0.9f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutElastic);
    float* v = &values[i];
    To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetTarget(objects[i]);
    Sequence s = NewSequence();
    s.Append(PunchPosition(t, {0, 1, 0}, 0.3f, 4, 0.5f))
        .AppendInterval(0.1f)
        .AppendCallback([&updates] { ++updates; })
        .SetLoops(-1);
  }
  DelayedCall(100.0f, [] {});
  engine().StepFrames(60);  // everything has begun and looped at least once

  gAllocations = 0;
  gCounting = true;
  engine().StepFrames(120);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(updates, 0);
  EXPECT_EQ(ActiveCount(), 501);
}

}  // namespace
}  // namespace cantoss::tween
