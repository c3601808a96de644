/*
 * Builds popup requests and decides when two of them count as the same one. WindowPopup::Init uses
 * the equality to drop a repeat of a popup that waits or shows; the hash folds the same fields,
 * asking each block's settings for their own hash.
 */
#include "ui/popup/PopupData.h"

#include <utility>

namespace cantoss {

PopupData::PopupData(std::string title, std::string bottomDescription) {
  titleSettings.text = std::move(title);
  bottomDescriptionSettings.text = std::move(bottomDescription);
}

bool operator==(const PopupData& a, const PopupData& b) {
  // A field added to PopupData plays no part in spotting repeats until it is compared here.
  return a.showCloseButton == b.showCloseButton && a.useLevelupParticles == b.useLevelupParticles &&
         a.priority == b.priority && a.titleSettings == b.titleSettings &&
         a.bottomDescriptionSettings == b.bottomDescriptionSettings &&
         a.middleDescriptionSettings == b.middleDescriptionSettings &&
         a.topDescriptionSettings == b.topDescriptionSettings && a.imageSettings == b.imageSettings &&
         a.button1Settings == b.button1Settings && a.button2Settings == b.button2Settings &&
         a.button3Settings == b.button3Settings && a.buttonsLayout == b.buttonsLayout &&
         a.BackgroundColor == b.BackgroundColor && a.titleBackgroundColor == b.titleBackgroundColor &&
         a.elementsSpacing == b.elementsSpacing;
}

// Whatever is folded in here must also be compared by operator==, or equal popups could hash
// apart. Order counts: with the close button on, no particles and priority 2, h goes 1, then 1 *
// 397 = 397, then 157609 XOR 2 = 157611.
int32_t PopupData::GetHashCode() const {
  int32_t h = showCloseButton ? 1 : 0;
  h = HashCombine(h, useLevelupParticles ? 1 : 0);
  h = HashCombine(h, priority);
  h = HashCombine(h, titleSettings.GetHashCode());
  h = HashCombine(h, bottomDescriptionSettings.GetHashCode());
  h = HashCombine(h, middleDescriptionSettings.GetHashCode());
  h = HashCombine(h, topDescriptionSettings.GetHashCode());
  h = HashCombine(h, imageSettings.GetHashCode());
  h = HashCombine(h, button1Settings.GetHashCode());
  h = HashCombine(h, button2Settings.GetHashCode());
  h = HashCombine(h, button3Settings.GetHashCode());
  h = HashCombine(h, static_cast<int32_t>(buttonsLayout));
  h = HashCombine(h, HashOf(BackgroundColor));
  h = HashCombine(h, HashOf(titleBackgroundColor));
  return HashCombine(h, HashOf(elementsSpacing));
}

}  // namespace cantoss
