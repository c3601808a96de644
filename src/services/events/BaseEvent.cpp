/*
 * Fills in the typed events: each constructor hands the identifier to the base, keeps the argument
 * in its own field and adds the argument's text to the parameters. The text is taken once, so
 * changing the field afterwards does not update it.
 */
#include "services/events/BaseEvent.h"

#include <stdexcept>

#include "platform/engine/TypeRegistry.h"
#include "services/DebugLog.h"

namespace cantoss {

BoolEvent::BoolEvent(std::string id, bool a, const std::string& argumentName) : BaseEvent(std::move(id)), argument(a) {
  // A virtual call made during construction does not reach overrides in classes derived from
  // BoolEvent, so such a class does not see this entry pass through its own GenericParams.
  GenericParams().emplace(argumentName, ToLogText(a));
}

IntEvent::IntEvent(std::string id, int32_t a, const std::string& argumentName) : BaseEvent(std::move(id)), argument(a) {
  GenericParams().emplace(argumentName, ToLogText(a));
}

// Our float text is the shortest round-trip form (std::to_chars), which the general
// numeric format of the original matched for every value anyone looks at.
FloatEvent::FloatEvent(std::string id, float a, const std::string& argumentName) : BaseEvent(std::move(id)), argument(a) {
  GenericParams().emplace(argumentName, ToLogText(a));
}

StringEvent::StringEvent(std::string id, std::string a, const std::string& argumentName)
    : BaseEvent(std::move(id)), argument(std::move(a)) {
  // Reads the member because the parameter a has already been moved from.
  GenericParams().emplace(argumentName, argument);
}

ObjectEvent::ObjectEvent(std::string id, Object* a, const std::string& argumentName)
    : BaseEvent(std::move(id)), argument(a) {
  // Must come before ObjectText dereferences the pointer. The message uses the member identifier,
  // as id has been moved into the base.
  if (a == nullptr) throw std::invalid_argument("ObjectEvent '" + identifier + "' needs an argument");
  GenericParams().emplace(argumentName, ObjectText(*a));
}

std::string ObjectText(const Object& object) {
  const TypeInfo* type = TypeRegistry::Get().Find(typeid(object));
  return object.name() + " (" + (type != nullptr ? type->fullName : std::string("cantoss.Object")) + ")";
}

}  // namespace cantoss
