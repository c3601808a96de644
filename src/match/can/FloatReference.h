#pragma once
// Tuning values that designers either type in place or share through a data asset: the
// launcher's force and fan, the can's stop speed. A FloatVariable asset is read live, so a
// change to it (an upgrade bought in the shop) reaches every reference at once.
//
//   FloatReference maxThrowForce{14.0f};              // a constant
//   {"useConstant": false, "variable": "tuning/throw_force.json"}   // scene data, shared
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace cantoss {

// The empty base of the game's small value assets.
class DescriptionBaseSO : public DataAsset {};

class FloatVariable : public DescriptionBaseSO {
 public:
  float Value = 0.0f;
};

class IntVariable : public DescriptionBaseSO {
 public:
  int32_t Value = 0;
};

struct FloatReference {
  using CantossSerializable = void;

  FloatReference() = default;
  explicit FloatReference(float constant) : constantValue(constant) {}

  bool useConstant = true;
  float constantValue = 0.0f;
  Ref<FloatVariable> variable;

  // The constant, or the shared asset's value. A reference told to use an asset that is
  // not there reads its constant rather than failing mid-throw.
  float Value() const {
    if (useConstant) return constantValue;
    const FloatVariable* v = variable.get();
    return v != nullptr ? v->Value : constantValue;
  }
};

}  // namespace cantoss
