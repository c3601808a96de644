/*
 * Fills a pool of circular bars when the window is initialised, then hands them out loaded with
 * the caller's data and already active. The completion callback set at hand-out is the path back
 * into the pool.
 */
#include "ui/windows/WindowCircularBars.h"

#include "platform/engine/Registration.h"
#include "ui/windows/detail/PooledWindowCheck.h"

namespace cantoss {

void WindowCircularBars::Initialize() {
  WindowBase::Initialize();
  _barControllersQueue.Fill(circle.get(), transform(), minCircleBarQty);
}

void WindowCircularBars::AddCircularBar(const CircularBarData& circularBarData) { AddAndGetCircularBar(circularBarData); }

UI_BarController* WindowCircularBars::AddAndGetCircularBar(const CircularBarData& circularBarData) {
  UI_BarController* bar = _barControllersQueue.Take(circle.get(), transform());
  if (bar == nullptr) return nullptr;
  bar->SetData(circularBarData);
  bar->gameObject().SetActive(true);
  // This takes the bar's single completion slot: a caller that overwrites OnCompleted on the
  // returned bar also removes its way back to the queue.
  bar->OnCompleted = [window = Ref<WindowCircularBars>(this), self = Ref<UI_BarController>(bar)] {
    if (WindowCircularBars* w = window.get()) w->_barControllersQueue.Return(self.get());
  };
  return bar;
}

namespace {
// Returns an empty string when the settings are usable. A minCircleBarQty of 300, for instance,
// gives "minCircleBarQty: must be 0 to 256, got 300".
std::string CheckBars(const WindowCircularBars& window) {
  return detail::CheckPooledWidget<UI_BarController>(window.circle, "circle", "UI_BarController", window.minCircleBarQty,
                                                     "minCircleBarQty");
}
}  // namespace

struct WindowCircularBars::Registration {
  static void Describe(TypeBuilder<WindowCircularBars>& t) {
    t.Base<WindowBase>();
    t.Field("circle", &WindowCircularBars::circle);
    t.Field("minCircleBarQty", &WindowCircularBars::minCircleBarQty);
    t.Check(&CheckBars);
  }
};

CANTOSS_TYPE(WindowCircularBars) { WindowCircularBars::Registration::Describe(t); }

}  // namespace cantoss
