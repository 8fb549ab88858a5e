#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace platform {

namespace {

enum class EventKind { Down, Move, Up, Key, Touch };

struct Event {
  EventKind kind = EventKind::Move;
  int button = 0;
  Vector2 position{0.0f};
  std::string key;
  bool down = false;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
};

struct State {
  std::vector<Event> queue;
  bool held[3] = {false, false, false};
  bool pressed[3] = {false, false, false};
  bool released[3] = {false, false, false};
  Vector2 pointer{0.0f};
  std::vector<Touch> touches;
  std::set<std::string> keysHeld, keysDown, keysUp;
  std::optional<Vector2> axes;
  bool pressOnGame = false;
  bool pressOnUI = false;
};

State& S() {
  static State s;
  return s;
}

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().released[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0.0f}; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return {};
  return S().touches[static_cast<size_t>(index)];
}
bool Input::GetKeyDown(const std::string& name) { return S().keysDown.count(Upper(name)) > 0; }
bool Input::GetKeyUp(const std::string& name) { return S().keysUp.count(Upper(name)) > 0; }
bool Input::GetKey(const std::string& name) { return S().keysHeld.count(Upper(name)) > 0; }
bool Input::GetGamePointerDown() { return S().pressed[0] && S().pressOnGame; }
bool Input::pointerOnUI() { return S().held[0] && S().pressOnUI; }
std::optional<Vector2> Input::scriptedAxes() { return S().axes; }

void Input::QueuePointerDown(const Vector2& p, int button) {
  Event e;
  e.kind = EventKind::Down;
  e.button = button;
  e.position = p;
  S().queue.push_back(e);
}
void Input::QueuePointerMove(const Vector2& p) {
  Event e;
  e.kind = EventKind::Move;
  e.position = p;
  S().queue.push_back(e);
}
void Input::QueuePointerUp(const Vector2& p, int button) {
  Event e;
  e.kind = EventKind::Up;
  e.button = button;
  e.position = p;
  S().queue.push_back(e);
}
void Input::QueueTouch(int fingerId, TouchPhase phase, const Vector2& p) {
  Event e;
  e.kind = EventKind::Touch;
  e.finger = fingerId;
  e.phase = phase;
  e.position = p;
  S().queue.push_back(e);
}
void Input::QueueKey(const std::string& name, bool down) {
  Event e;
  e.kind = EventKind::Key;
  e.key = Upper(name);
  e.down = down;
  S().queue.push_back(e);
}
void Input::SetScriptedAxes(std::optional<Vector2> axes) {
  if (axes) axes = glm::clamp(*axes, Vector2{-1.0f}, Vector2{1.0f});
  S().axes = axes;
}
void Input::Reset() { S() = State{}; }
void Input::SetPressRouting(bool pressOnGame, bool pressOnUI) {
  S().pressOnGame = pressOnGame;
  S().pressOnUI = pressOnUI;
}

void Input::BeginFrame() {
  State& s = S();
  for (int b = 0; b < 3; ++b) s.pressed[b] = s.released[b] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  s.pressOnGame = false;
  // Touches that ended last frame go; the others stand still until moved.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2{0.0f};
  }

  // Events apply in order; one that would hide an earlier one of this frame (a release after a
  // press) waits for the next frame, and so does every later event of its device.
  std::vector<Event> later;
  std::set<std::string> blocked;
  auto group = [](const Event& e) {
    switch (e.kind) {
      case EventKind::Key: return "key:" + e.key;
      case EventKind::Touch: return "touch:" + std::to_string(e.finger);
      default: return std::string("pointer");
    }
  };
  for (const Event& e : s.queue) {
    const std::string g = group(e);
    bool deferred = blocked.count(g) > 0;
    if (!deferred) switch (e.kind) {
      case EventKind::Down:
        if (!ValidButton(e.button)) break;
        if (s.released[e.button]) { deferred = true; break; }
        s.pointer = e.position;
        if (!s.held[e.button]) s.pressed[e.button] = true;
        s.held[e.button] = true;
        break;
      case EventKind::Move:
        s.pointer = e.position;
        break;
      case EventKind::Up:
        if (!ValidButton(e.button)) break;
        if (s.pressed[e.button]) { deferred = true; break; }  // let the press be seen first
        s.pointer = e.position;
        if (s.held[e.button]) s.released[e.button] = true;
        s.held[e.button] = false;
        break;
      case EventKind::Key:
        if (e.down) {
          if (s.keysUp.count(e.key)) { deferred = true; break; }
          if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
          s.keysHeld.insert(e.key);
        } else {
          if (s.keysDown.count(e.key)) { deferred = true; break; }
          if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
        }
        break;
      case EventKind::Touch: {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
          if (it != s.touches.end() && it->phase == TouchPhase::Ended) { deferred = true; break; }
          if (it == s.touches.end()) s.touches.push_back({e.finger, e.position, Vector2{0.0f}, TouchPhase::Began});
        } else if (it != s.touches.end()) {
          if (it->phase == TouchPhase::Began && e.phase != TouchPhase::Moved) { deferred = true; break; }
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          if (it->phase != TouchPhase::Began) it->phase = e.phase;
        }
        break;
      }
    }
    if (deferred) {
      blocked.insert(g);
      later.push_back(e);
    }
  }
  s.queue = std::move(later);
}

InputSystem::InputSystem() { Input::Reset(); }

void InputSystem::Input() { platform::Input::BeginFrame(); }

InputSystem* InputSystem::Get() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  if (auto* s = rt->GetSystem<InputSystem>()) return s;
  return rt->AddSystem<InputSystem>(-100);
}

}  // namespace platform
