// What the loader refuses and how it says so: field checks registered beside a type, numbers
// out of a field's range, syntax errors with their place, nesting without bound, templates
// that include themselves, and the scan of the assets folder for data assets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Json.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class Tuned : public Component {
 public:
  float speed = 1.0f;
  int32_t count = 1;
  Vector3 size = Vector3::one();
  int64_t total = 0;
};

std::string CheckTuned(const Tuned& t) {
  return check::First({check::Above("speed", t.speed, 0), check::Within("count", t.count, 1, 10)});
}

CANTOSS_TYPE(Tuned) {
  t.Base<Component>();
  t.Field("speed", &Tuned::speed);
  t.Field("count", &Tuned::count);
  t.Field("size", &Tuned::size);
  t.Field("total", &Tuned::total);
  t.Check(&CheckTuned);
}

class TunedAsset : public DataAsset {
 public:
  int32_t count = 1;
};

CANTOSS_TYPE(TunedAsset) {
  t.Field("count", &TunedAsset::count);
  t.Check([](const TunedAsset& a) { return check::AtLeast("count", a.count, 1); });
}

std::string Scene(const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Tuned", )" + fields + "}]}]}";
}

std::string Nested(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

class LoaderTest : public testing::EngineTest {
 protected:
  // A private assets folder for tests that write files.
  fs::path Assets() {
    const fs::path assets = fs::path(dataDir().path()) / "assets";
    fs::create_directories(assets / "templates");
    Application::SetAssetsPath(assets.string());
    return assets;
  }
};

TEST_F(LoaderTest, BadValuesAreRefusedWithTheFileThePlaceAndTheField) {
  struct Case {
    std::string fields;
    std::string error;  // the whole text after the file name
  };
  const Case cases[] = {
      {R"("speed": 0)", R"(objects[0] > "A" > Tuned: speed: must be more than 0, got 0)"},
      {R"("speed": -2.5)", R"(objects[0] > "A" > Tuned: speed: must be more than 0, got -2.5)"},
      {R"("count": 11)", R"(objects[0] > "A" > Tuned: count: must be from 1 to 10, got 11)"},
      {R"("count": "two")", R"(objects[0] > "A" > Tuned > count: expected a whole number, got "two")"},
      {R"("speed": 1e308)", R"(objects[0] > "A" > Tuned > speed: number out of range: 1e+308)"},
      {R"("size": [1, 1e39, 1])", R"(objects[0] > "A" > Tuned > size: number out of range: 1e+39)"},
      {R"("count": 5000000000)", R"(objects[0] > "A" > Tuned > count: number out of range: 5000000000)"},
      // 2^63 written as a fraction reads as the largest int64 in a double, yet does not fit.
      {R"("total": 9223372036854775808.0)", R"(objects[0] > "A" > Tuned > total: number out of range: 9.223372036854776e+18)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine().LoadSceneFromJson(Scene(c.fields), "tuned"), "tuned: " + c.error) << c.fields;
  }
  EXPECT_EQ(engine().LoadSceneFromJson(Scene(R"("speed": 3, "count": 10, "total": -9223372036854775808.0)"), "tuned"), "");
}

TEST_F(LoaderTest, SyntaxErrorsGiveTheLineAndColumn) {
  struct Case {
    std::string text;
    std::string place;
  };
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16"},
      {"{\"objects\": []", "line 1, column 15"},
      {"", "line 1, column 1"},
      // The library stops at the end of the bad literal.
      {"{\"objects\": [\n\n   tru]}", "line 3, column 7"},
      // Too large for any number type: placed by its text.
      {"{\"objects\": [\n  " + std::string(400, '7') + "]}", "line 2, column 3"},
  };
  for (const Case& c : cases) {
    const std::string e = engine().LoadSceneFromJson(c.text, "broken");
    EXPECT_THAT(e, StartsWith("broken: not valid JSON: " + c.place + ": ")) << c.text;
    EXPECT_LT(e.size(), 300u);
  }
}

TEST_F(LoaderTest, DeepNestingIsRefusedWhereverItIs) {
  // Deep enough that building an error text by recursion would overflow the stack.
  const int depth = 60000;
  EXPECT_EQ(engine().LoadSceneFromJson(Scene(R"("speed": )" + Nested(depth, "1")), "deep"),
            // The field sits five levels deep: its 124th bracket is one too many.
            "deep: not valid JSON: line 1, column " + std::to_string(Scene(R"("speed": )").size() - 5 + 124) +
                ": nested deeper than 128 levels");

  nlohmann::json out;
  std::string error;
  EXPECT_FALSE(ParseJson(Nested(depth, ""), out, error));
  EXPECT_EQ(error, "line 1, column 129: nested deeper than 128 levels");
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(ParseJson("[\"" + std::string(depth, '[') + "\"]", out, error)) << error;
  EXPECT_TRUE(ParseJson(Nested(128, "1"), out, error)) << error;

  // At the limit a field still reads, and its error quotes a bounded preview.
  EXPECT_EQ(engine().LoadSceneFromJson(Scene(R"("speed": )" + Nested(100, "1")), "deep"),
            "deep: objects[0] > \"A\" > Tuned > speed: expected a number, got " + std::string(60, '[') + "...");
}

TEST_F(LoaderTest, APreviewIsShortWhateverTheValue) {
  nlohmann::json deep = nlohmann::json::array();
  nlohmann::json* at = &deep;
  for (int i = 0; i < 200000; ++i) at = &at->emplace_back(nlohmann::json::array());
  EXPECT_EQ(JsonPreview(deep, 10), "[[[[[[[[[[...");
  EXPECT_EQ(JsonPreview(nlohmann::json::parse(R"({"a": [1, "x"], "b": null})")), R"({"a": [1, "x"], "b": null})");
  EXPECT_EQ(JsonPreview(std::string(1000, 'x'), 5), "\"xxxx...");
}

TEST_F(LoaderTest, ATemplateIsCheckedAfterTheOverridesOfItsInstance) {
  const fs::path assets = Assets();
  std::ofstream(assets / "templates/tuned.json") << R"({"name": "T", "components": [{"type": "Tuned", "speed": 0}]})";
  std::ofstream(assets / "templates/good.json") << R"({"name": "G", "components": [{"type": "Tuned"}]})";
  // The template's own bad value, named in the template; mended by an override, fine.
  EXPECT_EQ(engine().LoadSceneFromJson(R"({"objects": [{"template": "templates/tuned.json"}]})", "s"),
            R"(templates/tuned.json: "T" > Tuned: speed: must be more than 0, got 0)");
  EXPECT_EQ(engine().LoadSceneFromJson(
                R"({"objects": [{"template": "templates/tuned.json", "overrides": {"Tuned": {"speed": 2}}}]})", "s"),
            "");
  // A bad override is named in the file that wrote it.
  EXPECT_EQ(engine().LoadSceneFromJson(
                R"({"objects": [{"template": "templates/good.json", "overrides": {"Tuned": {"count": 0}}}]})", "s"),
            R"(s: objects[0] > "GameObject" > overrides > Tuned: count: must be from 1 to 10, got 0)");
  // CheckTemplate builds nothing that stays.
  const int before = engine().activeScene().rootCount();
  EXPECT_EQ(Resources::CheckTemplate(*Resources::LoadTemplate("templates/good.json")), "");
  EXPECT_THAT(Resources::CheckTemplate(*Resources::LoadTemplate("templates/tuned.json")), HasSubstr("speed: must be"));
  engine().Step();
  EXPECT_EQ(engine().activeScene().rootCount(), before);
}

TEST_F(LoaderTest, ACheckThatLooksAtTheCopyGetsOneEvenAfterTheTemplatePassed) {
  std::ofstream(Assets() / "templates/good.json") << R"({"name": "G", "components": [{"type": "Tuned"}]})";
  const Template& good = *Resources::LoadTemplate("templates/good.json");
  ASSERT_EQ(Resources::CheckTemplate(good), "");
  // Passed once, so a plain check need not build it again; one that inspects the root must.
  int inspected = 0;
  EXPECT_EQ(Resources::CheckTemplate(good, [&](GameObject& root) -> std::string {
              ++inspected;
              return root.GetComponent<Tuned>() != nullptr ? "has a Tuned" : "";
            }),
            "has a Tuned");
  EXPECT_EQ(inspected, 1);
  EXPECT_EQ(Resources::CheckTemplate(good), "");
}

TEST_F(LoaderTest, ATemplateThatIncludesItselfIsAnError) {
  const fs::path assets = Assets();
  std::ofstream(assets / "templates/loop.json") << R"({"name": "L", "children": [{"template": "templates/loop.json"}]})";
  const std::string e = engine().LoadSceneFromJson(R"({"objects": [{"template": "templates/loop.json"}]})", "s");
  EXPECT_THAT(e, HasSubstr("templates nest deeper than 16 levels"));
}

TEST_F(LoaderTest, DataAssetChecksAndSyntaxErrorsNameTheFile) {
  const fs::path assets = Assets();
  fs::create_directories(assets / "data");
  std::ofstream(assets / "data/zero.json") << R"({"type": "TunedAsset", "count": 0})";
  std::ofstream(assets / "data/broken.json") << "{\"type\": \"TunedAsset\",\n \"count\": 1,\n}";
  std::string error;
  EXPECT_EQ(Resources::Load<TunedAsset>("data/zero.json", &error), nullptr);
  EXPECT_EQ(error, "data/zero.json: count: must be at least 1, got 0");
  EXPECT_EQ(Resources::Load<TunedAsset>("data/broken.json", &error), nullptr);
  EXPECT_THAT(error, StartsWith("data/broken.json: not valid JSON: line 3, column 1: "));
}

TEST_F(LoaderTest, TheScanReadsOnlyTheTypeAndSkipsFilesOverTheCap) {
  const fs::path assets = Assets();
  fs::create_directories(assets / "data");
  // Found: the type comes first, whatever follows (here far more nesting than the parser
  // takes, and an unfinished document).
  std::ofstream(assets / "data/first.json") << R"({"type": "TunedAsset", "count": 2})";
  std::ofstream(assets / "data/later.json") << R"({"count": 3, "list": )" << Nested(100000, "") << R"(, "type": "TunedAsset"})";
  std::ofstream(assets / "data/cut.json") << R"({"type": "TunedAsset", "count": )" << Nested(100000, "");
  // Not data assets: a scene, a list, a type that is not a string, broken text.
  std::ofstream(assets / "data/scene.json") << R"({"objects": [], "type": "TunedAsset"})";
  std::ofstream(assets / "data/list.json") << R"([{"type": "TunedAsset"}])";
  std::ofstream(assets / "data/number.json") << R"({"type": 3})";
  std::ofstream(assets / "data/bad.json") << R"({"type" "TunedAsset"})";
  // Over the cap: never opened (a sparse file, so the test writes nothing to disk).
  {
    std::ofstream big(assets / "data/big.json");
    big << R"({"type": "TunedAsset", "count": 4})";
  }
  fs::resize_file(assets / "data/big.json", (64u << 20) + 1);

  std::vector<int32_t> counts;
  for (DataAsset* a : Resources::LoadAllOfType(*TypeRegistry::Get().Find(typeid(TunedAsset)))) {
    counts.push_back(static_cast<TunedAsset*>(a)->count);
  }
  // later.json is indexed, but its document is too deep to load; cut.json does not parse.
  EXPECT_EQ(counts, (std::vector<int32_t>{2}));
  EXPECT_TRUE(log().Contains("data/later.json: not valid JSON"));
  EXPECT_TRUE(log().Contains("data/cut.json: not valid JSON"));
  EXPECT_FALSE(log().Contains("big.json"));
  EXPECT_FALSE(log().Contains("scene.json"));
}

}  // namespace
}  // namespace cantoss
