#pragma once
// Global and local variables of the visual scripting package.
//
// Global variables are declared by GlobalVariables data assets under assets/ or by
// DeclareGlobal. The assets are found by name: the first look-up of an engine indexes which
// files declare which names (reading each data file's bytes, parsing only those of that
// type), and each name's first look-up loads only the assets that declare it, their
// declarations in path order before any made in code. Their values live as long as the engine, through
// every scene load. A variable declared with save keeps its value in the stored settings
// under "script.global.<name>": it is written there on every change and read back when it
// is declared, so it survives a restart; the others start from their authored value.
//
// Local variables belong to a scene object: its LocalVariables component declares them and
// holds their values for as long as the object lives.
//
// Writes keep a variable's declared type: a number written into a number variable is
// converted (a float into a whole-number variable rounds to the nearest, halves to even);
// anything else of the wrong type, or a write to a variable nobody declared, is refused
// with an error in the log and changes nothing. Reading a variable that does not exist
// gives an empty value (which reads as 0, false, ""). Main thread only.
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/script/Variable.h"

namespace cantoss::script {

class LocalVariables;

namespace VariablesManager {

// --- global ---
bool ExistsGlobal(std::string_view name);
VariableValue GetGlobal(std::string_view name);
// VariableType::Null when no such variable is declared.
VariableType GetGlobalType(std::string_view name);
bool SetGlobal(std::string_view name, const VariableValue& value);

// Declares a global variable, as a GlobalVariables asset does. A name already declared
// keeps its declaration and value (the first declaration wins; a clash of types is logged).
// A saved variable takes its stored value when the stored settings hold one of its type.
void DeclareGlobal(const VariableDeclaration& declaration);

// --- local ---
// The LocalVariables of object (or, with inChildren, the first one in its children, depth
// first) that declares name; nullptr when there is none.
LocalVariables* FindLocals(const GameObject* object, std::string_view name, bool inChildren = false);
VariableValue GetLocal(const GameObject* object, std::string_view name, bool inChildren = false);
VariableType GetLocalType(const GameObject* object, std::string_view name, bool inChildren = false);
bool SetLocal(const GameObject* object, std::string_view name, const VariableValue& value, bool inChildren = false);

}  // namespace VariablesManager

}  // namespace cantoss::script
