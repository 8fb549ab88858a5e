#include "platform/storage/StoreFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Json.h"

namespace platform {

namespace {

using Value = StoreFormat::Value;

// Depth of an entry's value (root 0, "entries" 1, the entry 2). The parser keeps nothing
// deeper: a valid file never goes there, and a shallow tree keeps every later walk over it
// (comparisons, messages) bounded whatever the input.
constexpr int kValueDepth = 3;

constexpr size_t kQuoteBytes = 40;

std::string Dump(const Json& v) {
  return v.dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

// A bad value in a message: scalars quoted briefly, containers only named.
std::string Describe(const Json& v) {
  if (v.is_string()) return StoreFormat::Quote(v.get_ref<const std::string&>());
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array";
  return Dump(v);  // numbers, booleans and null are short
}

bool IsUtf8(std::string_view text) {
  // The writer's own check, so what it accepts here it writes unchanged.
  try {
    Json(text).dump(-1, ' ', false, Json::error_handler_t::strict);
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

std::optional<float> DecodeFloat(const Json& v) {
  if (v.is_number()) {
    // Any finite double that rounds to a finite float is that float; the writer's shortest
    // decimal of FLT_MAX, read as a double, lies a little above FLT_MAX.
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    if (!std::isfinite(d) || !std::isfinite(f)) return std::nullopt;
    return f;
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int32_t> DecodeInt(const Json& v) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::optional<Value> DecodeEntry(const Json& typed, std::string& reason) {
  if (!typed.is_object()) {
    reason = "expected {\"int\": ...}, {\"float\": ...} or {\"string\": ...}, found " +
             Describe(typed);
    return std::nullopt;
  }
  if (typed.size() != 1) {
    reason = "expected one of \"int\", \"float\", \"string\", found " +
             std::to_string(typed.size()) + " fields";
    return std::nullopt;
  }
  const auto field = typed.begin();
  const Json& v = field.value();
  if (field.key() == "int") {
    if (auto i = DecodeInt(v)) return *i;
    reason = "int " + Describe(v) + " is not a whole number from -2147483648 to 2147483647";
  } else if (field.key() == "float") {
    if (auto f = DecodeFloat(v)) return *f;
    reason = "float " + Describe(v) + " is not a number in the range of a float";
  } else if (field.key() == "string") {
    if (v.is_string()) return v.get<std::string>();
    reason = "string " + Describe(v) + " is not a text";
  } else {
    reason = "unknown type " + StoreFormat::Quote(field.key());
  }
  return std::nullopt;
}

Json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // The shortest decimal that reads back as the same float keeps the file readable ("0.1",
  // not "0.10000000149011612"); read as a double and narrowed it must give `f` again, else
  // the exact double of `f` is written.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  double shortest = f;
  std::from_chars(buf, res.ptr, shortest);
  return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

// A number beyond a double is valid JSON, but the reader stops the whole file at it. Quoted
// as a text it is one bad entry, dropped and named like any other. `inserted` gets the end of
// each quoted number in the returned text, to map the reader's byte offsets back.
std::string QuoteNumbersBeyondDouble(std::string_view text, std::vector<size_t>& inserted) {
  std::string out;
  JsonStringState strings;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (strings.Inside(c) || (c != '-' && (c < '0' || c > '9'))) continue;
    const JsonNumberToken number = ScanJsonNumber(text, i);
    if (number.beyondDouble) {
      out.append(text.substr(copied, i - copied));
      out += '"';
      out.append(text.substr(i, number.length));
      out += '"';
      inserted.push_back(out.size());
      copied = i + number.length;
    }
    i += number.length - 1;
  }
  if (inserted.empty()) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::string StoreFormat::LimitText() { return std::to_string(kMaxFileBytes >> 20) + " MiB"; }

std::string StoreFormat::Quote(std::string_view text) {
  size_t n = std::min(text.size(), kQuoteBytes);
  if (n < text.size()) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::string out = Dump(Json(text.substr(0, n)));
  if (n < text.size()) out += "...";
  return out;
}

StoreFormat::Decoded StoreFormat::Decode(std::string_view text) {
  Decoded out;
  if (text.empty()) {
    out.error = "the file is empty";
    return out;
  }
  if (text.size() > kMaxFileBytes) {
    out.error = "longer than the " + LimitText() + " limit";
    return out;
  }
  std::vector<size_t> quoted;
  const std::string screened = QuoteNumbersBeyondDouble(text, quoted);
  Json root;
  try {
    root = Json::parse(screened.begin(), screened.end(),
                       [](int depth, Json::parse_event_t, Json&) { return depth <= kValueDepth; });
  } catch (const Json::parse_error& e) {
    const size_t before = static_cast<size_t>(
        std::upper_bound(quoted.begin(), quoted.end(), static_cast<size_t>(e.byte)) - quoted.begin());
    out.error = "not valid JSON (at byte " + std::to_string(e.byte - 2 * before) + ")";
    return out;
  } catch (const Json::exception&) {
    out.error = "not valid JSON";
    return out;
  }
  const auto version = root.is_object() ? root.find("version") : root.end();
  const auto entries = root.is_object() ? root.find("entries") : root.end();
  if (!root.is_object() || version == root.end() || entries == root.end()) {
    out.error = "expected an object with \"version\" and \"entries\"";
    return out;
  }
  if (!version->is_number() || *version != 1) {
    out.error = "unknown version (\"version\" is " + Describe(*version) + ", not 1)";
    return out;
  }
  if (!entries->is_object()) {
    out.error = "\"entries\" is " + Describe(*entries) + ", not an object";
    return out;
  }
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    std::string reason;
    if (auto value = DecodeEntry(it.value(), reason)) {
      out.entries.emplace(it.key(), std::move(*value));
    } else {
      out.dropped.push_back({it.key(), std::move(reason)});
    }
  }
  return out;
}

std::string StoreFormat::Encode(const Entries& entries) {
  Json out = Json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out[key] = {{"int", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      out[key] = {{"float", EncodeFloat(*f)}};
    } else {
      out[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  const Json root = {{"version", 1}, {"entries", std::move(out)}};
  return root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

bool StoreFormat::Same(const Value& a, const Value& b) {
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa && fb) {
    return (std::isnan(*fa) && std::isnan(*fb)) ||
           std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
  }
  return a == b;
}

std::string StoreFormat::Refusal(std::string_view key, const Value& value) {
  if (!IsUtf8(key)) return "the key is not valid UTF-8";
  if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
    return std::string("the float is ") + (std::isnan(*f) ? "NaN" : "infinite") +
           ", which the store does not hold";
  }
  if (const auto* s = std::get_if<std::string>(&value); s && !IsUtf8(*s)) {
    return "the text is not valid UTF-8";
  }
  return std::string();
}

}  // namespace platform
