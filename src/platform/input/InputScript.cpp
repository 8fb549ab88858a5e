#include "platform/input/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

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

bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

ScriptParse ParseInputScript(const std::string& source, const std::string& fileName) {
  ScriptParse result;
  std::istringstream in(source);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    result.error = fileName + ":" + std::to_string(number) + ": " + what;
    result.commands.clear();
    return result;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c;
    c.line = number;
    if (!ParseNumber(w[0], c.time) || c.time < 0.0) return fail("\"" + w[0] + "\" is not a time in seconds");
    if (w.size() < 2) return fail("a command must follow the time");
    const std::string& cmd = w[1];
    const size_t args = w.size() - 2;
    auto point = [&](size_t at) -> bool {
      double x, y;
      if (!ParseNumber(w[at], x) || !ParseNumber(w[at + 1], y)) return false;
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
      if (args != 0 && (args != 2 || !point(2))) return fail("tap takes no position or two numbers: tap [x y]");
    } else if (cmd == "down" || cmd == "move") {
      c.kind = cmd == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Move;
      if (args != 2 || !point(2)) return fail(cmd + " needs a position: " + cmd + " <x> <y>");
    } else if (cmd == "up" || cmd == "quit") {
      c.kind = cmd == "up" ? ScriptCommand::Kind::Up : ScriptCommand::Kind::Quit;
      if (args != 0) return fail(cmd + " takes nothing after it");
    } else if (cmd == "key" || cmd == "click" || cmd == "screenshot" || cmd == "dump") {
      c.kind = cmd == "key" ? ScriptCommand::Kind::Key
               : cmd == "click" ? ScriptCommand::Kind::Click
               : cmd == "screenshot" ? ScriptCommand::Kind::Screenshot
                                     : ScriptCommand::Kind::Dump;
      if (args < 1) return fail(cmd + " needs " + (cmd == "key" ? "a key name" : cmd == "click" ? "an object path" : "a file name"));
      // Paths and files may contain spaces: the rest of the line is the argument.
      size_t at = line.find(cmd);
      std::string rest = line.substr(at + cmd.size());
      rest.erase(0, rest.find_first_not_of(" \t"));
      rest.erase(rest.find_last_not_of(" \t") + 1);
      c.text = rest;
      if (cmd == "key" && args != 1) return fail("key takes one key name");
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
    result.commands.push_back(c);
  }
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return result;
}

ScriptParse LoadInputScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    ScriptParse r;
    r.error = path + ": cannot read the script file";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseInputScript(ss.str(), path);
}

InputScriptSystem::InputScriptSystem(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

int InputScriptSystem::Install(const std::string& path) {
  ScriptParse parsed = LoadInputScript(path);
  if (!parsed.ok()) {
    std::fprintf(stderr, "arkisles: script %s\n", parsed.error.c_str());
    return 2;
  }
  Runtime* rt = Runtime::Current();
  if (!rt) return 1;
  InputSystem::Get();
  UISystem::Get();
  rt->AddSystem<InputScriptSystem>(-200, std::move(parsed.commands));
  return 0;
}

Vector2 InputScriptSystem::ToPixels(const Vector2& p) const {
  const float k = Screen::pixelsPerUnit();
  return {p.x * k, static_cast<float>(Screen::height()) - p.y * k};
}

void InputScriptSystem::Input() {
  const double now = Time::unscaledTime();
  if (start_ < 0.0) start_ = now - Time::unscaledDeltaTime();
  // Releases of last frame's taps and keys.
  if (pendingRelease_ == 1) platform::Input::QueuePointerUp(pointer_);
  if (pendingRelease_ == 2) platform::Input::QueueKey(pendingKey_, false);
  pendingRelease_ = 0;
  while (next_ < commands_.size() && commands_[next_].time <= now - start_ + 1e-6) {
    Run(commands_[next_]);
    ++next_;
    if (pendingRelease_) break;  // one tap or key per frame, so each is seen down then up
  }
}

void InputScriptSystem::Run(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::Axis:
      if (c.point == Vector2{0.0f}) platform::Input::SetScriptedAxes(std::nullopt);
      else platform::Input::SetScriptedAxes(c.point);
      break;
    case K::Tap:
      pointer_ = c.hasPoint ? ToPixels(c.point)
                            : Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f};
      platform::Input::QueuePointerDown(pointer_);
      pendingRelease_ = 1;
      break;
    case K::Down:
      pointer_ = ToPixels(c.point);
      platform::Input::QueuePointerDown(pointer_);
      break;
    case K::Move:
      pointer_ = ToPixels(c.point);
      platform::Input::QueuePointerMove(pointer_);
      break;
    case K::Up:
      platform::Input::QueuePointerUp(pointer_);
      break;
    case K::Key:
      platform::Input::QueueKey(c.text, true);
      pendingKey_ = c.text;
      pendingRelease_ = 2;
      break;
    case K::Click: {
      GameObject* go = GameObject::Find(c.text);
      RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
      if (!rt) {
        Log::Error("script line " + std::to_string(c.line) + ": no active UI object \"" + c.text + "\" to click");
        break;
      }
      if (auto* ui = UISystem::Find()) ui->LayoutAll();
      pointer_ = rt->screenCenter();
      platform::Input::QueuePointerDown(pointer_);
      pendingRelease_ = 1;
      break;
    }
    case K::Screenshot:
      RenderSystem::Get()->RequestScreenshot(c.text);
      break;
    case K::Dump: {
      std::string file = c.text;
      Runtime::Current()->AtEndOfFrame([file] {
        std::string error;
        if (!WriteSnapshot(file, error)) Log::Error("script dump: " + error);
      });
      break;
    }
    case K::Quit:
      Application::Quit();
      break;
  }
}

}  // namespace platform
