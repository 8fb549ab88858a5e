/*
 * Draws a gold amount at start and pays it out once, on contact with the main island or after a
 * timer. Both ways end in Collect, which shows the bubble, hands the amount to the user data,
 * plays the effects and destroys the chest. A missing HUD, user data or effects manager skips just
 * its own step.
 */
#include "islands/CoinChest.h"

#include <string>

#include "animals/FXManager.h"
#include "economy/UserData.h"
#include "interface/UIManager.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kAutoCollectDelay = 0.5f;
constexpr int kBaseGold = 10;
constexpr float kRandomGold = 5.0f;
constexpr float kGoldFxRise = 1.0f;
constexpr float kGoldFxScale = 2.5f;
}  // namespace

void CoinChest::Start() {
  const int level = LevelController::Instance ? LevelController::Instance->currentLevel : 1;
  // The random part is cut to a whole number before it is added: level 3 with a draw of 0.5 gives
  // 3 + 2 + 10 = 15.
  coinAmount = level + static_cast<int>(platform::Random::value() * kRandomGold) + kBaseGold;
}

void CoinChest::AutoCollectChest() { StartCoroutine(OnAutoCollectChest()); }

platform::Coroutine CoinChest::OnAutoCollectChest() {
  co_await platform::WaitForSeconds{kAutoCollectDelay};
  Collect();
}

void CoinChest::OnTriggerEnter(platform::Collider* other) {
  if (other && other->gameObject()->CompareTag("MainIsland")) Collect();
}

void CoinChest::Collect() {
  if (collected_) return;
  // Set before anything is paid, so a second call leaves at once and the gold is not given twice.
  collected_ = true;
  // Read once, so the bubble and both effects share one origin even when chestObj sits away from
  // the chest's root.
  const platform::Vector3 at = chestObj ? chestObj->position() : transform()->position();
  if (UIManager::Instance) UIManager::Instance->ShowGoldBubble(at, std::to_string(coinAmount));
  if (UserData::Instance) UserData::Instance->GetGold(coinAmount);
  if (FXManager::Instance) {
    FXManager::Instance->PlaySpawnGold(at + platform::Vector3{0.0f, kGoldFxRise, 0.0f}, kGoldFxScale);
    FXManager::Instance->PlaySpawnGood(at, 1.0f);
  }
  platform::Destroy(gameObject());
}

void CoinChest::WriteState(platform::Json& out) const {
  out["coinAmount"] = coinAmount;
  out["chestObj"] = platform::PathOf(chestObj.get());
}

}  // namespace game
