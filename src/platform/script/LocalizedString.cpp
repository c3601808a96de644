/*
 * Routes text lookups through one process-wide source pointer, which is not owned here.
 */
#include "platform/script/LocalizedString.h"

namespace cantoss::script {

namespace {
// Returns a reference to the pointer itself so that SetSource can assign through it.
const LocalizedTextSource*& Source() {
  static const LocalizedTextSource* source = nullptr;
  return source;
}
}  // namespace

std::string LocalizedString::Get() const {
  if (const LocalizedTextSource* s = Source()) {
    if (auto text = s->LookupTag(tag)) return *std::move(text);
  }
  // Reached both without a source and for an unknown tag.
  return tag;
}

std::optional<std::string> LocalizedString::Lookup(std::string_view tag) {
  const LocalizedTextSource* s = Source();
  return s != nullptr ? s->LookupTag(tag) : std::nullopt;
}

void LocalizedString::SetSource(const LocalizedTextSource* source) { Source() = source; }
const LocalizedTextSource* LocalizedString::source() { return Source(); }

}  // namespace cantoss::script
