#pragma once
// The records the event bus hands to listeners and keeps in its pending queues.
//
// One dispatch shares one instance with every listener (a listener that changes
// GenericParams changes it for those after it). Typed events add one `argument` and, at
// construction, exactly one GenericParams entry under argumentName holding the argument as
// text: "True"/"False" for bool, decimal digits for int, the shortest text that reads back
// the same float ("0.1", "1e+20", "NaN", "Infinity"), the string itself, and for an object
// "name (full type name)".
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Object.h"

namespace cantoss {

class BaseEvent {
 public:
  using Params = std::map<std::string, std::string>;

  explicit BaseEvent(std::string identifier) : identifier(std::move(identifier)) {}
  virtual ~BaseEvent() = default;
  BaseEvent(const BaseEvent&) = default;
  BaseEvent& operator=(const BaseEvent&) = default;

  // The key under which the event is raised or queued.
  std::string identifier;

  // Free-form parameters; empty for a plain event. Overridable so that an event type may
  // compute or redirect its parameters.
  virtual Params& GenericParams() { return _genericParams; }
  virtual const Params& GenericParams() const { return _genericParams; }
  virtual void SetGenericParams(Params params) { _genericParams = std::move(params); }

 private:
  Params _genericParams;
};

class BoolEvent : public BaseEvent {
 public:
  BoolEvent(std::string identifier, bool argument, const std::string& argumentName);
  bool argument;
};

class IntEvent : public BaseEvent {
 public:
  IntEvent(std::string identifier, int32_t argument, const std::string& argumentName);
  int32_t argument;
};

class FloatEvent : public BaseEvent {
 public:
  FloatEvent(std::string identifier, float argument, const std::string& argumentName);
  float argument;
};

class StringEvent : public BaseEvent {
 public:
  StringEvent(std::string identifier, std::string argument, const std::string& argumentName);
  std::string argument;
};

// The argument must be present: its text is taken here, and a missing one throws
// std::invalid_argument. The argument is held weakly and reads empty once destroyed.
class ObjectEvent : public BaseEvent {
 public:
  ObjectEvent(std::string identifier, Object* argument, const std::string& argumentName);
  Ref<Object> argument;
};

// An object's own text form: "name (cantoss.TypeName)"; the type is the registered full
// name, or "cantoss.Object" for a class the registry does not know.
std::string ObjectText(const Object& object);

}  // namespace cantoss
