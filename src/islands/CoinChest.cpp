#include "islands/CoinChest.h"

#include "platform/core/Json.h"

namespace game {

void CoinChest::AutoCollectChest() {}
platform::Coroutine CoinChest::OnAutoCollectChest() { co_return; }
void CoinChest::OnTriggerEnter(platform::Collider*) {}
void CoinChest::WriteState(platform::Json&) const {}

}  // namespace game
