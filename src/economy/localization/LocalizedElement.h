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
  virtual void SetText(const std::string& text);

 public:
  void Start() override;
  void OnEnable() override;

 protected:
  void WriteLabels(const std::string& text);
};

}  // namespace cantoss
