// The one text every reader of outside data gives: only the parts of the place it knows,
// and a path that scopes keep right however a reader leaves a part.
#include <gtest/gtest.h>

#include "platform/engine/DataError.h"

namespace cantoss {
namespace {

TEST(DataErrorTest, TheTextHoldsOnlyThePartsOfThePlaceThatAreKnown) {
  struct Case {
    DataError error;
    std::string text;
  };
  const Case cases[] = {
      {DataError(), ""},
      {DataError("bad"), "bad"},
      {DataError("bad", "scenes/match.json"), "scenes/match.json: bad"},
      {DataError("bad", "scenes/match.json", "objects[3] > Throwable"), "scenes/match.json: objects[3] > Throwable: bad"},
      {DataError("bad", "", "states"), "states: bad"},
      {DataError::AtByte(0, "not a save file"), "byte 0 (0x00): not a save file"},
      {DataError::AtByte(300, "cut short", "save.dat"), "save.dat: byte 300 (0x12c): cut short"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.ToString(), c.text);
  EXPECT_FALSE(DataError());
  EXPECT_TRUE(DataError("bad"));
}

TEST(DataErrorTest, APartIsLeftWhenItsScopeEndsWhateverTheWayOut) {
  DataPath path("f.json");
  auto readObject = [&](bool fail) -> std::string {
    auto object = path.Enter("objects[0]");
    auto component = path.Enter("Throwable");
    if (fail) return path.Fail("no");
    return {};
  };
  EXPECT_EQ(readObject(true), "f.json: objects[0] > Throwable: no");
  EXPECT_EQ(path.Where(), "");
  {
    auto list = path.Enter("items");
    EXPECT_EQ(path.Within("[2]", [&] { return path.Where(); }), "items[2]");
    EXPECT_EQ(path.Where(), "items");
  }
  EXPECT_EQ(path.Fail("top"), "f.json: top");
}

}  // namespace
}  // namespace cantoss
