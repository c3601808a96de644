#pragma once
// Renderer: the base of components that draw something in the world (mesh renderers, world
// text). Shown while its object is active and the component enabled; SetEnabled(false)
// hides it without touching anything else.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace cantoss::render {

class Mesh;

class Renderer : public Component {
 public:
  ~Renderer() override;

  // The material shared with every other renderer naming it ("material" in scene data).
  // Empty draws with the renderer's default: white Standard.
  Ref<Material> sharedMaterial;

  // This renderer's own copy of its material, made from the shared one on first use, so
  // that changing it changes only this renderer. Never nullptr.
  Material* material();
  // Draw with m from now on (a copy made by material() is dropped).
  void SetSharedMaterial(Material* m);
  // The material actually drawn: the own copy if there is one, else the shared material.
  const Material* drawnMaterial() const;

  // Overrides drawn over the material's values (a copy is taken); an empty block removes
  // them. The shared material itself is never changed.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // Copies the overrides in force into block (empty when there are none).
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return !_block.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  // The draw order of transparent surfaces at equal depth; higher draws later.
  int sortingOrder = 0;

  // What to draw, in object space; nullptr draws nothing (this frame).
  virtual const render::Mesh* meshToDraw() = 0;
  // A texture that replaces the material's main texture (world text: its glyph atlas).
  virtual render::TextureId textureOverride() const { return render::kNoTexture; }
  // World-space box around what is drawn (empty box at the position when nothing is).
  Bounds bounds();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<Material> _instance;
  MaterialPropertyBlock _block;
};

}  // namespace cantoss::render
