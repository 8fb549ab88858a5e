#pragma once
// What the game sends to the analytics service and the social network SDK, each behind an
// interface so a real SDK, the local recorder or a test double can stand behind it.
#include <functional>
#include <map>
#include <string>

namespace game {

class IAnalyticsService {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };
  enum class AdAction { Show, Clicked };
  enum class AdType { RewardedVideo, Interstitial };

  virtual ~IAnalyticsService() = default;
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
  virtual void AdEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& placement) = 0;

  static const char* StatusName(ProgressionStatus status);
  static const char* ActionName(AdAction action);
  static const char* AdTypeName(AdType type);
};

class ISocialSdk {
 public:
  virtual ~ISocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInitialized` runs when start-up completes; `onHideGame(isGameShown)` when the SDK hides
  // or shows the game.
  virtual void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace game
