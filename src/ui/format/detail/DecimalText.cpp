/*
 * Holds a number as a string of decimal digits plus a point position, so that scaling only moves
 * the point and rounding works on the digits themselves. A value enters through one of the From
 * functions, is scaled if needed, then rounded, then printed. Scaling has to come before rounding,
 * because the number of digits kept depends on where the point stands.
 */
#include "ui/format/detail/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace cantoss::detail {

namespace {
// Rounds the digit string to its first `keep` digits, half away from zero on the magnitude.
// Returns true when the carry ran out of digits (999 -> 1000), i.e. the point moves one
// place to the right.
bool RoundKeeping(std::string& digits, int keep) {
  // A negative keep means the value is below a tenth of the last kept unit, so it becomes zero:
  // 0.04 without decimals is digits "4" at point position -1.
  if (keep < 0) {
    digits.clear();
    return false;
  }
  if (static_cast<size_t>(keep) >= digits.size()) {
    return false;
  }
  // keep may be 0, and then the first digit alone decides: 0.5 without decimals empties the
  // string, and the insert below makes it "1".
  const bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (!up) {
    return false;
  }
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}
}  // namespace

DecimalText DecimalText::FromInteger(uint64_t magnitude, bool negative) {
  DecimalText d;
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
  (void)ec;  // 20 digits always fit
  d._digits.assign(buffer, end);
  d._pointPosition = static_cast<int>(d._digits.size());
  d._negative = negative;
  d.Normalize();
  return d;
}

DecimalText DecimalText::FromInteger(int64_t value) {
  // Negating in unsigned arithmetic keeps the lowest int64 exact.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return FromInteger(magnitude, value < 0);
}

DecimalText DecimalText::FromFloat(float value, int significantDigits) {
  DecimalText d;
  d._negative = std::signbit(value);
  if (value == 0.0f || !std::isfinite(value)) {
    return d;
  }
  // The exact decimal expansion of a float has at most 112 significant digits, so asking for
  // 128 leaves to_chars nothing to round; the rounding below is ours (half away from zero,
  // where to_chars would round half to even).
  char buffer[160];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(static_cast<double>(value)),
                    std::chars_format::scientific, 128);
  if (ec != std::errc()) {
    return d;
  }
  const char* p = buffer;
  while (p != end && *p != 'e') {
    if (*p != '.') {
      d._digits.push_back(*p);
    }
    ++p;
  }
  int exponent = 0;
  if (p != end) {
    ++p;
    // from_chars accepts a minus sign but not a plus, so the plus of "e+03" has to be skipped.
    if (p != end && *p == '+') {
      ++p;
    }
    std::from_chars(p, end, exponent);
  }
  // Scientific form has one digit before the point, while the position here counts from in front
  // of the first digit: 1.5e+03 gives 4.
  d._pointPosition = exponent + 1;
  if (RoundKeeping(d._digits, significantDigits)) {
    ++d._pointPosition;
  }
  d.Normalize();
  return d;
}

void DecimalText::ScaleDownByThousands(int groups) {
  if (!IsZero()) {
    _pointPosition -= 3 * groups;
  }
}

void DecimalText::RoundToDecimals(int decimals) {
  if (IsZero()) {
    return;
  }
  // Position plus decimals is the count of digits to keep: 1.234 has position 1, so two decimals
  // keep "123". When 999.996 carries, the digits become "100000" and the position goes from 3 to
  // 4, which reads 1000.
  if (RoundKeeping(_digits, _pointPosition + decimals)) {
    ++_pointPosition;
  }
  Normalize();
}

void DecimalText::Normalize() {
  while (!_digits.empty() && _digits.back() == '0') {
    _digits.pop_back();
  }
  size_t leading = 0;
  while (leading < _digits.size() && _digits[leading] == '0') {
    ++leading;
  }
  _digits.erase(0, leading);
  _pointPosition -= static_cast<int>(leading);
  if (_digits.empty()) {
    _pointPosition = 0;
  }
}

std::string DecimalText::IntegerDigits() const {
  if (IsZero() || _pointPosition <= 0) {
    return {};
  }
  const size_t count = static_cast<size_t>(_pointPosition);
  std::string text = _digits.substr(0, count);
  // Normalize has cut the trailing zeros, so they are put back here: digits "12" at position 4
  // give "1200".
  text.append(count > text.size() ? count - text.size() : 0, '0');
  return text;
}

std::string DecimalText::FractionDigits() const {
  if (IsZero() || static_cast<int>(_digits.size()) <= _pointPosition) {
    return {};
  }
  if (_pointPosition >= 0) {
    return _digits.substr(static_cast<size_t>(_pointPosition));
  }
  return std::string(static_cast<size_t>(-_pointPosition), '0') + _digits;
}

std::string DecimalText::ToOptionalDigits(bool groupThousands) const {
  std::string integer = IntegerDigits();
  if (groupThousands) {
    std::string grouped;
    grouped.reserve(integer.size() + integer.size() / 3);
    for (size_t i = 0; i < integer.size(); ++i) {
      // Counts the digits still to come: 1234567 gets its commas before the 2 and the 5.
      if (i > 0 && (integer.size() - i) % 3 == 0) {
        grouped.push_back(',');
      }
      grouped.push_back(integer[i]);
    }
    integer = std::move(grouped);
  }
  const std::string fraction = FractionDigits();
  std::string text = SignText() + integer;
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  return text;
}

std::string DecimalText::ToFixed(int decimals) const {
  std::string integer = IntegerDigits();
  if (integer.empty()) {
    integer = "0";
  }
  std::string fraction = FractionDigits();
  if (decimals > 0) {
    // Pads the "5" of 1.5 to "50"; surplus digits would be cut without rounding.
    fraction.resize(static_cast<size_t>(decimals), '0');
    return SignText() + integer + "." + fraction;
  }
  return SignText() + integer;
}

}  // namespace cantoss::detail
