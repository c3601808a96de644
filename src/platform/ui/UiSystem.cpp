#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/detail/LayoutPass.h"

namespace cantoss::ui {

namespace {

// The corners go round the quad in order (either way round, for mirrored elements).
bool InsideQuad(const Vector2 (&c)[4], Vector2 p) {
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = c[i], b = c[(i + 1) % 4];
    const float cross = Vector2::Cross(b - a, p - a);
    anyPositive |= cross > 0;
    anyNegative |= cross < 0;
  }
  const float area = Vector2::Cross(c[2] - c[0], c[3] - c[1]);
  return area != 0 && !(anyPositive && anyNegative);
}

// A move the layout has no say in: an element placed by its own anchored position (or moved,
// scaled or turned by a tween) under a parent that arranges nothing. A pass would leave it
// where it is, and nothing a pass computes reads positions: its rect, its children's and its
// parent's sizes stay what they were. Canvases are placed by the pass, children of a layout
// group arranged by it.
bool FreelyPlaced(Transform& t) {
  const GameObject& go = t.gameObject();
  if (go.GetComponent<Canvas>() != nullptr) return false;
  const Transform* parent = t.parent();
  return parent != nullptr && parent->gameObject().GetComponent<LayoutGroup>() == nullptr;
}

}  // namespace

UiSystem& UiSystem::Get() { return Engine::Current().GetSystem<UiSystem>(); }

void UiSystem::AddCanvas(Canvas& canvas) {
  for (const Ref<Canvas>& c : _canvases) {
    if (c.get() == &canvas) return;
  }
  _canvases.emplace_back(&canvas);
  ++LayoutEdits::stamp;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return c.get() == &canvas || c.get() == nullptr; });
  ++LayoutEdits::stamp;
}

void UiSystem::AddDriver(Component& driver) {
  for (const Ref<Component>& c : _drivers) {
    if (c.get() == &driver) return;
  }
  _drivers.emplace_back(&driver);
  ++LayoutEdits::stamp;
}

void UiSystem::RemoveDriver(Component& driver) {
  std::erase_if(_drivers, [&](const Ref<Component>& c) { return c.get() == &driver || c.get() == nullptr; });
  ++LayoutEdits::stamp;
}

std::vector<Canvas*> UiSystem::canvases() {
  std::vector<Canvas*> out;
  FillCanvases(out);
  return out;
}

void UiSystem::FillCanvases(std::vector<Canvas*>& out) {
  std::erase_if(_canvases, [](const Ref<Canvas>& c) { return c.get() == nullptr; });
  out.clear();
  for (const Ref<Canvas>& ref : _canvases) {
    Canvas* c = ref.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // A stable insertion sort: a handful of canvases, and std::stable_sort would allocate
  // its buffer every frame.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

template <class Fn>
void UiSystem::ForEachCanvas(Fn&& fn) {
  // The list is borrowed for the walk and given back after it, so a frame allocates nothing;
  // a walk started inside another (a query from a hook) finds it taken and makes its own.
  std::vector<Canvas*> list = std::move(_canvasScratch);
  FillCanvases(list);
  for (Canvas* c : list) fn(*c);
  list.clear();
  _canvasScratch = std::move(list);
}

void UiSystem::Follow(Transform& t) {
  if (!_moved) _moved = std::make_unique<TransformWatch>();
  _moved->Follow(t);
}

void UiSystem::OnSceneUnloading() {
  _pointers.clear();
  _hits.clear();
  _settled = false;
}

void UiSystem::LayOut() {
  const Vector2 screen(static_cast<float>(render::Screen::width()), static_cast<float>(render::Screen::height()));
  // A pass is a function of the layout fields, the rects, the scene's structure, the
  // followed Transforms and the screen. After a pass that found everything where it would
  // put it (it wrote nothing), a frame in which none of those changed would find the same.
  const auto unmoved = [this] { return _moved == nullptr || (_moved->empty() && _moved->following()); };
  if (_settled && _seenEdits == LayoutEdits::stamp && _seenStructure == StructureEdits::stamp && unmoved() &&
      screen == _seenScreen) {
    return;
  }
  // World-anchored widgets follow their targets every frame: when nothing else changed and
  // every element that moved is freely placed, there is nothing to lay out.
  if (_settled && _seenEdits == LayoutEdits::stamp && _seenStructure == StructureEdits::stamp &&
      screen == _seenScreen && _moved != nullptr && _moved->following()) {
    bool free = true;
    _moved->Take([&free](Transform& t) { free = free && FreelyPlaced(t); });
    if (free) return;
  }
  if (_moved) _moved->Take([](Transform&) {});  // what moved so far is this pass's input
  const uint64_t edits = LayoutEdits::stamp;
  const uint64_t structure = StructureEdits::stamp;
  // One pass for every canvas: the trees share no node, and the drivers are marked once.
  LayoutPass pass;
  pass.SkipSettled(_drivers);
  ForEachCanvas([&pass](Canvas& c) {
    c.PlaceOnScreen();
    pass.Run(c.rectTransform(), Rect());
  });
  // The pass's own writes bump the stamp and list what it moved: the next frame runs a
  // pass again, which finds them in place.
  _settled = edits == LayoutEdits::stamp && structure == StructureEdits::stamp && unmoved();
  if (_moved) _moved->Take([](Transform&) {});
  _seenEdits = LayoutEdits::stamp;
  _seenStructure = StructureEdits::stamp;
  _seenScreen = screen;
  ++_passes;
}

void UiSystem::OnLateUpdate() {
  // Without a window nothing shows what the UI would draw: the rects are still placed (game
  // code reads them), but no mesh is built and no text is laid out for drawing. Queries and
  // pointers collect the hit list themselves when they need it.
  if (render::Window::Current() == nullptr && !drawWithoutWindow) {
    LayOut();
    return;
  }
  Draw(render::Canvas2D::Get());
}

void UiSystem::Draw(render::Canvas2D& canvas) {
  LayOut();
  Collect(&canvas);
}

void UiSystem::Collect(render::Canvas2D* canvas) {
  LayoutPass::CheckAgain();
  _hits.clear();
  _drawnGraphics = 0;
  const int restoreLayer = canvas != nullptr ? canvas->layer() : 0;
  ForEachCanvas([&](Canvas& c) {
    Walk walk;
    walk.canvas = canvas;
    walk.layer = c.sortingOrder;
    Visit(c.rectTransform(), Rect(), 1.0f, true, walk);
  });
  if (canvas != nullptr) canvas->SetLayer(restoreLayer);
}

void UiSystem::Visit(RectTransform& node, const Rect& parentRect, float alpha, bool blocks, Walk& walk) {
  detail::NodeCache& n = LayoutPass::Node(node);
  const CanvasGroup::State state = CanvasGroup::Combine(LayoutPass::Live(n.group), {alpha, true, blocks});
  // Nothing below is seen or hit (a closed window).
  if (state.alpha <= 0 && !state.blocksRaycasts) return;
  const Rect rect = node.RectIn(parentRect);
  if (walk.canvas != nullptr) {
    if (Selectable* s = LayoutPass::Live(n.selectable)) s->UpdateTint();
  }
  if (Graphic* g = LayoutPass::Live(n.graphic)) {
    const Matrix4x4& m = node.transform().localToWorldMatrix();
    if (g->raycastTarget && state.blocksRaycasts) {
      Hit hit;
      hit.graphic = Ref<Graphic>(g);
      const Vector2 local[4] = {{rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()},
                                {rect.xMax(), rect.yMin()}};
      for (int i = 0; i < 4; ++i) {
        const Vector3 w = m.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0));
        hit.corners[i] = Vector2(w.x, w.y);
      }
      _hits.push_back(hit);
    }
    if (walk.canvas != nullptr && state.alpha > 0) Submit(*g, n.effects, rect, m, state.alpha, walk);
  }
  for (RectTransform* child : LayoutPass::ChildRects(node)) {
    if (child->gameObject().activeSelf()) Visit(*child, rect, state.alpha, state.blocksRaycasts, walk);
  }
}

void UiSystem::Submit(Graphic& graphic, const std::vector<Shadow*>& effects, const Rect& rect, const Matrix4x4& m,
                      float alpha, Walk& walk) {
  // Text renders its glyphs at the screen density of its em, which is along local y.
  const float pixelsPerUnit = std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1));
  const Color color = graphic.drawColor();
  Graphic::DrawCache& d = graphic._drawn;
  // Asked first and always: an override keeps its own record of what it last built from.
  bool rebuild = graphic.MeshInputsChanged();
  rebuild |= !d.valid || d.rect != rect || d.pixelsPerUnit != pixelsPerUnit || d.alpha != alpha ||
             d.color != color || !(d.toWorld == m);
  size_t live = 0;
  for (Shadow* effect : effects) {
    if (LayoutPass::Live(effect) == nullptr) continue;
    const Graphic::EffectKey key{effect, effect->effectColor, effect->effectDistance, effect->useGraphicAlpha};
    if (live < d.effects.size()) {
      if (!(d.effects[live] == key)) {
        d.effects[live] = key;
        rebuild = true;
      }
    } else {
      d.effects.push_back(key);
      rebuild = true;
    }
    ++live;
  }
  if (live != d.effects.size()) {
    d.effects.resize(live);
    rebuild = true;
  }
  if (rebuild) {
    d.valid = true;
    d.rect = rect;
    d.pixelsPerUnit = pixelsPerUnit;
    d.alpha = alpha;
    d.color = color;
    d.toWorld = m;
    _mesh.Clear();
    graphic.BuildMesh(_mesh, rect, pixelsPerUnit);
    if (!_mesh.empty()) {
      for (Shadow* effect : effects) {
        if (LayoutPass::Live(effect) != nullptr) effect->ModifyMesh(_mesh);
      }
    }
    // The mesh in screen space, kept for the frames that draw it again unchanged.
    d.screen.vertices.assign(_mesh.vertices.begin(), _mesh.vertices.end());
    d.screen.batches.assign(_mesh.batches.begin(), _mesh.batches.end());
    for (render::Vertex2D& v : d.screen.vertices) {
      const Vector3 w = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0));
      v.position = Vector2(w.x, w.y);
      v.color.a *= alpha;
    }
  }
  if (d.screen.empty()) return;
  walk.canvas->SetLayer(walk.layer);
  const std::span<const render::Vertex2D> all(d.screen.vertices);
  for (const UiMesh::Batch& b : d.screen.batches) walk.canvas->DrawTriangles(all.subspan(b.first, b.count), b.texture);
  ++_drawnGraphics;
}

Graphic* UiSystem::Raycast(Vector2 screen) {
  LayOut();
  Collect(nullptr);
  for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
    Graphic* g = it->graphic.get();
    if (g != nullptr && InsideQuad(it->corners, screen)) return g;
  }
  return nullptr;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) {
  LayOut();
  Collect(nullptr);
  std::vector<Graphic*> out;
  for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
    Graphic* g = it->graphic.get();
    if (g != nullptr && InsideQuad(it->corners, screen)) out.push_back(g);
  }
  return out;
}

}  // namespace cantoss::ui
