/*
 * Translates presses, moves and holds into single-frame steps for the script that Input keeps per
 * finger id. The object stores only the id, so two SyntheticFinger objects with the same id extend
 * the same script.
 */
#include "platform/touch/SyntheticFinger.h"

#include <vector>

namespace cantoss::touch {

void SyntheticFinger::Append(Input::StepKind kind, Vector2 position) {
  Input::Current().AppendScriptStep(_id, {kind, position});
}

SyntheticFinger& SyntheticFinger::Press(Vector2 screenPosition) {
  Append(Input::StepKind::Down, screenPosition);
  return *this;
}

SyntheticFinger& SyntheticFinger::MoveTo(Vector2 screenPosition, int frames) {
  if (frames < 1) frames = 1;
  // Read once before the loop, because each appended Move shifts the script's end position.
  const Vector2 from = Input::Current().ScriptEndPosition(_id);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Append(Input::StepKind::Move, i == frames ? screenPosition : Vector2::LerpUnclamped(from, screenPosition, t));
  }
  return *this;
}

SyntheticFinger& SyntheticFinger::MoveAlong(std::span<const Vector2> path, int frames) {
  // An empty path still takes up its frames, so later steps keep their timing.
  if (path.empty()) return Hold(frames);
  if (frames < 1) frames = 1;
  // The leg from the finger's present end position to the first point counts as part of the path.
  std::vector<Vector2> points{Input::Current().ScriptEndPosition(_id)};
  points.insert(points.end(), path.begin(), path.end());
  std::vector<float> lengths{0.0f};  // distance along the path at each point
  for (size_t i = 1; i < points.size(); ++i) {
    lengths.push_back(lengths.back() + Vector2::Distance(points[i - 1], points[i]));
  }
  const float total = lengths.back();
  size_t segment = 1;
  for (int i = 1; i <= frames; ++i) {
    if (i == frames || total <= 0) {
      Append(Input::StepKind::Move, i == frames ? points.back() : points.front());
      continue;
    }
    // For (0,0), (30,0), (30,70) in 4 frames, frame 2 is at distance 50: segment 2, t = 20/70,
    // point (30,20). The distance only grows, so the segment index never has to go back.
    const float at = total * static_cast<float>(i) / static_cast<float>(frames);
    while (segment + 1 < points.size() && lengths[segment] < at) ++segment;
    const float span = lengths[segment] - lengths[segment - 1];
    // Repeated points make a segment of length 0, which must not be divided by.
    const float t = span > 0 ? (at - lengths[segment - 1]) / span : 1.0f;
    Append(Input::StepKind::Move, Vector2::LerpUnclamped(points[segment - 1], points[segment], t));
  }
  return *this;
}

SyntheticFinger& SyntheticFinger::Hold(int frames) {
  for (int i = 0; i < frames; ++i) Append(Input::StepKind::Wait, {});
  return *this;
}

SyntheticFinger& SyntheticFinger::Release() {
  Append(Input::StepKind::Up, {});
  return *this;
}

}  // namespace cantoss::touch
