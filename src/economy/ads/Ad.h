#pragma once
// Ad: the description of one ad placement (interstitial, banner or rewarded video) as an ad
// network would use it. With no network connected the facade reads only
// externalShowValidation and alreadyLoaded; the rest is the network's configuration,
// carried for the day one is connected.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Event.h"

namespace cantoss {

struct Ad {
  using CantossSerializable = void;

  std::string placementID;
  std::string analyticPlacementID;
  bool useFrequency = true;
  int32_t adFrequency = 1;
  float delay = 0.0f;  // seconds
  int32_t callCount = 0;
  Event<> success;
  Event<> closed;
  bool shouldReward = false;
  bool alreadyClosed = false;
  // Set by code, never by scene data: answers false to veto a show.
  std::function<bool()> externalShowValidation;
  // The banner is shown only once one has loaded; nothing loads one without a network.
  bool alreadyLoaded = false;
};

}  // namespace cantoss
