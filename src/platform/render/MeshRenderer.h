#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its material.
//   {"type": "MeshRenderer", "material": "materials/can.json"}
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace cantoss {

class GameObject;
class Transform;
}  // namespace cantoss

namespace cantoss::render {

class MeshRenderer : public Renderer {
 public:
  const render::Mesh* meshToDraw() override;

 private:
  Ref<MeshFilter> _filter;
};

// A new object with a MeshFilter of that primitive and a MeshRenderer (default material).
GameObject& CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

}  // namespace cantoss::render
