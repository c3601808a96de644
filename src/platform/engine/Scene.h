#pragma once
// A loaded scene: its name, its file, its root objects in order. The engine holds the
// active scene and the persistent scene (objects kept across loads).
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace cantoss {

class GameObject;
class Transform;

class Scene {
 public:
  Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}
  const std::string& name() const { return _name; }
  // The file it came from, relative to the assets folder ("" for a scene built in code).
  const std::string& path() const { return _path; }
  bool isLoaded() const { return _loaded; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(_roots.size()); }

 private:
  friend class Engine;
  friend class Transform;
  friend class GameObject;
  friend class SceneBuilder;
  std::string _name;
  std::string _path;
  bool _loaded = true;
  std::vector<Transform*> _roots;
};

// The engine's scene API under the names game code expects.
namespace SceneManager {
// Single mode, at the start of the next frame.
void LoadScene(const std::string& name);
Scene& GetActiveScene();
// Raised after a scene's objects exist and have had Awake and OnEnable.
Event<Scene&>& sceneLoaded();
}  // namespace SceneManager

}  // namespace cantoss
