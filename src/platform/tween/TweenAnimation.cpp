/*
 * Turns fields authored in a scene into one running tween and keeps its handle in _tween, which
 * the playback methods act on. Start and DORestart both go through CreateTween, which builds only
 * when no tween is active, so field edits wait for the next build. Where a start value is used, it
 * is written to the target before the tween plays, because the tween reads its starting point from
 * the live property at that moment. The registration at the end exposes fields and methods by name
 * to scene data and wiring.
 */
#include "platform/tween/TweenAnimation.h"

#include <utility>
#include <vector>

#include "platform/engine/CurveCodecs.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ColorTarget.h"

namespace cantoss::tween {

void TweenAnimation::Start() {
  if (!autoGenerate || _tween.IsActive()) return;
  if (autoPlay) ApplyStartValue();
  // The tween comes back from Build ready to run, so it is paused at once and waits for DOPlay or
  // DORestart.
  if (CreateTween() && !autoPlay) _tween.Pause();
}

// The target may be another object that outlives this component, so the tween is killed here
// rather than left driving it.
void TweenAnimation::OnDestroy() { DOKill(); }

// Safe to repeat: an active tween is kept and reported as true. Build signals failure with an
// empty handle, which is not active and so gives false.
bool TweenAnimation::CreateTween() {
  if (_tween.IsActive()) return true;
  _tween = Build();
  return _tween.IsActive();
}

GameObject* TweenAnimation::Animated() {
  // A target that was set and has since been destroyed animates nothing (not this object).
  if (target.id().index != 0 && !target.alive()) return nullptr;
  return target ? target.get() : &gameObject();
}

ColorTarget* TweenAnimation::FindColorTarget(GameObject& go) {
  if (colorTarget.id().index != 0) {
    // A destroyed component and one of the wrong type both end as null here, so one error covers
    // the two cases. There is no fallback to the search below once colorTarget has been set.
    ColorTarget* named = dynamic_cast<ColorTarget*>(colorTarget.get());
    if (named == nullptr) {
      Debug::LogError("TweenAnimation on '" + gameObject().name() +
                      "': its colorTarget is gone or is not a component that takes a colour");
    }
    return named;
  }
  for (Component* c : go.GetComponents<Component>()) {
    if (auto* colored = dynamic_cast<ColorTarget*>(c)) return colored;
  }
  Debug::LogError("TweenAnimation on '" + gameObject().name() + "': '" + go.name() +
                  "' has no component that takes a colour, which fade and colour animations need");
  return nullptr;
}

// Must run before the tween first plays. During a delay it also makes the property show the start
// value while waiting.
void TweenAnimation::ApplyStartValue() {
  if (!useStartValue) return;
  GameObject* go = Animated();
  if (go == nullptr) return;
  Transform& t = go->transform();
  switch (animationType) {
    case Kind::Move: t.SetPosition(startValueV3); break;
    case Kind::LocalMove: t.SetLocalPosition(startValueV3); break;
    case Kind::Scale: t.SetLocalScale(startValueV3); break;
    case Kind::Rotate: t.SetRotation(Quaternion::Euler(startValueV3)); break;
    case Kind::LocalRotate: t.SetLocalRotation(Quaternion::Euler(startValueV3)); break;
    case Kind::Fade:
    case Kind::Color:
      if (ColorTarget* colored = FindColorTarget(*go)) {
        Color c = colored->GetTweenColor();
        // Fade replaces alpha alone: (1, 0.5, 0, 1) with startValueFloat 0 becomes (1, 0.5, 0, 0).
        // Color replaces all four channels, alpha included.
        if (animationType == Kind::Fade) c.a = startValueFloat;
        else c = startValueColor;
        colored->SetTweenColor(c);
      }
      break;
    case Kind::PunchPosition:
    case Kind::PunchScale: break;
  }
}

Tween TweenAnimation::Build() {
  GameObject* go = Animated();
  if (go == nullptr) return {};
  Transform& t = go->transform();
  Tween tw;
  switch (animationType) {
    case Kind::Move: tw = MoveTo(t, endValueV3, duration); break;
    case Kind::LocalMove: tw = LocalMoveTo(t, endValueV3, duration); break;
    case Kind::Scale: tw = ScaleTo(t, endValueV3, duration); break;
    case Kind::Rotate: tw = RotateTo(t, endValueV3, duration); break;
    case Kind::LocalRotate: tw = LocalRotateTo(t, endValueV3, duration); break;
    case Kind::PunchPosition: tw = PunchPosition(t, endValueV3, duration, punchVibrato, punchElasticity); break;
    case Kind::PunchScale: tw = PunchScale(t, endValueV3, duration, punchVibrato, punchElasticity); break;
    case Kind::Fade:
    case Kind::Color: {
      ColorTarget* colored = FindColorTarget(*go);
      if (colored == nullptr) return {};
      tw = animationType == Kind::Fade ? FadeTo(*colored, endValueFloat, duration)
                                       : ColorTo(*colored, endValueColor, duration);
      break;
    }
  }
  // The relative offset is resolved when the start is read, not here: from x = 5 with an end value
  // of 2, a relative move ends at 7 and an absolute one at 2.
  tw.SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetAutoKill(autoKill)
      .SetUpdate(ignoreTimeScale)
      .SetRelative(isRelative);
  // Punches get no ease from the fields, so neither easeCurve nor easeType distorts their swing.
  if (animationType != Kind::PunchPosition && animationType != Kind::PunchScale) {
    if (easeCurve.length() > 0) tw.SetEase(easeCurve);
    else tw.SetEase(easeType);
  }
  if (!id.empty()) tw.SetId(id);
  // The callbacks hold a checked handle instead of a raw this, so one that fires after the
  // component is gone does nothing. The events are looked up when fired, so listeners added after
  // the build are still called.
  Ref<TweenAnimation> self(this);
  tw.OnStart([self] {
    if (TweenAnimation* a = self.get()) a->onStart.Invoke();
  });
  // Runs once all loops are done: delay 0.1, duration 0.4 and loops 3 put it at 0.1 + 3 * 0.4 =
  // 1.3 seconds.
  tw.OnComplete([self] {
    if (TweenAnimation* a = self.get()) a->onComplete.Invoke();
  });
  return tw;
}

void TweenAnimation::DOPlay() { _tween.Play(); }
void TweenAnimation::DOPause() { _tween.Pause(); }
void TweenAnimation::DOTogglePause() { _tween.TogglePause(); }

void TweenAnimation::DORestart() {
  // Comes before the build and the restart, since a tween that has not played yet takes its start
  // from the property as it stands then.
  ApplyStartValue();
  // A tween that was killed, by DOKill or by autoKill, is rebuilt from the current fields; if that
  // fails there is nothing to restart.
  if (!_tween.IsActive() && !CreateTween()) return;
  _tween.Restart();
}

void TweenAnimation::DORewind() { _tween.Rewind(); }
void TweenAnimation::DOComplete() { _tween.Complete(); }

void TweenAnimation::DOKill() {
  _tween.Kill();
  // Dropping the handle leaves tween() empty, and the next CreateTween or DORestart builds afresh.
  _tween = {};
}

CANTOSS_TYPE(TweenAnimation) {
  t.Base<Component>();
  t.FullName("cantoss.tween.TweenAnimation");
  std::vector<std::pair<std::string, int64_t>> eases;
  // The loop index doubles as the enum value, so Ease::Type has to run without gaps from 0 to
  // kCount - 1.
  for (int i = 0; i < Ease::kCount; ++i) eases.emplace_back(std::string(Ease::Name(static_cast<Ease::Type>(i))), i);
  t.Enum<Ease::Type>(std::move(eases));
  t.Enum<LoopType>({{"Restart", 0}, {"Yoyo", 1}});
  // These numbers repeat the declaration order of Kind, which sets no explicit values. Inserting a
  // kind in the middle shifts the later ones, so this table must change with it.
  t.Enum<TweenAnimation::Kind>({{"Move", 0}, {"LocalMove", 1}, {"Scale", 2}, {"Rotate", 3}, {"LocalRotate", 4},
                                {"Fade", 5}, {"Color", 6}, {"PunchPosition", 7}, {"PunchScale", 8}});
  // Scene data refers to fields by these strings, so renaming one here breaks existing scenes even
  // if the C++ member keeps its name.
  t.Field("target", &TweenAnimation::target);
  t.Field("colorTarget", &TweenAnimation::colorTarget);
  t.Field("animationType", &TweenAnimation::animationType);
  t.Field("endValueV3", &TweenAnimation::endValueV3);
  t.Field("endValueFloat", &TweenAnimation::endValueFloat);
  t.Field("endValueColor", &TweenAnimation::endValueColor);
  t.Field("isRelative", &TweenAnimation::isRelative);
  t.Field("useStartValue", &TweenAnimation::useStartValue);
  t.Field("startValueV3", &TweenAnimation::startValueV3);
  t.Field("startValueFloat", &TweenAnimation::startValueFloat);
  t.Field("startValueColor", &TweenAnimation::startValueColor);
  t.Field("duration", &TweenAnimation::duration);
  t.Field("delay", &TweenAnimation::delay);
  t.Field("easeType", &TweenAnimation::easeType);
  t.Field("easeCurve", &TweenAnimation::easeCurve);
  t.Field("loops", &TweenAnimation::loops);
  t.Field("loopType", &TweenAnimation::loopType);
  t.Field("punchVibrato", &TweenAnimation::punchVibrato);
  t.Field("punchElasticity", &TweenAnimation::punchElasticity);
  t.Field("autoGenerate", &TweenAnimation::autoGenerate);
  t.Field("autoPlay", &TweenAnimation::autoPlay);
  t.Field("autoKill", &TweenAnimation::autoKill);
  t.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
  t.Field("id", &TweenAnimation::id);
  t.Field("onStart", &TweenAnimation::onStart);
  t.Field("onComplete", &TweenAnimation::onComplete);
  t.Method("CreateTween", &TweenAnimation::CreateTween);
  t.Method("DOPlay", &TweenAnimation::DOPlay);
  t.Method("DOPause", &TweenAnimation::DOPause);
  t.Method("DOTogglePause", &TweenAnimation::DOTogglePause);
  t.Method("DORestart", &TweenAnimation::DORestart);
  t.Method("DORewind", &TweenAnimation::DORewind);
  t.Method("DOComplete", &TweenAnimation::DOComplete);
  t.Method("DOKill", &TweenAnimation::DOKill);
}

}  // namespace cantoss::tween
