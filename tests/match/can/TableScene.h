#pragma once
// The table the can tests play on: a 2 x 12 m table along +z with the can's start point
// half a metre from its near end, five tapes (entry slowers only), a revive volume under
// everything, the launcher with its arrow, and a camera behind the can looking down the
// table. The match controller is not here: the fixture hands the can to the launcher
// itself, as the controller does at first run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../SceneParts.h"
#include "match/can/CanEntrySlower.h"
#include "match/can/Throwable.h"
#include "match/can/ThrowableReviveSpot.h"
#include "match/launcher/ArrowWorldPanel.h"
#include "match/launcher/CanArrowThrower.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Engine.h"
#include "platform/physics3d/Rigidbody.h"
#include "support/EngineFixture.h"

namespace cantoss::can_tests {

// Metres. The table's top is at y = 0; it runs from z = -0.5 to z = 11.5.
inline constexpr float kTableNearEnd = -0.5f;
inline constexpr float kTableFarEnd = 11.5f;
inline constexpr float kTableHalfWidth = 1.0f;
inline const Vector3 kCanStart{0.0f, 0.06f, 0.0f};
inline constexpr int kTapeCount = 5;
inline constexpr float kFirstTapeZ = 2.5f;
inline constexpr float kTapeSpacing = 1.75f;
inline float TapeZ(int i) { return kFirstTapeZ + kTapeSpacing * static_cast<float>(i); }

inline std::string TableSceneJson() {
  using nlohmann::json;
  const json kLauncher = {{"ref", "launcher"}, {"component", "CanArrowThrower"}};
  json objects = json::array();
  objects.push_back({{"id", "table"},
                     {"name", "Table"},
                     {"position", {0, -0.05, (kTableNearEnd + kTableFarEnd) / 2}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {2 * kTableHalfWidth, 0.1, kTableFarEnd - kTableNearEnd}}}}}});
  objects.push_back({{"id", "can"},
                     {"name", "Can"},
                     {"template", "templates/can.json"},
                     {"position", {kCanStart.x, kCanStart.y, kCanStart.z}},
                     {"overrides",
                      {{"FingerSelectable",
                        {{"onSelected", {{{"target", kLauncher}, {"method", "ProvideFinger"}},
                                         {{"target", kLauncher}, {"method", "MouseDown"}}}},
                         {"onSelectedFingerUp", {{{"target", kLauncher}, {"method", "OnMouseRelease"}}}}}}}}});
  for (int i = 0; i < kTapeCount; ++i) {
    objects.push_back({{"name", "Tape " + std::to_string(i + 1)},
                       {"position", {0, 0.06, TapeZ(i)}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2 * kTableHalfWidth, 0.12, 0.04}}},
                         {{"type", "CanEntrySlower"}}}}});
  }
  objects.push_back(match_parts::ReviveVolume(5, kCanStart));
  objects.push_back(match_parts::FlatArrow(0));
  objects.push_back({{"id", "launcher"},
                     {"name", "Launcher"},
                     {"components", {{{"type", "CanArrowThrower"}, {"arrowPanel", "@arrow"}}, {{"type", "FingerSelector"}}}}});
  return json{{"objects", objects}}.dump();
}

class TableSceneTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(TableSceneJson());
    camera::CameraRig::Main().SetPose({0, 1.2f, -1.6f}, Quaternion::Euler(30, 0, 0));
    can = engine().FindObjectOfType<Throwable>();
    thrower = engine().FindObjectOfType<CanArrowThrower>();
    spot = engine().FindObjectOfType<ThrowableReviveSpot>();
    arrow = engine().FindObjectOfType<ArrowWorldPanel>();
    ASSERT_TRUE(can && thrower && spot && arrow);
    body = can->Body();
    ASSERT_NE(body, nullptr);
    thrower->ProvideCan(can);
    can->onCanStop.AddListener([this] { ++stops; });
    thrower->onRelease.AddListener([this] { ++releases; });
    engine().Step();  // first run: the can caches its rotation
  }

  Vector3 CanPosition() const { return can->transform().position(); }
  bool OffTable() const { return CanPosition().y < -0.5f; }

  Throwable* can = nullptr;
  CanArrowThrower* thrower = nullptr;
  ThrowableReviveSpot* spot = nullptr;
  ArrowWorldPanel* arrow = nullptr;
  physics3d::Rigidbody* body = nullptr;
  int stops = 0;
  int releases = 0;
};

}  // namespace cantoss::can_tests
