/*
 * Resolves a popup text at each call; an entry the lookup finds wins over the written text, even
 * an empty one.
 */
#include "match/controller/PopupLine.h"

#include "platform/engine/Registration.h"
#include "platform/script/LocalizedString.h"

namespace cantoss {

std::string PopupLine::Localized() const { return script::LocalizedString::Lookup(tag).value_or(text); }

CANTOSS_TYPE(PopupLine) {
  t.Field("tag", &PopupLine::tag);
  t.Field("text", &PopupLine::text);
}

}  // namespace cantoss
