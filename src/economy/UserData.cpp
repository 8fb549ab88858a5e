/*
 * Keeps an amount of gold in the key-value store, with _gold as a copy in memory, and drives the
 * counter on screen. gold() reads the store first and gold(value) writes both, so a change is
 * final at once; only the figure shown lags behind while CountUp runs. Awake settles the starting
 * amount before it shows anything.
 */
#include "economy/UserData.h"

#include <cmath>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Graphic.h"

namespace game {

using platform::KeyValueStore;

platform::Ref<UserData> UserData::Instance;

namespace {
constexpr int kStartingGold = 50;
constexpr float kCountUpSeconds = 1.0f;
}  // namespace

int UserData::gold() const {
  if (KeyValueStore::HasKey(goldPrefs)) _gold = KeyValueStore::GetInt(goldPrefs, _gold);
  return _gold;
}

void UserData::gold(int value) {
  _gold = value;
  KeyValueStore::SetInt(goldPrefs, value);
}

void UserData::ShowGold(int value) {
  if (tmp_gold) tmp_gold->text = std::to_string(value);
}

void UserData::Awake() {
  // The only place starting gold is given: a store without the key is a first start.
  if (!KeyValueStore::HasKey(goldPrefs)) gold(kStartingGold);
  Instance = this;
  // Debug gold is written to the store as well, so it replaces the saved amount.
  if (isUseDebugGold) gold(debugGold);
  ShowGold(gold());
  goldGain = 0;
}

void UserData::OnDestroy() {
  // A newer store may have taken the slot, and then it must keep it.
  if (Instance.get() == this) Instance = nullptr;
}

void UserData::GetGold(int goldAmount) {
  if (goldRountine) StopCoroutine(goldRountine);
  goldRountine = {};
  // Taken before the total changes, so the count-up starts from the old amount.
  tempGold = static_cast<float>(_gold);
  diffGold = static_cast<float>(goldAmount);
  gold(gold() + goldAmount);
  goldGain += goldAmount;
  goldRountine = StartCoroutine(CountUp());
}

platform::Coroutine UserData::CountUp() {
  // Gold per second, rounded down. Earning 25 with goldAnimateDuration 2 gives a rate of 12, so
  // about 12 has been added after the one second; the last ShowGold closes the gap.
  const float rate = std::floor(diffGold / goldAnimateDuration);
  float timeLeft = kCountUpSeconds;
  while (timeLeft > 0.0f) {
    const float dt = platform::Time::deltaTime();
    tempGold += rate * dt;
    ShowGold(static_cast<int>(std::floor(tempGold)));
    timeLeft -= dt;
    co_await platform::NextFrame{};
  }
  ShowGold(_gold);
  goldRountine = {};
}

void UserData::SpendGold(int goldAmount) {
  gold(gold() + goldAmount);
  ShowGold(_gold);
}

void UserData::WriteState(platform::Json& out) const {
  out["goldPrefs"] = goldPrefs;
  out["_gold"] = _gold;
  out["goldGain"] = goldGain;
  out["isUseDebugGold"] = isUseDebugGold;
  out["debugGold"] = debugGold;
  out["goldRountine"] = goldRountine.IsRunning() ? platform::Json("running") : platform::Json(nullptr);
  out["tmp_gold"] = platform::PathOf(tmp_gold.get());
  out["tempGold"] = tempGold;
  out["diffGold"] = diffGold;
  out["goldAnimateDuration"] = goldAnimateDuration;
}

}  // namespace game
