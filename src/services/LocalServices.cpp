/*
 * Turns each call on the default analytics and social services into one JSON event in a shared
 * log. The service methods build the event, and Record stamps it, appends it to the file and keeps
 * it in memory. A single function-local holder owns the log and both services. Each service is
 * created the first time it is asked for, unless another one has been installed by then.
 */
#include "services/LocalServices.h"

#include "platform/core/FileIO.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"

namespace game {

using platform::Json;

void LocalEventLog::Record(Json event) {
  // The event was taken by value, so the stamp goes on this copy, ahead of every dump below: log
  // note, file line and kept event all carry the same frame.
  event["frame"] = platform::Time::frameCount();
  if (platform::Application::isDevelopmentBuild()) platform::Log::Note("event: " + event.dump());
  const std::string path = platform::DataFolder::File(kFileName);
  // Appended without blocking on open: a FIFO in the data folder must not stall the game.
  std::string error;
  // The order of the conditions matters. An empty path skips the file, and warned_ is tested last,
  // so after one failure later events still try to append and only the repeated warning is
  // dropped.
  if (!path.empty() && !platform::AppendToFile(path, event.dump() + '\n', error) && !warned_) {
    platform::Log::Warning("Cannot write service events to " + path + ": " + error);
    warned_ = true;
  }
  events_.push_back(std::move(event));
}

void LocalAnalytics::Initialize() {
  initialized_ = true;
  log_->Record({{"service", "analytics"}, {"call", "initialize"}});
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
  log_->Record({{"service", "analytics"}, {"call", "progression"}, {"status", StatusName(status)},
                {"progression", progression}});
}

void LocalAnalytics::AdEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& placement) {
  log_->Record({{"service", "analytics"}, {"call", "ad"}, {"action", ActionName(action)}, {"adType", AdTypeName(type)},
                {"adNetwork", adNetwork}, {"placement", placement}});
}

void LocalSocialSdk::Init(std::function<void()> onInitialized, std::function<void(bool)> /*onHideGame*/) {
  initialized_ = true;
  log_->Record({{"service", "social"}, {"call", "init"}});
  // Runs before Init returns. The flag is already set and the init event recorded, so the callback
  // sees IsInitialized() as true and anything it logs comes after "init".
  if (onInitialized) onInitialized();
}

void LocalSocialSdk::ActivateApp() { log_->Record({{"service", "social"}, {"call", "activateApp"}}); }

void LocalSocialSdk::LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  log_->Record({{"service", "social"}, {"call", "appEvent"}, {"name", name}, {"parameters", parameters}});
}

namespace {
struct Installed {
  std::shared_ptr<LocalEventLog> log = std::make_shared<LocalEventLog>();
  std::shared_ptr<IAnalyticsService> analytics;
  std::shared_ptr<ISocialSdk> social;
};
// Built on the first call, so code running during static initialisation can already use the
// services.
Installed& Current() {
  static Installed installed;
  return installed;
}
}  // namespace

LocalEventLog& Services::LocalLog() { return *Current().log; }

IAnalyticsService& Services::Analytics() {
  auto& c = Current();
  // A null slot means nothing is installed. After SetAnalytics(nullptr) the next call lands here
  // and builds a fresh recorder, with initialized() false again but writing to the same log.
  if (!c.analytics) c.analytics = std::make_shared<LocalAnalytics>(c.log);
  return *c.analytics;
}

ISocialSdk& Services::Social() {
  auto& c = Current();
  if (!c.social) c.social = std::make_shared<LocalSocialSdk>(c.log);
  return *c.social;
}

// Drops the holder's share of the previous service. A reference obtained earlier from Analytics()
// stays valid only while someone else still owns that object.
void Services::SetAnalytics(std::shared_ptr<IAnalyticsService> service) { Current().analytics = std::move(service); }
void Services::SetSocial(std::shared_ptr<ISocialSdk> service) { Current().social = std::move(service); }

}  // namespace game
