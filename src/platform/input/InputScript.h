#pragma once
// Timed input for repeatable runs (`--script FILE`). One command a line, at a time in seconds
// since the start of the run (real time of the frame loop):
//   <seconds> axis <h> <v>       joystick axes in [-1, 1]; "axis 0 0" gives the finger back
//   <seconds> tap [x y]          press and release (default: the screen centre)
//   <seconds> down <x> <y>       press and hold
//   <seconds> move <x> <y>       move the held pointer
//   <seconds> up                 release
//   <seconds> key <name>         press and release a key ("A", "Space", "Escape")
//   <seconds> keydown <name>     press and hold a key ("Right", "W")
//   <seconds> keyup <name>       release a held key
//   <seconds> click <path>       press and release at the centre of that UI object
//   <seconds> screenshot <file>  PNG of the frame drawn at that time
//   <seconds> dump <file>        scene snapshot (JSON) at the end of that frame
//   <seconds> quit
// x y are window units from the top-left corner. A word starting with # begins a comment that
// runs to the end of the line; blank lines are skipped. Commands run in time order, lines of
// the same time in file order. A command that comes due while input is still on its way (a tap
// takes two frames) waits for it, so every scripted press arrives, in order; quit waits until
// the last press has been delivered.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Types.h"

namespace platform {

struct ScriptCommand {
  enum class Kind { Axis, Tap, Down, Move, Up, Key, KeyDown, KeyUp, Click, Screenshot, Dump, Quit };
  double time = 0.0;
  Kind kind = Kind::Quit;
  Vector2 point{0.0f};
  bool hasPoint = false;
  std::string text;  // key name, object path or file
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "FILE:LINE: what is wrong"; empty when the script is good
  bool ok() const { return error.empty(); }
};

ScriptParse ParseInputScript(const std::string& source, const std::string& fileName);
// Reads a script from a regular file (at most 16 MiB; a folder or a FIFO is refused) and
// checks that the files its dump and screenshot commands write can be written.
ScriptParse LoadInputScript(const std::string& path);

// Plays a parsed script during the input phase (before the queued input is applied). A click,
// dump or screenshot that fails logs "FILE:LINE: <action> "<arg>" failed: <reason>" and ends
// the run (`failed()`).
class InputScriptSystem : public RuntimeSystem {
 public:
  InputScriptSystem(std::vector<ScriptCommand> commands, std::string fileName);
  void Input() override;
  bool finished() const { return next_ >= commands_.size() && pendingRelease_ == 0; }
  bool failed() const { return failed_; }

  // Adds a player for the script at `path` to the current runtime. False with the load or
  // parse error in `error` ("FILE:LINE: what is wrong").
  static bool Install(const std::string& path, std::string& error);

 private:
  bool Run(const ScriptCommand& c);  // true when it queued input
  void Fail(const ScriptCommand& c, const std::string& reason);
  Vector2 ToPixels(const Vector2& windowPoint) const;

  std::vector<ScriptCommand> commands_;
  std::string fileName_;
  size_t next_ = 0;
  double start_ = -1.0;
  int pendingRelease_ = 0;  // 1: release the pointer next frame; 2: release a key
  bool failed_ = false;
  std::string pendingKey_;
  Vector2 pointer_{0.0f};
};

}  // namespace platform
