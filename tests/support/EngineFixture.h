#pragma once
// The fixture of scene tests: a fresh engine on the virtual clock (1/60 s a frame), a
// fresh temporary data folder, a fixed random seed, and a log capture.
//
//   class ThrowTest : public cantoss::testing::EngineTest {};
//   TEST_F(ThrowTest, StopsOnce) {
//     LoadScene(R"({"objects": [...]})");
//     engine().StepFrames(120);
//     EXPECT_TRUE(log().Contains("..."));
//   }
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cantoss::testing {

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Engine& engine() { return *_engine; }
  LogCapture& log() { return *_log; }
  const TempDir& dataDir() const { return *_dataDir; }
  // Builds a scene from JSON text; fails the test on a load error.
  void LoadScene(const std::string& json);
  // Steps frames until seconds of game time have passed on the virtual clock.
  void StepSeconds(float seconds);

  uint32_t seed = 12345;

 private:
  std::unique_ptr<TempDir> _dataDir;
  std::unique_ptr<LogCapture> _log;
  std::unique_ptr<Engine> _engine;
};

// An engine test with a stored-settings database of its own in the test's data folder, so
// balances and levels start as on a fresh install; it is closed after the engine has gone.
class StoredSettingsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Where the fixtures of other programs live (tests/fixtures).
std::string FixturePath(const std::string& relative);
// The repository's assets folder.
std::string AssetsPath();

}  // namespace cantoss::testing
