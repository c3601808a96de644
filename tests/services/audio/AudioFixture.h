#pragma once
// Scene tests of the sound manager: a fresh engine (silent audio backend) whose data folder
// holds the save file the sound switch is kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/save/PlayerData.h"
#include "platform/audio/AudioSystem.h"
#include "services/audio/SoundManager.h"
#include "support/EngineFixture.h"

namespace cantoss {

class AudioTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerData::Reset();  // the save file of this test's data folder
  }
  void TearDown() override {
    EngineTest::TearDown();
    PlayerData::Reset();
  }

  // The shipped sound manager and pooler templates, and whatever else is given.
  SoundManager& LoadManager(const std::string& moreObjects = "") {
    LoadScene(R"({"objects": [{"template": "templates/economy/object_pooler.json"},
                              {"template": "templates/economy/sound_manager.json"})" +
              moreObjects + "]}");
    SoundManager* manager = SoundManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  static const std::vector<std::string>& started() { return audio::AudioSystem::Get().startedFiles(); }
  // How many sounds of the clip file (say "button.wav") were started so far.
  static long StartedCount(const std::string& file) {
    return std::count_if(started().begin(), started().end(),
                         [&](const std::string& f) { return f.ends_with("/" + file); });
  }
};

}  // namespace cantoss
