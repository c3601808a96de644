// A Stamped field counts what changes it and nothing else: a cache that compares one
// stamp instead of its fields must see every real write and may skip every idle one.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Stamped.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

struct Edits {
  static inline uint64_t stamp = 0;
};

struct Holder {
  Stamped<float, Edits> size = 1.0f;
  Stamped<std::string, Edits> text;
  Stamped<Vector3, Edits> centre;
};

TEST(StampedTest, OnlyAWriteOfANewValueBumpsTheStamp) {
  Holder h;
  struct Case {
    const char* name;
    void (*write)(Holder&);
    bool bumps;
  };
  const Case cases[] = {
      {"the same number", [](Holder& x) { x.size = 1.0f; }, false},
      {"another number", [](Holder& x) { x.size = 2.0f; }, true},
      {"a whole number converted", [](Holder& x) { x.size = 3; }, true},
      {"adding zero", [](Holder& x) { x.size += 0; }, false},
      {"adding", [](Holder& x) { x.size += 0.5f; }, true},
      {"subtracting", [](Holder& x) { x.size -= 0.5f; }, true},
      {"the same text", [](Holder& x) { x.text = ""; }, false},
      {"a text", [](Holder& x) { x.text = "$120"; }, true},
      {"the same text again", [](Holder& x) { x.text = std::string("$120"); }, false},
      {"a braced vector", [](Holder& x) { x.centre = {0, 1, 0}; }, true},
      {"a copy of a holder with the same values", [](Holder& x) { x = Holder(x); }, false},
  };
  for (const Case& c : cases) {
    const uint64_t before = Edits::stamp;
    c.write(h);
    EXPECT_EQ(Edits::stamp != before, c.bumps) << c.name;
  }
  EXPECT_EQ(h.size, 3.0f);
  EXPECT_EQ(h.text, "$120");
  EXPECT_EQ(h.text->size(), 4u);
  EXPECT_EQ(h.centre->y, 1.0f);
  const float read = h.size;
  EXPECT_EQ(read * 2, 6.0f);
}

}  // namespace
}  // namespace cantoss
