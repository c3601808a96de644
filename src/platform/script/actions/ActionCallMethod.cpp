/*
 * Calls a registered method by name on a scene object or one of its components, with an argument
 * read from data. The codec chooses the argument's stored type from its JSON form, and Validate
 * checks component, method and argument against TypeRegistry. InstantExecute looks up the receiver
 * on each run and returns true even when there is nothing to call.
 */
#include "platform/script/actions/ActionCallMethod.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss {

template <>
struct FieldCodec<script::MethodArgument> {
  // The JSON form decides the stored type: 3 becomes an int32_t, 3.0 a float. Fits later tests
  // that type.
  static std::string Read(const nlohmann::json& j, script::MethodArgument& v, LoadContext& ctx) {
    if (j.is_boolean()) v.value = j.get<bool>();
    else if (j.is_number_integer() || j.is_number_unsigned()) {
      int32_t i = 0;
      // A number the int32_t codec refuses returns its error and leaves v unchanged.
      if (std::string e = FieldCodec<int32_t>::Read(j, i, ctx); !e.empty()) return e;
      v.value = i;
    } else if (j.is_number_float()) v.value = j.get<float>();
    else if (j.is_string()) v.value = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("object")) {
      // The callback writes through this pointer, so v must stay in place until ResolveReference
      // has run it.
      MethodArg* slot = &v.value;
      return ResolveReference(j["object"], typeid(GameObject), ctx, [slot](Object* o) {
        *slot = Ref<Object>(o);
        return true;
      });
    } else {
      return "expected true, a number, a string or {\"object\": \"@id\"}, got " + j.dump().substr(0, 60);
    }
    return {};
  }
};

namespace script {

namespace {

const TypeInfo* TargetType(const std::string& component) {
  // An empty component name means the method belongs to the GameObject itself.
  return TypeRegistry::Get().Find(component.empty() ? std::string_view("GameObject") : std::string_view(component));
}

bool Fits(MethodInfo::Arg kind, const MethodArg& arg) {
  switch (kind) {
    case MethodInfo::Arg::None: return std::holds_alternative<std::monostate>(arg);
    case MethodInfo::Arg::Bool: return std::holds_alternative<bool>(arg);
    case MethodInfo::Arg::Int: return std::holds_alternative<int32_t>(arg);
    // A float parameter also takes a whole number, so data may say 2 for 2.0; an Int parameter
    // does not take 2.0.
    case MethodInfo::Arg::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int32_t>(arg);
    case MethodInfo::Arg::String: return std::holds_alternative<std::string>(arg);
    // An empty argument fits too, so the method can be called with no object.
    case MethodInfo::Arg::Object: return std::holds_alternative<Ref<Object>>(arg) || std::holds_alternative<std::monostate>(arg);
  }
  return false;
}

}  // namespace

bool ActionCallMethod::InstantExecute(GameObject* target, const ActionSequence&, int) {
  GameObject* go = object.Get(target);
  const TypeInfo* type = TargetType(component);
  if (go == nullptr || type == nullptr) return true;
  Object* receiver = go;
  if (!component.empty()) {
    receiver = nullptr;
    for (const auto& c : go->components()) {
      // IsA lets a derived component match. The first match in component order gets the call, and
      // one being destroyed is passed over.
      if (!c->isDestroying() && c->typeInfo() != nullptr && c->typeInfo()->IsA(*type)) {
        receiver = c.get();
        break;
      }
    }
  }
  if (receiver == nullptr) {
    Debug::LogWarning("Action list '" + gameObject().name() + "': '" + go->name() + "' has no " + component +
                      " to call " + method + " on");
    return true;
  }
  CallMethod(*receiver, method, argument.value);
  return true;
}

std::string ActionCallMethod::Validate(int, int) const {
  const TypeInfo* type = TargetType(component);
  if (type == nullptr) return "component: unknown type \"" + component + "\"";
  // InstantExecute searches only the object's components, so another kind of type is refused here.
  if (!component.empty() && type->kind != TypeInfo::Kind::Component) return "component: \"" + component + "\" is not a component";
  const MethodInfo* m = type->FindMethod(method);
  if (m == nullptr) return "method: " + type->name + " registers no method \"" + method + "\"";
  if (!Fits(m->arg, argument.value)) return "argument: does not fit " + type->name + "." + method;
  return {};
}

CANTOSS_TYPE(ActionCallMethod) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionCallMethod");
  t.Field("object", &ActionCallMethod::object);
  t.Field("component", &ActionCallMethod::component);
  t.Field("method", &ActionCallMethod::method);
  t.Field("argument", &ActionCallMethod::argument);
}

}  // namespace script

}  // namespace cantoss
