#pragma once
// Scene tests of the currency: a fresh engine and a stored-settings database of its own in
// the test's data folder, so balances start as on a fresh install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency/CurrencyController.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

namespace cantoss {

class CurrencyTest : public testing::StoredSettingsTest {
 protected:

  // A scene with a controller (and whatever else is given) and a recorder of its event.
  CurrencyController& LoadController(const std::string& controllerFields = "", const std::string& moreObjects = "") {
    LoadScene(R"({"objects": [{"id": "currency", "name": "Currency", "components": [{"type": "CurrencyController")" + controllerFields +
              "}]}" + moreObjects + "]}");
    CurrencyController* controller = CurrencyController::Instance();
    EXPECT_NE(controller, nullptr);
    controller->OnCurrencyChanged.AddListener([this](int32_t money) { events.push_back(money); });
    return *controller;
  }

  std::vector<int32_t> events;  // every OnCurrencyChanged, with its balance
};

}  // namespace cantoss
