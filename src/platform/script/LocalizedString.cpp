#include "platform/script/LocalizedString.h"

namespace cantoss::script {

namespace {
const LocalizedTextSource*& Source() {
  static const LocalizedTextSource* source = nullptr;
  return source;
}
}  // namespace

std::string LocalizedString::Get() const {
  if (const LocalizedTextSource* s = Source()) {
    if (auto text = s->LookupTag(tag)) return *std::move(text);
  }
  return tag;
}

void LocalizedString::SetSource(const LocalizedTextSource* source) { Source() = source; }
const LocalizedTextSource* LocalizedString::source() { return Source(); }

}  // namespace cantoss::script
