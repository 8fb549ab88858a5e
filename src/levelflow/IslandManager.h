#pragma once
// The flow manager of one level: prepares the start screen, restores earned and bought bonuses,
// starts the level when the player presses start (StarGameScene), keeps the count of enemy
// islands still to beat, and holds the scene references many parts share. `isGamePause` holds
// the per-frame work of islands, animals, breeding and camera while it is true.
#include <memory>
#include <string>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace platform {
class Animator;
class Button;
}  // namespace platform

namespace game {

class IslandControl;
class JoystickPlayerExample;
class LevelGenerator;
class UIManager;

class IslandManager : public platform::Component {
 public:
  static platform::Ref<IslandManager> Instance;

  bool isGamePause = true;
  platform::AnimationCurve snappingCurve;
  platform::Ref<IslandControl> mainIsland;
  platform::Ref<JoystickPlayerExample> joystick;
  float smallIslandAbsorbSize = 2.5f;
  platform::Ref<platform::GameObject> _enemyIslandGroup;  // parent of every enemy island
  platform::Ref<platform::GameObject> _islandGroup;       // parent of every other island
  int enemyIslandCount = 0;
  int _maxEnemyIslandCount = 0;
  platform::MaterialPtr allyIslandMaterial, enemyIslandMateral, bossIslandMateral, emptyIslandMateral,
      fightingIslandMateral;
  int islandToPassLevelAmount = 0;
  platform::Ref<LevelGenerator> _levelGenerator;
  platform::Ref<platform::GameObject> envGroup;
  platform::MaterialPtr bossMat;
  platform::Color shadowColor{0.0f, 0.0f, 0.0f, 0.3f}, bossShadowColor{0.0f, 0.0f, 0.0f, 0.3f};
  platform::Ref<platform::GameObject> water, bossWater;
  platform::Ref<UIManager> mainCanvas;
  platform::Ref<LevelGenerator> levelGenerator;
  float intCamSize = 0.0f;
  float smoothTime = 0.0f;
  float zoomSize = 0.0f;
  platform::Ref<platform::Animator> startButton, adsButton, adsResultButton, doubleCoinAdsButton;
  bool isAdInit = false;
  bool isWatchStartAds = false;
  int addCount = 0;
  bool isWatchResultAds = false;

  // Starts StarGameScene (the start control calls it).
  void OnStartLevel();
  // The HUD counter: "amount/_maxEnemyIslandCount" ("Boss!" on boss levels).
  void SetEnemyIslandAmount(int amount);
  void ToNextLevel();
  void RestartGame();
  void RemoveIndicator(platform::GameObject* enemyIsland);

  void Awake() override;
  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;

  platform::Coroutine StarGameScene();

 private:
  // Start step 8: the bonuses earned or bought before the level started.
  void RestoreBonuses();
};

}  // namespace game
