/*
 * Keeps the current level across scene reloads and reports its progress to the analytics and
 * social services. The first Awake claims Instance, starts the services, picks the start level and
 * passes its record to the generator. The loading methods then change currentLevel as needed and
 * reload the scene. Most other methods look the level up through GetLevelData(0), so currentLevel
 * has to be set before they are called. The ad reports leave their type and placement behind for a
 * later click report.
 */
#include "levelflow/LevelController.h"

#include <algorithm>

#include "generation/LevelGenerator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "services/LocalServices.h"

namespace game {

using platform::Json;

platform::Ref<LevelController> LevelController::Instance;

namespace {
// The map is held as a plain pointer and not owned, so whoever installs it has to set nullptr
// before it is destroyed, or LoadNextLevel would call a dead object.
IProgressMap*& ProgressMap() {
  static IProgressMap* map = nullptr;
  return map;
}
constexpr const char* kAdNetwork = "applovin";

// Entries with a weight of zero or less, or without animal data, count as switched off and are
// left out; IsNewAnimal uses the same test.
Json EnabledNames(const std::vector<LevelData::AnimalList>& list) {
  Json names = Json::array();
  for (const auto& e : list)
    if (e.weight > 0.0f && e.animalData) names.push_back(e.animalData->creatureName);
  return names;
}
}  // namespace

void LevelController::SetProgressMap(IProgressMap* map) { ProgressMap() = map; }

void LevelController::Awake() {
  platform::DontDestroyOnLoad(gameObject());
  platform::Application::targetFrameRate(60);
  // A scene reload brings a second copy. It has to leave before the code below, or the services
  // would start twice and the current level would be chosen anew.
  if (Instance && Instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  Instance = this;
  primary_ = true;
  Services::Analytics().Initialize();
  InitSocialSdk();

  levelMaxCount = static_cast<int>(levelList.size());
  // The services are already running at this point, so an empty list stops just the level choice
  // and the start report.
  if (levelList.empty()) {
    platform::Log::Error("LevelController has no levels");
    return;
  }
  // StartLevel forces this too; setting the field as well makes WriteState show the mode really
  // used.
  if (!platform::Application::isDevelopmentBuild()) useSavedLevel = true;
  const int start = StartLevel(useSavedLevel, startAtLevel, levelMaxCount);
  startAtLevel = start;
  // Sets currentLevel, which the start report below reads to find the level's name.
  SetLevelDate(start);
  ReportProgressionStart();
}

// An out-of-range level falls back to 1 and is not clamped: with 10 levels, a saved 7 starts at 7
// but a saved 12 starts at 1.
int LevelController::StartLevel(bool useSaved, int startAt, int levelCount) {
  if (!platform::Application::isDevelopmentBuild()) useSaved = true;
  int start = startAt;
  if (useSaved)
    start = platform::KeyValueStore::HasKey("savedLevel") ? platform::KeyValueStore::GetInt("savedLevel", 1) : 1;
  return start >= 1 && start <= levelCount ? start : 1;
}

// With 10 levels and currentLevel 4, index 0 gives levelList[3], index 12 gives the tenth level
// and index -3 the first. An empty list gives null, so callers check the result.
std::shared_ptr<LevelData> LevelController::GetLevelData(int index) const {
  if (levelList.empty()) return nullptr;
  const int count = static_cast<int>(levelList.size());
  if (index == 0) return levelList[std::clamp(currentLevel, 1, count) - 1];
  return levelList[std::clamp(index, 1, count) - 1];
}

void LevelController::SetLevelDate(int level) {
  if (levelGenerator && level >= 1 && level <= static_cast<int>(levelList.size()))
    levelGenerator->levelData = levelList[level - 1];
  // Stored even when the level is out of range or there is no generator; GetLevelData clamps it
  // when it is read.
  currentLevel = level;
}

// Past the last level play wraps to 1: with 10 levels, finishing the tenth loads the first. The
// map, if installed, is told before the reload is requested. The start report can follow the
// reload call because this object survives it and already holds the new level.
void LevelController::LoadNextLevel() {
  currentLevel += 1;
  if (currentLevel > static_cast<int>(levelList.size())) {
    currentLevel = 1;
    platform::Log::Warning("You reach final level. Return to Level 1");
  }
  if (IProgressMap* map = ProgressMap()) {
    map->ShowMap();
    map->ToNextLevel();
  }
  platform::SceneManager::ReloadActiveScene();
  ReportProgressionStart();
}

// The number is stored unchecked and no progression start is reported, unlike in LoadNextLevel and
// RestartLevel.
void LevelController::LoadLevel(int level) {
  currentLevel = level;
  platform::SceneManager::ReloadActiveScene();
}

void LevelController::RestartLevel() {
  ReportProgressionStart();
  platform::SceneManager::ReloadActiveScene();
}

bool LevelController::IsBossLevel() const {
  auto data = GetLevelData(0);
  return data && data->IsBossLevel();
}

void LevelController::OnLevelDone(const std::string& condition) {
  LogAchievedLevelEvent(std::to_string(currentLevel), condition);
}

// Looks through the start lists of the levels before the current one: at level 4 those are
// levelList[0] to levelList[2]. The upper bound is also cut to the list size, in case currentLevel
// lies beyond it.
bool LevelController::IsNewAnimal(const std::string& startingAnimalName) const {
  if (currentLevel <= 1) return true;
  const int last = std::min(currentLevel - 1, static_cast<int>(levelList.size()));
  for (int i = 0; i < last; ++i)
    for (const auto& entry : levelList[i]->startAnimalList)
      if (entry.weight > 0.0f && entry.animalData && entry.animalData->creatureName == startingAnimalName)
        return false;
  return true;
}

// Drawn at the first request and then kept, so later calls return the same text; until then
// WriteState shows an empty string.
std::string LevelController::GetPlayerID() {
  if (_playerID.empty()) _playerID = std::to_string(platform::Random::Range(1000, 10000));
  return _playerID;
}

void LevelController::ReportProgressionStart() {
  if (auto data = GetLevelData(0))
    Services::Analytics().ProgressionEvent(IAnalyticsService::ProgressionStatus::Start, data->levelName);
}

const char* LevelController::AdRewardEventName(AdRewardEvent e) {
  switch (e) {
    case AdRewardEvent::AddAnimal: return "AddAnimal";
    case AdRewardEvent::GrowAnimal: return "GrowAnimal";
    case AdRewardEvent::Revive: return "Revive";
    case AdRewardEvent::DoubleCoin: return "DoubleCoin";
    case AdRewardEvent::AddTwoNextLevel: return "AddTwoNextLevel";
  }
  // Reached just for a number cast to the enum that matches none of its values.
  return "AddAnimal";
}

void LevelController::ReportRewardedAd(AdRewardEvent eventType) {
  const std::string placement = AdRewardEventName(eventType);
  Services::Analytics().AdEvent(IAnalyticsService::AdAction::Show, IAnalyticsService::AdType::RewardedVideo,
                                kAdNetwork, placement);
  // Remembered for HandleInterstitialLeftApplication, which reports a click later without being
  // told which ad was shown.
  currentAdType = IAnalyticsService::AdType::RewardedVideo;
  adsEvent = placement;
}

void LevelController::ReportInterstitialAd() {
  Services::Analytics().AdEvent(IAnalyticsService::AdAction::Show, IAnalyticsService::AdType::Interstitial,
                                kAdNetwork, "LoadLevelAds");
  currentAdType = IAnalyticsService::AdType::Interstitial;
  adsEvent = "LoadLevelAds";
}

// Covers the last reported ad of either type, despite the name. After an interstitial the
// placement ends in "_LoadLevelAds"; after a revive offer it ends in "_Revive".
void LevelController::HandleInterstitialLeftApplication() {
  Services::Analytics().AdEvent(IAnalyticsService::AdAction::Clicked, currentAdType, kAdNetwork,
                                std::string("ClickAds_") + IAnalyticsService::AdTypeName(currentAdType) + "_" +
                                    adsEvent);
}

void LevelController::LogAchievedLevelEvent(const std::string& level, const std::string& condition) {
  Services::Social().LogAppEvent("level_complete", {{"fb_level", level}});
  using Status = IAnalyticsService::ProgressionStatus;
  // The match is exact and case-sensitive; text other than "Win" or "Lose" is reported as a start.
  const Status status = condition == "Win" ? Status::Complete : condition == "Lose" ? Status::Fail : Status::Start;
  auto data = GetLevelData(0);
  const std::string name = data ? data->levelName : std::string();
  Services::Analytics().ProgressionEvent(status, name);
  platform::Log::Note("Level result: " + name + " " + IAnalyticsService::StatusName(status));
}

void LevelController::InitSocialSdk() {
  ISocialSdk& social = Services::Social();
  // When the SDK is already up, the app is just activated; "game_started" is logged by
  // InitCallback alone.
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The callbacks may arrive after this object is destroyed, so they hold a reference that can be
  // tested and not a bare this.
  platform::Ref<LevelController> self(this);
  social.Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->OnHideGame(shown);
      });
}

void LevelController::InitCallback() {
  ISocialSdk& social = Services::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    social.LogAppEvent("game_started", {});
  } else {
    platform::Log::Warning("Failed to Initialize the social network SDK");
  }
}

// Hiding the game stops scaled time. Showing it sets the scale to 1, whatever it was before.
void LevelController::OnHideGame(bool isGameShown) { platform::Time::timeScale(isGameShown ? 1.0f : 0.0f); }

void LevelController::WriteState(Json& out) const {
  out["currentLevel"] = currentLevel;
  out["startAtLevel"] = startAtLevel;
  out["levelMaxCount"] = levelMaxCount;
  out["useSavedLevel"] = useSavedLevel;
  out["isWatchedAds"] = isWatchedAds;
  out["_playerID"] = _playerID;
}

// Also null when the level list is empty. The record comes from a clamped lookup, so its "level"
// may differ from "currentLevel" when the latter is out of range.
Json LevelSnapshot() {
  LevelController* controller = LevelController::Instance.get();
  if (!controller) return nullptr;
  auto data = controller->GetLevelData(0);
  if (!data) return nullptr;
  auto start = data->GetStartingAnimal();
  return Json{{"currentLevel", controller->currentLevel},
              {"level", data->level},
              {"levelName", data->levelName},
              {"mapScale", data->mapScale},
              {"tutorialType", LevelData::TutorialTypeName(data->tutorialType)},
              {"tutorial", data->tutorial},
              {"enemyIslandCount", data->enemyIslandCount},
              {"neutralIslandCount", data->neutralIslandCount},
              {"animalLogCount", data->animalLogCount},
              {"foodIslandCount", data->foodIslandCount},
              {"islandToPassLevelAmount", data->islandToPassLevelAmount},
              {"boss", data->boss},
              {"bossPower", data->bossPower},
              {"isBossLevel", data->IsBossLevel()},
              {"startAnimalAmount", data->startAnimalAmount},
              {"startingAnimal", start ? start->creatureName : ""},
              {"enemyAmount", data->enemyAmount},
              {"allyAmount", data->allyAmount},
              {"enemyList", EnabledNames(data->enemyList)},
              {"allyList", EnabledNames(data->allyList)}};
}

}  // namespace game
