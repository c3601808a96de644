#pragma once
// The listener list of one event-bus identifier. It is the engine's Event: callbacks are
// identified by receiver and method (two callbacks built separately for the same pair are
// equal, and removing one removes every equal entry), run in the order added (a callback
// added twice runs twice), a dispatch goes over the list as it was when it began (changes
// made by listeners show from the next dispatch), and entries whose receiver has been
// destroyed are skipped.
#include "platform/engine/Event.h"
#include "services/events/BaseEvent.h"

namespace cantoss {

using EventStr = Event<BaseEvent&>;

}  // namespace cantoss
