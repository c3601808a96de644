#pragma once
// The registration macro CANTOSS_TYPE and its builder, and the field readers every
// registration needs, over the forward-declared JSON type: registering a component costs
// its .cpp this header, not the JSON library. The bodies that read JSON live in
// FieldCodec.cpp; FieldCodec.h is for the few files that read JSON themselves (loaders and
// the custom readers of other modules).
//
// JSON forms a field may take:
//   bool, numbers, strings           as themselves (integers must be whole and in range)
//   enumerations                     a number, or a member name when registered with t.Enum
//   Vector2/3/4                      [x, y(, z(, w))] or {"x":.., "y":.., ...}
//   Quaternion                       [x, y, z] Euler degrees, or [x, y, z, w]
//   Color                            [r, g, b(, a)] in 0..1, or "#RRGGBB(AA)"
//   Ref<GameObject>                  "@id" or {"ref": "id"}: an object of the same file
//   Ref<SomeComponent>               "@id" (the object's first SomeComponent), or
//                                    {"ref": "id", "component": "TypeName"}
//   Ref<SomeAsset>, Ref<Template>    "path/under/assets.json"
//   std::vector<X>                   [ X, ... ]
//   Event<...>                       [{"target": <ref>, "method": "Name", "arg": <value>}]
//                                    (no "arg": the event's own argument is passed on)
//   registered structs               {"field": value, ...}
//   null                             leaves the default
//
// A field type of another module declares its reader here the same way, in its own header,
// and defines it in its own .cpp:
//   template <> struct FieldCodec<particles::MinMaxCurve> {
//     static std::string Read(const nlohmann::json& j, particles::MinMaxCurve& v, LoadContext& ctx);
//   };
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Members.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/Math.h"

namespace cantoss {

class DataAsset;
class Template;
class LoadContext;  // FieldCodec.h

// What a registered check may look at besides its own object: the other objects of the
// file being loaded (a scene, or a template with its children), so that a check can hold
// parts of a scene against each other. Empty for data assets and structs. Valid only
// while the check runs.
class CheckScope {
 public:
  CheckScope() = default;
  explicit CheckScope(const std::vector<GameObject*>& objects) : _objects(&objects) {}

  // The first component of type C on any object of the file, or nullptr.
  template <class C>
  C* Find() const {
    if (_objects == nullptr) return nullptr;
    for (GameObject* go : *_objects) {
      if (go == nullptr) continue;
      if (C* c = go->GetComponent<C>()) return c;
    }
    return nullptr;
  }

 private:
  const std::vector<GameObject*>* _objects = nullptr;
};

// Parses a reference value into its object id and optional component type name.
// Returns false when the JSON is not a reference form.
bool ParseObjectReference(const nlohmann::json& value, std::string& id, std::string& component);

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this field type: add one or register the type

template <class T>
concept HasFieldCodec = requires(const nlohmann::json& j, T& v, LoadContext& c) {
  { FieldCodec<T>::Read(j, v, c) } -> std::convertible_to<std::string>;
};

// The JSON-reading halves of the generic readers below; each template only adapts its
// type to one of these.
namespace detail {
// A whole number within [min, max]; out holds its bits (two's complement when negative).
std::string ReadWholeNumber(const nlohmann::json& j, int64_t min, uint64_t max, uint64_t& out);
// A finite number no larger in size than max.
std::string ReadRealNumber(const nlohmann::json& j, double max, double& out);
// A list: resize(list, n) once the size is known, then readAt for every non-null item.
using ResizeList = void (*)(void* list, size_t n);
using ReadListItem = std::string (*)(const nlohmann::json& item, void* list, size_t i, LoadContext& ctx);
std::string ReadList(const nlohmann::json& j, void* list, ResizeList resize, ReadListItem readAt, LoadContext& ctx);
std::string ReadStructFields(const TypeInfo& type, void* obj, const nlohmann::json& j, LoadContext& ctx);
const TypeInfo* RequireRegistered(const std::type_info& type);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Read(const nlohmann::json& j, bool& v, LoadContext&);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(const nlohmann::json& j, T& v, LoadContext&) {
    uint64_t bits = 0;
    std::string error = detail::ReadWholeNumber(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                                static_cast<uint64_t>(std::numeric_limits<T>::max()), bits);
    if (error.empty()) {
      if constexpr (std::is_signed_v<T>) v = static_cast<T>(static_cast<int64_t>(bits));
      else v = static_cast<T>(bits);
    }
    return error;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Read(const nlohmann::json& j, T& v, LoadContext&) {
    double d = 0;
    std::string error = detail::ReadRealNumber(j, static_cast<double>(std::numeric_limits<T>::max()), d);
    if (error.empty()) v = static_cast<T>(d);
    return error;
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(const nlohmann::json& j, std::string& v, LoadContext&);
};

std::string ReadEnumValue(const nlohmann::json& j, std::type_index type, int64_t& out);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Read(const nlohmann::json& j, T& v, LoadContext&) {
    int64_t raw = 0;
    std::string error = ReadEnumValue(j, typeid(T), raw);
    if (error.empty()) v = static_cast<T>(raw);
    return error;
  }
};

template <>
struct FieldCodec<Vector2> {
  static std::string Read(const nlohmann::json& j, Vector2& v, LoadContext&);
};
template <>
struct FieldCodec<Vector3> {
  static std::string Read(const nlohmann::json& j, Vector3& v, LoadContext&);
};
template <>
struct FieldCodec<Vector4> {
  static std::string Read(const nlohmann::json& j, Vector4& v, LoadContext&);
};
template <>
struct FieldCodec<Quaternion> {
  static std::string Read(const nlohmann::json& j, Quaternion& v, LoadContext&);
};
template <>
struct FieldCodec<Color> {
  static std::string Read(const nlohmann::json& j, Color& v, LoadContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
    return detail::ReadList(
        j, &v,
        [](void* list, size_t n) {
          auto& items = *static_cast<std::vector<T>*>(list);
          items.clear();
          items.resize(n);
        },
        [](const nlohmann::json& item, void* list, size_t i, LoadContext& c) {
          return FieldCodec<T>::Read(item, (*static_cast<std::vector<T>*>(list))[i], c);
        },
        ctx);
  }
};

// Settles a Ref field later: the object, one of its components, or an asset by path.
std::string ResolveReference(const nlohmann::json& j, const std::type_info& target, LoadContext& ctx,
                             std::function<bool(Object*)> assign);

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    Ref<T>* field = &v;
    return ResolveReference(j, typeid(T), ctx, [field](Object* o) {
      *field = Ref<T>(dynamic_cast<T*>(o));
      return o == nullptr || field->get() != nullptr;
    });
  }
};

// Turns an event argument into a method argument.
template <class A>
MethodArg ToMethodArg(const A& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return MethodArg(a);
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    return MethodArg(static_cast<int32_t>(a));
  } else if constexpr (std::is_floating_point_v<D>) {
    return MethodArg(static_cast<float>(a));
  } else if constexpr (std::is_convertible_v<D, std::string>) {
    return MethodArg(std::string(a));
  } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    return MethodArg(Ref<Object>(a));
  } else {
    return MethodArg{};
  }
}

// One wiring entry of an event: target reference, method name, optional fixed argument.
struct WiringEntry {
  Ref<Object> target;
  const MethodInfo* method = nullptr;
  bool hasFixedArg = false;
  MethodArg fixedArg;
};
std::string ReadWiring(const nlohmann::json& j, LoadContext& ctx, std::function<void(std::shared_ptr<WiringEntry>)> add);
void CallWiring(const WiringEntry& entry, const MethodArg& eventArg);

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static std::string Read(const nlohmann::json& j, Event<Args...>& v, LoadContext& ctx) {
    Event<Args...>* ev = &v;
    return ReadWiring(j, ctx, [ev](std::shared_ptr<WiringEntry> entry) {
      ev->AddPersistentListener([entry](Args... a) {
        MethodArg arg;
        if constexpr (sizeof...(Args) > 0) arg = ToMethodArg(std::get<0>(std::forward_as_tuple(a...)));
        CallWiring(*entry, arg);
      });
    });
  }
};

// Registered structs (not components, not assets) read as JSON objects of their fields.
template <class T>
concept RegisteredStruct = std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires { typename T::CantossSerializable; };

template <class T>
  requires RegisteredStruct<T>
struct FieldCodec<T> {
  static std::string Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
    const TypeInfo* type = detail::RequireRegistered(typeid(T));
    if (type == nullptr) return "type not registered";
    return detail::ReadStructFields(*type, &v, j, ctx);
  }
};

// --- registration ------------------------------------------------------------

// The registry passes objects as void*: an Object-derived instance as its Object*, a
// struct as itself.
template <class T>
T* FromVoid(void* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(static_cast<Object*>(p));
  } else {
    return static_cast<T*>(p);
  }
}

template <class M>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
  using Arg = void;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
  using Arg = std::decay_t<A>;
};

// Registration runs once, before main, in every file that registers a type. Its code is
// marked cold so the linker gathers it in one stretch of the program: left beside each
// file's other code it would fault most of the program's pages in at every start, headless
// runs included, for code that never runs again. The readers it stores are not cold.
#define CANTOSS_REGISTRATION_CODE [[gnu::cold]]

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class B>
  CANTOSS_REGISTRATION_CODE TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    _info.bases.push_back(typeid(B));
    return *this;
  }

  CANTOSS_REGISTRATION_CODE TypeBuilder& FullName(std::string name) {
    _info.fullName = std::move(name);
    TypeRegistry::Get().NamesChanged();
    return *this;
  }

  template <class F, class Owner>
  CANTOSS_REGISTRATION_CODE TypeBuilder& Field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    static_assert(HasFieldCodec<F>, "no FieldCodec for this field's type");
    _info.fields.push_back(FieldInfo{std::move(name), [member](void* obj, const nlohmann::json& j, LoadContext& ctx) {
                                       return FieldCodec<F>::Read(j, FromVoid<T>(obj)->*member, ctx);
                                     }});
    return *this;
  }

  // Members that code reads and writes by name at run time (TypeRegistry.h: the targets of
  // driven values, such as an upgrade pushed into a tuning asset). Opt-in, so that only the
  // members meant to be driven cost a registration: a field (also registered with Field
  // when data sets it), a field code treats as read-only, and properties through their
  // accessors (no setter: read-only).
  template <class F, class Owner>
  TypeBuilder& Member(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    AddFieldMember(std::move(name), member, true);
    return *this;
  }
  template <class F, class Owner>
  TypeBuilder& ReadOnlyField(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    AddFieldMember(std::move(name), member, false);
    return *this;
  }
  template <class R, class Owner, class S = std::nullptr_t>
  TypeBuilder& Property(std::string name, R (Owner::*getter)() const, S setter = nullptr) {
    using F = std::remove_cvref_t<R>;
    MemberInfo info;
    info.name = std::move(name);
    info.kind = MemberInfo::Kind::Property;
    info.writable = !std::is_null_pointer_v<S>;
    info.get = [getter](void* obj, int32_t, MemberValue& out) { MemberBox<F>::Get((FromVoid<T>(obj)->*getter)(), out); };
    info.set = [setter](void* obj, int32_t, const MemberValue& in) {
      F v{};
      std::string error = MemberBox<F>::Put(v, in);
      if constexpr (std::is_null_pointer_v<S>) return std::string("read-only");
      else if (error.empty()) (FromVoid<T>(obj)->*setter)(v);
      return error;
    };
    _info.members.push_back(std::move(info));
    return *this;
  }
  template <class R, class Owner, class S = std::nullptr_t>
  TypeBuilder& IndexedProperty(std::string name, R (Owner::*getter)(int32_t) const, S setter = nullptr) {
    using F = std::remove_cvref_t<R>;
    MemberInfo info;
    info.name = std::move(name);
    info.kind = MemberInfo::Kind::Property;
    info.writable = !std::is_null_pointer_v<S>;
    info.indexed = true;
    info.get = [getter](void* obj, int32_t i, MemberValue& out) { MemberBox<F>::Get((FromVoid<T>(obj)->*getter)(i), out); };
    info.set = [setter](void* obj, int32_t i, const MemberValue& in) {
      F v{};
      std::string error = MemberBox<F>::Put(v, in);
      if constexpr (std::is_null_pointer_v<S>) return std::string("read-only");
      else if (error.empty()) (FromVoid<T>(obj)->*setter)(i, v);
      return error;
    };
    _info.members.push_back(std::move(info));
    return *this;
  }

  template <class M>
  CANTOSS_REGISTRATION_CODE TypeBuilder& Method(std::string name, M method) {
    using A = typename MethodTraits<M>::Arg;
    MethodInfo info;
    info.name = std::move(name);
    if constexpr (std::is_void_v<A>) {
      info.arg = MethodInfo::Arg::None;
      info.call = [method](void* obj, const MethodArg&) {
        (FromVoid<T>(obj)->*method)();
        return true;
      };
    } else {
      info.arg = ArgKind<A>();
      info.call = [method](void* obj, const MethodArg& arg) {
        A value{};
        if (!Convert(arg, value)) return false;
        (FromVoid<T>(obj)->*method)(value);
        return true;
      };
    }
    _info.methods.push_back(std::move(info));
    return *this;
  }

  // A check of the whole object once it is read (see FieldCheck in TypeRegistry.h): ""
  // or "field: what is wrong". Registered beside the fields, in the class's own file.
  CANTOSS_REGISTRATION_CODE TypeBuilder& Check(std::string (*check)(const T&)) {
    _info.checks.push_back([check](const void* obj, const CheckScope&) { return check(*FromVoid<T>(const_cast<void*>(obj))); });
    return *this;
  }
  CANTOSS_REGISTRATION_CODE TypeBuilder& Check(std::string (*check)(const T&, const CheckScope&)) {
    _info.checks.push_back(
        [check](const void* obj, const CheckScope& scope) { return check(*FromVoid<T>(const_cast<void*>(obj)), scope); });
    return *this;
  }

  // Lets scene data write members of an enumeration by name.
  template <class E>
  CANTOSS_REGISTRATION_CODE TypeBuilder& Enum(std::vector<std::pair<std::string, int64_t>> members) {
    TypeRegistry::Get().AddEnum(typeid(E), std::move(members));
    return *this;
  }

 private:
  template <class A>
  static MethodInfo::Arg ArgKind() {
    if constexpr (std::is_same_v<A, bool>) return MethodInfo::Arg::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return MethodInfo::Arg::Int;
    else if constexpr (std::is_floating_point_v<A>) return MethodInfo::Arg::Float;
    else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) return MethodInfo::Arg::String;
    else return MethodInfo::Arg::Object;
  }

  template <class A>
  static bool Convert(const MethodArg& arg, A& out) {
    if constexpr (std::is_same_v<A, bool>) {
      if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
      return false;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
      if (auto* i = std::get_if<int32_t>(&arg)) { out = static_cast<A>(*i); return true; }
      return false;
    } else if constexpr (std::is_floating_point_v<A>) {
      if (auto* f = std::get_if<float>(&arg)) { out = static_cast<A>(*f); return true; }
      if (auto* i = std::get_if<int32_t>(&arg)) { out = static_cast<A>(*i); return true; }
      return false;
    } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
      if (auto* s = std::get_if<std::string>(&arg)) { out = A(*s); return true; }
      return false;
    } else if constexpr (std::is_pointer_v<A>) {
      using P = std::remove_cv_t<std::remove_pointer_t<A>>;
      if (auto* r = std::get_if<Ref<Object>>(&arg)) {
        out = dynamic_cast<P*>(r->get());
        return out != nullptr || r->get() == nullptr;
      }
      return false;
    } else {
      return false;
    }
  }

  template <class F, class Owner>
  void AddFieldMember(std::string name, F Owner::*member, bool writable) {
    MemberInfo info;
    info.name = std::move(name);
    info.writable = writable;
    info.get = [member](void* obj, int32_t, MemberValue& out) { MemberBox<F>::Get(FromVoid<T>(obj)->*member, out); };
    info.set = [member](void* obj, int32_t, const MemberValue& in) { return MemberBox<F>::Put(FromVoid<T>(obj)->*member, in); };
    _info.members.push_back(std::move(info));
  }

  TypeInfo& _info;
};

// TypeRegistry::AddCheck for a check written on the type itself:
//   std::string CheckCanBody(const Rigidbody& body);  // "" when sound, else what is wrong
//   [[maybe_unused]] static const bool added = AddTypeCheck<Rigidbody>(&CheckCanBody);
template <class T>
CANTOSS_REGISTRATION_CODE bool AddTypeCheck(std::string (*check)(const T&)) {
  TypeRegistry::Get().AddCheck(typeid(T), [check](const void* obj, const CheckScope&) {
    return check(*FromVoid<T>(const_cast<void*>(obj)));
  });
  return true;
}

template <class T>
struct TypeRegistrar {
  CANTOSS_REGISTRATION_CODE TypeRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.fullName = std::string("cantoss.") + name;
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.kind = TypeInfo::Kind::Component;
      info.addTo = [](GameObject& go) -> Component* {
        if constexpr (std::is_abstract_v<T>) {
          return nullptr;
        } else {
          return &go.AddComponent<T>();
        }
      };
    } else if constexpr (std::is_base_of_v<Object, T>) {
      info.kind = TypeInfo::Kind::Asset;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createAsset = [] { return std::unique_ptr<Object>(new T()); };
      }
    } else {
      info.kind = TypeInfo::Kind::Struct;
    }
    TypeInfo& added = TypeRegistry::Get().Add(std::move(info));
    TypeBuilder<T> builder(added);
    describe(builder);
  }
};

}  // namespace cantoss

#define CANTOSS_TYPE(T)                                                                         \
  CANTOSS_REGISTRATION_CODE static void CantossDescribe_##T(::cantoss::TypeBuilder<T>& t);      \
  [[maybe_unused]] static const ::cantoss::TypeRegistrar<T> cantossRegistrar_##T(#T, &CantossDescribe_##T); \
  static void CantossDescribe_##T([[maybe_unused]] ::cantoss::TypeBuilder<T>& t)
