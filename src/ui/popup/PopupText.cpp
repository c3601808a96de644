/*
 * Applies text settings to a label, builds the default looks and holds the hashes the popup
 * records fold together. SetData writes text, visibility and style on each call, so a label reused
 * by the next popup keeps none of these from the last one.
 */
#include "ui/popup/PopupText.h"

#include <bit>
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

int32_t HashOf(const std::optional<std::string>& text) {
  if (!text) return 0;
  // The low 32 bits of std::hash, whose results the standard fixes only within one run of the
  // program: not a value to store or send.
  return static_cast<int32_t>(static_cast<uint32_t>(std::hash<std::string>{}(*text)));
}

int32_t HashOf(float value) {
  // -0 and 0 compare equal, so they must hash alike.
  if (value == 0.0f) value = 0.0f;
  return std::bit_cast<int32_t>(value);
}

int32_t HashOf(Color color) {
  int32_t h = HashOf(color.r);
  h = HashCombine(h, HashOf(color.g));
  h = HashCombine(h, HashOf(color.b));
  return HashCombine(h, HashOf(color.a));
}

int32_t HashOf(Vector2 value) { return HashCombine(HashOf(value.x), HashOf(value.y)); }

PopupText::Settings PopupText::Settings::Default() { return GetDefaultFontSize(18); }

PopupText::Settings PopupText::Settings::DefaultLeftCentered() {
  Settings s;
  s.color = Color::white();
  s.textAnchor = 4097;
  return s;
}

PopupText::Settings PopupText::Settings::GetDefaultFontSize(int32_t size) { return GetDefaultFontSize(size, Color::grey()); }

// Default() also ends here, through the one-argument form, with size 18 and grey.
PopupText::Settings PopupText::Settings::GetDefaultFontSize(int32_t size, Color color) {
  Settings s;
  s.fontSize = size;
  s.color = color;
  s.textAnchor = 4098;
  return s;
}

int32_t PopupText::Settings::GetHashCode() const {
  int32_t h = static_cast<int32_t>(fontType);
  h = HashCombine(h, HashOf(text));
  h = HashCombine(h, fontSize);
  h = HashCombine(h, HashOf(color));
  return HashCombine(h, textAnchor);
}

void PopupText::SetData(const Settings& settings) const {
  ui::TextLabel* label = text.get();
  if (label == nullptr) return;
  // One branch is an lvalue and the other a temporary, so the result is a copy, which the
  // reference keeps alive until the function ends.
  const std::string& value = settings.text ? *settings.text : std::string();
  label->SetText(value);
  label->gameObject().SetActive(!value.empty());
  label->font = Ref<ui::FontAsset>(FontFor(settings.fontType));
  label->color = settings.color;
  label->alignment = static_cast<ui::TextAlignmentOptions>(settings.textAnchor);
  label->fontSize = static_cast<float>(settings.fontSize);
}

void PopupText::SetDefault() const { SetData(Settings::Default()); }

CANTOSS_TYPE(PopupText) { t.Field("text", &PopupText::text); }

}  // namespace cantoss
