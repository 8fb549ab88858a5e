#pragma once
// What the player does this frame: the primary pointer (first mouse button or first finger),
// touches, keys and the joystick axes a script sets. Fed by the window loop, by `--script` and
// by tests; read by game code. Events queued between frames take effect in the frame's input
// phase, so every reader in one frame sees the same state. A press and a release queued for the
// same frame are spread over two frames (a tap is seen as down, then up).
//
// Positions are screen pixels from the bottom-left corner (the same points Camera uses).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Types.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- reading ----
  // Button 0 is the primary pointer; 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // went up this frame
  static bool GetMouseButton(int button);      // held
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  // Key names as SDL spells them ("A", "Space", "Escape", "Left"), compared without case.
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);
  static bool GetKey(const std::string& name);
  // The primary press of this frame landed on no UI target (so it is the game's).
  static bool GetGamePointerDown();
  // True while the primary pointer is held on a press that went to a UI target.
  static bool pointerOnUI();
  // Arrow keys and WASD held, as two axes of -1, 0 or +1 each (opposite keys cancel).
  static Vector2 keyAxes();
  // Escape went down this frame (the desktop's quit key).
  static bool GetEscapeDown();
  // Joystick axes set by a script ("axis h v"); empty when none.
  static std::optional<Vector2> scriptedAxes();

  // ---- feeding ----
  static void QueuePointerDown(const Vector2& position, int button = 0);
  static void QueuePointerMove(const Vector2& position);
  static void QueuePointerUp(const Vector2& position, int button = 0);
  static void QueueTouch(int fingerId, TouchPhase phase, const Vector2& position);
  static void QueueKey(const std::string& name, bool down);
  static void SetScriptedAxes(std::optional<Vector2> axes);
  // Events the last input phase held over for a later frame (a release queued in the frame of
  // its press waits a frame). A feeder that must not run ahead, like the script player, waits
  // until this is 0.
  static size_t heldOverEvents();
  // Clears everything (a new runtime starts from a clean state).
  static void Reset();

  // ---- used by the frame and the UI ----
  static void BeginFrame();  // applies the queued events
  static void SetPressRouting(bool pressOnGame, bool pressOnUI);
};

// Applies queued input at the start of the frame's input phase.
class InputSystem : public RuntimeSystem {
 public:
  InputSystem();
  void Input() override;
  // The current runtime's input system, added on first use.
  static InputSystem* Get();
};

}  // namespace platform
