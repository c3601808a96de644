/*
 * Reads JSON values into typed fields, reporting failure as a returned text and success as an
 * empty string. Plain values, lists, structs and asset paths are handled at once. References to
 * objects in the same file, and the targets of wired calls, are only parsed at first and queued on
 * the LoadContext, because the object named may come later in the file. RunDeferred settles that
 * queue, so it has to run after the objects have been added and before anything relies on those
 * references. CallWiring later uses the entries that were settled this way.
 */
#include "platform/engine/FieldCodec.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace cantoss {

using nlohmann::json;

// Returns nullptr for an unknown id. AddObject uses emplace, so if two objects share an id the
// first one added is the one found here.
GameObject* LoadContext::FindObject(std::string_view id) const {
  auto it = _ids.find(std::string(id));
  return it == _ids.end() ? nullptr : it->second;
}

// Runs the queued fix-ups in the order they were deferred and stops at the first that fails. The
// place reported is the one stored by Defer, since the context's current path no longer points at
// the reference.
std::string LoadContext::RunDeferred() {
  for (auto& f : _fixups) {
    std::string e = f.run();
    if (!e.empty()) return DataError(std::move(e), file(), f.where).ToString();
  }
  _fixups.clear();
  return {};
}

Object* LoadContext::LoadAsset(std::string_view path, const TypeInfo* expected, std::string& error) {
  // Templates have their own loader, so they are told apart by C++ type before the general asset
  // path is tried.
  if (expected != nullptr && expected->type == std::type_index(typeid(Template))) {
    return Resources::LoadTemplate(path, &error);
  }
  return Resources::LoadAsset(path, expected, &error);
}

std::string FieldCodec<bool>::Read(const json& j, bool& v, LoadContext&) {
  // No conversion is attempted: 1 or "true" is refused, and v keeps its earlier value.
  if (!j.is_boolean()) return "expected true or false, got " + JsonPreview(j);
  v = j.get<bool>();
  return {};
}

std::string FieldCodec<std::string>::Read(const json& j, std::string& v, LoadContext&) {
  if (!j.is_string()) return "expected a string, got " + JsonPreview(j);
  v = j.get<std::string>();
  return {};
}

namespace detail {

// Reads any integer width through one 64-bit slot. A negative number is stored as its two's
// complement bits, so -1 comes out as 18446744073709551615 and the caller has to cast back to its
// signed type. A min below zero marks the target as signed. Floats without a fraction are
// accepted: 3.0 reads as 3, 3.5 is refused.
std::string ReadWholeNumber(const json& j, int64_t min, uint64_t max, uint64_t& out) {
  if (!j.is_number()) return "expected a whole number, got " + JsonPreview(j);
  const double d = j.get<double>();
  if (j.is_number_float() && (std::floor(d) != d || !std::isfinite(d))) return "expected a whole number, got " + JsonPreview(j);
  // Tested before is_number_integer, which is true for unsigned values too; reading those as
  // int64_t would turn numbers above 2^63 - 1 negative.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > max) return "number out of range: " + JsonPreview(j);
    out = u;
    return {};
  }
  if (j.is_number_integer()) {
    const auto i = j.get<int64_t>();
    // The cast to unsigned is made for positive values only; a negative one would become huge and
    // fail against max. With min 0 every negative number stops at the first test.
    if (i < min || (i > 0 && static_cast<uint64_t>(i) > max)) return "number out of range: " + JsonPreview(j);
    out = static_cast<uint64_t>(i);
    return {};
  }
  // 2^63 (2^64 unsigned) compares equal to the largest value as a double, yet does not fit.
  const double limit = min < 0 ? 9223372036854775808.0 : 18446744073709551616.0;
  if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= limit) return "number out of range: " + JsonPreview(j);
  // A negative double goes through int64_t first, because converting it straight to an unsigned
  // type is undefined.
  out = min < 0 ? static_cast<uint64_t>(static_cast<int64_t>(d)) : static_cast<uint64_t>(d);
  return {};
}

std::string ReadRealNumber(const json& j, double max, double& out) {
  if (!j.is_number()) return "expected a number, got " + JsonPreview(j);
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > max) return "number out of range: " + JsonPreview(j);
  out = d;
  return {};
}

// Fills a list whose element type is unknown here, through the two callbacks. The list is resized
// once up front, so readAt can address items by index. On failure the items already read stay in
// the list.
std::string ReadList(const json& j, void* list, ResizeList resize, ReadListItem readAt, LoadContext& ctx) {
  if (!j.is_array()) return "expected a list, got " + JsonPreview(j);
  resize(list, j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // A null item keeps whatever the resize left in that slot.
    if (j[i].is_null()) continue;
    std::string e;
    {
      auto item = ctx.Enter("[" + std::to_string(i) + "]");
      e = readAt(j[i], list, i, ctx);
    }
    if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
  }
  return {};
}

}  // namespace detail

// Accepts a number or a registered member name. Numbers are not compared with the member list, so
// a value without a name is taken as it is. Names must match exactly, including case; an unknown
// one gets the list of valid names in its error.
std::string ReadEnumValue(const json& j, std::type_index type, int64_t& out) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    out = j.get<int64_t>();
    return {};
  }
  if (j.is_string()) {
    if (const auto* members = TypeRegistry::Get().EnumMembers(type)) {
      const auto s = j.get<std::string>();
      for (const auto& [name, value] : *members) {
        if (name == s) {
          out = value;
          return {};
        }
      }
      std::string names;
      for (const auto& m : *members) names += (names.empty() ? "" : ", ") + m.first;
      return "unknown member \"" + s + "\" (one of: " + names + ")";
    }
  }
  return "expected a member number or name, got " + JsonPreview(j);
}

// Takes either a list or an object with the given names and leaves the number of values read in
// count. On failure out may be partly written, which is why the codecs below read into a local
// array and assign only on success.
std::string ReadFloats(const json& j, const char* const* names, int minCount, int maxCount, float* out, int& count) {
  count = 0;
  if (j.is_array()) {
    if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
      return "expected " + std::to_string(minCount) + (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
             " numbers, got " + JsonPreview(j);
    }
    for (const auto& v : j) {
      if (!v.is_number()) return "expected numbers, got " + JsonPreview(j);
      // The range is checked as a double, before narrowing: 1e39 fits a double but not a float.
      if (!FitsFloatingPoint<float>(v.get<double>())) return "number out of range: " + JsonPreview(v);
      out[count++] = v.get<float>();
    }
    return {};
  }
  if (j.is_object()) {
    for (int i = 0; i < maxCount; ++i) {
      auto it = j.find(names[i]);
      // Names are filled in order, so only trailing ones may be left out. Reading stops at the
      // first absent optional name.
      if (it == j.end()) {
        if (i < minCount) return std::string("missing \"") + names[i] + "\" in " + JsonPreview(j);
        break;
      }
      if (!it->is_number()) return std::string("\"") + names[i] + "\" must be a number";
      if (!FitsFloatingPoint<float>(it->get<double>())) return std::string("\"") + names[i] + "\": number out of range: " + JsonPreview(*it);
      out[count++] = it->get<float>();
    }
    // Catches extra or misspelt names. For a quaternion, {"x", "y", "z", "q"} reads three values
    // but has four members, so it is refused.
    if (static_cast<int>(j.size()) != count) return "unexpected member in " + JsonPreview(j);
    return {};
  }
  return "expected a list of numbers, got " + JsonPreview(j);
}

namespace {
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
}  // namespace

std::string FieldCodec<Vector2>::Read(const json& j, Vector2& v, LoadContext&) {
  float f[2];
  int n;
  std::string e = ReadFloats(j, kXyzw, 2, 2, f, n);
  if (e.empty()) v = Vector2{f[0], f[1]};
  return e;
}

std::string FieldCodec<Vector3>::Read(const json& j, Vector3& v, LoadContext&) {
  float f[3];
  int n;
  std::string e = ReadFloats(j, kXyzw, 3, 3, f, n);
  if (e.empty()) v = Vector3{f[0], f[1], f[2]};
  return e;
}

std::string FieldCodec<Vector4>::Read(const json& j, Vector4& v, LoadContext&) {
  float f[4];
  int n;
  std::string e = ReadFloats(j, kXyzw, 4, 4, f, n);
  if (e.empty()) v = Vector4{f[0], f[1], f[2], f[3]};
  return e;
}

std::string FieldCodec<Quaternion>::Read(const json& j, Quaternion& v, LoadContext&) {
  float f[4];
  int n;
  std::string e = ReadFloats(j, kXyzw, 3, 4, f, n);
  if (!e.empty()) return e;
  // The count decides the meaning: three numbers are Euler angles, four are the raw x, y, z, w
  // components. [0, 90, 0] therefore becomes Euler(0, 90, 0).
  v = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]};
  return {};
}

std::string FieldCodec<Color>::Read(const json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    if (!ColorUtility::TryParseHtmlString(j.get<std::string>(), v)) return "not a colour: " + JsonPreview(j);
    return {};
  }
  float f[4] = {0, 0, 0, 1};
  int n;
  std::string e = ReadFloats(j, kRgba, 3, 4, f, n);
  // Alpha is optional and defaults to opaque, so [1, 0, 0] gives (1, 0, 0, 1).
  if (e.empty()) v = Color{f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
  return e;
}

// Splits a reference into object id and optional component name. "@door/Hinge" gives "door" and
// "Hinge", as does {"ref": "door", "component": "Hinge"}; "@door" leaves component empty. False
// means the value is not a reference, and the outputs should then be ignored.
bool ParseObjectReference(const json& value, std::string& id, std::string& component) {
  if (value.is_string()) {
    const auto s = value.get<std::string>();
    if (s.size() < 2 || s[0] != '@') return false;
    const auto slash = s.find('/');
    id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    component = slash == std::string::npos ? "" : s.substr(slash + 1);
    return true;
  }
  if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
    id = value["ref"].get<std::string>();
    component.clear();
    if (auto it = value.find("component"); it != value.end()) {
      if (!it->is_string()) return false;
      component = it->get<std::string>();
    }
    return true;
  }
  return false;
}

// Sorts the value into object reference or asset path by the target type and the JSON form. Assets
// are loaded and assigned immediately; object references are deferred, so an empty result for them
// only means the syntax was accepted. The assign callback does the final type test by returning
// false. Null succeeds without calling it, leaving the field as it was.
std::string ResolveReference(const json& j, const std::type_info& target, LoadContext& ctx,
                             std::function<bool(Object*)> assign) {
  if (j.is_null()) return {};
  const TypeInfo* targetType = TypeRegistry::Get().Find(target);
  const bool wantsGameObject = std::type_index(target) == std::type_index(typeid(GameObject));
  const bool wantsTemplate = std::type_index(target) == std::type_index(typeid(Template));
  const bool wantsAsset =
      !wantsGameObject && (wantsTemplate || (targetType != nullptr && targetType->kind == TypeInfo::Kind::Asset));

  std::string id, component;
  if (ParseObjectReference(j, id, component)) {
    if (wantsAsset) return "expected an asset path, got an object reference " + JsonPreview(j);
    std::string componentName = component;
    // Everything is captured by value except the context, which must therefore stay alive and in
    // place until RunDeferred has finished.
    ctx.Defer([&ctx, id, componentName, wantsGameObject, targetType, assign]() -> std::string {
      GameObject* go = ctx.FindObject(id);
      if (go == nullptr) return "no object with id \"" + id + "\" in this file";
      if (wantsGameObject) {
        assign(go);
        return {};
      }
      const TypeInfo* want = targetType;
      // A component named in the reference replaces the field's own type in the search; assign
      // still has to accept the result.
      if (!componentName.empty()) {
        want = TypeRegistry::Get().Find(componentName);
        if (want == nullptr) return "unknown component type \"" + componentName + "\"";
      }
      for (const auto& c : go->components()) {
        const TypeInfo* have = c->typeInfo();
        // Without a registered type to compare, each component is offered to assign and the first
        // one accepted wins.
        const bool typeMatches = want == nullptr || (have != nullptr && have->IsA(*want));
        if (typeMatches && assign(c.get())) return {};
      }
      if (want == nullptr) return "object \"" + id + "\" has no component of the field's type";
      return "object \"" + id + "\" has no " + want->name + " component";
    });
    return {};
  }
  // A reference to any engine object (a driven member's target) may name a data asset.
  const bool anyObject = std::type_index(target) == std::type_index(typeid(Object));
  if (j.is_string()) {
    if (!wantsAsset && !anyObject) return "expected an object reference (\"@id\" or {\"ref\": id}), got " + JsonPreview(j);
    std::string error;
    // Template goes to its loader directly, as targetType is null when the type is not registered
    // and LoadAsset could not recognise it then.
    Object* asset = wantsTemplate ? static_cast<Object*>(Resources::LoadTemplate(j.get<std::string>(), &error))
                                  : ctx.LoadAsset(j.get<std::string>(), targetType, error);
    if (asset == nullptr) return error;
    if (!assign(asset)) return "the asset at " + JsonPreview(j) + " is not of the field's type";
    return {};
  }
  return "expected a reference, got " + JsonPreview(j);
}

// Builds one entry per list item and passes it to add before its target and method are known. The
// entry is shared with the deferred step, which fills in both later, so the receiver must keep the
// same object and not a copy. Entries before a faulty item have already been added when the error
// returns.
std::string ReadWiring(const json& j, LoadContext& ctx, std::function<void(std::shared_ptr<WiringEntry>)> add) {
  if (!j.is_array()) return "expected a list of {\"target\", \"method\"} entries, got " + JsonPreview(j);
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
      return at + "expected {\"target\": reference, \"method\": name}, got " + JsonPreview(e);
    }
    for (const auto& [key, _] : e.items()) {
      if (key != "target" && key != "method" && key != "arg") return at + "unknown member \"" + key + "\"";
    }
    auto entry = std::make_shared<WiringEntry>();
    if (auto it = e.find("arg"); it != e.end()) {
      // Set for a null "arg" as well, so an explicit null replaces the event's argument with an
      // empty one, while leaving "arg" out lets the event's argument through.
      entry->hasFixedArg = true;
      const json& a = *it;
      if (a.is_boolean()) entry->fixedArg = a.get<bool>();
      else if (a.is_number_integer() || a.is_number_unsigned()) entry->fixedArg = a.get<int32_t>();
      else if (a.is_number_float()) entry->fixedArg = a.get<float>();
      else if (a.is_string()) entry->fixedArg = a.get<std::string>();
      else if (a.is_null()) entry->fixedArg = std::monostate{};
      else return at + "\"arg\" must be a bool, number or string";
    }
    std::string id, component;
    if (!ParseObjectReference(e["target"], id, component)) return at + "\"target\" must be an object reference";
    const std::string method = e["method"].get<std::string>();
    ctx.Defer([&ctx, entry, id, component, method, at]() -> std::string {
      GameObject* go = ctx.FindObject(id);
      if (go == nullptr) return at + "no object with id \"" + id + "\" in this file";
      Object* target = nullptr;
      const TypeInfo* type = nullptr;
      // No component name, or "GameObject", aims the call at the object itself.
      if (component.empty() || component == "GameObject") {
        target = go;
        type = TypeRegistry::Get().Find(typeid(GameObject));
      } else {
        const TypeInfo* want = TypeRegistry::Get().Find(component);
        if (want == nullptr) return at + "unknown component type \"" + component + "\"";
        for (const auto& c : go->components()) {
          if (c->typeInfo() != nullptr && c->typeInfo()->IsA(*want)) {
            target = c.get();
            // The component's actual type is kept rather than the one asked for, so methods
            // registered on a derived type can be found.
            type = c->typeInfo();
            break;
          }
        }
        if (target == nullptr) return at + "object \"" + id + "\" has no " + component + " component";
      }
      const MethodInfo* m = type != nullptr ? type->FindMethod(method) : nullptr;
      if (m == nullptr) return at + "no method \"" + method + "\" on " + (type != nullptr ? type->name : component);
      entry->target = Ref<Object>(target);
      entry->method = m;
      return {};
    });
    add(std::move(entry));
  }
  return {};
}

// Does nothing while an entry is unsettled or once its target reference reads as null. A fixed
// argument takes precedence over the one the event supplies. An argument the method cannot take is
// logged, and the caller carries on.
void CallWiring(const WiringEntry& entry, const MethodArg& eventArg) {
  Object* target = entry.target.get();
  if (target == nullptr || entry.method == nullptr) return;
  const MethodArg& arg = entry.hasFixedArg ? entry.fixedArg : eventArg;
  if (!entry.method->call(target, arg)) {
    Debug::LogError("Wired call of '" + entry.method->name + "' on '" + target->name() + "' got an argument it cannot take");
  }
}

namespace detail {

// Reads each JSON member into the field of that name, writing straight into obj, so fields read
// before an error keep their new values. Fields that are absent or null keep what obj already
// held.
std::string ReadStructFields(const TypeInfo& type, void* obj, const json& j, LoadContext& ctx) {
  if (!j.is_object()) return "expected {fields...} for " + type.name + ", got " + JsonPreview(j);
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* f = type.FindField(key);
    if (f == nullptr) return "unknown field \"" + key + "\" of " + type.name;
    if (value.is_null()) continue;
    std::string e;
    {
      auto field = ctx.Enter(key);
      e = f->read(obj, value, ctx);
    }
    if (!e.empty()) return key + ": " + e;
  }
  // The registered checks run last because they may compare several fields; they also run for an
  // empty {}, covering the defaults.
  return type.RunChecks(obj, CheckScope{});
}

const TypeInfo* RequireRegistered(const std::type_info& type) { return TypeRegistry::Get().Find(type); }

}  // namespace detail

}  // namespace cantoss
