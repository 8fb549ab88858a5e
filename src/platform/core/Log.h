#pragma once
// The game's log: three levels, written to stderr, capturable in tests.
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Note, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Note(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Lines below this level are not printed (they are still captured). Default: Note.
  static void SetPrintLevel(LogLevel level);
  static const char* LevelName(LogLevel level);
};

// Collects every log line written while it lives; nested captures all receive the lines.
// Set `echo` to keep printing to stderr as well.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Number of captured lines of `level` whose text contains `fragment`.
  int Count(LogLevel level, const std::string& fragment = "") const;
  bool Contains(const std::string& fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  bool echo_;
};

}  // namespace platform
