#pragma once
// Range checks for the checks a type registers beside its fields (t.Check, Registration.h).
// Each returns "" when the value is fine, else "name: must be ..., got value", the shape
// loader errors take after the place. Limits are meant to refuse only what cannot work:
// designers tune everything in between.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cantoss::check {

// value > min (and finite).
std::string Above(std::string_view field, double value, double min);
// value >= min (and finite).
std::string AtLeast(std::string_view field, double value, double min);
// min <= value <= max (and finite).
std::string Within(std::string_view field, double value, double min, double max);
// The first non-empty text of the list, or "".
std::string First(std::initializer_list<std::string> results);

// A number as error texts show it: whole numbers without a fraction, others in the
// shortest form that reads back the same.
std::string FormatNumber(double value);

}  // namespace cantoss::check
