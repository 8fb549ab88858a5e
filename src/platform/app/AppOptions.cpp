/*
 * Reads the arguments from left to right in a single pass and stores each accepted value in
 * AppOptions, stopping at the first bad one. A value comes from the text after "=" or from the
 * next argument, and numbers pass through ParseInt or ParseSize before they are stored. Only form
 * and range are checked here; whether a folder or file can be used is left to the code that uses
 * the options. When a flag with a value is repeated, the last one wins.
 */
#include "platform/app/AppOptions.h"

#include <charconv>
#include <limits>

#include "platform/core/Json.h"

namespace platform {

namespace {
// Accepts a decimal number that fills the whole text and lies in lo..hi, both ends included. "12"
// passes; "12x", " 12" and "+12" do not, and a number too large for long long fails through `ec`.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && out >= lo && out <= hi;
}

// Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a number. Each side must be 64 to 16384. w and h are written only after both sides pass, so
// a bad size leaves them unchanged.
bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), 64, 16384, a) || !ParseInt(text.substr(x + 1), 64, 16384, b)) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

std::string QuotedArgument(const std::string& value) {
  // Indent -1 keeps the text on one line. Arguments can hold bytes that are not valid UTF-8, on
  // which dump would throw by default; `replace` substitutes them instead.
  return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text ends with a line break because its callers print it without adding one.
std::string AppUsage() {
  return "usage: arkisles [options]\n"
         "  --headless            run without a window, at a fixed 1/60 s step, as fast as possible\n"
         "  --frames N            number of frames to run (headless default: 1; with --script:\n"
         "                        until the script quits)\n"
         "  --seed S              seed of the shared random source (0..4294967295)\n"
         "  --data-dir D          folder for saved progress and files (default: per-user folder)\n"
         "  --dump-state FILE     write a JSON snapshot of the scene after the run\n"
         "  --level N             play level N (1 to the number of levels)\n"
         "  --script FILE         timed input script\n"
         "  --screenshot FILE     write the last frame as PNG\n"
         "  --showcase NAME       build a showcase scene instead of the game\n"
         "  --size WxH            window size (default 540x960)\n"
         "  --assets DIR          folder of the shipped data and fonts (default: the build's\n"
         "                        assets folder, else assets/ beside the program)\n"
         "  --autoplay            the bot plays the level through the player's controls\n"
         "  --result FILE         write a JSON summary of the run (level, seed, result, ...)\n"
         "  --help                show this text\n";
}

ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& out) {
  ParseResult r;
  // Returns a copy of the result, so `return fail(...)` ends the parse. Options stored before the
  // error stay in `out`, so callers must check `ok` before using them.
  auto fail = [&r](std::string message) {
    r.ok = false;
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool hasInlineValue = false;
    // The first "=" separates flag and value, so "--script=a=b" names the file "a=b". Arguments
    // that do not start with "--" are not split.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      hasInlineValue = true;
    }
    auto needValue = [&](std::string& v) -> bool {
      if (hasInlineValue) {
        v = value;
        return true;
      }
      // "--dump-state --frames 5" lacks the file name; it does not name a file "--frames".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      // Moves `i` past the value so the loop does not read it as a flag. A single dash is let
      // through: "--frames -5" takes "-5" here and is refused by the range check.
      v = args[++i];
      return true;
    };
    // Used by switches, so "--headless=0" is an error and does not quietly turn headless on.
    auto noValue = [&]() { return !hasInlineValue; };

    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after --help, so a bad argument later in the list is still reported as an
      // error.
      r.helpRequested = true;
    } else if (flag == "--headless") {
      if (!noValue()) return fail("--headless takes no value");
      out.headless = true;
    } else if (flag == "--autoplay") {
      if (!noValue()) return fail("--autoplay takes no value");
      out.autoplay = true;
    } else if (flag == "--frames") {
      long long n = 0;
      if (!needValue(value)) return fail("--frames needs a number");
      // 0 is a valid count; the default of -1 cannot be typed, so it still means that no count was
      // given.
      if (!ParseInt(value, 0, std::numeric_limits<int>::max(), n))
        return fail("--frames: " + QuotedArgument(value) + " is not a whole number of frames (0 or more)");
      out.frames = static_cast<int>(n);
    } else if (flag == "--seed") {
      long long n = 0;
      if (!needValue(value)) return fail("--seed needs a number");
      // The number is read as long long because the upper half of the seed range does not fit a
      // 32-bit int.
      if (!ParseInt(value, 0, std::numeric_limits<uint32_t>::max(), n))
        return fail("--seed: " + QuotedArgument(value) + " is not a seed (a whole number from 0 to 4294967295)");
      out.seed = static_cast<uint32_t>(n);
    } else if (flag == "--level") {
      long long n = 0;
      if (!needValue(value)) return fail("--level needs a number");
      // 0 is refused because in AppOptions it stands for the level from saved progress. The upper
      // bound is only a coarse limit, as the number of levels is not known here.
      if (!ParseInt(value, 1, 100000, n)) return fail("--level: " + QuotedArgument(value) + " is not a level number (1 or more)");
      out.level = static_cast<int>(n);
    } else if (flag == "--size") {
      if (!needValue(value)) return fail("--size needs WxH");
      if (!ParseSize(value, out.width, out.height))
        return fail("--size: " + QuotedArgument(value) + " is not a window size like 540x960");
    } else if (flag == "--data-dir" || flag == "--dump-state" || flag == "--script" || flag == "--screenshot" ||
               flag == "--showcase" || flag == "--assets" || flag == "--result") {
      const bool folder = flag == "--data-dir" || flag == "--assets";
      // "--assets=" is refused too: an empty string in AppOptions means the flag was not given, so
      // it would otherwise be ignored without a message.
      if (!needValue(value) || value.empty())
        return fail(flag + " needs " + (folder ? "a folder" : flag == "--showcase" ? "a scene name" : "a file name"));
      if (flag == "--assets") out.assetDir = value;
      if (flag == "--data-dir") out.dataDir = value;
      if (flag == "--dump-state") out.dumpState = value;
      if (flag == "--script") out.script = value;
      if (flag == "--screenshot") out.screenshot = value;
      if (flag == "--showcase") out.showcase = value;
      if (flag == "--result") out.result = value;
    } else {
      // Quotes the whole argument as typed, with any "=value" part. Words without dashes also end
      // up here.
      return fail("unknown option " + QuotedArgument(args[i]));
    }
  }
  return r;
}

}  // namespace platform
