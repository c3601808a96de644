#pragma once
// PrizeManager: the scene's one prize spawner. At the start of a match it spawns the
// level's prizes at random points of a box centred on its own position, each with the
// camera as the source of its look-at constraint; when setup ends it has every prize not
// placed in a slot shrink away. It also keeps the list of every enabled prize (prizes add
// and remove themselves as they are enabled and disabled), and puts a prize back in the box
// when setup cannot go on with it where it is (dropped on a full slot, out of the finger's
// reach).
#include <vector>

#include "match/levels/LevelsData.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "services/LazySingleton.h"

namespace cantoss {

class Prize;
class RewardsDatabase;
struct ConstraintSource;

class PrizeManager : public LazySingleton<PrizeManager> {
 public:
  // Every currently enabled prize, in the order enabled.
  std::vector<Ref<Prize>> enabledPrizes;
  Ref<RewardsDatabase> rewardsDatabase;
  // Size of the spawn box in metres, centred on the manager's world position.
  Vector3 spawnArea = Vector3::one();

  // Spawns the level's prizes: one per listed ID, or ItemSpawnCount of each with
  // AllowDuplicates (kMaxPrizesPerLevel in all at most); unknown IDs spawn nothing (a
  // loaded level table cannot name one). Once prizes have been spawned, later calls do
  // nothing (a list that spawned nothing may try again).
  void Spawn(const LevelsData::Data& data);
  // Every enabled prize not standing in a slot shrinks away and is destroyed.
  void ShrinkAndDestroyUncollected();
  // Drops the prize back into the box from a random point of the spawn box, at rest and let
  // go of by any finger. Nothing for a prize standing in a slot.
  void PutBack(Prize& prize);

  bool hasSpawnedOnce() const { return _hasSpawnedOnce; }

 private:
  void SpawnOne(const std::string& id, const ConstraintSource& cameraSource);
  Vector3 RandomSpawnPoint() const;

  bool _hasSpawnedOnce = false;
};

}  // namespace cantoss
