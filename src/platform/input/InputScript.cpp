/*
 * Plays a text script of timed commands as if a player were at the controls. Loading turns each
 * line into a command, sorts the commands by time and tries the output paths. Install then adds a
 * runtime system whose Input() runs once a frame, takes the commands that have come due and queues
 * presses, moves and keys on the Input class, which applies them in its own phase. Taps, keys and
 * clicks are split over two frames through pendingRelease_: the press goes out in one call, the
 * release at the start of the next.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

// Scripts are hand-written or generated lists of commands; anything larger is a mistake.
constexpr size_t kMaxScriptBytes = 16u << 20;
// Positions are window units; a few screens' worth either way is plenty.
constexpr double kMaxCoordinate = 1e5;

// The whole word has to be consumed, so "1.5s" fails, and so do "nan", "inf" and an overflowing
// "1e999", which strtod itself would accept.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Only the commands that can fail after parsing need a name here; the rest share the default.
const char* ActionName(const ScriptCommand& c) {
  switch (c.kind) {
    case ScriptCommand::Kind::Click: return "click";
    case ScriptCommand::Kind::Screenshot: return "screenshot";
    case ScriptCommand::Kind::Dump: return "dump";
    default: return "command";
  }
}

// The offsets let the parser cut an argument with its inner blanks unchanged from the line, which
// the split texts alone could not restore.
struct Word {
  std::string text;
  size_t begin = 0, end = 0;  // offsets in the line
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line at blanks; a word that starts with # begins a comment to the end of the line.
std::vector<Word> SplitLine(const std::string& line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Tested only where a word starts, so "Item#2" stays one word while "# note" ends the line.
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && !IsBlank(line[j])) ++j;
    words.push_back({line.substr(i, j - i), i, j});
    i = j;
  }
  return words;
}

}  // namespace

// Stops at the first bad line and returns no commands with the error, so a caller never gets half
// a script.
ScriptParse ParseInputScript(const std::string& source, const std::string& fileName) {
  ScriptParse result;
  int number = 0;
  // Captures the line counter by reference, so the message names the line being parsed when it is
  // called.
  auto fail = [&](const std::string& what) {
    result.error = fileName + ":" + std::to_string(number) + ": " + what;
    result.commands.clear();
    return result;
  };
  for (size_t at = 0; at < source.size();) {
    size_t eol = source.find('\n', at);
    if (eol == std::string::npos) eol = source.size();
    std::string line = source.substr(at, eol - at);
    at = eol + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // strtod stops at a NUL just as at the end of the string, so without this test ParseNumber
    // would take "1", NUL, "x" for the number 1.
    if (line.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
    const std::vector<Word> w = SplitLine(line);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = number;
    if (!ParseNumber(w[0].text, c.time) || c.time < 0.0)
      return fail("\"" + w[0].text + "\" is not a time in seconds");
    if (w.size() < 2) return fail("a command must follow the time");
    const std::string& cmd = w[1].text;
    const size_t args = w.size() - 2;
    // Reads words i and i + 1 without a bounds check, so each caller tests the argument count
    // first. Arguments start at index 2, after the time and the command.
    auto point = [&](size_t i) -> bool {
      double x, y;
      if (!ParseNumber(w[i].text, x) || !ParseNumber(w[i + 1].text, y)) return false;
      if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) return false;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      c.hasPoint = true;
      return true;
    };
    if (cmd == "axis") {
      c.kind = ScriptCommand::Kind::Axis;
      if (args != 2 || !point(2)) return fail("axis needs two numbers: axis <h> <v>");
      if (std::abs(c.point.x) > 1.0f || std::abs(c.point.y) > 1.0f) return fail("axis values must lie in [-1, 1]");
    } else if (cmd == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      // With no position hasPoint stays false, which Run turns into the centre of the screen.
      if (args != 0 && (args != 2 || !point(2))) return fail("tap takes no position or two numbers: tap [x y]");
    } else if (cmd == "down" || cmd == "move") {
      c.kind = cmd == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Move;
      if (args != 2 || !point(2)) return fail(cmd + " needs a position: " + cmd + " <x> <y>");
    } else if (cmd == "up" || cmd == "quit") {
      c.kind = cmd == "up" ? ScriptCommand::Kind::Up : ScriptCommand::Kind::Quit;
      if (args != 0) return fail(cmd + " takes nothing after it");
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup" || cmd == "click" || cmd == "screenshot" ||
               cmd == "dump") {
      // True for "key", "keydown" and "keyup": rfind from position 0 can match only at the start.
      const bool key = cmd.rfind("key", 0) == 0;
      c.kind = cmd == "key" ? ScriptCommand::Kind::Key
               : cmd == "keydown" ? ScriptCommand::Kind::KeyDown
               : cmd == "keyup" ? ScriptCommand::Kind::KeyUp
               : cmd == "click" ? ScriptCommand::Kind::Click
               : cmd == "screenshot" ? ScriptCommand::Kind::Screenshot
                                     : ScriptCommand::Kind::Dump;
      if (args < 1) return fail(cmd + " needs " + (key ? "a key name" : cmd == "click" ? "an object path" : "a file name"));
      if (key && args != 1) return fail(cmd + " takes one key name");
      // Paths and files may contain blanks: the argument runs from its first word to its last.
      c.text = line.substr(w[2].begin, w.back().end - w[2].begin);
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
    result.commands.push_back(c);
  }
  // Input() looks only at the next command, so one with a later time in front would hold back
  // those behind it. The stable sort keeps file order for equal times.
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return result;
}

ScriptParse LoadInputScript(const std::string& path) {
  std::string source, error;
  if (!ReadRegularFile(path, kMaxScriptBytes, source, error)) {
    ScriptParse r;
    r.error = path + ": cannot read the script file (" + error + ")";
    return r;
  }
  ScriptParse parsed = ParseInputScript(source, path);
  // Files the script writes are checked before the first frame, not when the time comes.
  for (const ScriptCommand& c : parsed.commands) {
    if (c.kind != ScriptCommand::Kind::Dump && c.kind != ScriptCommand::Kind::Screenshot) continue;
    if (!CheckOutputPath(c.text, error)) {
      parsed.error = path + ":" + std::to_string(c.line) + ": " + ActionName(c) + " \"" + c.text + "\": " + error;
      // `c` refers into this vector, so the message is built before the clear and the loop is left
      // right after it.
      parsed.commands.clear();
      break;
    }
  }
  return parsed;
}

InputScriptSystem::InputScriptSystem(std::vector<ScriptCommand> commands, std::string fileName)
    : commands_(std::move(commands)), fileName_(std::move(fileName)) {}

bool InputScriptSystem::Install(const std::string& path, std::string& error) {
  Runtime* rt = Runtime::Current();
  if (!rt) {
    error = "no runtime to play the script in";
    return false;
  }
  ScriptParse parsed = LoadInputScript(path);
  if (!parsed.ok()) {
    error = parsed.error;
    return false;
  }
  // Creating the input system resets all input state, so it has to exist before the player queues
  // its first event.
  InputSystem::Get();
  UISystem::Get();
  // The input system registers itself at -100; at -200 the player goes ahead of it, so what it
  // queues is applied in the same frame.
  rt->AddSystem<InputScriptSystem>(-200, std::move(parsed.commands), path);
  return true;
}

// Also reached from the screenshot and dump callbacks, after Input() has moved on. Setting failed_
// keeps Input() from starting further commands.
void InputScriptSystem::Fail(const ScriptCommand& c, const std::string& reason) {
  Log::Error(fileName_ + ":" + std::to_string(c.line) + ": " + ActionName(c) + " \"" + c.text + "\" failed: " + reason);
  failed_ = true;
  Application::Quit();
}

// Scales window units to pixels and flips y from the top edge to the bottom. With 2 pixels per
// unit and a height of 600, (10, 20) becomes (20, 560).
Vector2 InputScriptSystem::ToPixels(const Vector2& p) const {
  const float k = Screen::pixelsPerUnit();
  return {p.x * k, static_cast<float>(Screen::height()) - p.y * k};
}

void InputScriptSystem::Input() {
  const double now = Time::unscaledTime();
  // The clock starts one frame before the first call. With now = 5.0 and a delta of 0.02, start_
  // is 4.98, and a command at 0.5 comes due at 5.48.
  if (start_ < 0.0) start_ = now - Time::unscaledDeltaTime();
  // Releases of last frame's taps and keys.
  bool queued = pendingRelease_ != 0;
  if (pendingRelease_ == 1) platform::Input::QueuePointerUp(pointer_);
  if (pendingRelease_ == 2) platform::Input::QueueKey(pendingKey_, false);
  pendingRelease_ = 0;
  // The small tolerance keeps a rounding error in the subtraction from delaying a command by a
  // frame.
  while (!failed_ && next_ < commands_.size() && commands_[next_].time <= now - start_ + 1e-6) {
    // A press takes a frame down and a frame up: while input is still on its way the script
    // waits, so taps never pile up, and quit waits until every press has been delivered.
    if (platform::Input::heldOverEvents() > 0) break;
    // heldOverEvents() knows only the last input phase, not what this call has queued, so `queued`
    // covers that. For a tap and a quit at the same time, the press goes out in frame 1, the
    // release in frame 2, and quit runs in frame 3.
    if (commands_[next_].kind == ScriptCommand::Kind::Quit && queued) break;
    queued |= Run(commands_[next_]);
    ++next_;
    if (pendingRelease_) break;  // one tap or key per frame, so each is seen down then up
  }
}

bool InputScriptSystem::Run(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::Axis:
      // Zero axes clear the override, so readers get an empty value, not a stick held at the
      // centre.
      if (c.point == Vector2{0.0f}) platform::Input::SetScriptedAxes(std::nullopt);
      else platform::Input::SetScriptedAxes(c.point);
      break;
    case K::Tap:
      pointer_ = c.hasPoint ? ToPixels(c.point)
                            : Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f};
      platform::Input::QueuePointerDown(pointer_);
      pendingRelease_ = 1;
      return true;
    case K::Down:
      pointer_ = ToPixels(c.point);
      platform::Input::QueuePointerDown(pointer_);
      return true;
    case K::Move:
      pointer_ = ToPixels(c.point);
      platform::Input::QueuePointerMove(pointer_);
      return true;
    case K::Up:
      // The command has no position, so the release lands where the last tap, press, move or click
      // left the pointer.
      platform::Input::QueuePointerUp(pointer_);
      return true;
    case K::Key:
      platform::Input::QueueKey(c.text, true);
      pendingKey_ = c.text;
      pendingRelease_ = 2;
      return true;
    case K::KeyDown:
    case K::KeyUp:
      platform::Input::QueueKey(c.text, c.kind == K::KeyDown);
      return true;
    case K::Click: {
      GameObject* go = GameObject::Find(c.text);
      RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
      if (!rt) {
        // The command still counts as consumed; failed_ then ends the loop in Input().
        Fail(c, go ? "the object is not a UI object" : "no active object has that path");
        return false;
      }
      // Lays out the UI first, so that the centre read next reflects changes made since the last
      // layout.
      if (auto* ui = UISystem::Find()) ui->LayoutAll();
      pointer_ = rt->screenCenter();
      platform::Input::QueuePointerDown(pointer_);
      pendingRelease_ = 1;
      return true;
    }
    case K::Screenshot:
      // The callback holds its own copy of the command but a bare `this`, so the player must still
      // exist when it runs. An empty error means success.
      RenderSystem::Get()->RequestScreenshot(c.text, [this, c](const std::string& error) {
        if (!error.empty()) Fail(c, error);
      });
      break;
    case K::Dump:
      // Waits for the end of the frame, so the snapshot includes the effects of input queued after
      // this command in the same frame.
      Runtime::Current()->AtEndOfFrame([this, c] {
        std::string error;
        if (!WriteSnapshot(c.text, error)) Fail(c, error);
      });
      break;
    case K::Quit:
      Application::Quit();
      break;
  }
  return false;
}

}  // namespace platform
