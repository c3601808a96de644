#pragma once
// A scene fixture whose assets folder is a fresh temporary one, so each test writes the
// templates it needs; and a probe component that journals its hooks.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace cantoss {

// Journals "<object>.<hook>" for the hooks the pools care about.
class PoolProbe : public Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  int value = 0;
  void Awake() override { Journal().push_back(gameObject().name() + ".Awake"); }
  void OnEnable() override { Journal().push_back(gameObject().name() + ".OnEnable"); }
  void OnDisable() override { Journal().push_back(gameObject().name() + ".OnDisable"); }
};

class PoolsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets = std::make_unique<testing::TempDir>();
    Application::SetAssetsPath(assets->path());
    PoolProbe::Journal().clear();
  }

  void WriteAsset(const std::string& path, const std::string& text) {
    const std::string full = assets->path() + "/" + path;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full) << text;
  }

  std::unique_ptr<testing::TempDir> assets;
};

}  // namespace cantoss
