/*
 * Carries one level from scene load to play. Awake claims the shared Instance and calls the
 * generator's OnGetLevelData. Start then reads that data, pulls the camera in close, restores
 * stored bonuses and leaves the player's controller off. OnStartLevel runs StarGameScene, which
 * undoes the start screen in timed steps and clears the stored bonuses. intCamSize and smoothTime
 * carry the camera's own settings from Start to that coroutine, so Start has to run first.
 * Everything on screen beyond the canvas and buttons goes through Screens().
 */
#include "levelflow/IslandManager.h"

#include "camera/FollowCamera.h"
#include "generation/LevelGenerator.h"
#include "interface/UIManager.h"
#include "interface/UI_PowerPanel.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/LevelController.h"
#include "levelflow/LevelScreens.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/KeyValueStore.h"

namespace game {

platform::Ref<IslandManager> IslandManager::Instance;

namespace {

constexpr const char* kWatchAdsKey = "WatchAds_AddAnimals";
constexpr const char* kBuyAddKey = "BuyAddAnimal";
constexpr const char* kBuyGrowKey = "BuyGrowAnimal";
// What the start-screen shop sells at most per level.
constexpr int kMaxAddAnimalPurchases = 2;
constexpr int kMaxGrowAnimalPurchases = 3;

// The start screen is this much closer than the play zoom.
constexpr float kStartScreenZoomIn = 15.0f;
constexpr float kStartScreenSmoothTime = 0.35f;

// Without a controller the level counts as 1, so Start hides the shop, the first-level tutorial
// runs and ToNextLevel skips the interstitial.
int CurrentLevel() { return LevelController::Instance ? LevelController::Instance->currentLevel : 1; }

// Fallback for when this manager has no mainIsland set: the camera is taken from the IslandControl
// instance, or is null if there is none.
FollowCamera* MainFollowCamera() {
  IslandControl* main = IslandControl::Instance.get();
  return main ? main->followCamera.get() : nullptr;
}

void ShowPowerPanel(IslandControl* island, bool show) {
  if (island && island->powerPanel) island->powerPanel->Show(show);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void IslandManager::Awake() {
  platform::TakeInstance(Instance, this);
  // Start reads levelData from the generator, so this call belongs here, ahead of it.
  if (_levelGenerator) _levelGenerator->OnGetLevelData();
  if (mainCanvas) mainCanvas->gameObject()->SetActive(!Screens().IsProgressMapShowing());
}

void IslandManager::Start() {
  Screens().InitAds();
  const LevelData* level = _levelGenerator && _levelGenerator->levelData ? _levelGenerator->levelData.get() : nullptr;
  const int levelNumber = CurrentLevel();

  if (level) {
    islandToPassLevelAmount = level->islandToPassLevelAmount;
    if (_enemyIslandGroup) {
      // The maximum has to be set before the counter text is built, because SetEnemyIslandAmount
      // reads it: 5 islands to pass give "5/5".
      enemyIslandCount = _maxEnemyIslandCount = islandToPassLevelAmount;
      SetEnemyIslandAmount(islandToPassLevelAmount);
    }
  }

  IslandControl* island = mainIsland.get();
  if (island) island->ToggleController(false, 0.0f);
  Screens().ShowTargetIndicators(false);

  if (FollowCamera* follow = island ? island->followCamera.get() : MainFollowCamera()) {
    // The play zoom has to be saved before the size is overwritten below. A size of 40 gives a
    // zoomSize of 25, and StarGameScene later sends the camera back to 40.
    if (follow->camera) intCamSize = follow->camera->orthographicSize;
    zoomSize = intCamSize - kStartScreenZoomIn;
    follow->TargetZoom = zoomSize;
    smoothTime = follow->SmoothTime;
    follow->SmoothTime = kStartScreenSmoothTime;
    // Setting the size directly, and not just the target, makes the first frame appear already
    // close instead of easing in.
    if (follow->camera) follow->camera->orthographicSize = zoomSize;
  }

  ShowPowerPanel(island, false);

  if (level) {
    Screens().FillIntroBubble(*level);
    Screens().ShowIntroBubble(levelNumber >= 2);
  }

  const bool boss = level && level->IsBossLevel();
  // Exactly one of the two waters is switched on; without level data it is the ordinary one.
  SetActive(bossWater, boss);
  SetActive(water, !boss);

  RestoreBonuses();

  if (levelNumber == 1) Screens().ShowShop(false);
  Screens().StartAdsCallbacks();
}

// Turns the stored ad reward and purchases into animals through Screens(). The stored values are
// not cleared here but at the end of StarGameScene, so reloading the scene before the level starts
// restores them again.
void IslandManager::RestoreBonuses() {
  using platform::KeyValueStore;
  if (LevelController::Instance) {
    // A stored value overrides the controller's flag. With no stored key, the flag keeps what it
    // held before the reload, since the controller survives it.
    if (KeyValueStore::HasKey(kWatchAdsKey))
      LevelController::Instance->isWatchedAds = KeyValueStore::GetString(kWatchAdsKey) == "true";
    if (LevelController::Instance->isWatchedAds) {
      Screens().MarkAdOfferUsedUp();
      // Each call stands for one animal, so the reward is two. In the basic screens addCount puts
      // the first back left and the second back right.
      Screens().AddAdsAnimals();
      Screens().AddAdsAnimals();
    }
  }
  // The shop sells so many of each per level; a stored count beyond that is damage, not a
  // purchase, and is cut to the limit.
  auto purchases = [](const char* key, int limit) {
    if (!KeyValueStore::HasKey(key)) return 0;
    const int n = KeyValueStore::GetInt(key);
    // With a limit of 2, a stored 5 is restored as 2 and a stored -1 as 0, each with a warning; a
    // missing key gives 0 silently.
    if (n < 0 || n > limit) {
      platform::Log::Warning(std::string("Stored \"") + key + "\" is " + std::to_string(n) +
                             "; the shop sells 0 to " + std::to_string(limit) + " a level, so " +
                             std::to_string(n < 0 ? 0 : limit) + " are restored");
      return n < 0 ? 0 : limit;
    }
    return n;
  };
  // The count is read once, before the loop, so nothing the purchase calls do to the store can
  // change how many are replayed.
  for (int i = 0, n = purchases(kBuyAddKey, kMaxAddAnimalPurchases); i < n; ++i) Screens().BuyAddAnimal(true);
  for (int i = 0, n = purchases(kBuyGrowKey, kMaxGrowAnimalPurchases); i < n; ++i) Screens().BuyGrowAnimal(true);
}

void IslandManager::OnStartLevel() { StartCoroutine(StarGameScene()); }

// Runs in three steps: at once it hides the start screen, starts the zoom-out and ends the pause;
// after 0.75 seconds it hands over control; at 1 second it shows the play panels and clears the
// stored bonuses.
platform::Coroutine IslandManager::StarGameScene() {
  if (startButton) startButton->SetTrigger("hide");
  Screens().ShowShop(false);
  if (adsButton && !isWatchStartAds) adsButton->SetTrigger("hide");
  Screens().ShowIntroBubble(false);

  if (CurrentLevel() == 1) Screens().RunTutorial();
  Screens().RunOtherTutorial();

  // Held by reference: the camera may be gone when the waits end.
  platform::Ref<FollowCamera> follow = mainIsland ? mainIsland->followCamera.get() : MainFollowCamera();
  // SmoothTime still holds the start-screen value here, so the zoom-out uses it; the camera's own
  // smoothing returns after the first wait.
  if (follow) follow->TargetZoom = intCamSize;
  // Work held by the pause resumes now, 0.75 seconds before the player can steer.
  isGamePause = false;

  co_await platform::WaitForSeconds{0.75f};

  if (follow) follow->SmoothTime = smoothTime;
  if (mainCanvas) mainCanvas->ShowEnemyInfo(true);
  if (mainIsland) mainIsland->ToggleController(true, 0.0f);

  co_await platform::WaitForSeconds{0.25f};

  // While a tutorial is on, the indicators and the power panel are not switched on here.
  if (!Screens().isTutorialOn()) {
    Screens().ShowTargetIndicators(true);
    ShowPowerPanel(mainIsland.get(), true);
  }

  if (startButton) startButton->gameObject()->SetActive(false);
  if (LevelController::Instance) LevelController::Instance->isWatchedAds = false;
  // The stored flag has to be cleared along with the controller's: a stored "true" would set the
  // flag again in the next RestoreBonuses and grant the two animals a second time.
  platform::KeyValueStore::SetString(kWatchAdsKey, "false");
  platform::KeyValueStore::SetInt(kBuyAddKey, 0);
  platform::KeyValueStore::SetInt(kBuyGrowKey, 0);
}

void IslandManager::SetEnemyIslandAmount(int amount) {
  if (mainCanvas)
    mainCanvas->SetEnemyIslandAmount(std::to_string(amount) + "/" + std::to_string(_maxEnemyIslandCount));
}

// The level number is read before BackToMap, which may advance it. Finishing level 2 shows no
// interstitial; finishing level 3 does.
void IslandManager::ToNextLevel() {
  if (CurrentLevel() > 2) Screens().ShowInterstitial();
  if (mainCanvas) mainCanvas->gameObject()->SetActive(false);
  Screens().BackToMap();
}

// Reloads directly, so no progression start is reported, unlike LevelController::RestartLevel.
void IslandManager::RestartGame() { platform::SceneManager::ReloadActiveScene(); }

void IslandManager::RemoveIndicator(platform::GameObject* enemyIsland) {
  if (auto* island = enemyIsland ? enemyIsland->GetComponent<IslandPiece>() : nullptr)
    Screens().RemoveIndicator(island);
}

void IslandManager::Update() {
  // isAdInit latches on the first ready frame, so the offers are refreshed once per manager and
  // not every frame.
  if (!isAdInit && Screens().IsAdsReady()) {
    isAdInit = true;
    Screens().RefreshShopOffers();
  }
  // Release builds stop here, so the shortcut keys below work in development builds alone.
  if (!platform::Application::isDevelopmentBuild()) return;
  static const std::string kRestartKey = "R", kNextKey = "U", kWinKey = "P";
  if (platform::Input::GetKeyDown(kRestartKey)) RestartGame();
  else if (platform::Input::GetKeyDown(kNextKey)) ToNextLevel();
  else if (platform::Input::GetKeyDown(kWinKey)) Screens().ShowWinPanel();
}

void IslandManager::WriteState(platform::Json& out) const {
  using platform::PathOf;
  out["isGamePause"] = isGamePause;
  out["mainIsland"] = PathOf(mainIsland.get());
  out["joystick"] = PathOf(joystick.get());
  out["smallIslandAbsorbSize"] = smallIslandAbsorbSize;
  out["_enemyIslandGroup"] = PathOf(_enemyIslandGroup.get());
  out["_islandGroup"] = PathOf(_islandGroup.get());
  out["enemyIslandCount"] = enemyIslandCount;
  out["_maxEnemyIslandCount"] = _maxEnemyIslandCount;
  out["islandToPassLevelAmount"] = islandToPassLevelAmount;
  out["_levelGenerator"] = PathOf(_levelGenerator.get());
  out["envGroup"] = PathOf(envGroup.get());
  out["water"] = PathOf(water.get());
  out["bossWater"] = PathOf(bossWater.get());
  out["mainCanvas"] = PathOf(mainCanvas.get());
  out["levelGenerator"] = PathOf(levelGenerator.get());
  out["intCamSize"] = intCamSize;
  out["smoothTime"] = smoothTime;
  out["zoomSize"] = zoomSize;
  out["startButton"] = PathOf(startButton.get());
  out["adsButton"] = PathOf(adsButton.get());
  out["adsResultButton"] = PathOf(adsResultButton.get());
  out["doubleCoinAdsButton"] = PathOf(doubleCoinAdsButton.get());
  out["isAdInit"] = isAdInit;
  out["isWatchStartAds"] = isWatchStartAds;
  out["addCount"] = addCount;
  out["isWatchResultAds"] = isWatchResultAds;
  platform::Json indicated = platform::Json::array();
  // References to islands that are gone are skipped, so the array may be shorter than the list.
  for (const auto& island : Screens().indicatedIslands)
    if (island) indicated.push_back(PathOf(island.get()));
  out["targetIndicators"] = indicated;
  out["targetIndicatorsShown"] = Screens().indicatorsShown;
}

}  // namespace game
