/*
 * Keeps the lists of active cameras and brains and runs the frame's camera work in a fixed order:
 * cameras first, brains second, so a brain reads states computed this frame. Entries are weak in
 * effect: each use checks whether the object still exists, and dead ones are pruned on update or
 * when the lists change. Activation order is held as a rising stamp rather than as list position,
 * which lets a camera be re-ranked in place.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace cantoss::camera {

CameraSystem& CameraSystem::Current() { return Engine::Current().GetSystem<CameraSystem>(); }

void CameraSystem::OnLateUpdate() { UpdateCameras(Time::deltaTime(), Time::unscaledDeltaTime()); }

void CameraSystem::UpdateCameras(float deltaTime, float unscaledDeltaTime) {
  std::erase_if(_active, [](const Entry& e) { return !e.camera; });
  std::erase_if(_brains, [](const Ref<CameraBrain>& b) { return !b; });
  // Read once, so all cameras in this update compose for the same screen shape.
  const float aspect = CameraRig::Main().view().aspect();
  // Copies: a camera's stages never change the lists, but a listener of a brain may. The
  // copies' buffers are borrowed from the members and given back (a nested update, should
  // there ever be one, finds them taken and makes its own).
  std::vector<Entry> active = std::move(_activeCopy);
  active.assign(_active.begin(), _active.end());
  for (const Entry& e : active) {
    if (VirtualCamera* cam = e.camera.get()) cam->UpdateCameraState(deltaTime, aspect);
  }
  // Clearing drops the references but keeps the vector's capacity, which is what makes handing the
  // buffer back worthwhile.
  active.clear();
  _activeCopy = std::move(active);
  // An active and enabled solo camera was already updated in the loop above; a second update would
  // advance its damping and shake twice in one frame.
  if (VirtualCamera* solo = _solo.get(); solo != nullptr && !solo->isActiveAndEnabled()) {
    solo->UpdateCameraState(deltaTime, aspect);
  }
  std::vector<Ref<CameraBrain>> brains = std::move(_brainsCopy);
  brains.assign(_brains.begin(), _brains.end());
  for (const Ref<CameraBrain>& b : brains) {
    // Checked at the moment of use, since a listener called by an earlier brain may have disabled
    // or destroyed this one.
    if (CameraBrain* brain = b.get(); brain != nullptr && brain->isActiveAndEnabled()) {
      brain->UpdateBrain(brain->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
  }
  brains.clear();
  _brainsCopy = std::move(brains);
}

void CameraSystem::Register(VirtualCamera& camera) {
  // Removing first prevents a duplicate entry, and registering again gives the camera a fresh
  // stamp.
  Unregister(camera);
  _active.push_back({Ref<VirtualCamera>(camera), ++_nextStamp});
}

void CameraSystem::Unregister(VirtualCamera& camera) {
  std::erase_if(_active, [&](const Entry& e) { return e.camera.get() == &camera || !e.camera; });
}

void CameraSystem::Prioritize(VirtualCamera& camera) {
  for (Entry& e : _active) {
    if (e.camera.get() == &camera) e.stamp = ++_nextStamp;
  }
}

// With priorities 10, 10 and 5 and stamps 1, 3 and 4, the second camera wins: the stamp counts
// only between equal priorities. Returns nullptr when no usable camera is left.
VirtualCamera* CameraSystem::HighestPriority() const {
  VirtualCamera* best = nullptr;
  uint64_t bestStamp = 0;
  for (const Entry& e : _active) {
    VirtualCamera* cam = e.camera.get();
    if (cam == nullptr || cam->isDestroying()) continue;
    if (best == nullptr || cam->priority > best->priority || (cam->priority == best->priority && e.stamp > bestStamp)) {
      best = cam;
      bestStamp = e.stamp;
    }
  }
  return best;
}

std::vector<VirtualCamera*> CameraSystem::activeCameras() const {
  std::vector<const Entry*> order;
  for (const Entry& e : _active) {
    if (e.camera) order.push_back(&e);
  }
  // Sorted because Prioritize changes a stamp without moving the entry, so list order can differ
  // from activation order.
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->stamp < b->stamp; });
  std::vector<VirtualCamera*> out;
  for (const Entry* e : order) out.push_back(e->camera.get());
  return out;
}

void CameraSystem::AddBrain(CameraBrain& brain) {
  // Keeps a brain from being listed, and so updated, twice per frame.
  RemoveBrain(brain);
  _brains.push_back(Ref<CameraBrain>(brain));
}

void CameraSystem::RemoveBrain(CameraBrain& brain) {
  std::erase_if(_brains, [&](const Ref<CameraBrain>& b) { return b.get() == &brain || !b; });
}

bool CameraSystem::IsLive(const VirtualCamera& camera) const {
  for (const Ref<CameraBrain>& b : _brains) {
    const CameraBrain* brain = b.get();
    if (brain == nullptr) continue;
    if (brain->_live.get() == &camera) return true;
    // _blendFrom is empty when a blend started from a frozen picture, so a camera left by an
    // interrupted blend does not count as live.
    if (brain->_blend && brain->_blendFrom.get() == &camera) return true;
  }
  return false;
}

}  // namespace cantoss::camera
