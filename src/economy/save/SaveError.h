#pragma once
// The error channel of the save file: what went wrong and where (a byte offset, a path).
// Readers and writers of the save return one; it reads true when something failed.
#include <string>
#include <utility>

namespace cantoss {

struct SaveError {
  std::string message;  // empty when all went well

  SaveError() = default;
  explicit SaveError(std::string text) : message(std::move(text)) {}

  explicit operator bool() const { return !message.empty(); }
};

}  // namespace cantoss
