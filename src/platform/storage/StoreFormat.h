#pragma once
// The text of the key-value store's file, apart from the file itself: decoding with a check of
// every entry, encoding, and the rules for what may be stored. KeyValueStore does the file
// handling; the fuzz target and the tests use this directly on strings.
//
// Shape: {"version": 1, "entries": {"<key>": {"int": 3} | {"float": 0.5} | {"string": "t"}}}.
// Files of earlier versions may hold non-finite reals as the strings "nan", "inf", "-inf":
// they still decode (and encode back the same way), though they can no longer be stored.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class StoreFormat {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  using Entries = std::map<std::string, Value>;

  // The reader refuses longer files, so the writer never writes one.
  static constexpr size_t kMaxFileBytes = size_t{4} << 20;
  // A short name of that limit for messages.
  static std::string LimitText();

  struct Dropped {
    std::string key;
    std::string reason;  // one line, quotes at most a short prefix of the bad value
  };
  struct Decoded {
    // Non-empty when the text as a whole is unusable (not JSON, wrong shape, unknown
    // version, too long); `entries` is then empty.
    std::string error;
    Entries entries;         // every valid entry
    std::vector<Dropped> dropped;  // every invalid one, in key order
  };
  // Never recurses over the input: values are kept only as deep as a valid file goes, so a
  // file nested a million levels deep is as cheap to refuse as any other.
  static Decoded Decode(std::string_view text);

  static std::string Encode(const Entries& entries);

  // Equal, with reals compared bit for bit (so -0 differs from 0, and a NaN equals a NaN).
  static bool Same(const Value& a, const Value& b);

  // Why `value` cannot be stored under `key`, or empty when it can: every value stored reads
  // back exactly, so non-finite reals and texts or keys that are not UTF-8 are refused.
  static std::string Refusal(std::string_view key, const Value& value);

  // `text` as a short one-line JSON string for log lines: at most a prefix of a few dozen
  // bytes (cut at a character boundary, "..." after the quote when cut), control and
  // non-ASCII characters escaped, invalid bytes as U+FFFD.
  static std::string Quote(std::string_view text);
};

}  // namespace platform
