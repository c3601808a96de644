#pragma once
// MeshFilter: which mesh the MeshRenderer on the same object draws. Scene data names a
// generated primitive: {"type": "MeshFilter", "mesh": "Cube"}; code may give any mesh.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace cantoss::render {

class MeshFilter : public Component {
 public:
  // A primitive name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), or "" when
  // the mesh was given in code. An unknown name draws nothing (and says so in the log once).
  std::string mesh;

  // The mesh drawn: the one given with SetMesh, else the named primitive; nullptr for none.
  const render::Mesh* sharedMesh();
  void SetMesh(std::shared_ptr<const render::Mesh> m);
  void SetPrimitive(render::PrimitiveType type);

 private:
  std::shared_ptr<const render::Mesh> _mesh;
  std::string _resolvedName;
  bool _warned = false;
};

}  // namespace cantoss::render
