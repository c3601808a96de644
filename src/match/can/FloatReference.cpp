/*
 * Registers the value assets and the reference type that reads them, so that scene data can fill
 * their fields by name.
 */
#include "match/can/FloatReference.h"

#include "platform/engine/Registration.h"

namespace cantoss {

CANTOSS_TYPE(DescriptionBaseSO) {}

CANTOSS_TYPE(FloatVariable) {
  t.Base<DescriptionBaseSO>();
  t.Field("Value", &FloatVariable::Value);
  t.Member("Value", &FloatVariable::Value);  // upgrades drive it
}

CANTOSS_TYPE(IntVariable) {
  t.Base<DescriptionBaseSO>();
  t.Field("Value", &IntVariable::Value);
  t.Member("Value", &IntVariable::Value);
}

// Scene data writes these names as its keys, so renaming a string here cuts existing data off from
// its field.
CANTOSS_TYPE(FloatReference) {
  t.Field("useConstant", &FloatReference::useConstant);
  t.Field("constantValue", &FloatReference::constantValue);
  t.Field("variable", &FloatReference::variable);
  t.Member("useConstant", &FloatReference::useConstant);
  t.Member("constantValue", &FloatReference::constantValue);
  t.Member("variable", &FloatReference::variable);
}

}  // namespace cantoss
