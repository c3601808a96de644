#pragma once
// Number, bool and colour settings that are a constant or a variable, read for a target.
//
// Data forms: the constant itself (2.5 / true / [1, 0, 0] or "#FF0000"), or a variable
// reference ({"global": "speed"}, {"local": "hits"}, ... see VariableReference.h). A
// number read from a variable is taken as a float; a missing value reads as 0 (false,
// black).
#include "platform/math/Color.h"
#include "platform/script/VariableReference.h"

namespace cantoss::script {

struct NumberProperty {
  float constant = 0.0f;
  VariableReference variable;
  bool useVariable = false;

  NumberProperty() = default;
  NumberProperty(float value) : constant(value) {}
  float Get(GameObject* invoker) const { return useVariable ? variable.Get(invoker).AsFloat() : constant; }
};

struct BoolProperty {
  bool constant = false;
  VariableReference variable;
  bool useVariable = false;

  BoolProperty() = default;
  BoolProperty(bool value) : constant(value) {}
  bool Get(GameObject* invoker) const { return useVariable ? variable.Get(invoker).AsBool() : constant; }
};

struct ColorProperty {
  Color constant = Color::white();
  VariableReference variable;
  bool useVariable = false;

  ColorProperty() = default;
  ColorProperty(Color value) : constant(value) {}
  Color Get(GameObject* invoker) const { return useVariable ? variable.Get(invoker).AsColor() : constant; }
};

}  // namespace cantoss::script
