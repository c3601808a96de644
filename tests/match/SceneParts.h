#pragma once
// Scene objects that the match's test scenes build alike, as JSON for the scene loader.
#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace cantoss::match_parts {

// A wide trigger volume centred at centreZ, 3 m under the table: a can that falls off the
// table is revived at spawn.
inline nlohmann::json ReviveVolume(float centreZ, Vector3 spawn) {
  return {{"id", "revive"},
          {"name", "Revive Volume"},
          {"position", {0, -3, centreZ}},
          {"components",
           {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {30, 1, 40}}},
            {{"type", "ThrowableReviveSpot"}, {"spawnPosition", {spawn.x, spawn.y, spawn.z}}}}}};
}

// The aiming arrow, lying flat on the table at the can: its parent's x-y plane is the
// table. bodyHeight is the arrow's drawn length before any pull.
inline nlohmann::json FlatArrow(float bodyHeight) {
  return {{"id", "arrow"},
          {"name", "Arrow"},
          {"position", {0, 0.002, 0}},
          {"rotation", {90, 0, 0}},
          {"components", {{{"type", "ArrowWorldPanel"}, {"ArrowDirectionTransform", "@pivot"}, {"pullArrowTransform", "@body"}}}},
          {"children",
           {{{"id", "pivot"},
             {"name", "Pivot"},
             {"children",
              {{{"id", "body"},
                {"name", "Body"},
                {"components", {{{"type", "RectTransform"}, {"pivot", {0.5, 0}}, {"sizeDelta", {20, bodyHeight}}}}}}}}}}}};
}

}  // namespace cantoss::match_parts
