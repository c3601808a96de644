// A physics step in a scene that has settled into its routine allocates nothing: a second
// throw of the can, just like the first, costs no heap allocation at all (Bullet's included).
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CANTOSS_COUNT_MALLOC 0
#else
#define CANTOSS_COUNT_MALLOC 1
#endif

#if CANTOSS_COUNT_MALLOC
// Every heap allocation of the process goes through these while counting is on: operator
// new, Bullet's aligned allocator, the C library's own users.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gMallocs{0};
// Out of line, so that a debugger can stop on every counted allocation.
__attribute__((noinline)) void NoteAllocation() {
  if (gCounting.load(std::memory_order_relaxed)) gMallocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
void* malloc(size_t n) {
  NoteAllocation();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  NoteAllocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  NoteAllocation();
  return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
  NoteAllocation();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, size_t alignment, size_t n) {
  *out = memalign(alignment, n);
  return *out != nullptr ? 0 : 12;  // ENOMEM
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace cantoss::physics3d {
namespace {

using namespace scene;

// Counts entries without allocating, as a slot volume and a tape slower would.
class EntryCounter : public Component {
 public:
  int enters = 0, exits = 0, stays = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag("Can")) ++enters;
    if (Rigidbody* rb = other.attachedRigidbody()) rb->drag += 0.5f;
  }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionStay(const Collision& c) override { stays += c.contactCount() > 0 ? 1 : 0; }
};

class SteadyStateTest : public cantoss::testing::EngineTest {
 protected:
  // Throws the can, waits for it to rest, freezes it and puts it back; returns the
  // allocations made inside the frames.
  long Throw(Rigidbody& rb, GameObject& can) {
    long mallocs = 0;
    auto step = [&] {
#if CANTOSS_COUNT_MALLOC
      const long before = gMallocs.load();
      gCounting = true;
      engine().Step();
      gCounting = false;
      mallocs += gMallocs.load() - before;
#else
      engine().Step();
#endif
    };
    rb.isKinematic = false;
    rb.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    for (int i = 0; i < 600 && rb.velocity().sqrMagnitude() > 0; ++i) step();
    step();
    EXPECT_TRUE(rb.IsSleeping());
    rb.isKinematic = true;
    rb.drag = 0;
    can.transform().SetPositionAndRotation({0, 0.06f, 0}, Quaternion::identity());
    for (int i = 0; i < 30; ++i) step();
    return mallocs;
  }
};

TEST_F(SteadyStateTest, ASecondThrowAllocatesNothing) {
#if !CANTOSS_COUNT_MALLOC
  GTEST_SKIP() << "the sanitizers own malloc";
#endif
  Table().AddComponent<EntryCounter>();
  std::vector<EntryCounter*> gates;
  for (int i = 0; i < 3; ++i) {
    gates.push_back(&StaticBox("Gate", {0, 0.025f, 1.0f + 0.8f * i}, {2, 0.05f, 0.01f}, true).AddComponent<EntryCounter>());
  }
  GameObject& can = Can("Can", {0, 0.06f, 0}, false);
  Rigidbody& rb = BodyOn(can, 0.3f, true);
  rb.isKinematic = true;
  can.AddComponent<EntryCounter>();
  engine().Step();

  Throw(rb, can);
  const int firstEnters = gates[0]->enters;
  ASSERT_GE(firstEnters, 1) << "the can never reached the first gate";
  EXPECT_EQ(Throw(rb, can), 0);
  EXPECT_EQ(gates[0]->enters, 2 * firstEnters) << "the second throw went elsewhere";
}

}  // namespace
}  // namespace cantoss::physics3d
