#include "animals/BattleBoost.h"

#include "platform/core/Json.h"

namespace game {

void BattleBoost::StartBooster() {}
void BattleBoost::EndBooster() {}
void BattleBoost::BoostToMax() {}
void BattleBoost::Start() {}
void BattleBoost::Update() {}
void BattleBoost::WriteState(platform::Json&) const {}

}  // namespace game
