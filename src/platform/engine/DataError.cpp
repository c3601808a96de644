/*
 * Builds the text of a DataError by putting a colon after each place part that is set and the
 * reason last.
 */
#include "platform/engine/DataError.h"

#include <cstdio>

namespace cantoss {

std::string DataError::ToString() const {
  std::string out;
  auto add = [&out](const std::string& part) {
    if (part.empty()) return;
    out += part;
    out += ": ";
  };
  add(file);
  add(path);
  if (offset) {
    // The longest 64-bit value needs 18 characters and a terminator, which fits.
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%02llx", static_cast<unsigned long long>(*offset));
    add("byte " + std::to_string(*offset) + " (" + hex + ")");
  }
  return out + message;
}

}  // namespace cantoss
