/*
 * Runs the battle's tap gauge, held in _boostTime between _defaultTime and _maxBoostTime. Each
 * Update adds to it on a tap, drains it, lets ActivateBooster compare it with the thresholds and
 * then redraws the bar. StartBooster and EndBooster bracket a battle by showing and hiding the
 * button and preparing or resetting the main island's animals.
 */
#include "animals/BattleBoost.h"

#include <string>

#include "animals/BaseAnimal.h"
#include "interface/ButtonFeedback.h"
#include "islands/IslandControl.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace game {

namespace {
// With the default range of 1 to 2, a full gauge empties in 2 seconds without taps.
constexpr float kDrainPerSecond = 0.5f;

template <class F>
void ForEachPlayerAnimal(F&& f) {
  if (!IslandControl::Instance) return;
  for (const platform::Ref<BaseAnimal>& animal : IslandControl::Instance->animals)
    if (animal) f(*animal);
}
}  // namespace

// The midpoint of the gauge: 1 + (2 - 1) * 0.5 = 1.5 with the defaults.
void BattleBoost::Start() { _activateRange = _defaultTime + (_maxBoostTime - _defaultTime) * 0.5f; }

void BattleBoost::StartBooster() {
  ForEachPlayerAnimal([](BaseAnimal& a) { a.InitBooster(); });
  gameObject()->SetActive(true);
  if (_boostButton) _boostButton->gameObject()->SetActive(true);
}

void BattleBoost::EndBooster() {
  if (_boostButton) _boostButton->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
  _isBoostActive = false;
  _boostTime = _defaultTime;
  // Sent even if the boost never switched on, so no animal leaves the battle boosted.
  ForEachPlayerAnimal([](BaseAnimal& a) { a.CombatBoost(false); });
}

void BattleBoost::BoostToMax() { platform::Time::timeScale(_maxBoostTime); }

void BattleBoost::Update() {
  const float dt = platform::Time::deltaTime();
  static const std::string kBoostKey = "A";  // made once: the key test runs every frame
  if (platform::Input::GetMouseButtonDown(0) || platform::Input::GetKeyDown(kBoostKey)) {
    if (_boostButton) _boostButton->OnClick();
    if (_boostTime < _maxBoostTime) _boostTime += dt * _boostStep;
  }
  if (_boostTime > _defaultTime) _boostTime -= kDrainPerSecond * dt;
  // Comes before the fill is computed: when an active boost drains slightly below the default, the
  // gauge is put back first and the bar shows exactly zero.
  ActivateBooster();
  if (_boostButtonFill) _boostButtonFill->fillAmount = (_boostTime - _defaultTime) / (_maxBoostTime - _defaultTime);
}

void BattleBoost::ActivateBooster() {
  // Two thresholds keep the boost from flickering: with the defaults it starts above 1.5 and lasts
  // until the gauge is back at 1. Animals are told only when the state changes, not each frame.
  if (_isBoostActive) {
    if (_boostTime <= _defaultTime) {
      _isBoostActive = false;
      _boostTime = _defaultTime;
      ForEachPlayerAnimal([](BaseAnimal& a) { a.CombatBoost(false); });
    }
  } else if (_boostTime > _activateRange) {
    _isBoostActive = true;
    ForEachPlayerAnimal([](BaseAnimal& a) { a.CombatBoost(true); });
  }
}

void BattleBoost::WriteState(platform::Json& out) const {
  out["_defaultTime"] = _defaultTime;
  out["_maxBoostTime"] = _maxBoostTime;
  out["_boostTime"] = _boostTime;
  out["_boostStep"] = _boostStep;
  out["_reduceStep"] = _reduceStep;
  out["_isBoostActive"] = _isBoostActive;
  out["_boostButton"] = platform::PathOf(_boostButton.get());
  out["_boostButtonFill"] = platform::PathOf(_boostButtonFill.get());
  out["_activateRange"] = _activateRange;
}

}  // namespace game
