#include "interface/UI_follow_worldObject.h"

#include "platform/core/Json.h"

namespace game {

void UI_follow_worldObject::SetPos(const platform::Vector3& objPos) { refPos = objPos; }
void UI_follow_worldObject::OnEnable() {}
void UI_follow_worldObject::LateUpdate() {}
void UI_follow_worldObject::TakeCameraAndRect() {}
void UI_follow_worldObject::WriteState(platform::Json&) const {}

}  // namespace game
