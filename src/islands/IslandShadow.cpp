/*
 * Tints the shadow sprite once at start. Without a sprite or flow manager its colour stays;
 * without a level controller the level counts as ordinary.
 */
#include "islands/IslandShadow.h"

#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "platform/render/Renderer.h"

namespace game {

void IslandShadow::Start() {
  _sprite = GetComponent<platform::SpriteRenderer>();
  IslandManager* flow = IslandManager::Instance.get();
  if (!_sprite || !flow) return;
  const bool boss = LevelController::Instance && LevelController::Instance->IsBossLevel();
  _sprite->color = boss ? flow->bossShadowColor : flow->shadowColor;
}

}  // namespace game
