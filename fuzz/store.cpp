// The key-value store's reader on arbitrary file texts. Nothing may crash or recurse without
// bound, messages stay one short line, and whatever loads must write back and load again to
// the same content and the same text; a mismatch aborts so the fuzzer reports the input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/StoreFormat.h"

namespace {

using platform::StoreFormat;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_store: %s\n", what);
  std::abort();
}

void CheckMessage(const std::string& text) {
  if (text.size() > 300 || text.find('\n') != std::string::npos) Fail("message not one short line");
}

bool SameEntries(const StoreFormat::Entries& a, const StoreFormat::Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || !StoreFormat::Same(ia->second, ib->second)) return false;
  }
  return true;
}

bool NonFinite(const StoreFormat::Value& v) {
  const auto* f = std::get_if<float>(&v);
  return f && !std::isfinite(*f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StoreFormat::Decoded first = StoreFormat::Decode(text);
  CheckMessage(first.error);
  if (!first.error.empty()) {
    if (!first.entries.empty() || !first.dropped.empty()) Fail("entries from an unusable text");
    return 0;
  }
  for (const auto& d : first.dropped) {
    CheckMessage(d.reason);
    CheckMessage(StoreFormat::Quote(d.key));
    if (first.entries.count(d.key) > 0) Fail("a key both kept and dropped");
  }
  // Everything loaded is something the store would store (non-finite reals only come from
  // files of earlier versions).
  for (const auto& [key, value] : first.entries) {
    if (!NonFinite(value) && !StoreFormat::Refusal(key, value).empty()) {
      Fail("loaded a value the store refuses");
    }
  }

  const std::string written = StoreFormat::Encode(first.entries);
  const StoreFormat::Decoded again = StoreFormat::Decode(written);
  if (!again.error.empty() || !again.dropped.empty()) Fail("written text does not load cleanly");
  if (!SameEntries(first.entries, again.entries)) Fail("written text loads to other content");
  if (StoreFormat::Encode(again.entries) != written) Fail("second write differs from the first");
  return 0;
}
