/*
 * Maps the analytics enums to fixed text labels; the results are string literals, so callers must
 * not free them.
 */
#include "services/AnalyticsService.h"

namespace game {

const char* IAnalyticsService::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators.
  return "Start";
}

const char* IAnalyticsService::ActionName(AdAction action) { return action == AdAction::Clicked ? "Clicked" : "Show"; }

const char* IAnalyticsService::AdTypeName(AdType type) {
  return type == AdType::Interstitial ? "Interstitial" : "RewardedVideo";
}

}  // namespace game
