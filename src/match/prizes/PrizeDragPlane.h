#pragma once
// Where prizes find the plane over the table along which they are dragged: the match
// controller's OverTablePlane. The controller sits above the prizes, so it hands them the
// lookup (SetPrizeDragPlaneSource, when its library loads) instead of being included here.
// nullptr without a source, or when the source finds no match controller (or it has no
// plane), in which case a prize keeps the plane its template gave it.
namespace cantoss {

namespace touch {
class TouchPlane;
}

using PrizeDragPlaneSource = touch::TouchPlane* (*)();

void SetPrizeDragPlaneSource(PrizeDragPlaneSource source);
touch::TouchPlane* PrizeDragPlane();

}  // namespace cantoss
