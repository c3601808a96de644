#pragma once
// PopupLine: one text of the match's popups as the designers write it: the localization tag
// and the English text shown while the scene has no localization for that tag.
//   {"tag": "popup.leaveMatch", "text": "Leave the match?"}
#include <string>

namespace cantoss {

struct PopupLine {
  using CantossSerializable = void;
  std::string tag;
  std::string text;

  // The tag's text in the player's language; the written text when the localization has none.
  std::string Localized() const;
};

}  // namespace cantoss
