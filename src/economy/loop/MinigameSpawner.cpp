/*
 * Gives each entry of miniGames its own subscription, whose handler knows the entry by position
 * and passes it to Spawn. Spawn takes the template at the entry's index and steps the index round
 * the list, so entries rotate independently of each other. The ids in _subscriptions stand in the
 * order of miniGames, and OnDestroy pairs the two by position.
 */
#include "economy/loop/MinigameSpawner.h"

#include "platform/engine/Registration.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss {

void MinigameSpawner::Awake() {
  for (size_t i = 0; i < miniGames.size(); ++i) {
    // The handler captures the position and not a reference to the entry, which would dangle if
    // the vector reallocated.
    _subscriptions.push_back(
        script::EventDispatchManager::Subscribe(miniGames[i].spawnEventName, [this, i](GameObject*) { Spawn(i); }, this));
  }
}

void MinigameSpawner::OnDestroy() {
  if (!script::EventDispatchManager::IsExitingApplication()) {
    for (size_t i = 0; i < _subscriptions.size() && i < miniGames.size(); ++i) {
      script::EventDispatchManager::Unsubscribe(miniGames[i].spawnEventName, _subscriptions[i]);
    }
  }
  _subscriptions.clear();
}

void MinigameSpawner::Spawn(size_t entry) {
  if (entry >= miniGames.size()) return;
  MiniGameData& game = miniGames[entry];
  if (game.templates.empty()) return;  // refused at load; an entry made in code may lack them
  // The index is a public field and the list can shrink, so a value outside it starts again at the
  // first template.
  if (game._currentMiniGameIndex < 0 || static_cast<size_t>(game._currentMiniGameIndex) >= game.templates.size()) {
    game._currentMiniGameIndex = 0;
  }
  const TemplateRef& taken = game.templates[static_cast<size_t>(game._currentMiniGameIndex)];
  // With three templates, index 2 gives (2 + 1) % 3 = 0. Moving on before the template is made
  // means that an empty reference still uses up its turn.
  game._currentMiniGameIndex = (game._currentMiniGameIndex + 1) % static_cast<int32_t>(game.templates.size());
  if (taken.HasTemplate()) taken.InstantiateTemplate();
}

namespace {

std::string CheckEntry(const MinigameSpawner::MiniGameData& entry) {
  if (entry.templates.empty()) return "templates: an entry needs at least one template";
  if (entry.spawnEventName.empty()) return "spawnEventName: not set";
  return {};
}

}  // namespace

using MinigameSpawnerMiniGameData = MinigameSpawner::MiniGameData;

CANTOSS_TYPE(MinigameSpawnerMiniGameData) {
  t.Field("templates", &MinigameSpawner::MiniGameData::templates);
  t.Field("spawnEventName", &MinigameSpawner::MiniGameData::spawnEventName);
  t.Check(&CheckEntry);
}

CANTOSS_TYPE(MinigameSpawner) {
  t.Base<Component>();
  t.Field("miniGames", &MinigameSpawner::miniGames);
}

}  // namespace cantoss
