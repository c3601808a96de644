#pragma once
// WindowCircularBars: a pool of circular bars over the table. Registration makes
// minCircleBarQty idle bars (copies of the `circle` template, children of the window); a
// bar handed out goes back to the back of the queue when it ends by itself. A bar ended with
// TurnOffWithoutCallBack stays out, and the pool grows instead.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "ui/widgets/CircularBarData.h"
#include "ui/widgets/UI_BarController.h"
#include "ui/widgets/WidgetPool.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

class WindowCircularBars : public WindowBase {
 public:
  // The bar template; its root carries a UI_BarController (checked at load).
  Ref<Template> circle;
  int32_t minCircleBarQty = 2;

  void Initialize() override;
  void AddCircularBar(const CircularBarData& circularBarData);
  // The bar used, or nullptr when none could be made.
  UI_BarController* AddAndGetCircularBar(const CircularBarData& circularBarData);

  const WidgetPool<UI_BarController>& pool() const { return _barControllersQueue; }

  struct Registration;

 private:
  WidgetPool<UI_BarController> _barControllersQueue;
};

}  // namespace cantoss
