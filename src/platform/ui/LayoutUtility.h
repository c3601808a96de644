#pragma once
// The sizes the layout pass reads from an object (see LayoutGroup.h), for code that sizes
// things itself, and a way to run the layout of a subtree at once instead of after
// LateUpdate. Axis 0 is horizontal, 1 vertical; canvas units.
#include "platform/ui/RectTransform.h"

namespace cantoss::ui {

namespace LayoutUtility {
float GetMinSize(RectTransform& rect, int axis);
float GetPreferredSize(RectTransform& rect, int axis);
float GetFlexibleSize(RectTransform& rect, int axis);
inline float GetPreferredWidth(RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetPreferredHeight(RectTransform& rect) { return GetPreferredSize(rect, 1); }
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Runs layout groups and content size fitters of root's subtree now and places every
// Transform in it.
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace cantoss::ui
