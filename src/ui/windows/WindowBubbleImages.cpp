/*
 * Fills a pool of bubble widgets when the window is initialised and hands one out per request.
 * Each bubble carries a callback that puts it back once it is switched off, so Take and Return
 * form a closed loop.
 */
#include "ui/windows/WindowBubbleImages.h"

#include "platform/engine/Registration.h"
#include "ui/windows/detail/PooledWindowCheck.h"

namespace cantoss {

void WindowBubbleImages::Initialize() {
  WindowBase::Initialize();
  _bubbleElements.Fill(bubble.get(), transform(), minBubbleImages);
}

void WindowBubbleImages::AddBubbleImageElement(const BubbleImageData& bubbleData) {
  UI_BubbleElementController* element = _bubbleElements.Take(bubble.get(), transform());
  // With no bubble to hand out, the request is dropped silently.
  if (element == nullptr) return;
  element->SetData(bubbleData);
  element->gameObject().SetActive(true);
  // Cleared so that no callback left from an earlier use can run during this one.
  element->onCompleted = nullptr;
  // The window is looked up again when the callback runs, so one destroyed meanwhile is skipped.
  element->onSwitchedOff = [window = Ref<WindowBubbleImages>(this), self = Ref<UI_BubbleElementController>(element)] {
    if (WindowBubbleImages* w = window.get()) w->_bubbleElements.Return(self.get());
  };
}

namespace {
std::string CheckBubbles(const WindowBubbleImages& window) {
  return detail::CheckPooledWidget<UI_BubbleElementController>(window.bubble, "bubble", "UI_BubbleElementController",
                                                               window.minBubbleImages, "minBubbleImages");
}
}  // namespace

struct WindowBubbleImages::Registration {
  static void Describe(TypeBuilder<WindowBubbleImages>& t) {
    t.Base<WindowBase>();
    t.Field("bubble", &WindowBubbleImages::bubble);
    t.Field("minBubbleImages", &WindowBubbleImages::minBubbleImages);
    t.Check(&CheckBubbles);
  }
};

CANTOSS_TYPE(WindowBubbleImages) { WindowBubbleImages::Registration::Describe(t); }

}  // namespace cantoss
