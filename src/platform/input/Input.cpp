#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace platform {

namespace {

enum class EventKind { Down, Move, Up, Key, Touch };

struct Event {
  EventKind kind = EventKind::Move;
  int button = 0;
  Vector2 position{0.0f};
  std::string key;
  unsigned keyBit = 0;  // KeyBit(key), found once when queued
  bool down = false;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
};

// Events of one device (the pointer, one key, one finger) in the order queued. Devices are
// independent: a press that must wait a frame holds back only later events of its own device.
struct Lane {
  EventKind kind = EventKind::Move;  // Down/Move/Up all travel in the pointer's lane
  std::string key;
  int finger = 0;
  std::vector<Event> events;
  size_t head = 0;  // events before it are applied
  size_t pending() const { return events.size() - head; }
};

struct State {
  std::vector<Lane> lanes;  // lanes[0] is the pointer's
  size_t deferred = 0;      // events the last frame held back, in all lanes
  bool held[3] = {false, false, false};
  bool pressed[3] = {false, false, false};
  bool released[3] = {false, false, false};
  Vector2 pointer{0.0f};
  std::vector<Touch> touches;
  std::set<std::string> keysHeld, keysDown, keysUp;
  unsigned bitsHeld = 0, bitsDown = 0;  // the keys of KeyBit, so frame readers need no lookup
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

// Keys read every frame (steering and quitting) get a bit each; other keys 0.
enum : unsigned { kLeft = 1, kA = 2, kRight = 4, kD = 8, kUp = 16, kW = 32, kDown = 64, kS = 128, kEscape = 256 };

unsigned KeyBit(const std::string& upper) {
  static const std::pair<const char*, unsigned> kKeys[] = {{"LEFT", kLeft}, {"A", kA},   {"RIGHT", kRight},
                                                           {"D", kD},       {"UP", kUp}, {"W", kW},
                                                           {"DOWN", kDown}, {"S", kS},   {"ESCAPE", kEscape}};
  for (auto [name, bit] : kKeys)
    if (upper == name) return bit;
  return 0;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

Lane& LaneFor(const Event& e) {
  State& s = S();
  if (s.lanes.empty()) s.lanes.emplace_back();
  const bool pointer = e.kind == EventKind::Down || e.kind == EventKind::Move || e.kind == EventKind::Up;
  if (pointer) return s.lanes[0];
  for (size_t i = 1; i < s.lanes.size(); ++i) {
    Lane& l = s.lanes[i];
    if (l.kind == e.kind && (e.kind == EventKind::Key ? l.key == e.key : l.finger == e.finger)) return l;
  }
  Lane& l = s.lanes.emplace_back();
  l.kind = e.kind;
  l.key = e.key;
  l.finger = e.finger;
  return l;
}

void Push(Event e) { LaneFor(e).events.push_back(std::move(e)); }

// Applies `e` to the state; false when it must wait for the next frame (it would hide an
// earlier event of this frame: a release after a press, a press after a release).
bool Apply(State& s, const Event& e) {
  switch (e.kind) {
    case EventKind::Down:
      if (!ValidButton(e.button)) return true;
      if (s.released[e.button]) return false;
      s.pointer = e.position;
      if (!s.held[e.button]) s.pressed[e.button] = true;
      s.held[e.button] = true;
      return true;
    case EventKind::Move:
      s.pointer = e.position;
      return true;
    case EventKind::Up:
      if (!ValidButton(e.button)) return true;
      if (s.pressed[e.button]) return false;  // let the press be seen first
      s.pointer = e.position;
      if (s.held[e.button]) s.released[e.button] = true;
      s.held[e.button] = false;
      return true;
    case EventKind::Key:
      if (e.down) {
        if (s.keysUp.count(e.key)) return false;
        if (!s.keysHeld.count(e.key)) {
          s.keysDown.insert(e.key);
          s.bitsDown |= e.keyBit;
        }
        s.keysHeld.insert(e.key);
        s.bitsHeld |= e.keyBit;
      } else {
        if (s.keysDown.count(e.key)) return false;
        if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
        s.bitsHeld &= ~e.keyBit;
      }
      return true;
    case EventKind::Touch: {
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
      if (e.phase == TouchPhase::Began) {
        if (it != s.touches.end() && it->phase == TouchPhase::Ended) return false;
        if (it == s.touches.end()) s.touches.push_back({e.finger, e.position, Vector2{0.0f}, TouchPhase::Began});
      } else if (it != s.touches.end()) {
        if (it->phase == TouchPhase::Began && e.phase != TouchPhase::Moved) return false;
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (it->phase != TouchPhase::Began) it->phase = e.phase;
      }
      return true;
    }
  }
  return true;
}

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
Vector2 Input::keyAxes() {
  const unsigned h = S().bitsHeld;
  auto axis = [h](unsigned minus, unsigned plus) {
    return static_cast<float>((h & plus) != 0) - static_cast<float>((h & minus) != 0);
  };
  return {axis(kLeft | kA, kRight | kD), axis(kDown | kS, kUp | kW)};
}
bool Input::GetEscapeDown() { return (S().bitsDown & kEscape) != 0; }
std::optional<Vector2> Input::scriptedAxes() { return S().axes; }

void Input::QueuePointerDown(const Vector2& p, int button) {
  Event e;
  e.kind = EventKind::Down;
  e.button = button;
  e.position = p;
  Push(std::move(e));
}
void Input::QueuePointerMove(const Vector2& p) {
  Event e;
  e.kind = EventKind::Move;
  e.position = p;
  Push(std::move(e));
}
void Input::QueuePointerUp(const Vector2& p, int button) {
  Event e;
  e.kind = EventKind::Up;
  e.button = button;
  e.position = p;
  Push(std::move(e));
}
void Input::QueueTouch(int fingerId, TouchPhase phase, const Vector2& p) {
  Event e;
  e.kind = EventKind::Touch;
  e.finger = fingerId;
  e.phase = phase;
  e.position = p;
  Push(std::move(e));
}
void Input::QueueKey(const std::string& name, bool down) {
  Event e;
  e.kind = EventKind::Key;
  e.key = Upper(name);
  e.keyBit = KeyBit(e.key);
  e.down = down;
  Push(std::move(e));
}
void Input::SetScriptedAxes(std::optional<Vector2> axes) {
  if (axes) axes = glm::clamp(*axes, Vector2{-1.0f}, Vector2{1.0f});
  S().axes = axes;
}
size_t Input::heldOverEvents() { return S().deferred; }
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
  s.bitsDown = 0;
  s.pressOnGame = false;
  // Touches that ended last frame go; the others stand still until moved.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2{0.0f};
  }

  // Each device's events apply in order until one has to wait; it and the rest of its lane
  // stay for the next frame. Only the events applied and the lanes are visited.
  s.deferred = 0;
  for (Lane& lane : s.lanes) {
    while (lane.head < lane.events.size() && Apply(s, lane.events[lane.head])) ++lane.head;
    s.deferred += lane.pending();
    if (lane.head == lane.events.size()) {
      lane.events.clear();
      lane.head = 0;
    } else if (lane.head > 32 && lane.head * 2 > lane.events.size()) {
      lane.events.erase(lane.events.begin(), lane.events.begin() + static_cast<std::ptrdiff_t>(lane.head));
      lane.head = 0;
    }
  }
  // Keys and fingers come and go; the pointer's lane stays.
  if (s.lanes.size() > 1)
    s.lanes.erase(std::remove_if(s.lanes.begin() + 1, s.lanes.end(), [](const Lane& l) { return l.events.empty(); }),
                  s.lanes.end());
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
