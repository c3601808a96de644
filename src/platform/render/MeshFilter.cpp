/*
 * Turns a primitive's name into its shared mesh on demand. sharedMesh looks a name up only when it
 * differs from _resolvedName, and an empty name leaves the current mesh alone, which is how one
 * given to SetMesh stays.
 */
#include "platform/render/MeshFilter.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace cantoss::render {

const render::Mesh* MeshFilter::sharedMesh() {
  if (!mesh.empty() && mesh != _resolvedName) {
    // The name was set (by scene data or code) since the mesh was last chosen.
    _resolvedName = mesh;
    // Dropped first, so an unknown name yields null and not the previous mesh.
    _mesh.reset();
    if (auto type = render::PrimitiveFromName(mesh)) {
      _mesh = render::Mesh::Primitive(*type);
    } else if (!_warned) {
      _warned = true;
      Debug::LogError("MeshFilter on '" + gameObject().name() + "': no primitive mesh named \"" + mesh +
                      "\" (Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
    }
  }
  return _mesh.get();
}

void MeshFilter::SetMesh(std::shared_ptr<const render::Mesh> m) {
  _mesh = std::move(m);
  mesh.clear();
  // Forgetting the name lets the same primitive be chosen again after a custom mesh.
  _resolvedName.clear();
}

void MeshFilter::SetPrimitive(render::PrimitiveType type) {
  mesh = render::PrimitiveName(type);
  sharedMesh();
}

CANTOSS_TYPE(MeshFilter) {
  t.Base<Component>();
  t.Field("mesh", &MeshFilter::mesh);
}

}  // namespace cantoss::render
