#pragma once
// Holds the global and combat settings records for the scene and applies the global one at
// start to the joystick, the camera and the flow manager.
#include <memory>

#include "designdata/CombatSettingsData.h"
#include "designdata/GameSettingsData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class FollowCamera;
class JoystickPlayerExample;

class GameSettings : public platform::Component {
 public:
  static platform::Ref<GameSettings> Instance;

  std::shared_ptr<GameSettingsData> settingsData;
  std::shared_ptr<CombatSettingsData> combatSettingsData;
  bool forceUseOverrideData = false;
  platform::Ref<JoystickPlayerExample> joystick;
  float mainIslandMoveSpeed = 15.0f;
  float islandAbsorbPercentage = 0.2f;
  platform::Ref<FollowCamera> cam;
  float initZoomSize = 20.0f;
  float zoomPercentageByIslandScale = 1.0f;

  // The first one created keeps the Instance slot.
  void Awake() override;
  // Copies the record's values (unless overridden), adds 10 to the zoom on screens at least
  // twice as tall as wide, and hands speed, absorb share and zoom to the joystick, the flow
  // manager, the camera and the main island.
  void Start() override;

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
