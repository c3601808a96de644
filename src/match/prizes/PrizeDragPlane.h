#pragma once
// Where prizes find the plane over the table along which they are dragged: the match
// controller's OverTablePlane. nullptr when the scene has no match controller (or it has
// no plane), in which case a prize keeps the plane its template gave it.
namespace cantoss {

namespace touch {
class TouchPlane;
}

touch::TouchPlane* PrizeDragPlane();

}  // namespace cantoss
