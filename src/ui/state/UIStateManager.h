#pragma once
// UIStateManager: the scene's one UI state machine, which serialises popups. The popup
// window shows a popup only when it can move the machine from ALLCLOSED to POPUPOPEN
// (MakeTransition(OPENING_POPUP) answering true), and moves it back (CLOSING_POPUP) when the
// popup has finished closing; entering ALLCLOSED raises "OnAllUIClosed", once already while
// the scene starts.
//
//   {"type": "UIStateManager", "m_States": ["data/ui_state_all_closed.json",
//                                           "data/ui_state_popup_open.json"]}
//
// The machine is built in Awake from m_States (copies of the assets; no history) and torn
// down in OnDestroy. A scene whose manager lacks a state for ALLCLOSED or POPUPOPEN, or
// whose initial state has none, does not load. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "services/LazySingleton.h"
#include "ui/state/StateMachine.h"
#include "ui/state/UIStateBase.h"
#include "ui/state/UIStateId.h"

namespace cantoss {

class UIStateManager : public LazySingleton<UIStateManager> {
 public:
  using Machine = StateMachine<UIStateManager, UIStateId, UIStateTransition>;

  UIStateManager();
  ~UIStateManager() override;

  UIStateId mInitialUiState = UIStateId::ALLCLOSED;
  // One UIStateAllClosed and one UIStatePopUpOpen asset. Typed as UI states rather than any
  // data asset, so that the loader itself refuses a path to some other kind of asset.
  std::vector<Ref<UIStateBase>> m_States;
  // Logs every step of the machine.
  bool m_Debug = false;

  void Awake() override;
  void OnDestroy() override;

  // Null before Awake and after OnDestroy.
  Machine* FSM() const { return m_FSM.get(); }
  // True while anything other than ALLCLOSED holds the UI; false without a machine or a
  // current state.
  bool IsPopupOpen() const;

  struct Registration;

 private:
  std::unique_ptr<Machine> m_FSM;
};

}  // namespace cantoss
