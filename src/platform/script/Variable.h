#pragma once
// The value of a visual-scripting variable, and how designers declare one.
//
// A value is empty (no value yet, or the variable does not exist), a bool, a whole number,
// a float, a string, a colour or an object (a scene object or an asset such as a sprite).
// Game code reads numbers with AsFloat: a whole number reads as a float, an empty value
// as 0. An object value is a weak handle: it reads as empty once its target is destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Object.h"
#include "platform/math/Color.h"

namespace cantoss::script {

enum class VariableType { Null = 0, Bool = 1, Int = 2, Float = 3, String = 4, Color = 5, Object = 6 };

// "Null", "Bool", "Int", "Float", "String", "Color", "Object": the names data files use.
std::string_view VariableTypeName(VariableType type);
// Also takes "Number" for Float and "Colour" for Color; false for anything else.
bool ParseVariableType(std::string_view name, VariableType& out);

class VariableValue {
 public:
  VariableValue() = default;
  VariableValue(bool v) : _v(v) {}
  VariableValue(int32_t v) : _v(v) {}
  VariableValue(float v) : _v(v) {}
  VariableValue(double v) : _v(static_cast<float>(v)) {}
  VariableValue(std::string v) : _v(std::move(v)) {}
  VariableValue(std::string_view v) : _v(std::string(v)) {}
  VariableValue(const char* v) : _v(std::string(v)) {}
  VariableValue(Color v) : _v(v) {}
  VariableValue(Object* v) : _v(Ref<Object>(v)) {}
  VariableValue(Ref<Object> v) : _v(v) {}

  VariableType type() const;
  bool isNull() const { return type() == VariableType::Null; }
  bool isNumber() const { return type() == VariableType::Int || type() == VariableType::Float; }

  // Numbers as they are, a bool as 1 or 0, anything else 0.
  float AsFloat() const;
  // A whole number as it is, a float rounded to the nearest (halves to even), a bool as 1
  // or 0, anything else 0.
  int32_t AsInt() const;
  // A bool as it is, a number when it is not 0, anything else false.
  bool AsBool() const;
  // A string as it is; "" for anything that is not a string (see ToString for text forms).
  const std::string& AsString() const;
  // A colour as it is; black for anything else.
  Color AsColor() const;
  // The object, or nullptr (not an object, or destroyed).
  Object* AsObject() const;

  // The text form: "True"/"False"; whole numbers in decimal; floats in the shortest form
  // that reads back the same ("3", "2.5", "0.1"); strings as they are; colours as
  // "RGBA(1.000, 0.500, 0.000, 1.000)"; objects by name; "" when empty.
  std::string ToString() const;

  // This value turned into type, as a write into a variable of that type takes it: numbers
  // convert into each other (a float into a whole number rounds to the nearest, halves to
  // even) and a bool into a number; an empty value gives that type's zero. Returns false,
  // leaving out alone, when the value does not fit (text into a number, a colour into a bool).
  bool ConvertTo(VariableType type, VariableValue& out) const;
  // The zero value of a type: false, 0, 0.0, "", black, no object.
  static VariableValue Default(VariableType type);

  // Same type and same value (objects by identity, floats exactly).
  friend bool operator==(const VariableValue& a, const VariableValue& b);

 private:
  std::variant<std::monostate, bool, int32_t, float, std::string, Color, Ref<Object>> _v;
};

// How a variable value is tested against another (conditions and waits on variables).
enum class VariableComparison { Equal = 0, NotEqual = 1, Less = 2, LessOrEqual = 3, Greater = 4, GreaterOrEqual = 5 };

// Numbers (and bools) compare as floats; other values only for Equal / NotEqual, by value.
// An ordering test on non-numbers is false.
bool Compare(const VariableValue& a, VariableComparison comparison, const VariableValue& b);

// One declared variable: its name, type, authored value and, for global variables,
// whether it is saved in the stored settings (and so survives a restart).
struct VariableDeclaration {
  std::string name;
  VariableType type = VariableType::Null;
  VariableValue value;
  bool save = false;
};

}  // namespace cantoss::script
