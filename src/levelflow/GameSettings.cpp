/*
 * Settles the scene's tuning values at start and hands them out. The record's values replace the
 * component's own first, then the zoom is adjusted for the screen, and only then do the joystick,
 * flow manager, camera and main island receive them. A receiver that is absent is skipped.
 */
#include "levelflow/GameSettings.h"

#include "camera/FollowCamera.h"
#include "islands/IslandControl.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace game {

platform::Ref<GameSettings> GameSettings::Instance;

void GameSettings::Awake() { platform::KeepFirstInstance(Instance, this); }

void GameSettings::Start() {
  // Without a record, or with the override flag set, the values held by this component stay in
  // force.
  if (settingsData && !forceUseOverrideData) {
    mainIslandMoveSpeed = settingsData->mainIslandMoveSpeed;
    islandAbsorbPercentage = settingsData->islandAbsorbPercentage;
    initZoomSize = settingsData->initZoomSize;
    zoomPercentageByIslandScale = settingsData->zoomPercentageByIslandScale;
  }
  // Tall phones see less of the map across, so they start further out.
  const int width = platform::Screen::width();
  // A 1080 by 2400 screen has a ratio of 2.22, so a zoom of 20 becomes 30; 1080 by 1920 gives 1.78
  // and keeps 20. The width check prevents a division by zero.
  if (width > 0 && static_cast<float>(platform::Screen::height()) / static_cast<float>(width) >= 2.0f)
    initZoomSize += 10.0f;

  if (joystick) joystick->speed = mainIslandMoveSpeed;
  if (IslandManager::Instance) IslandManager::Instance->smallIslandAbsorbSize = islandAbsorbPercentage;
  // Uses the adjusted zoom, so it must stay below the screen check.
  if (cam && cam->camera) cam->camera->orthographicSize = initZoomSize;
  if (IslandControl* main = IslandControl::Instance.get()) {
    main->SetInitCam();
    main->zoomRatioPerIsland = zoomPercentageByIslandScale;
  }
}

void GameSettings::WriteState(platform::Json& out) const {
  out["forceUseOverrideData"] = forceUseOverrideData;
  out["joystick"] = platform::PathOf(joystick.get());
  out["mainIslandMoveSpeed"] = mainIslandMoveSpeed;
  out["islandAbsorbPercentage"] = islandAbsorbPercentage;
  out["cam"] = platform::PathOf(cam.get());
  out["initZoomSize"] = initZoomSize;
  out["zoomPercentageByIslandScale"] = zoomPercentageByIslandScale;
}

}  // namespace game
