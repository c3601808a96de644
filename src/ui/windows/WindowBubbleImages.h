#pragma once
// WindowBubbleImages: a pool of icon bubbles over the table. Registration makes
// minBubbleImages idle bubbles (copies of the `bubble` template, children of the window).
// A bubble comes back to the queue once it has popped out and been switched off, so one
// still shrinking is never handed out again.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "ui/widgets/BubbleImageData.h"
#include "ui/widgets/UI_BubbleElementController.h"
#include "ui/widgets/WidgetPool.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

class WindowBubbleImages : public WindowBase {
 public:
  // The bubble template; its root carries a UI_BubbleElementController (checked at load).
  Ref<Template> bubble;
  int32_t minBubbleImages = 1;

  void Initialize() override;
  void AddBubbleImageElement(const BubbleImageData& bubbleData);

  const WidgetPool<UI_BubbleElementController>& pool() const { return _bubbleElements; }

  struct Registration;

 private:
  WidgetPool<UI_BubbleElementController> _bubbleElements;
};

}  // namespace cantoss
