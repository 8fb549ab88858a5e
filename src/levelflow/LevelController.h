#pragma once
// Decides which level is played. Created with the first load of the game scene, it survives
// every reload; the copy a later load brings removes itself at creation. Holds the level list,
// the current level and the start level chosen from saved progress, and reloads the scene to
// restart, advance or jump to a level.
#include <memory>
#include <string>
#include <vector>

#include "designdata/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "services/AnalyticsService.h"

namespace game {

class LevelGenerator;

// The progress map's part in advancing a level; installed by the map once it exists.
class IProgressMap {
 public:
  virtual ~IProgressMap() = default;
  virtual void ShowMap() = 0;
  virtual void ToNextLevel() = 0;
};

class LevelController : public platform::Component {
 public:
  enum class AdRewardEvent { AddAnimal = 0, GrowAnimal = 1, Revive = 2, DoubleCoin = 3, AddTwoNextLevel = 4 };

  static platform::Ref<LevelController> Instance;

  platform::Ref<LevelGenerator> levelGenerator;
  int startAtLevel = 1;
  int currentLevel = 1;
  std::vector<std::shared_ptr<LevelData>> levelList;
  int levelMaxCount = 0;
  bool useSavedLevel = true;
  bool isWatchedAds = false;
  std::string _playerID;
  IAnalyticsService::AdType currentAdType = IAnalyticsService::AdType::RewardedVideo;
  std::string adsEvent;

  // Creation: survive loads, pick the start level, report its start.
  void Awake() override;
  // The level a first load starts at: saved progress when `useSaved` (always in release builds),
  // else `startAt`; 1 when that is not a level of the `levelCount`.
  static int StartLevel(bool useSaved, int startAt, int levelCount);

  // 0: the current level; otherwise the 1-based level, clamped to the last one.
  std::shared_ptr<LevelData> GetLevelData(int index = 0) const;
  int GetNextCurrentLevel() const { return currentLevel < static_cast<int>(levelList.size()) ? currentLevel + 1 : 1; }
  void SetLevelDate(int level);
  void LoadNextLevel();
  void LoadLevel(int level);
  void RestartLevel();
  bool IsBossLevel() const;
  void OnLevelDone(const std::string& condition);
  bool IsNewAnimal(const std::string& startingAnimalName) const;
  std::string GetPlayerID();

  // Reports and service start-up.
  void ReportRewardedAd(AdRewardEvent eventType);
  void ReportInterstitialAd();
  void LogAchievedLevelEvent(const std::string& level, const std::string& condition);
  void HandleInterstitialLeftApplication();
  void InitSocialSdk();
  void InitCallback();
  void OnHideGame(bool isGameShown);

  static const char* AdRewardEventName(AdRewardEvent e);
  // Where LoadNextLevel shows the map; nullptr when the scene has no progress map.
  static void SetProgressMap(IProgressMap* map);

  void WriteState(platform::Json& out) const override;

 private:
  void ReportProgressionStart();
  bool primary_ = false;  // this copy holds Instance
};

// The current level record's fields for the scene snapshot ("levelData"); null when there is
// no level controller.
platform::Json LevelSnapshot();

}  // namespace game
