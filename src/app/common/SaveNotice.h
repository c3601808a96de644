#pragma once
// The banner at the top of the window that tells the player their progress is not being
// saved: while the stored settings keep changes in memory (a full disk, a read-only data
// folder), for the whole run of a second copy of the game on the same data folder, and for
// a while after a damaged settings file was restored from its backup. It is drawn by the
// program over whatever scene is loaded, so every scene shows it, and goes as soon as the
// settings are written again.
//
// At frame ends it also asks the settings to try their writes again, once a second (real
// time) while they are not saving, so the banner goes without waiting for the next change.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"



namespace cantoss::app {

class SaveNotice : public EngineSystem {
 public:
  // Draws before the renderer takes the 2D list, after the UI has filled it.
  int order() const override { return 900; }

  // This copy of the game runs on a data folder that `holder` holds: it never saves.
  void SetHeldElsewhere(std::string holder) { _heldBy = std::move(holder); }

  void OnFrameEnd() override;
  void OnRender() override;

  // The banner's text as it is shown now; empty when there is no banner.
  const std::string& text() const { return _text; }

  // Seconds a report of a restored settings file stays up (real time).
  static constexpr double kReportSeconds = 12.0;

 private:
  std::string Compose();

  std::string _heldBy;
  std::string _text;
  bool _warning = false;  // progress is being lost (red), rather than a report (amber)
  std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point _nextRetry{};
  std::shared_ptr<render::Font> _font;
  // The banner as last laid out: for this text on a screen of this size.
  struct LaidOut {
    std::string text;
    float width = 0, height = 0;
    float bannerHeight = 0;
    std::vector<render::GlyphQuad> glyphs;  // placed on the screen
  } _laidOut;
  bool _fontMissing = false;
};

}  // namespace cantoss::app
