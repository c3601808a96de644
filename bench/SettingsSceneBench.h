#pragma once
// A headless engine with one scene loaded from JSON and stepped once, over a stored-settings
// database of its own in a fresh folder under $TMPDIR; the folder goes with it. For the
// benchmarks that weigh a game operation against the settings writes it is made of.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"

namespace cantoss {

class SettingsSceneBench {
 public:
  SettingsSceneBench(const char* name, const std::string& sceneJson) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("cantoss-bench-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      _error = "cannot make a temporary folder";
      return;
    }
    _folder = pattern;
    Application::SetPersistentDataPath(_folder.string());
    Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
    Application::SetHeadless(true);
    _error = settings::Settings::OpenInDataFolder();
    if (!_error.empty()) return;
    _engine = std::make_unique<Engine>();
    _error = _engine->LoadSceneFromJson(sceneJson, "bench");
    if (_error.empty()) _engine->Step();
  }
  ~SettingsSceneBench() {
    _engine.reset();
    settings::Settings::Close();
    std::error_code ec;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ec);
  }
  SettingsSceneBench(const SettingsSceneBench&) = delete;
  SettingsSceneBench& operator=(const SettingsSceneBench&) = delete;

  // Empty once the scene has loaded; what went wrong otherwise.
  const std::string& error() const { return _error; }
  void Fail(std::string error) { _error = std::move(error); }
  Engine& engine() { return *_engine; }

 private:
  std::filesystem::path _folder;
  std::string _error;
  std::unique_ptr<Engine> _engine;
};

}  // namespace cantoss
