/*
 * Builds the UI state machine from the scene's state assets and takes it down with the component.
 * CheckStates, registered in Describe, examines the same assets first and answers with an error
 * text, or an empty one when the list will do. After Awake, other code drives the machine through
 * FSM().
 */
#include "ui/state/UIStateManager.h"

#include "platform/engine/Registration.h"
#include "ui/state/UIStateAllClosed.h"
#include "ui/state/UIStatePopUpOpen.h"

namespace cantoss {

UIStateManager::UIStateManager() = default;
UIStateManager::~UIStateManager() = default;

void UIStateManager::Awake() {
  std::vector<Ref<DataAsset>> states(m_States.begin(), m_States.end());
  // The constructor enters the initial state before m_FSM is assigned, so code run by that first
  // Enter still gets null from FSM().
  m_FSM = std::make_unique<Machine>(this, states, mInitialUiState, m_Debug, false);
}

void UIStateManager::OnDestroy() {
  if (m_FSM) m_FSM->Destroy();
}

bool UIStateManager::IsPopupOpen() const {
  const Machine::StateType* current = m_FSM ? m_FSM->CurrentState() : nullptr;
  return current != nullptr && current->StateID() != UIStateId::ALLCLOSED;
}

namespace {

// A popup window that moved a machine without one of these states would believe it held
// the screen (or never get it back), so such a scene is refused while it loads.
std::string CheckStates(const UIStateManager& manager) {
  bool allClosed = false;
  bool popupOpen = false;
  bool initial = false;
  for (size_t i = 0; i < manager.m_States.size(); ++i) {
    const UIStateBase* state = manager.m_States[i].get();
    if (state == nullptr) return "m_States: [" + std::to_string(i) + "]: expected a UI state asset, got null";
    // Class and identifier must match in the same asset: a UIStateAllClosed whose m_StateID is
    // POPUPOPEN sets neither this flag nor the next.
    allClosed = allClosed || (dynamic_cast<const UIStateAllClosed*>(state) != nullptr && state->StateID() == UIStateId::ALLCLOSED);
    popupOpen = popupOpen || (dynamic_cast<const UIStatePopUpOpen*>(state) != nullptr && state->StateID() == UIStateId::POPUPOPEN);
    initial = initial || state->StateID() == manager.mInitialUiState;
  }
  if (!allClosed) return "m_States: needs a UIStateAllClosed asset whose m_StateID is ALLCLOSED";
  if (!popupOpen) return "m_States: needs a UIStatePopUpOpen asset whose m_StateID is POPUPOPEN";
  // With the default ALLCLOSED the checks above already cover this; it matters for an initial
  // state such as SPINWHEEL.
  if (!initial) return "mInitialUiState: no asset of m_States has this state";
  return "";
}

}  // namespace

struct UIStateManager::Registration {
  static void Describe(TypeBuilder<UIStateManager>& t) {
    t.Base<Component>();
    t.Field("mInitialUiState", &UIStateManager::mInitialUiState);
    t.Field("m_States", &UIStateManager::m_States);
    t.Field("m_Debug", &UIStateManager::m_Debug);
    t.Check(&CheckStates);
  }
};

CANTOSS_TYPE(UIStateManager) { UIStateManager::Registration::Describe(t); }

}  // namespace cantoss
