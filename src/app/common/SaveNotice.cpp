#include "app/common/SaveNotice.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"

namespace cantoss::app {

namespace {

constexpr auto kRetryInterval = std::chrono::seconds(1);
// Over every layer the scenes use.
constexpr int kLayer = 1 << 20;

// Breaks text into lines no wider than maxWidth (pixels at scale 1); a word longer than a
// line stays whole on its own line.
std::string Wrap(const render::Font& font, std::string_view text, float maxWidth) {
  std::string out;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && font.MeasureLine(candidate) > maxWidth) {
      out += line + "\n";
      line = std::string(word);
    } else {
      line = candidate;
    }
    at = end + 1;
  }
  return out + line;
}

// The settings' reason is for the log; the player gets its gist.
std::string Gist(const std::string& reason) {
  auto has = [&reason](const char* text) { return reason.find(text) != std::string::npos; };
  if (has("full") || has("No space") || has("too large")) return "the disk is full";
  if (has("readonly") || has("read-only") || has("Permission denied") || has("ermission")) {
    return "the data folder cannot be written";
  }
  if (has("locked") || has("busy")) return "another program holds the settings file";
  return "the settings file cannot be written";
}

}  // namespace

std::string SaveNotice::Compose() {
  _warning = true;
  if (!_heldBy.empty()) {
    return "PROGRESS IS NOT SAVED in this window: another copy of the game is running on the same data folder "
           "and keeps the progress. Close this one.";
  }
  if (!settings::Settings::IsOpen()) {
    const std::string reason = settings::Settings::UnsavedReason();
    if (!reason.empty()) {
      return "PROGRESS IS NOT BEING SAVED: " + Gist(reason) +
             ". What you win is kept and saved as soon as it can be.";
    }
  }
  _warning = false;
  // The report's time is up first: after that a frame asks the settings for nothing more.
  if (std::chrono::steady_clock::now() - _started >= std::chrono::duration<double>(kReportSeconds)) return {};
  return settings::Settings::OpenReport();
}

void SaveNotice::OnFrameEnd() {
  if (_heldBy.empty() && !settings::Settings::IsOpen()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= _nextRetry) {
      _nextRetry = now + kRetryInterval;
      settings::Settings::RetryWrites();
    }
  }
  std::string text = Compose();
  if (text != _text) {
    if (!text.empty()) {
      Debug::Log("Notice shown: " + text);
    } else {
      Debug::Log("Notice gone: progress is saved again");
    }
    _text = std::move(text);
  }
}

void SaveNotice::OnRender() {
  if (_text.empty() || _fontMissing) return;
  if (!_font) {
    _font = render::Font::Default();
    if (!_font) {
      _fontMissing = true;
      Debug::LogError("Notice: no font to write it with: " + _text);
      return;
    }
  }
  const float width = static_cast<float>(render::Screen::width());
  const float height = static_cast<float>(render::Screen::height());
  // Laid out again only when the text or the screen changes, not every frame it shows.
  if (_text != _laidOut.text || width != _laidOut.width || height != _laidOut.height) {
    // Readable on a phone held upright, yet small: a fiftieth of the screen's height per line.
    const float scale = std::max(height / 50.0f, 13.0f) / _font->pixelHeight();
    const float pad = _font->pixelHeight() * scale * 0.5f;
    const std::string wrapped = Wrap(*_font, _text, (width - 2 * pad) / scale);
    const render::Font::Layout layout = _font->LayOut(wrapped, scale, render::TextAlign::Left);
    const float textHeight = static_cast<float>(layout.lines) * _font->lineHeight() * scale;
    const float baseline = height - pad - _font->ascent() * scale;
    _laidOut = {_text, width, height, textHeight + 2 * pad, layout.glyphs};
    for (render::GlyphQuad& g : _laidOut.glyphs) {
      g.screen.x += pad;
      g.screen.y += baseline;
    }
  }
  const float bannerHeight = _laidOut.bannerHeight;

  render::Canvas2D& canvas = render::Canvas2D::Get();
  const int layer = canvas.layer();
  canvas.SetLayer(kLayer);
  const Color background = _warning ? Color(0.62f, 0.08f, 0.08f, 0.94f) : Color(0.55f, 0.38f, 0.02f, 0.94f);
  canvas.DrawRect(Rect(0, height - bannerHeight, width, bannerHeight), background);
  canvas.DrawGlyphs(_laidOut.glyphs, _font->atlas(), Color::white());
  canvas.SetLayer(layer);
}

}  // namespace cantoss::app
