#pragma once
// Holds the global and combat settings records for the scene and applies the global one at
// start. The joystick and camera hand-over join when those exist.
#include <memory>

#include "designdata/CombatSettingsData.h"
#include "designdata/GameSettingsData.h"
#include "platform/core/Component.h"

namespace game {

class GameSettings : public platform::Component {
 public:
  static platform::Ref<GameSettings> Instance;

  std::shared_ptr<GameSettingsData> settingsData;
  std::shared_ptr<CombatSettingsData> combatSettingsData;
  bool forceUseOverrideData = false;
  float mainIslandMoveSpeed = 15.0f;
  float islandAbsorbPercentage = 0.2f;
  float initZoomSize = 20.0f;
  float zoomPercentageByIslandScale = 1.0f;

  // The first one created keeps the Instance slot.
  void Awake() override;
  // Copies the record's values (unless overridden) and hands the absorb share to the flow manager.
  void Start() override;

  void WriteState(platform::Json& out) const override;
};

}  // namespace game
