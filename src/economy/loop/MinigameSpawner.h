#pragma once
// Makes the object templates of a list one after the other, each time its named event is
// dispatched: 0, 1, 2, 0, ... An entry needs at least one template (refused at load).
// The subscriptions end with the component.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

class MinigameSpawner : public Component {
 public:
  struct MiniGameData {
    using CantossSerializable = void;
    std::vector<TemplateRef> templates;
    std::string spawnEventName;
    int32_t _currentMiniGameIndex = 0;
  };

  std::vector<MiniGameData> miniGames;

  // What one event of entry does: the template at the index is made, the index moves on.
  void Spawn(size_t entry);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<ListenerId> _subscriptions;
};

}  // namespace cantoss
