/*
 * Implements the variant behind script variables: its type names, lenient reads, text form,
 * conversion and comparison. The index of the stored alternative doubles as the VariableType, so
 * enum, variant and name table must keep one order. The As readers never fail but fall back to a
 * neutral value, while ConvertTo is strict and reports what it cannot convert.
 */
#include "platform/script/Variable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cantoss::script {

namespace {

// Indexed by the enum's number, so a new type must be added at the matching place.
constexpr std::string_view kTypeNames[] = {"Null", "Bool", "Int", "Float", "String", "Color", "Object"};

// AsString returns a reference, so its fallback has to be an object that outlives the call.
const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f gives 0.1 and 2.0f gives 2.
std::string FloatText(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), f);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

// 2.5 becomes 2 and 3.5 becomes 4. NaN gives 0, and values beyond the int range stop at its ends,
// because casting them would be undefined. The work is done in double, which holds both limits
// exactly.
int32_t RoundHalfEven(float f) {
  if (std::isnan(f)) return 0;
  const double r = std::nearbyint(static_cast<double>(f));  // the default rounding mode: halves to even
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace

std::string_view VariableTypeName(VariableType type) {
  const auto i = static_cast<size_t>(type);
  // A number outside the enum, even a negative one, which turns into a huge size_t, is named
  // "Null".
  return i < std::size(kTypeNames) ? kTypeNames[i] : "Null";
}

// Matches case exactly and also takes "Number" for Float and "Colour" for Color. On false, out is
// left alone.
bool ParseVariableType(std::string_view name, VariableType& out) {
  for (size_t i = 0; i < std::size(kTypeNames); ++i) {
    if (name == kTypeNames[i]) {
      out = static_cast<VariableType>(i);
      return true;
    }
  }
  if (name == "Number") {
    out = VariableType::Float;
    return true;
  }
  if (name == "Colour") {
    out = VariableType::Color;
    return true;
  }
  return false;
}

VariableType VariableValue::type() const { return static_cast<VariableType>(_v.index()); }

// Text is not parsed: a String "3" reads as 0. Large integers are rounded to the nearest float, so
// 16777217 becomes 16777216.
float VariableValue::AsFloat() const {
  if (auto* f = std::get_if<float>(&_v)) return *f;
  if (auto* i = std::get_if<int32_t>(&_v)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&_v)) return *b ? 1.0f : 0.0f;
  return 0.0f;
}

int32_t VariableValue::AsInt() const {
  if (auto* i = std::get_if<int32_t>(&_v)) return *i;
  if (auto* f = std::get_if<float>(&_v)) return RoundHalfEven(*f);
  if (auto* b = std::get_if<bool>(&_v)) return *b ? 1 : 0;
  return 0;
}

bool VariableValue::AsBool() const {
  if (auto* b = std::get_if<bool>(&_v)) return *b;
  if (auto* i = std::get_if<int32_t>(&_v)) return *i != 0;
  // NaN is unequal to 0, so it counts as true.
  if (auto* f = std::get_if<float>(&_v)) return *f != 0.0f;
  return false;
}

const std::string& VariableValue::AsString() const {
  if (auto* s = std::get_if<std::string>(&_v)) return *s;
  return EmptyString();
}

Color VariableValue::AsColor() const {
  if (auto* c = std::get_if<Color>(&_v)) return *c;
  return Color::black();
}

Object* VariableValue::AsObject() const {
  if (auto* o = std::get_if<Ref<Object>>(&_v)) return o->get();
  return nullptr;
}

// Null and an Object that holds nothing both give empty text; opaque red gives RGBA(1.000, 0.000,
// 0.000, 1.000).
std::string VariableValue::ToString() const {
  switch (type()) {
    case VariableType::Null: return {};
    case VariableType::Bool: return std::get<bool>(_v) ? "True" : "False";
    case VariableType::Int: return std::to_string(std::get<int32_t>(_v));
    case VariableType::Float: return FloatText(std::get<float>(_v));
    case VariableType::String: return std::get<std::string>(_v);
    case VariableType::Color: {
      const Color c = std::get<Color>(_v);
      char buffer[96];
      std::snprintf(buffer, sizeof(buffer), "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
      return buffer;
    }
    case VariableType::Object: {
      Object* o = AsObject();
      return o != nullptr ? o->name() : std::string();
    }
  }
  return {};
}

VariableValue VariableValue::Default(VariableType type) {
  switch (type) {
    case VariableType::Null: return {};
    case VariableType::Bool: return VariableValue(false);
    case VariableType::Int: return VariableValue(int32_t{0});
    case VariableType::Float: return VariableValue(0.0f);
    case VariableType::String: return VariableValue(std::string());
    case VariableType::Color: return VariableValue(Color::black());
    case VariableType::Object: return VariableValue(Ref<Object>());
  }
  return {};
}

// Used where a value must fit a given type. Numbers and bools convert among themselves, Null
// becomes the target's default, and other mixed pairs return false with out untouched.
bool VariableValue::ConvertTo(VariableType target, VariableValue& out) const {
  const VariableType have = type();
  // A Null target sets no demand on the type, so the value is passed on as it is.
  if (have == target || target == VariableType::Null) {
    out = *this;
    return true;
  }
  if (have == VariableType::Null) {
    out = Default(target);
    return true;
  }
  const bool numeric = have == VariableType::Int || have == VariableType::Float || have == VariableType::Bool;
  switch (target) {
    case VariableType::Int:
      if (!numeric) return false;
      out = VariableValue(AsInt());
      return true;
    case VariableType::Float:
      if (!numeric) return false;
      out = VariableValue(AsFloat());
      return true;
    case VariableType::Bool:
      // Bool to Bool was settled by the same-type test above, so only the two number types remain.
      if (have != VariableType::Int && have != VariableType::Float) return false;
      out = VariableValue(AsBool());
      return true;
    default:
      return false;
  }
}

// Strict on type: Int 1 and Float 1.0 differ here, though Compare finds them equal. Objects are
// equal when their Refs yield the same pointer.
bool operator==(const VariableValue& a, const VariableValue& b) {
  if (a._v.index() != b._v.index()) return false;
  if (a.type() == VariableType::Object) return a.AsObject() == b.AsObject();
  return a._v == b._v;
}

// When both sides are numbers, bools or Null, they are compared as floats: true equals 1, and Null
// equals 0. Otherwise only equality has a meaning, so "a" Less "b" is false, and Null against a
// String is simply not equal.
bool Compare(const VariableValue& a, VariableComparison comparison, const VariableValue& b) {
  const auto numberLike = [](const VariableValue& v) {
    return v.isNumber() || v.type() == VariableType::Bool || v.isNull();
  };
  if (numberLike(a) && numberLike(b)) {
    const float x = a.AsFloat();
    const float y = b.AsFloat();
    switch (comparison) {
      case VariableComparison::Equal: return x == y;
      case VariableComparison::NotEqual: return x != y;
      case VariableComparison::Less: return x < y;
      case VariableComparison::LessOrEqual: return x <= y;
      case VariableComparison::Greater: return x > y;
      case VariableComparison::GreaterOrEqual: return x >= y;
    }
    return false;
  }
  switch (comparison) {
    case VariableComparison::Equal: return a == b;
    case VariableComparison::NotEqual: return !(a == b);
    default: return false;
  }
}

}  // namespace cantoss::script
