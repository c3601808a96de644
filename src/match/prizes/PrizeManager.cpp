#include "match/prizes/PrizeManager.h"

#include "match/prizes/LookAtConstraint.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Random.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/RigidbodyChaser.h"

namespace cantoss {

namespace {

// The main camera's transform: the render camera tagged "MainCamera", else whatever the
// camera rig sees through; nullptr in a scene without either.
Transform* MainCameraTransform() {
  if (render::Camera* main = render::Camera::main()) return &main->transform();
  return camera::CameraRig::Main().boundTransform();
}

}  // namespace

void PrizeManager::Spawn(const LevelsData::Data& data) {
  if (_hasSpawnedOnce) return;
  ConstraintSource cameraSource;
  cameraSource.sourceTransform = Ref<Transform>(MainCameraTransform());
  cameraSource.weight = 1.0f;
  // Loaded tables are checked against the same bound; one made in code is held to it here,
  // so no record can fill memory with prizes.
  int32_t budget = kMaxPrizesPerLevel;
  const int32_t copies = data.CopiesPerPrize();
  for (const std::string& id : data.PrizeTypes) {
    for (int32_t i = 0; i < copies && budget > 0; ++i, --budget) SpawnOne(id, cameraSource);
  }
  if (!enabledPrizes.empty()) _hasSpawnedOnce = true;
}

void PrizeManager::SpawnOne(const std::string& id, const ConstraintSource& cameraSource) {
  const RewardsDatabase* database = rewardsDatabase.get();
  if (database == nullptr) return;
  Prize* prize = database->SpawnPrize(id, RandomSpawnPoint());
  if (prize == nullptr) return;
  prize->ProvideLookAtConstraint(cameraSource);
}

Vector3 PrizeManager::RandomSpawnPoint() const {
  const float r1 = Random::value(), r2 = Random::value(), r3 = Random::value();
  const Vector3 offset(spawnArea.x * (r1 - 0.5f), spawnArea.y * (r2 - 0.5f), spawnArea.z * (r3 - 0.5f));
  return transform().position() + offset;
}

// The chaser is stopped here rather than left to the drag updater's next input phase: in
// between, a physics step would pull the prize back towards the finger's last point.
void PrizeManager::PutBack(Prize& prize) {
  if (prize.IsCollected()) return;
  if (touch::FingerSelectable* selectable = prize.selectableByFinger.get()) selectable->Deselect();
  if (touch::RigidbodyChaser* chaser = prize.chaseRigidbody.get()) chaser->StopChasing();
  prize.transform().SetPosition(RandomSpawnPoint());
  if (physics3d::Rigidbody* body = prize.rigidBody.get()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

void PrizeManager::ShrinkAndDestroyUncollected() {
  // Prizes leave the list only when destroyed (after their tween), but a copy keeps the
  // walk safe from anything a prize does when told.
  const std::vector<Ref<Prize>> prizes = enabledPrizes;
  for (const Ref<Prize>& ref : prizes) {
    Prize* prize = ref.get();
    if (prize == nullptr || prize->IsCollected()) continue;
    prize->ShrinkAndDestroy(0.2f, 0.35f, 0.65f);
  }
}

namespace {

// The manager's own field. In a match scene its rewards database is also held against the
// level table and the tapes, by a check the match controller adds to this type: the table
// and the tapes are the controller's, above this folder.
std::string CheckSpawnArea(const PrizeManager& manager) {
  const Vector3& area = manager.spawnArea;
  return check::First({check::AtLeast("spawnArea.x", area.x, 0), check::AtLeast("spawnArea.y", area.y, 0),
                       check::AtLeast("spawnArea.z", area.z, 0)});
}

}  // namespace

CANTOSS_TYPE(PrizeManager) {
  t.Base<Component>();
  t.Check(&CheckSpawnArea);
  t.Field("rewardsDatabase", &PrizeManager::rewardsDatabase);
  t.Field("spawnArea", &PrizeManager::spawnArea);
  t.Method("ShrinkAndDestroyUncollected", &PrizeManager::ShrinkAndDestroyUncollected);
}

}  // namespace cantoss
