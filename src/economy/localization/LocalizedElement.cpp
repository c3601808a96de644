/*
 * Resolves tags and language ids through the LocalizationManager and keeps an element's labels in
 * the current language. Start, OnEnable and SetKey all lead to UpdateLanguage, which compares the
 * manager's language with the one last written, fetches the text and hands it to SetText. Without
 * a manager the labels stay untouched. The codecs let scene data give a tag or a language in short
 * or record form.
 */
#include "economy/localization/LocalizedElement.h"

#include "economy/localization/LocalizationManager.h"
#include "platform/engine/Registration.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

std::string LocalizationTagId::LocalizedText() const {
  LocalizationManager* manager = LocalizationManager::Instance();
  return manager != nullptr ? manager->GetLocalizedEntry(tagId) : tagId;
}

std::string LocalizationLanguage::Name() const {
  LocalizationManager* manager = LocalizationManager::Instance();
  return manager != nullptr ? manager->GetLanguageName(id) : std::string();
}

std::string LocalizationLanguage::FullName() const {
  LocalizationManager* manager = LocalizationManager::Instance();
  return manager != nullptr ? manager->GetLanguageNameFullName(id) : std::string();
}

void LocalizationLanguage::Set() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->LocalizationLanguage(id);
}

void LocalizedElement::Start() {
  mStarted = true;
  UpdateLanguage();
}

// An enable before Start writes nothing; Start sets the flag and makes the first write.
void LocalizedElement::OnEnable() {
  if (mStarted) UpdateLanguage();
}

void LocalizedElement::UpdateLanguage() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (manager == nullptr) return;
  const int32_t language = manager->LocalizationLanguage();
  if (language == mLanguage) return;
  // SetText is virtual, so a derived element can reshape the text before it reaches the labels.
  // The language is noted only after the write.
  SetText(manager->GetLocalizedEntry(key.tagId));
  mLanguage = language;
}

void LocalizedElement::SetKey(std::string tag) {
  key.tagId = std::move(tag);
  // Forgets the language last written. Otherwise UpdateLanguage would see no change of language
  // and leave the old tag's text on the label.
  mLanguage = 0;
  UpdateLanguage();
}

void LocalizedElement::SetText(const std::string& text) { WriteLabels(text); }

void LocalizedElement::WriteLabels(const std::string& text) {
  if (auto* label = GetComponent<ui::TextLabel>()) label->SetText(text);
  if (auto* mesh = GetComponent<render::TextMesh>()) {
    if (mesh->text != text) mesh->SetText(text);
  }
}

// Scene data names a tag by itself ("menu.play") or as the record ({"tagId": "menu.play"}),
// and a language by its LCID (10) or as the record ({"id": 10}).
template <>
struct FieldCodec<LocalizationTagId> {
  // An empty string returned means success. The plain form is tried first, and only when that
  // fails is the value read as a record through the registered fields, whose error is the one
  // reported.
  static std::string Read(const nlohmann::json& j, LocalizationTagId& v, LoadContext& ctx) {
    if (FieldCodec<std::string>::Read(j, v.tagId, ctx).empty()) return {};
    const TypeInfo* type = detail::RequireRegistered(typeid(LocalizationTagId));
    if (type == nullptr) return "type not registered";
    return detail::ReadStructFields(*type, &v, j, ctx);
  }
};
template <>
struct FieldCodec<LocalizationLanguage> {
  // Same order as for tags: 10 is taken as the id directly, while {"id": 10} fails as a number and
  // goes through the registered fields.
  static std::string Read(const nlohmann::json& j, LocalizationLanguage& v, LoadContext& ctx) {
    if (FieldCodec<int32_t>::Read(j, v.id, ctx).empty()) return {};
    const TypeInfo* type = detail::RequireRegistered(typeid(LocalizationLanguage));
    if (type == nullptr) return "type not registered";
    return detail::ReadStructFields(*type, &v, j, ctx);
  }
};

CANTOSS_TYPE(LocalizationTagId) { t.Field("tagId", &LocalizationTagId::tagId); }

CANTOSS_TYPE(LocalizationLanguage) { t.Field("id", &LocalizationLanguage::id); }

CANTOSS_TYPE(LocalizedElement) {
  t.Base<Component>();
  t.Field("key", &LocalizedElement::key);
  t.Method("UpdateLanguage", &LocalizedElement::UpdateLanguage);
}

}  // namespace cantoss
