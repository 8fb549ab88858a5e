/*
 * Turns requests from the game into HUD elements by copying templates under shared parent
 * transforms and giving a copy the world camera when it has none. Power panels and emote bubbles
 * go back to the caller, who drives them from then on, while the gold bubble is placed, shown and
 * timed for removal here. A request whose template is not set does nothing or returns null, so
 * callers must test the result. The counter and the enemy info are plain setters that skip an
 * empty reference.
 */
#include "interface/UIManager.h"

#include "interface/UI_PowerPanel.h"
#include "interface/UI_follow_worldObject.h"
#include "islands/IslandControl.h"
#include "platform/core/Json.h"
#include "platform/core/Singleton.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace game {

platform::Ref<UIManager> UIManager::Instance;

void UIManager::Awake() { platform::KeepFirstInstance(Instance, this); }

void UIManager::SetEnemyIslandAmount(const std::string& amountText) {
  // The flag is read on each call, so a change of isBossLevel shows only with the next amount:
  // "2/5" is replaced by "Boss!" once the flag is set.
  if (enemyCountText) enemyCountText->text = isBossLevel ? "Boss!" : amountText;
}

void UIManager::ShowEnemyInfo(bool show) {
  if (enemyInfo) enemyInfo->SetActive(show);
}

UI_PowerPanel* UIManager::AddPowerPanel(platform::GameObject* island, bool isEnemy) {
  if (!powerPanelTemplate || !island) return nullptr;
  UI_PowerPanel* panel = platform::Instantiate(powerPanelTemplate.get(), platform::Vector3{0.0f},
                                               platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, powerPanelGroup.get());
  panel->gameObject()->name = "PowerPanel_" + island->name;  // one path per island in snapshots
  // The panel follows the island's transform rather than a fixed point, so it stays over an island
  // that moves.
  panel->Obj = island->transform();
  // A fallback for a scene without a main camera: the base class puts the main camera here when
  // there is one, and an element with no camera is never placed.
  if (!panel->mCamera) panel->mCamera = worldCamera;
  panel->isEnemy = isEnemy;
  panel->SetPanelColor(isEnemy ? _enemyColor : _allyColor);
  // Activated after the set-up, so a copy of an inactive template has its island, camera and
  // colour by its first enable.
  panel->gameObject()->SetActive(true);
  // Shown while a battle runs and hidden after it; the subscription ends with the panel.
  if (IslandControl* main = IslandControl::Instance.get())
    main->onbattleStartEnd.Subscribe(panel, [panel](bool isActive) { panel->Show(isActive); });
  return panel;
}

UI_follow_worldObject* UIManager::GetEmote(EmoteController::Emote emoteType) {
  UI_follow_worldObject* original = nullptr;
  // There is no default case, so a value without a case leaves `original` null and no bubble is
  // made.
  switch (emoteType) {
    case EmoteController::Emote::Alert: original = _alertEmote.get(); break;
    case EmoteController::Emote::Heart: original = _heartEmote.get(); break;
    case EmoteController::Emote::Growth: original = _growthEmote.get(); break;
    case EmoteController::Emote::Mate: original = _mateEmote.get(); break;
    case EmoteController::Emote::Born: original = _bornEmote.get(); break;
    case EmoteController::Emote::Get: original = _getEmote.get(); break;
    case EmoteController::Emote::Save: original = _saveEmote.get(); break;
  }
  if (!original) return nullptr;
  UI_follow_worldObject* bubble = platform::Instantiate(original, platform::Vector3{0.0f},
                                                        platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, _emoteGroup.get());
  if (!bubble->mCamera) bubble->mCamera = worldCamera;
  return bubble;
}

void UIManager::ShowGoldBubble(const platform::Vector3& objPos, const std::string& goldAmountText) {
  if (!_goldBubble) return;
  UI_follow_worldObject* bubble = platform::Instantiate(_goldBubble.get(), platform::Vector3{0.0f},
                                                        platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, _emoteGroup.get());
  if (!bubble->mCamera) bubble->mCamera = worldCamera;
  // The amount comes as finished text: "12" is shown as "+ 12". A template without a text still
  // gives a bubble.
  if (auto* text = bubble->GetComponentInChildren<platform::Text>(true)) text->text = "+ " + goldAmountText;
  // The point is set before the bubble is activated, so it has a place to go to from its first
  // frame.
  bubble->SetPos(objPos);
  bubble->gameObject()->SetActive(true);
  // No reference to the bubble is kept, so this timed destroy is what ends it.
  platform::Destroy(bubble->gameObject(), kGoldBubbleLifetime);
}

void UIManager::WriteState(platform::Json& out) const {
  out["enemyCountText"] = platform::PathOf(enemyCountText.get());
  // Without a text object this is a null value, which keeps "no counter" apart from an empty
  // counter in the snapshot.
  out["enemyCount"] = enemyCountText ? platform::Json(enemyCountText->text) : platform::Json();
  out["enemyInfo"] = platform::PathOf(enemyInfo.get());
  out["enemyInfoShown"] = enemyInfo && enemyInfo->activeSelf();
  out["powerPanelGroup"] = platform::PathOf(powerPanelGroup.get());
  out["powerPanelTemplate"] = platform::PathOf(powerPanelTemplate.get());
  out["worldCamera"] = platform::PathOf(worldCamera.get());
  out["isBossLevel"] = isBossLevel;
  out["_emoteGroup"] = platform::PathOf(_emoteGroup.get());
  const std::pair<const char*, const platform::Ref<UI_follow_worldObject>*> bubbles[] = {
      {"_alertEmote", &_alertEmote}, {"_heartEmote", &_heartEmote}, {"_growthEmote", &_growthEmote},
      {"_mateEmote", &_mateEmote},   {"_bornEmote", &_bornEmote},   {"_getEmote", &_getEmote},
      {"_saveEmote", &_saveEmote},   {"_goldBubble", &_goldBubble}};
  for (const auto& [key, ref] : bubbles) out[key] = platform::PathOf(ref->get());
}

}  // namespace game
