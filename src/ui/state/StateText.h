#pragma once
// How the UI state machine writes names into its log lines: a class by its short or full
// registered name, an enumeration member bare ("ALLCLOSED") or qualified
// ("UIStateId.ALLCLOSED"), a flag as True / False. Kept out of the templates so that their
// users do not pull in the registry or the demangler.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace cantoss::detail {

// The registered short name ("UIStateAllClosed"), else the class name without its
// namespaces.
std::string ShortClassName(const std::type_info& type);
// The registered full name ("cantoss.UIStateAllClosed"), else the class name with its
// namespaces written with full stops.
std::string FullClassName(const std::type_info& type);
// The member's registered name, or the number itself when the enumeration is not
// registered or has no member of that value; qualified puts the type's short name before it.
std::string EnumText(std::type_index type, int64_t value, bool qualified);
inline const char* FlagText(bool flag) { return flag ? "True" : "False"; }

void LogStateLine(std::string_view text);
void LogStateWarning(std::string_view text);
void LogStateError(std::string_view text);

}  // namespace cantoss::detail
