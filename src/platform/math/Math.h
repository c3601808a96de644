#pragma once
// The engine's maths in one include: scalar helpers (Mathf), vectors, quaternions,
// matrices, colours, rectangles, rays, planes and boxes. Single precision throughout;
// public angles are degrees; the world is left-handed with y up (x right, z forward).
// Keyed curves and colour gradients (AnimationCurve.h, Gradient.h) hold lists and are
// included where they are used.
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
