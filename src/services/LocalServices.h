#pragma once
// Local stand-ins for the outside services: every call is kept in memory and appended as one
// JSON line to "events.jsonl" in the data folder (and noted in the log in development builds),
// so a run can be checked afterwards. The social SDK counts as started at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "services/AnalyticsService.h"

namespace game {

class LocalEventLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  // Keeps the event and appends it to the file; a folder or file that cannot be written only
  // costs the file copy (one warning).
  void Record(platform::Json event);
  const std::vector<platform::Json>& events() const { return events_; }

 private:
  std::vector<platform::Json> events_;
  bool warned_ = false;
};

class LocalAnalytics : public IAnalyticsService {
 public:
  explicit LocalAnalytics(std::shared_ptr<LocalEventLog> log) : log_(std::move(log)) {}
  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
  void AdEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& placement) override;
  bool initialized() const { return initialized_; }

 private:
  std::shared_ptr<LocalEventLog> log_;
  bool initialized_ = false;
};

class LocalSocialSdk : public ISocialSdk {
 public:
  explicit LocalSocialSdk(std::shared_ptr<LocalEventLog> log) : log_(std::move(log)) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;

 private:
  std::shared_ptr<LocalEventLog> log_;
  bool initialized_ = false;
};

// The services the game talks to. Local recorders until something else is installed.
class Services {
 public:
  static IAnalyticsService& Analytics();
  static ISocialSdk& Social();
  // The shared local log behind the default services.
  static LocalEventLog& LocalLog();
  // Replace a service (tests, real SDKs); nullptr goes back to the local recorder.
  static void SetAnalytics(std::shared_ptr<IAnalyticsService> service);
  static void SetSocial(std::shared_ptr<ISocialSdk> service);
};

}  // namespace game
