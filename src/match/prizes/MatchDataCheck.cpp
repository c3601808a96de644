#include "match/prizes/MatchDataCheck.h"

#include <limits>

#include "match/can/Throwable.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/CapsuleCollider.h"
#include "platform/physics3d/CylinderCollider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/SphereCollider.h"

namespace cantoss {

namespace {

std::string Name(const DataAsset& asset) { return asset.assetPath().empty() ? asset.name() : asset.assetPath(); }

// The bodies a match moves, the can and the prizes, and their shapes. The physics layer
// makes something of any value (a mass of 0 weighs 1e-7 kg, a radius of 0 is a point), but
// a can like that slides through the table or never counts as stopped, so the match asks
// for more than the physics does; other bodies keep the physics' own tolerance.
bool MovedByTheMatch(const Component& part) {
  const GameObject& go = part.gameObject();
  return go.GetComponent<Throwable>() != nullptr || go.GetComponentInParent<Prize>() != nullptr;
}

std::string CheckMovedBody(const physics3d::Rigidbody& body) {
  if (!MovedByTheMatch(body)) return {};
  return check::First({check::Within("mass", body.mass, 1e-4, 1e4), check::Within("drag", body.drag, 0, 1e4),
                       check::Within("angularDrag", body.angularDrag, 0, 1e4)});
}

std::string CheckMovedSurface(const physics3d::Collider& c) {
  if (!MovedByTheMatch(c)) return {};
  return check::First({check::Within("friction", c.friction, 0, 100), check::Within("bounciness", c.bounciness, 0, 1)});
}

std::string CheckMovedSphere(const physics3d::SphereCollider& c) {
  return MovedByTheMatch(c) ? check::Within("radius", c.radius, 1e-4, 100) : std::string();
}

std::string CheckMovedCylinder(const physics3d::CylinderCollider& c) {
  if (!MovedByTheMatch(c)) return {};
  return check::First({check::Within("radius", c.radius, 1e-4, 100), check::Within("height", c.height, 1e-4, 100)});
}

std::string CheckMovedCapsule(const physics3d::CapsuleCollider& c) {
  if (!MovedByTheMatch(c)) return {};
  return check::First({check::Within("radius", c.radius, 1e-4, 100), check::Within("height", c.height, 0, 100)});
}

[[maybe_unused]] const bool kBodyChecks = AddTypeCheck(&CheckMovedBody) && AddTypeCheck(&CheckMovedSurface) &&
                                          AddTypeCheck(&CheckMovedSphere) && AddTypeCheck(&CheckMovedCylinder) &&
                                          AddTypeCheck(&CheckMovedCapsule);

}  // namespace

std::string CheckMatchData(const LevelsData& levels, const RewardsDatabase& rewards, int32_t tapeCount) {
  const std::string file = Name(levels);
  for (size_t i = 0; i < levels.levels.size(); ++i) {
    const LevelsData::Data& level = levels.levels[i];
    const std::string at = file + ": levels: [" + std::to_string(i) + "]: ";
    if (level.PrizeSlotCount > tapeCount) {
      return at + "PrizeSlotCount: " + std::to_string(level.PrizeSlotCount) + " slots to fill, but the scene has " +
             std::to_string(tapeCount) + (tapeCount == 1 ? " tape" : " tapes");
    }
    // Every prize a match can put on the table is on it at the start; a side wins at most
    // all of them.
    const int64_t copies = level.CopiesPerPrize();
    int64_t worth = 0;
    for (size_t k = 0; k < level.PrizeTypes.size(); ++k) {
      const RewardData* record = rewards.Find(level.PrizeTypes[k]);
      if (record == nullptr) {
        return at + "PrizeTypes: [" + std::to_string(k) + "]: no prize \"" + level.PrizeTypes[k] + "\" in " + Name(rewards);
      }
      worth += copies * static_cast<int64_t>(record->ItemValue);
      if (worth > std::numeric_limits<int32_t>::max()) {
        return at + "PrizeTypes: the prizes of this level are worth more than " +
               std::to_string(std::numeric_limits<int32_t>::max()) + " in all (the wealth counters would wrap)";
      }
    }
  }
  return {};
}

}  // namespace cantoss
