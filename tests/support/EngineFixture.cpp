/*
 * Prepares and takes down the surroundings of an engine test. SetUp points the process-wide
 * Application paths at a new TempDir before it starts the log capture and then the engine, and
 * TearDown releases them in reverse, engine first and folder last. StoredSettingsTest opens its
 * database after the base set-up, because that has chosen the data folder.
 */
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/settings/Settings.h"

namespace cantoss::testing {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("cantoss-test-" + std::to_string(rd()));
    std::error_code ec;
    // False also means that the name is taken, so an existing folder is not adopted and another
    // number is drawn.
    if (std::filesystem::create_directory(candidate, ec)) {
      _path = candidate.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // With ec, a failed removal is dropped instead of throwing out of a destructor.
  std::filesystem::remove_all(_path, ec);
}

void EngineTest::SetUp() {
  _dataDir = std::make_unique<TempDir>();
  Application::SetPersistentDataPath(_dataDir->path());
  Application::SetAssetsPath(AssetsPath());
  Application::SetHeadless(true);
  Application::ClearQuitRequest();
  _log = std::make_unique<LogCapture>();
  EngineOptions options;
  options.seed = seed;
  _engine = std::make_unique<Engine>(options);
}

void EngineTest::TearDown() {
  _engine.reset();
  Resources::UnloadAll();
  _log.reset();
  _dataDir.reset();
}

void StoredSettingsTest::SetUp() {
  EngineTest::SetUp();
  ASSERT_EQ(settings::Settings::OpenInDataFolder(), "");
}

void StoredSettingsTest::TearDown() {
  EngineTest::TearDown();
  settings::Settings::Close();
}

void EngineTest::LoadScene(const std::string& json) {
  const std::string error = _engine->LoadSceneFromJson(json, "test-scene");
  // A failed ASSERT leaves just this function; the calling test body runs on.
  ASSERT_EQ(error, "");
}

void EngineTest::StepSeconds(float seconds) {
  // Rounds to the nearest frame: 0.33 s is 19.8 frames, plus 0.5 is 20.3, cut to 20.
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  _engine->StepFrames(frames);
}

std::string FixturePath(const std::string& relative) { return std::string(CANTOSS_FIXTURE_DIR) + "/" + relative; }

std::string AssetsPath() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("CANTOSS_ASSETS"); env != nullptr && *env != '\0') return env;
  return std::string(CANTOSS_SOURCE_DIR) + "/assets";
}

}  // namespace cantoss::testing
