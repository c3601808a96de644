#pragma once
// LocalizedElement: puts the text of its tag, in the player's language, on the label of its
// object (a TextLabel, a world TextMesh, or both), when it first runs, when it is enabled
// again and whenever the manager changes the language. It writes only when the language
// differs from the one it wrote last.
#include <cstdint>
#include <string>

#include "economy/localization/LocalizationTagId.h"
#include "platform/engine/Component.h"

namespace cantoss {

class LocalizedElement : public Component {
 public:
  LocalizationTagId key;
  bool mStarted = false;
  int32_t mLanguage = 0;  // the language last written; 0: none yet

  void UpdateLanguage();
  // A new tag for the label, shown at once in the current language (a label whose text
  // code picks, such as the next game's name).
  void SetKey(std::string tag);
  virtual void SetText(const std::string& text);

 public:
  void Start() override;
  void OnEnable() override;

 protected:
  void WriteLabels(const std::string& text);
};

}  // namespace cantoss
