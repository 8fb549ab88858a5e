#include "economy/UserData.h"

#include "platform/core/Json.h"

namespace game {

platform::Ref<UserData> UserData::Instance;

int UserData::gold() const { return _gold; }
void UserData::gold(int value) { _gold = value; }
void UserData::GetGold(int) {}
void UserData::SpendGold(int) {}
void UserData::Awake() {}
void UserData::OnDestroy() {}
void UserData::WriteState(platform::Json&) const {}

}  // namespace game
