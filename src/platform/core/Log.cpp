/*
 * Delivers each log line to every live LogCapture and, when allowed, to stderr. Captures add
 * themselves to one shared list when built and leave it when destroyed, and Write walks that list
 * for each line.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {
// The list is built on first use, so logging during static initialisation elsewhere already finds
// it ready.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
LogLevel g_printLevel = LogLevel::Note;
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Note: return "note";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "note";
}

void Log::Note(const std::string& text) { Write(LogLevel::Note, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }

void Log::Write(LogLevel level, const std::string& text) {
  auto& captures = Captures();
  // Printing is on when nothing captures, or when at least one capture echoes. The print level is
  // tested only after capturing: at level Warning, a Note is stored but not printed.
  bool print = captures.empty();
  for (LogCapture* c : captures) {
    c->lines_.push_back({level, text});
    print = print || c->echo_;
  }
  if (print && level >= g_printLevel) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  }
}

LogCapture::LogCapture(bool echo) : echo_(echo) { Captures().push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Captures();
  // Removal is by address, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, const std::string& fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}

bool LogCapture::Contains(const std::string& fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace platform
