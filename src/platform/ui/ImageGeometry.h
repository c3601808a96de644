#pragma once
// The shapes an Image draws, as pure functions of its rect, so they can be checked without
// an engine. Positions are local units; uv rects use the texture convention (x, y is the
// top-left corner).
#include "platform/math/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiMesh.h"

namespace cantoss::ui {

// The part of rect that a sprite of spriteSize fills when its shape is kept (centred).
Rect PreserveAspect(const Rect& rect, Vector2 spriteSize);

// Nine patches: corners at their texel size (scaled down together when the rect is too
// small for both borders), edges stretched along, the middle stretched both ways.
// border is left, bottom, right, top in texels; spriteSize the sprite's texels.
void AddSliced(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, Vector4 border,
               Vector2 spriteSize, bool fillCenter, Color color);

// The filled part of rect (with the same part of uv), for fillAmount 0..1.
void AddFilled(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, FillMethod method,
               int origin, float amount, bool clockwise, Color color);

}  // namespace cantoss::ui
