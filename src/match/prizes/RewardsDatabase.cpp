#include "match/prizes/RewardsDatabase.h"

#include "match/levels/TemplateRefCheck.h"
#include "match/prizes/Prize.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

const RewardData* RewardsDatabase::Find(const std::string& id) const {
  for (const RewardData& record : rewards) {
    if (record.ID == id) return &record;
  }
  return nullptr;
}

Prize* RewardsDatabase::SpawnPrize(const std::string& id, Vector3 worldPosition) const {
  const RewardData* record = Find(id);
  if (record == nullptr) return nullptr;
  GameObject* copy = record->RewardTemplate.InstantiateTemplate(worldPosition);
  // The template's own stored position is ignored: the prize goes exactly where asked.
  if (copy != nullptr) copy->transform().SetPosition(worldPosition);
  return Adopt(copy, *record);
}

Prize* RewardsDatabase::SpawnPrize(const std::string& id) const {
  const RewardData* record = Find(id);
  if (record == nullptr) return nullptr;
  return Adopt(record->RewardTemplate.InstantiateTemplate(), *record);
}

Prize* RewardsDatabase::Adopt(GameObject* copy, const RewardData& record) const {
  if (copy == nullptr) return nullptr;
  Prize* prize = copy->GetComponent<Prize>();
  if (prize == nullptr) {
    // A template that is no prize would sit in the box forever, unpickable: leave nothing.
    Debug::LogError("The reward template " + record.RewardTemplate.templateName + " of '" + record.ID +
                    "' has no Prize on its root object");
    Destroy(copy);
    return nullptr;
  }
  prize->Init(record);
  return prize;
}

namespace {

// A prize kind a level can name: an ID, a value a win can add up, and a template that
// builds into a prize (checked now, not when a match spawns it).
std::string CheckRewardData(const RewardData& record) {
  if (record.ID.empty()) return "ID: a prize kind needs an ID";
  if (std::string e = check::AtLeast("ItemValue", record.ItemValue, 0); !e.empty()) return e;
  return CheckTemplateRef("RewardTemplate", record.RewardTemplate, true, [&](GameObject& root) -> std::string {
    if (root.GetComponent<Prize>() != nullptr) return {};
    return record.RewardTemplate.templateName + " has no Prize on its root object";
  });
}

std::string CheckRewardsDatabase(const RewardsDatabase& database) {
  if (database.rewards.empty()) return "rewards: the database needs at least one prize kind";
  return {};
}

}  // namespace

CANTOSS_TYPE(RewardData) {
  t.Field("ID", &RewardData::ID);
  t.Field("RewardTemplate", &RewardData::RewardTemplate);
  t.Field("ItemValue", &RewardData::ItemValue);
  t.Check(&CheckRewardData);
}

CANTOSS_TYPE(RewardsDatabase) {
  t.Field("rewards", &RewardsDatabase::rewards);
  t.Check(&CheckRewardsDatabase);
}

}  // namespace cantoss
