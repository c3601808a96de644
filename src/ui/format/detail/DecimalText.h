#pragma once
// A decimal number held as its digits, the way the money texts round it: every rounding is
// done on the decimal value, half away from zero, so nothing depends on binary fractions
// or on the process locale. Used by StringExtensions only.
#include <cstdint>
#include <string>

namespace cantoss::detail {

class DecimalText {
 public:
  // Exact: every digit of the integer is kept.
  static DecimalText FromInteger(uint64_t magnitude, bool negative);
  static DecimalText FromInteger(int64_t value);
  // The float's exact binary value rounded half away from zero to `significantDigits`
  // significant digits. Finite values only.
  static DecimalText FromFloat(float value, int significantDigits);

  // Divides by 1000^groups (the commas in front of the decimal point of a custom format).
  void ScaleDownByThousands(int groups);
  // Rounds half away from zero to at most `decimals` digits after the point (>= 0).
  void RoundToDecimals(int decimals);

  bool IsZero() const { return _digits.empty(); }

  // The custom field "#.##": no leading zero, no trailing zeros, no point when no decimals
  // remain, empty text for zero. With `groupThousands` the integer part gets a "," every
  // three digits ("##,###,###"). Call RoundToDecimals first.
  std::string ToOptionalDigits(bool groupThousands) const;
  // Fixed-point: at least one integer digit and exactly `decimals` decimals ("F2").
  // Call RoundToDecimals(decimals) first.
  std::string ToFixed(int decimals) const;

 private:
  // value = 0.<_digits> x 10^_pointPosition; _digits has no leading or trailing zeros and is
  // empty for zero.
  std::string _digits;
  int _pointPosition = 0;
  bool _negative = false;

  void Normalize();
  std::string IntegerDigits() const;
  std::string FractionDigits() const;
  std::string SignText() const { return _negative && !IsZero() ? "-" : ""; }
};

}  // namespace cantoss::detail
