#include "match/can/FloatReference.h"

#include "platform/engine/Registration.h"

namespace cantoss {

CANTOSS_TYPE(DescriptionBaseSO) {}

CANTOSS_TYPE(FloatVariable) {
  t.Base<DescriptionBaseSO>();
  t.Field("Value", &FloatVariable::Value);
}

CANTOSS_TYPE(IntVariable) {
  t.Base<DescriptionBaseSO>();
  t.Field("Value", &IntVariable::Value);
}

CANTOSS_TYPE(FloatReference) {
  t.Field("useConstant", &FloatReference::useConstant);
  t.Field("constantValue", &FloatReference::constantValue);
  t.Field("variable", &FloatReference::variable);
}

}  // namespace cantoss
