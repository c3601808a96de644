/*
 * On each input update, reduces the fingers that drive the object to their screen centre, turns
 * that into a limited world point and hands it to the chaser or the transform. OnEnable subscribes
 * to the update; OnDisable ends the drag and unsubscribes. _dragging turns true only once a point
 * has converted, and Stop tests it so that the chaser is told to stop once per drag.
 */
#include "platform/touch/DragUpdater.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/touch/AxisConstraint.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/Input.h"
#include "platform/touch/RigidbodyChaser.h"

namespace cantoss::touch {

std::vector<Finger*> DragUpdater::fingers() const {
  if (const auto* selectable = GetComponent<FingerSelectable>()) {
    std::vector<Finger*> held;
    for (Finger* f : selectable->selectingFingers()) {
      // The selectable's list can include a finger lifted this frame, which must no longer pull
      // the centre.
      if (f->isDown()) held.push_back(f);
    }
    return held;
  }
  const Input* input = Engine::Current().FindSystem<Input>();
  return input != nullptr ? input->GetFingers(ignoreStartedOverGui) : std::vector<Finger*>{};
}

void DragUpdater::OnInputUpdate() {
  if (!isActiveAndEnabled()) return;
  const std::vector<Finger*> held = fingers();
  if (held.empty()) {
    Stop();
    return;
  }
  const Vector2 centre = Input::GetScreenCenter(held);
  Vector3 point;
  const TouchPlane* p = plane.get();
  const bool converted = p != nullptr ? p->TryScreenToWorld(centre, point) : screenDepth.Convert(centre, point);
  if (!converted) return;

  Vector3 wanted = point + offset;
  // Each constraint receives the result of the one before, so where their axes are not aligned a
  // later one can push the point back outside an earlier one's limits.
  for (const AxisConstraint* c : gameObject().GetComponents<AxisConstraint>()) {
    if (c->enabled()) wanted = c->Apply(wanted);
  }
  _destination = wanted;
  _dragging = true;
  auto* chaser = GetComponent<RigidbodyChaser>();
  if (chaser != nullptr && chaser->isActiveAndEnabled()) {
    chaser->SetDestination(wanted);
  } else {
    transform().SetPosition(wanted);
  }
}

void DragUpdater::Stop() {
  if (!_dragging) return;
  _dragging = false;
  if (auto* chaser = GetComponent<RigidbodyChaser>()) chaser->StopChasing();
}

void DragUpdater::OnEnable() { Input::Current().onUpdate.AddListener(this, &DragUpdater::OnInputUpdate); }

void DragUpdater::OnDisable() {
  Stop();
  if (Input* input = Engine::Current().FindSystem<Input>()) {
    input->onUpdate.RemoveListener(this, &DragUpdater::OnInputUpdate);
  }
}

CANTOSS_TYPE(DragUpdater) {
  t.Base<Component>();
  t.FullName("cantoss.touch.DragUpdater");
  t.Field("plane", &DragUpdater::plane);
  t.Field("screenDepth", &DragUpdater::screenDepth);
  t.Field("offset", &DragUpdater::offset);
  t.Field("ignoreStartedOverGui", &DragUpdater::ignoreStartedOverGui);
}

}  // namespace cantoss::touch
