#include "islands/IslandGround.h"

#include "platform/core/Json.h"

namespace game {

void IslandGround::Awake() {}
void IslandGround::Update() {}
void IslandGround::ChangeColor(const platform::Color&) {}
void IslandGround::WriteState(platform::Json&) const {}

}  // namespace game
