#pragma once
// Marker: a spot a character walks to, with the direction it faces on arrival (the
// marker's forward). The match has one per side beside the table.
#include "platform/engine/Component.h"

namespace cantoss::script {

class Marker final : public Component {
 public:
  // When set, an arriving character turns to the marker's forward; otherwise it keeps the
  // direction it walked in.
  bool faceMarkerDirection = true;
};

}  // namespace cantoss::script
