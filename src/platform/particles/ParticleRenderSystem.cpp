/*
 * Turns the particles of the registered systems into quads for the renderer. Submit walks the
 * systems in order, passes over empty and inactive ones, finds each one's picture and sends it to
 * SubmitUi or SubmitWorld, depending on whether a Canvas lies above it. Particle data is only read
 * here. The list holds plain pointers, so a system has to leave it, through Remove or
 * OnComponentDestroyed, before its memory goes away.
 */
#include "platform/particles/ParticleRenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Sprite.h"

namespace cantoss::particles {

namespace {

constexpr int kDotSize = 32;

struct Picture {
  render::TextureId texture = render::kNoTexture;
  Rect uv = Rect(0, 0, 1, 1);
};

// Looked up at each submit, so a sprite that is swapped or lost shows its effect in the next
// frame.
Picture PictureOf(const ParticleSystem& system) {
  if (const ui::Sprite* s = system.sprite.get()) return {s->texture(), s->uv()};
  return {ParticleRenderSystem::DefaultTexture(), Rect(0, 0, 1, 1)};
}

void SubmitWorld(const ParticleSystem& system, const Picture& picture, render::WorldQuads& quads) {
  render::Billboard b;
  b.texture = picture.texture;
  b.uv = picture.uv;
  b.layer = system.gameObject().layer();
  for (const Particle& p : system.particles()) {
    // Written as a negated comparison so that a NaN size is skipped along with zero and negative
    // ones.
    if (!(p.size > 0.0f)) continue;
    b.center = system.WorldPosition(p);
    b.size = Vector2(p.size, p.size);
    b.rotation = p.rotation;
    b.color = p.color;
    quads.DrawBillboard(b);
  }
}

void SubmitUi(const ParticleSystem& system, const Picture& picture, const ui::Canvas& root, float alpha,
              render::Canvas2D& canvas) {
  const float scale = root.scaleFactor();
  const Rect& uv = picture.uv;
  canvas.SetLayer(root.sortingOrder);
  for (const Particle& p : system.particles()) {
    // Half the side in pixels: a size of 10 at scaleFactor 2 covers 20 pixels, so half is 10.
    const float half = p.size * scale * 0.5f;
    if (!(half > 0.0f)) continue;
    const Vector3 w = system.WorldPosition(p);
    const Vector2 c(w.x, w.y);
    // Counter-clockwise on screen (y up), the way billboards turn as the camera sees them.
    const float a = p.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(a), sn = std::sin(a);
    // The quad's half axes, turned by a: at 90 degrees right becomes (0, half) and up becomes
    // (-half, 0).
    const Vector2 right(cs * half, sn * half);
    const Vector2 up(-sn * half, cs * half);
    Color color = p.color;
    color.a *= alpha;
    // Screen y grows up while texture v grows down: the top corners take uv.y.
    const render::Vertex2D corners[4] = {
        {c - right - up, {uv.xMin(), uv.yMax()}, color},
        {c - right + up, {uv.xMin(), uv.yMin()}, color},
        {c + right + up, {uv.xMax(), uv.yMin()}, color},
        {c + right - up, {uv.xMax(), uv.yMax()}, color},
    };
    canvas.DrawQuad(corners, picture.texture);
  }
}

}  // namespace

ParticleRenderSystem& ParticleRenderSystem::Get() {
  // The renderer closes the lists this system fills (headless too).
  Engine::Current().GetSystem<render::RenderSystem>();
  return Engine::Current().GetSystem<ParticleRenderSystem>();
}

// The search keeps a system that is added again from being listed, and so drawn, twice.
void ParticleRenderSystem::Add(ParticleSystem& system) {
  if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
}

void ParticleRenderSystem::Remove(ParticleSystem& system) { std::erase(_systems, &system); }

// Addresses are compared as Component pointers, so the component being destroyed need not be cast
// to its own type.
void ParticleRenderSystem::OnComponentDestroyed(Component& component) {
  std::erase_if(_systems, [&](const ParticleSystem* s) { return static_cast<const Component*>(s) == &component; });
}

void ParticleRenderSystem::OnRender() { Submit(); }

void ParticleRenderSystem::Submit() {
  render::WorldQuads& quads = render::WorldQuads::Get();
  render::Canvas2D& canvas = render::Canvas2D::Get();
  // SubmitUi sets the canvas layer for each root it draws under; putting the old one back at the
  // end keeps that from leaking into whatever draws on the canvas next.
  const int restoreLayer = canvas.layer();
  for (const ParticleSystem* system : _systems) {
    if (system->particleCount() == 0 || !system->isActiveAndEnabled()) continue;
    const Picture picture = PictureOf(*system);
    const GameObject& go = system->gameObject();
    if (ui::Canvas* under = go.GetComponentInParent<ui::Canvas>()) {
      // For nested canvases the root decides: its enabled state, sortingOrder and scaleFactor
      // apply, not those of the nearest canvas.
      const ui::Canvas* root = under->rootCanvas();
      if (!root->isActiveAndEnabled()) continue;
      const float alpha = ui::CanvasGroup::Resolve(go).alpha;
      if (!(alpha > 0.0f)) continue;
      SubmitUi(*system, picture, *root, alpha, canvas);
    } else {
      SubmitWorld(*system, picture, quads);
    }
  }
  canvas.SetLayer(restoreLayer);
}

render::TextureId ParticleRenderSystem::DefaultTexture() {
  // Textures belong to the process, not to one engine: one dot serves every engine.
  static render::TextureId dot = render::kNoTexture;
  if (dot != render::kNoTexture && render::Textures::Info(dot)) return dot;
  // Every byte starts at 255, which is opaque white; the loop rewrites only the alpha, the fourth
  // byte of each texel.
  std::vector<uint8_t> pixels(static_cast<size_t>(kDotSize * kDotSize * 4), 255);
  const float centre = kDotSize * 0.5f;
  // Clear from one texel inside the edge on, so that filtering never smears the border.
  const float radius = centre - 1.0f;
  for (int y = 0; y < kDotSize; ++y) {
    for (int x = 0; x < kDotSize; ++x) {
      // Distance from the centre, 0 there and 1 at the rim; the alpha falls off smoothly
      // from a solid core over the outer half.
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / radius;
      // Doubling makes t reach 1 at half the radius, which leaves the core solid. At d = 0.9, t is
      // 0.2 and the smoothstep gives alpha 0.104, stored as 27; beyond the rim the clamp gives 0.
      const float t = Mathf::Clamp01((1.0f - d) * 2.0f);
      const float alpha = t * t * (3.0f - 2.0f * t);
      pixels[static_cast<size_t>((y * kDotSize + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  dot = render::Textures::Create(kDotSize, kDotSize, render::TextureFormat::RGBA8, pixels, true);
  return dot;
}

}  // namespace cantoss::particles
