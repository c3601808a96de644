/*
 * Id is the key: FullName prints it after the name, and Culture looks it up in the current source
 * at each call.
 */
#include "economy/localization/LanguagesData.h"

#include "platform/engine/Registration.h"

namespace cantoss {

std::string LanguagesData::FullName() const { return Name + " (" + std::to_string(Id) + ")"; }

std::optional<LocalizationCulture> LanguagesData::Culture() const { return Cultures::Current().CultureFromLcid(Id); }

CANTOSS_TYPE(LanguagesData) {
  t.Field("Id", &LanguagesData::Id);
  t.Field("Name", &LanguagesData::Name);
}

}  // namespace cantoss
