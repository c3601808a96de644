#include "match/controller/PopupLine.h"

#include "platform/engine/Registration.h"
#include "platform/script/LocalizedString.h"

namespace cantoss {

std::string PopupLine::Localized() const {
  if (const script::LocalizedTextSource* source = script::LocalizedString::source()) {
    if (std::optional<std::string> found = source->LookupTag(tag)) return *found;
  }
  return text;
}

CANTOSS_TYPE(PopupLine) {
  t.Field("tag", &PopupLine::tag);
  t.Field("text", &PopupLine::text);
}

}  // namespace cantoss
