#pragma once
// The UI toolkit of one engine: keeps the enabled root canvases, lays them out, draws them
// and routes pointers into them.
//
// Namespaces: the components game code names (Canvas, RectTransform, CanvasGroup, Image,
// TextLabel, Button, Toggle, Slider, layout groups, Shadow, SpriteAtlas, FontAsset, ...)
// live in cantoss, like Transform; the machinery (this system, pointer routing, layout
// and text internals) in cantoss::ui; the convenience operations in cantoss::Extensions.
//
// Each frame, in OnLateUpdate (after every LateUpdate hook, so widgets that follow world
// objects have moved): every root canvas is placed on the screen, its layout groups and
// content size fitters run (see LayoutGroup.h), and, while a window is open, its graphics
// are drawn into the 2D canvas (render::Canvas2D), which the renderer draws over the 3D
// scene. Headless the frame stops after the layout: nothing is drawn, no mesh is built and
// no text is laid out for drawing. What the layout reads is told of its changes: the
// fields it depends on are layout fields (LayoutEdits.h: written like plain fields, they
// bump one stamp), so do the rect setters, UI components coming and going, and the scene's
// structure stamp (destroys, sibling order); the UI follows every RectTransform's Transform.
// A frame in which none of those nor the screen changed, after a pass that wrote nothing,
// runs no pass at all. A pass walks every branch that holds a layout group, content size
// fitter or slider (they register while enabled), and elsewhere only where a parent rect
// or a rect's own fields differ from what the last pass placed it from: setters place a
// rect's branch at once, so a settled branch is where a pass would put it. (A stretched rect moved under a parent of
// another size by SetParent alone is placed for its new parent by its next setter.) Text
// is measured again only when it changes. Each graphic keeps the screen triangles it drew
// last and builds them again only when its rect, place on screen, colour, alpha, effects or
// own look (a sprite or fill field, a text or text setting) differ, so an unchanged UI
// hands the same triangles to the 2D canvas and does no other drawing work. Drawing order:
// canvases by sortingOrder, then each tree depth first, parents before children; a
// canvas's draws use its sortingOrder as their 2D layer. A subtree whose canvas groups
// multiply to alpha 0 is not drawn (it may still block rays).
//
// Pointer rays: the hit is the last-drawn graphic whose rect contains the point, that is a
// raycastTarget, enabled, active, and under canvas groups that all block rays. Events go to
// the nearest handler at or above the hit object (PointerEvents.h):
//   down   the pointer press; pointerPress is the down handler's object, or the click
//          handler's when there is no down handler
//   move   past kDragThreshold pixels from the press, a drag begins on the drag handler;
//          when that is not the pressed object, the pressed object gets its up at once
//          and no click follows (dragging a list does not click the button in it)
//   up     up to the pressed object; a click when the click handler under the pointer
//          now is the pressed object
// Every query and pointer call lays the UI out first, so it sees changes made since the
// last frame. Pointers come in through PointerInput.h (the touch module forwards its
// fingers there); nothing here reads the window itself. Main thread only.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiMesh.h"

namespace cantoss::ui {
class Canvas;
class Graphic;
class RectTransform;
class Shadow;
}  // namespace cantoss::ui

namespace cantoss {
namespace render {
class Canvas2D;
}
}  // namespace cantoss

namespace cantoss::ui {

class UiSystem final : public EngineSystem {
 public:
  // Before the touch module in OnFrameBegin; layout and drawing in OnLateUpdate come
  // before the renderer's OnRender whatever the order.
  static constexpr int kOrder = -150;
  // Screen pixels a pressed pointer moves before a drag begins.
  static constexpr float kDragThreshold = 10.0f;

  static UiSystem& Get();
  int order() const override { return kOrder; }
  void OnLateUpdate() override;
  void OnSceneUnloading() override;

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Layout groups, content size fitters and sliders register while enabled: the frame's
  // layout walks the branches that hold one, and elsewhere only where a rect changed.
  void AddDriver(Component& driver);
  void RemoveDriver(Component& driver);

  // Enabled root canvases in drawing order.
  std::vector<Canvas*> canvases();

  // Places every root canvas on the screen and runs its layout, unless the last pass left
  // everything in place and no layout field, rect setter, followed Transform, structure
  // stamp or screen size changed since: then it reads those stamps and returns.
  void LayOut();
  // Layout passes run so far (a test reads it to see that a frame left the UI alone).
  uint64_t passCount() const { return _passes; }
  // The UI follows t (a RectTransform's): moving it lays the UI out again.
  void Follow(Transform& t);
  // Lays out and draws every root canvas into canvas.
  void Draw(render::Canvas2D& canvas);

  // The graphic a ray at the screen point hits, or nullptr.
  Graphic* Raycast(Vector2 screen);
  // Every graphic the ray passes through that could take it, the top-most first.
  std::vector<Graphic*> RaycastAll(Vector2 screen);
  bool IsPointerOverUi(Vector2 screen) { return Raycast(screen) != nullptr; }

  // --- pointers (see PointerInput.h) ---
  void PointerDown(int pointerId, Vector2 screen);
  void PointerMove(int pointerId, Vector2 screen);
  void PointerUp(int pointerId, Vector2 screen);
  // Lifts the pointer without a click (the finger was taken away).
  void PointerCancel(int pointerId);
  // A pointer held down that went down over the UI.
  bool IsPointerCaptured(int pointerId) const;

  // Graphics drawn by the last Draw.
  int drawnGraphics() const { return _drawnGraphics; }

  // Without a window the frame draws nothing into the 2D canvas (nobody would see it); a
  // test that reads the headless canvas's list turns this on. Draw() always draws.
  bool drawWithoutWindow = false;

 private:
  struct Hit {
    Ref<Graphic> graphic;
    Vector2 corners[4];  // screen pixels, around the rect in order
  };
  struct Walk {
    render::Canvas2D* canvas = nullptr;  // nullptr: collect hits only
    int layer = 0;
  };
  struct Pointer {
    PointerEventData data;
    Ref<Component> press;  // the component that took the down (its object is data.pointerPress)
    Ref<Component> drag;   // the drag handler, once known
    bool eligibleForClick = false;
    bool overUi = false;
  };

  void Collect(render::Canvas2D* canvas);
  // canvases(), into out (its buffer reused).
  void FillCanvases(std::vector<Canvas*>& out);
  // fn(Canvas&) for each canvas of canvases(), in order, without allocating once warmed up
  // (defined and used in UiSystem.cpp).
  template <class Fn>
  void ForEachCanvas(Fn&& fn);
  void Visit(RectTransform& node, const Rect& parentRect, float alpha, bool blocks, Walk& walk);
  void Submit(Graphic& graphic, const std::vector<Shadow*>& effects, const Rect& rect, const Matrix4x4& toWorld,
              float alpha, Walk& walk);
  // The pressed object's up.
  void Finish(Pointer& p);

  // The RectTransforms' Transforms that moved since the last pass; made with the first one.
  std::unique_ptr<TransformWatch> _moved;
  bool _settled = false;  // the last pass wrote nothing
  uint64_t _seenEdits = 0, _seenStructure = 0;
  Vector2 _seenScreen;
  uint64_t _passes = 0;
  std::vector<Ref<Canvas>> _canvases;
  std::vector<Ref<Component>> _drivers;
  std::vector<Canvas*> _canvasScratch;  // ForEachCanvas's list between walks
  std::vector<Hit> _hits;  // in drawing order: the last is on top
  std::unordered_map<int, Pointer> _pointers;
  UiMesh _mesh;
  int _drawnGraphics = 0;
};

}  // namespace cantoss::ui
