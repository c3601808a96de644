/*
 * Prepares the screen for UI tests and builds canvases, rects and components on it. MakeUi builds
 * on MakeRect, which creates the object under its parent and applies a RectSpec, so a component
 * finds its rect already set up. DrawFrame then renders everything into a canvas owned by the
 * fixture, and Near compares the resulting positions.
 */
#pragma once
// Scene tests of the UI toolkit: a fresh engine with a 1080 x 1920 screen and helpers that
// build canvases and rects in code.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {

// Tests fill this with braces, so the order of the fields matters. Left at its defaults it is a
// 100 x 100 rect in the middle of its parent.
struct RectSpec {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    // The engine is set up first and the screen size after it; teardown resets the screen once the
    // engine is down.
    EngineTest::SetUp();
    render::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    EngineTest::TearDown();
    render::Screen::Reset();
  }

  ui::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<ui::RectTransform>();
    ui::Canvas& c = go.AddComponent<ui::Canvas>();
    c.sortingOrder = sortingOrder;
    c.PlaceOnScreen();
    return c;
  }

  ui::RectTransform& MakeRect(Transform& parent, const std::string& name, const RectSpec& setup = {}) {
    GameObject& go = GameObject::Create(name, &parent);
    ui::RectTransform& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors(setup.anchorMin, setup.anchorMax);
    rt.SetPivot(setup.pivot);
    rt.SetSizeDelta(setup.sizeDelta);
    rt.SetAnchoredPosition(setup.anchoredPosition);
    return rt;
  }

  template <class T>
  T& MakeUi(Transform& parent, const std::string& name, const RectSpec& setup = {}) {
    return MakeRect(parent, name, setup).gameObject().template AddComponent<T>();
  }

  ui::UiSystem& ui() { return ui::UiSystem::Get(); }

  // Lays out and draws the UI into a canvas of its own, so a test reads exactly one frame.
  const render::Canvas2D& DrawFrame() {
    // Each call destroys the previous canvas, so a reference from an earlier call must not be used
    // afterwards.
    _canvas = std::make_unique<render::Canvas2D>();
    ui().Draw(*_canvas);
    return *_canvas;
  }

 private:
  std::unique_ptr<render::Canvas2D> _canvas;
};

inline ::testing::AssertionResult Near(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
  // Each axis is compared on its own, so with the default tolerance (0.0009, 0.0009) still counts
  // as near (0, 0).
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace cantoss::testing
