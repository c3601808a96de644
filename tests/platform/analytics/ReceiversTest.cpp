// The local receivers: the event line, the capped file, and the simulated social SDK.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/analytics/AnalyticsReceiver.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/SocialSdk.h"
#include "support/EngineFixture.h"

namespace cantoss::analytics {
namespace {

// Checks where an analytics event ends up: as one line of JSON, in a size-capped file, in memory
// or in the simulated social SDK. The file tests write through a receiver into a temporary folder
// and read the result back line by line. The service and the SDK keep their state in process-wide
// objects, so a test that sets a receiver or initialises the SDK has to undo it, or a later test
// would inherit it.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EventLine, EveryKindOfValueAndTextThatIsNotUtf8) {
  // The text with \xff is written as two literals because a hex escape takes in the hex digits
  // that follow it, and the b would be read as one of them.
  const Parameters p = {{"won", true},
                        {"level", int64_t{3}},
                        {"event_timestamp", int64_t{1767225600123}},
                        {"ratio", 0.5},
                        {"scene", std::string("match")},
                        {"bad", std::string("a\xff" "b")}};
  const std::string line = EventToJsonLine("match_end", p);
  const nlohmann::json j = nlohmann::json::parse(line);
  EXPECT_EQ(j["name"], "match_end");
  EXPECT_EQ(j["parameters"]["won"], true);
  EXPECT_EQ(j["parameters"]["level"], 3);
  // 1767225600123 needs more than 32 bits, and it has to stay an integer in the JSON rather than
  // turn into a floating-point number.
  EXPECT_TRUE(j["parameters"]["event_timestamp"].is_number_integer());
  EXPECT_EQ(j["parameters"]["event_timestamp"].get<int64_t>(), 1767225600123);
  EXPECT_EQ(j["parameters"]["ratio"], 0.5);
  EXPECT_EQ(j["parameters"]["scene"], "match");
  // The lone byte 0xFF comes back as U+FFFD, in UTF-8 the bytes EF BF BD, so the line stays valid
  // JSON.
  EXPECT_EQ(j["parameters"]["bad"], "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(NdjsonFile, AppendsOneLinePerEventAndRotatesAtTheCapKeepingOneOldFile) {
  testing::TempDir dir;
  const std::string path = dir.File("analytics.ndjson");
  // Two-character names and one-digit numbers make the lines of this test equally long, so the cap
  // can be counted in whole lines.
  const std::string oneLine = EventToJsonLine("e0", {{"i", int64_t{0}}}) + "\n";
  {
    // A line of the last run, as long as the new ones: the file is appended to.
    std::ofstream earlier(path);
    earlier << EventToJsonLine("ex", {{"i", int64_t{0}}}) << "\n";
  }
  // Room for three lines of this size per file.
  NdjsonFileReceiver receiver(path, oneLine.size() * 3);
  // A file may be filled exactly to the cap: ex, e0 and e1 fill the first, e2 starts the second
  // and e5 the third, which leaves e2 to e4 in the ".1" file.
  for (int i = 0; i < 8; ++i) receiver.Receive("e" + std::to_string(i), {{"i", int64_t{i}}});

  // 1 old + 8 new = 9 lines, three a file: the oldest three went with the second rotation.
  const std::vector<std::string> current = Lines(path), old = Lines(path + ".1");
  ASSERT_EQ(current.size(), 3u);
  ASSERT_EQ(old.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(old[0])["name"], "e2");
  EXPECT_EQ(nlohmann::json::parse(current[0])["name"], "e5");
  EXPECT_EQ(nlohmann::json::parse(current[2])["name"], "e7");
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  EXPECT_LE(std::filesystem::file_size(path), oneLine.size() * 3);
}

TEST(NdjsonFile, AFileThatCannotBeWrittenIsLoggedOnceAndNothingThrows) {
  LogCapture log;
  testing::TempDir dir;
  NdjsonFileReceiver receiver(dir.File("missing-folder/analytics.ndjson"));
  for (int i = 0; i < 3; ++i) receiver.Receive("e", {});
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.text.find("cannot be written") != std::string::npos ? 1 : 0;
  EXPECT_EQ(errors, 1);

  // The receiver tries again with later events. Once the folder exists the next event is stored,
  // but the three that failed are not written afterwards, hence one line.
  std::filesystem::create_directory(dir.File("missing-folder"));
  receiver.Receive("e", {});
  EXPECT_TRUE(log.Contains("written to"));
  EXPECT_EQ(Lines(dir.File("missing-folder/analytics.ndjson")).size(), 1u);
}

TEST(AnalyticsService, HandsEventsToTheReceiverInUseAndDropsThemWithoutOne) {
  auto memory = std::make_shared<MemoryReceiver>();
  AnalyticsService::CustomEvent("dropped", {});
  AnalyticsService::SetReceiver(memory);
  AnalyticsService::CustomEvent("kept", {{"a", int64_t{1}}});
  // The test holds its own shared pointer, so the events can still be read after the service has
  // let the receiver go.
  AnalyticsService::SetReceiver(nullptr);
  AnalyticsService::CustomEvent("dropped too", {});
  ASSERT_EQ(memory->count(), 1u);
  EXPECT_EQ(memory->events()[0].name, "kept");
}

// The SDK is a singleton, so it is reset on both sides of a test, in TearDown while the engine
// still stands.
class SocialSdkTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SocialSdk::Instance().Reset();
  }
  void TearDown() override {
    SocialSdk::Instance().Reset();
    EngineTest::TearDown();
  }
};

TEST_F(SocialSdkTest, InitialisesAfterItsFramesCallsEveryCallbackOnceAndThenTakesEvents) {
  SocialSdk& sdk = SocialSdk::Instance();
  sdk.SetInitFrames(3);
  auto memory = std::make_shared<MemoryReceiver>();
  sdk.SetReceiver(memory);
  int first = 0, second = 0;
  sdk.Init([&] { ++first; });
  sdk.Init([&] { ++second; });
  EXPECT_THROW(sdk.LogAppEvent("early", std::nullopt, {}), std::runtime_error);
  // With three init frames the SDK is still not ready after the third step; the fourth makes it
  // ready.
  engine().StepFrames(3);
  EXPECT_FALSE(sdk.IsInitialized());
  engine().StepFrames(1);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_TRUE(log().Contains("Social SDK initialised"));
  // Further frames would reveal a callback that is called more than once.
  engine().StepFrames(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  int late = 0;
  sdk.Init([&] { ++late; });
  EXPECT_EQ(late, 1) << "an SDK already initialised answers at once";

  sdk.LogAppEvent("match_end", std::nullopt, {{"level", int64_t{2}}});
  EXPECT_TRUE(log().Contains("Social SDK app event {\"name\":\"match_end\""));
  ASSERT_EQ(memory->count(), 1u);
  EXPECT_EQ(memory->events()[0].name, "match_end");
}

}  // namespace
}  // namespace cantoss::analytics
