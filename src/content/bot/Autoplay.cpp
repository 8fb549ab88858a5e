#include "content/bot/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "animals/BaseAnimal.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "interface/UI_PowerPanel.h"
#include "levelflow/LevelController.h"
#include "platform/app/App.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace content::bot {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

std::string SummaryJson(const RunSummary& s) {
  platform::Json j;
  j["level"] = s.level;
  j["seed"] = s.seed;
  j["result"] = s.result;
  j["gameSeconds"] = std::round(s.gameSeconds * 1000.0) / 1000.0;
  j["battlesWon"] = s.battlesWon;
  j["battlesLost"] = s.battlesLost;
  j["finalPower"] = s.finalPower;
  j["animalCount"] = s.animalCount;
  return j.dump() + "\n";
}

int ChooseTarget(const std::vector<Sighting>& seen, float x, float z, int ourPower) {
  using Kind = Sighting::Kind;
  // 0: rescue or food, 1: a fight we win, 2: any other piece.
  auto rank = [ourPower](const Sighting& s) {
    if (s.kind == Kind::Rescue || s.kind == Kind::Food) return 0;
    if (s.kind == Kind::Enemy) return ourPower >= 0 && s.shownPower >= 0 && s.shownPower < ourPower ? 1 : -1;
    return 2;
  };
  int best = -1, bestRank = 3;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < seen.size(); ++i) {
    const int r = rank(seen[i]);
    if (r < 0) continue;
    const float d = std::hypot(seen[i].x - x, seen[i].z - z);
    if (r < bestRank || (r == bestRank && d < bestDistance)) {
      best = static_cast<int>(i);
      bestRank = r;
      bestDistance = d;
    }
  }
  return best;
}

namespace {

// A level the bot cannot finish in ten minutes of game time is a timeout.
constexpr double kTimeLimit = 600.0;
// Frames between boost taps: a quick thumb, about ten taps a second.
constexpr int kTapInterval = 6;
// A target the main island has not come 0.5 units nearer to in this long is out of reach for a
// while (beyond the map's edge, or gliding away).
constexpr double kStallSeconds = 4.0;
constexpr double kGiveUpSeconds = 15.0;
constexpr float kProgressStep = 0.5f;
// Once the level is decided the bot presses the panel's button and quits when the press has
// landed; a win shown by the counter waits this long for its panel.
constexpr int kQuitDelayFrames = 3;
constexpr int kPanelWaitFrames = 180;

// What the bot looks for on screen.
constexpr const char* kStartButton = "MainCanvas/startButton";
constexpr const char* kEnemyCounter = "MainCanvas/TopPanel/EnemyInfo/EnemyIslandAmount";
constexpr const char* kWinPanel = "MainCanvas/ResultPanels/WinPanel";
constexpr const char* kContinueButton = "MainCanvas/ResultPanels/WinPanel/Card/continueButton";
constexpr const char* kLosePanel = "MainCanvas/ResultPanels/LosePanel";
constexpr const char* kReviveButton = "MainCanvas/ResultPanels/LosePanel/Card/reviveButton";

// The number a label shows; empty when it shows none.
std::optional<int> ShownNumber(const platform::Text* text) {
  if (!text) return std::nullopt;
  const std::string& s = text->text;
  size_t i = 0;
  while (i < s.size() && (s[i] < '0' || s[i] > '9') && s[i] != '-') ++i;
  if (i == s.size()) return std::nullopt;
  char* end = nullptr;
  const long v = std::strtol(s.c_str() + i, &end, 10);
  if (end == s.c_str() + i) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<int> ShownPower(const game::IslandBase* island) {
  if (!island || !island->powerPanel || !island->powerPanel->gameObject()->activeInHierarchy()) return std::nullopt;
  return ShownNumber(island->powerPanel->powerText.get());
}

int LiveAnimals(const game::IslandBase* island) {
  int n = 0;
  if (island)
    for (const auto& a : island->animals) n += a ? 1 : 0;
  return n;
}

// An active, pressable UI button by path, laid out so its place on screen is current.
platform::RectTransform* PressableButton(const char* path) {
  GameObject* go = GameObject::Find(path);
  if (!go || !go->activeInHierarchy()) return nullptr;
  auto* button = go->GetComponent<platform::Button>();
  if (button && !button->interactable) return nullptr;
  auto* rt = go->GetComponent<platform::RectTransform>();
  if (rt)
    if (auto* ui = platform::UISystem::Find()) ui->LayoutAll();
  return rt;
}

bool Shown(const char* path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy();
}

class AutoplaySystem : public platform::RuntimeSystem {
 public:
  AutoplaySystem(bool plays, RunSummary summary) : plays_(plays), summary_(std::move(summary)) {}

  RunSummary Summary() const {
    RunSummary s = summary_;
    // A decided level is summed up as it was decided, not as the next level's load left it.
    if (auto* main = game::IslandControl::Instance.get(); main && !decided_) {
      s.animalCount = LiveAnimals(main);
      s.finalPower = ShownPower(main).value_or(main->islandPower);
    } else {
      s.animalCount = lastAnimals_;
      s.finalPower = lastPower_;
    }
    return s;
  }

  void SceneUnloading() override {
    if (auto* main = game::IslandControl::Instance.get(); main && !decided_) {
      lastAnimals_ = LiveAnimals(main);
      lastPower_ = ShownPower(main).value_or(main->islandPower);
    }
    ReleaseStick();
  }

  void Input() override {
    ++frame_;
    if (decided_) {
      if (frame_ >= quitAt_) platform::Application::Quit();
      if (pendingRelease_) platform::Input::QueuePointerUp(pointer_);
      pendingRelease_ = false;
      return;
    }
    summary_.gameSeconds += platform::Time::deltaTime();
    game::IslandControl* main = game::IslandControl::Instance.get();
    Watch(main);
    if (!plays_) return;
    if (pendingRelease_) {
      platform::Input::QueuePointerUp(pointer_);
      pendingRelease_ = false;
      return;
    }
    if (platform::Input::heldOverEvents() > 0) return;
    if (summary_.gameSeconds >= kTimeLimit) {
      summary_.result = "timeout";
      Finish();
      return;
    }
    if (PressPanels()) return;
    if (!main) return;
    if (auto* start = PressableButton(kStartButton); start && !started_) {
      Press(start->screenCenter());
      started_ = true;
      return;
    }
    if (!started_) return;
    if (main->IsBattle()) {
      ReleaseStick();
      // Taps land over the fight, above the joystick's half of the screen.
      if (frame_ % kTapInterval == 0)
        Press({platform::Screen::width() * 0.5f, platform::Screen::height() * 0.6f});
      return;
    }
    Sail(main);
  }

 private:
  // Keeps the tallies a player would: each battle's outcome as the fight ends, and the level's
  // outcome as its panel comes up.
  void Watch(game::IslandControl* main) {
    // Without --level the saved progress picks the level; the first one seen is the run's.
    if (summary_.level == 0 && game::LevelController::Instance) summary_.level = game::LevelController::Instance->currentLevel;
    const bool battle = main && main->IsBattle();
    if (inBattle_ && !battle && main) {
      if (LiveAnimals(main) > 0) ++summary_.battlesWon;
      else ++summary_.battlesLost;
    }
    inBattle_ = battle;
    if (main) {
      lastAnimals_ = LiveAnimals(main);
      lastPower_ = ShownPower(main).value_or(lastPower_);
    }
    if (summary_.result != "timeout") return;
    if (Shown(kWinPanel) || EnemiesLeftShown() == 0) summary_.result = "win";
  }

  // The HUD's "left/total" count; empty on a boss level or before play.
  std::optional<int> EnemiesLeftShown() const {
    GameObject* go = GameObject::Find(kEnemyCounter);
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    return ShownNumber(go->GetComponent<platform::Text>());
  }

  // Win: continue; lose: revive once, else the level is lost.
  bool PressPanels() {
    if (summary_.result == "win") {
      if (auto* next = PressableButton(kContinueButton)) {
        Press(next->screenCenter());
        Finish();
      } else if (++panelWait_ > kPanelWaitFrames) {
        Finish();
      }
      return true;
    }
    if (!Shown(kLosePanel)) return false;
    ReleaseStick();
    if (auto* revive = PressableButton(kReviveButton); revive && !revived_) {
      revived_ = true;
      Press(revive->screenCenter());
      return true;
    }
    summary_.result = "lose";
    Finish();
    return true;
  }

  void Finish() {
    ReleaseStick();
    if (auto* main = game::IslandControl::Instance.get()) {
      lastAnimals_ = LiveAnimals(main);
      lastPower_ = ShownPower(main).value_or(main->islandPower);
    }
    decided_ = true;
    quitAt_ = frame_ + kQuitDelayFrames;
  }

  void Press(const Vector2& screenPoint) {
    pointer_ = screenPoint;
    platform::Input::QueuePointerDown(pointer_);
    pendingRelease_ = true;
  }

  void ReleaseStick() { platform::Input::SetScriptedAxes(std::nullopt); }

  // Rescues and food first, then an enemy island that shows less power than ours, then the
  // other pieces on the water.
  void Sail(game::IslandControl* main) {
    const Vector3 from = main->transform()->position();
    const double now = summary_.gameSeconds;
    seen_.clear();
    seenObjects_.clear();
    auto see = [&](GameObject* go, Sighting::Kind kind, int power) {
      if (!go || !go->activeInHierarchy()) return;
      if (auto it = givenUp_.find(go->GetInstanceID()); it != givenUp_.end() && now < it->second) return;
      // A piece already gliding onto the main island is taken.
      if (auto* piece = go->GetComponent<game::IslandPiece>(); piece && (piece->isMerged || piece->_isMoveToMain)) return;
      const Vector3 p = go->transform()->position();
      seen_.push_back(Sighting{kind, p.x, p.z, power});
      seenObjects_.push_back(go);
    };
    for (GameObject* go : GameObject::FindGameObjectsWithTag("helpCreature")) see(go, Sighting::Kind::Rescue, -1);
    if (GameObject* group = GameObject::Find("World/IslandGroup"))
      for (platform::Transform* t : group->transform()->children()) {
        const bool food = t->gameObject()->name.rfind("FoodIsland", 0) == 0;
        see(t->gameObject(), food ? Sighting::Kind::Food : Sighting::Kind::Piece, -1);
      }
    if (GameObject* group = GameObject::Find("World/EnemyIslandGroup"))
      for (platform::Transform* t : group->transform()->children())
        see(t->gameObject(), Sighting::Kind::Enemy,
            ShownPower(t->gameObject()->GetComponent<game::IslandPiece>()).value_or(-1));
    const int pick = ChooseTarget(seen_, from.x, from.z, ShownPower(main).value_or(-1));
    if (pick < 0) {
      ReleaseStick();
      return;
    }
    const Sighting& target = seen_[static_cast<size_t>(pick)];
    const float dx = target.x - from.x, dz = target.z - from.z;
    const float len = std::hypot(dx, dz);
    Track(seenObjects_[static_cast<size_t>(pick)]->GetInstanceID(), len, now);
    if (len < 1e-3f) return;
    platform::Input::SetScriptedAxes(Vector2{dx / len, dz / len});
  }

  // Gives up on a target the main island makes no headway toward.
  void Track(long long id, float distance, double now) {
    if (id != trackedId_) {
      trackedId_ = id;
      bestDistance_ = distance;
      bestAt_ = now;
      return;
    }
    if (distance < bestDistance_ - kProgressStep) {
      bestDistance_ = distance;
      bestAt_ = now;
    } else if (now - bestAt_ > kStallSeconds) {
      givenUp_[trackedId_] = now + kGiveUpSeconds;
      trackedId_ = -1;
    }
  }

  bool plays_;
  RunSummary summary_;
  long long frame_ = 0;
  long long quitAt_ = -1;
  bool started_ = false;
  bool inBattle_ = false;
  bool revived_ = false;
  bool decided_ = false;  // the level's outcome is in; only the last press and the quit remain
  int panelWait_ = 0;
  bool pendingRelease_ = false;
  Vector2 pointer_{0.0f};
  int lastAnimals_ = 0;
  int lastPower_ = 0;
  long long trackedId_ = -1;
  float bestDistance_ = 0.0f;
  double bestAt_ = 0.0;
  std::map<long long, double> givenUp_;
  std::vector<Sighting> seen_;  // this frame's, kept for their storage
  std::vector<GameObject*> seenObjects_;
};

// A reader never sees half a result: a regular file is replaced whole. A FIFO or a device is
// written to as it is, since moving a file over it would replace the node itself.
bool WriteResultFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    return platform::WriteWholeFile(path, bytes, error);
  const std::string tmp = path + ".tmp";
  if (!platform::WriteWholeFile(tmp, bytes, error)) return false;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot move " + tmp + " into place";
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool InstallAutoplay(const platform::AppOptions& options, std::string& error) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt || (!options.autoplay && options.result.empty()) || rt->GetSystem<AutoplaySystem>()) return true;
  if (!options.showcase.empty()) {
    error = "--autoplay and --result play the game, not a showcase";
    return false;
  }
  RunSummary summary;
  summary.level = options.level;
  summary.seed = platform::Random::seed();
  platform::InputSystem::Get();
  platform::UISystem::Get();
  rt->AddSystem<AutoplaySystem>(-190, options.autoplay, summary);
  if (!options.result.empty())
    platform::SetRunEndWriter("--result", [path = options.result](std::string& why) {
      platform::Runtime* current = platform::Runtime::Current();
      auto* bot = current ? current->GetSystem<AutoplaySystem>() : nullptr;
      if (!bot) {
        why = "the run kept no summary";
        return false;
      }
      return WriteResultFile(path, SummaryJson(bot->Summary()), why);
    });
  return true;
}

}  // namespace content::bot
